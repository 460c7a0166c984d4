// loadwise-cli image and inspect: the card file and the image as data, without the window.
#include "cli/CliCommands.h"
#include "cli/CommandHelp.h"

#include "cardfile/CardFileData.h"
#include "cardimage/CardImageBuilder.h"
#include "cardimage/ImageDecoder.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"

#include <cerrno>
#include <QTemporaryDir>

namespace {

// The largest settings file: an image of 32,766 bytes as Intel HEX (16 bytes a record of
// 45 characters with its line end), with room to spare for a damaged one.
constexpr qint64 kMaxSettingsFileBytes = 1 << 20;

// Copies a file of the build to where the caller asked; the file there is replaced whole
// or left as it was.
bool copyOut(FileSystem& fs, const QString& from, const QString& to) {
    QByteArray data;
    if (const FsStatus s = fs.readFile(from, data, kMaxSettingsFileBytes); !s) {
        errorLine(from + QStringLiteral(": ") + s.error);
        return false;
    }
    if (const FsStatus s = fs.writeFileAtomic(to, data); !s) {
        errorLine(to + QStringLiteral(": ") + s.error);
        return false;
    }
    return true;
}

}  // namespace

int cliImage(const QStringList& args) {
    QString in, out, bin;
    QStringList rest = args;
    for (int i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1String("--")) {
            rest.remove(i);  // the rest are file names
            break;
        }
        if (rest[i] == QLatin1String("--bin")) {
            if (i + 1 >= rest.size()) { errorLine(QStringLiteral("--bin needs a file name")); return 2; }
            bin = rest[i + 1];
            rest.remove(i, 2);
            --i;
        }
    }
    if (rest.size() != 2) {
        errorLine(QStringLiteral("image needs two arguments: IN.crd3 OUT.hex [--bin OUT.bin]"));
        return 2;
    }
    in = rest[0];
    out = rest[1];

    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    CardFileData data;
    // A private folder of this run's own: the temporary files of a card creation in the
    // window are left alone.
    QTemporaryDir work;
    if (!work.isValid()) {
        errorLine(QStringLiteral("cannot make a temporary folder: ") + work.errorString());
        return 1;
    }
    data.project.workDir = work.path();

    const auto opened = data.open(fs, tags, in);
    for (const QString& notice : opened.notices) errorLine(QStringLiteral("while opening: ") + notice);
    if (!opened.ok || opened.damaged) {
        errorLine((opened.why.isEmpty() ? QStringLiteral("cannot open ") + in : opened.why) +
                  QStringLiteral("  Nothing was written."));
        return 1;
    }

    CardImageBuilder builder(data.project, ImageBuildOutputs::of(data.project), data.settings, fs);
    try {
        builder.buildCardImage();
    } catch (const CardCreationError& e) {
        // As the window shows it: the title, then the text with its line break.
        QString text = e.messageText();
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s\n%s\n", CardCreationError::title(data.project.errorStage.toInt()).toUtf8().constData(),
                     text.toUtf8().constData());
        return 1;
    }

    if (!copyOut(fs, builder.hexPath(), out)) return 1;
    if (!bin.isEmpty() && !copyOut(fs, builder.binPath(), bin)) return 1;
    return 0;
}

int cliInspect(const QStringList& given) {
    const QStringList args = commandhelp::withoutSeparator(given);
    if (args.size() != 1) {
        errorLine(QStringLiteral("inspect needs one argument: FILE (\"0002.xd3\" or a raw image)"));
        return 2;
    }
    const QString path = args[0];
    // Only a regular file of a settings file's size is read: a pipe or a device would
    // block or never end.
    PosixFileSystem fs;
    QByteArray file;
    if (const FsStatus st = fs.readFile(path, file, kMaxSettingsFileBytes); !st) {
        errorLine(st.code == EFBIG ? QStringLiteral("%1: the file is more than any settings file or image (at most %2 bytes)")
                                         .arg(path).arg(kMaxSettingsFileBytes)
                                   : path + QStringLiteral(": ") + st.error);
        return 1;
    }

    QByteArray image = file;
    QString form = QStringLiteral("raw image");
    if (imagedecode::looksLikeHexText(file)) {
        const auto hex = imagedecode::readImageHex(file);
        if (!hex.problems.isEmpty()) {
            errorLine(path + QStringLiteral(": damaged Intel HEX settings file:"));
            for (const QString& p : hex.problems) errorLine(QStringLiteral("  ") + p);
            return 1;
        }
        image = hex.image;
        form = QStringLiteral("Intel HEX, header line %1, %2 data records, every checksum and address correct")
                   .arg(hex.headerLine).arg(hex.dataRecords);
    }
    const auto d = imagedecode::describeImage(image);
    std::fprintf(stdout, "File: %s (%s)\n%s", path.toUtf8().constData(), form.toUtf8().constData(),
                 d.text.toUtf8().constData());
    std::fflush(stdout);
    if (!d.problems.isEmpty()) {
        errorLine(path + QStringLiteral(": the image is not consistent:"));
        for (const QString& p : d.problems) errorLine(QStringLiteral("  ") + p);
        return 1;
    }
    return 0;
}
