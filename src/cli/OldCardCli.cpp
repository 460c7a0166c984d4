// loadwise-cli import-old: an older model's card file converted to a card file, as data,
// without the window.
#include "cli/CliCommands.h"

#include "cardfile/CardFileData.h"
#include "cardfile/OldCardConversion.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"

#include <cstdio>
#include <optional>

int cliImportOld(const QStringList& args) {
    QStringList files;
    std::optional<QString> mp3Dir;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--")) {
            files << args.mid(i + 1);  // the rest are file names
            break;
        }
        if (args[i] == QLatin1String("--mp3-dir")) {
            if (i + 1 >= args.size() || mp3Dir) {
                errorLine(QStringLiteral("--mp3-dir needs one folder"));
                return 2;
            }
            mp3Dir = args[++i];
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2) {
        errorLine(QStringLiteral("import-old needs two arguments: OLD.crd NEW.crd3 [--mp3-dir DIR]"));
        return 2;
    }
    ScriptedDialogs dialogs;
    if (mp3Dir) dialogs.folders.push_back(*mp3Dir);  // the answer to the folder question
    PosixFileSystem fs;
    CardFileData data;
    OldCardConversion conversion(data.project, data, dialogs, fs);

    const OldCardResult imported = conversion.importPath(files[0]);
    const auto listed = [](const QStringList& lines) {
        for (const QString& line : lines) std::fprintf(stderr, "  %s\n", line.toUtf8().constData());
    };
    if (!imported.skipped.isEmpty()) {
        errorLine(QStringLiteral("These tracks of %1 were left out, because their MP3 files could not be taken from the card:")
                      .arg(files[0]));
        listed(imported.skipped);
    }
    if (!imported.ok || !imported.complete) {
        QString text = imported.why;
        if (imported.folderCancelled)
            text += QStringLiteral("  Some of its MP3 files are not on this computer: give --mp3-dir DIR to copy them there.");
        if (imported.copied.isEmpty()) {
            errorLine(text + QStringLiteral("  Nothing was written."));
        } else {
            // The copies stay: they are whole files the operator may want, and removing them
            // could remove what is no longer ours.
            errorLine(text + QStringLiteral("  %1 was not written, but these MP3 files were copied before the reading ended:")
                                 .arg(files[1]));
            listed(imported.copied);
        }
        return 1;
    }
    return saveCardFile(data, fs, files[1]) ? 0 : 1;
}
