// loadwise-cli convert, image and import-old read the card file without the window. For every
// card file of the fixtures and the fuzz corpora, and a few made here for what they hold, the
// real executable writes the same bytes (and copies the same MP3 files) and says the same on
// standard error as the window's Open, Import, Save and image build, which is what these
// commands ran before; in-process the image of the card file read as data equals the
// window's byte for byte.
#include "cardfile/CardBytes.h"
#include "cardfile/CardFileData.h"
#include "cardimage/CardImageBuilder.h"
#include "cardimage/ImageDecoder.h"
#include "form/Core.h"
#include "form/StartUp.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/OldCardImport.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The window these commands built before: dialogs that answer from a list and keep what
// they were shown, the real file system and tag reader.
struct HeadlessCore {
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    Core core{Platform{dialogs, fs, tags, nullptr, QString()}};
};

QString errorLine(const QString& text) { return QStringLiteral("loadwise-cli: ") + text + QLatin1Char('\n'); }

struct Outcomes {
    int code = 0;
    QString err;
    QByteArray file;  // what was written ("<missing>" when nothing was)
    QByteArray hex;   // image only
};

// Save as the window's commands ended: what Save says of lists without a place, then the file.
void saveInTheWindow(HeadlessCore& h, const QString& out, Outcomes& r) {
    if (const QString lost = h.core.cardFile->unsavedListsMessage(); !lost.isEmpty())
        r.err += errorLine(QString(lost).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const CardFileResult saved = h.core.cardFile->savePath(out);
    if (!saved.ok) r.err += errorLine(saved.why);
    r.code = saved.ok ? 0 : 1;
}

// convert as it ran in the window: the start-up, Open, then Save.
Outcomes convertInTheWindow(const QString& in, const QString& out) {
    HeadlessCore h;
    h.core.startUp->Form_Load();
    Outcomes r;
    const CardFileResult opened = h.core.cardFile->openPath(in);
    if (!opened.ok || opened.damaged) {
        r.err += errorLine(opened.why + QStringLiteral("  Nothing was written."));
        r.code = 1;
    } else {
        saveInTheWindow(h, out, r);
    }
    r.file = fileBytes(out);
    return r;
}

// What an image build says when it refuses, as the window shows it.
QString refusal(const CardCreationError& e, const Project& p) {
    QString text = e.messageText();
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return CardCreationError::title(p.errorStage.toInt()) + QLatin1Char('\n') + text + QLatin1Char('\n');
}

constexpr uint16_t kIdentifier = 0x1234;

// image as it ran in the window: the start-up, Open with what it said, the build of the
// controls' settings.
Outcomes imageInTheWindow(const QString& in, const QString& work) {
    HeadlessCore h;
    h.core.p.workDir = work;
    h.core.startUp->Form_Load();
    Outcomes r;
    const size_t before = h.dialogs.messages.size();
    const CardFileResult opened = h.core.cardFile->openPath(in);
    for (size_t i = before; i < h.dialogs.messages.size(); ++i)
        r.err += errorLine(QStringLiteral("while opening: ") + h.dialogs.messages[i].request.text);
    r.file = r.hex = "<missing>";
    if (!opened.ok || opened.damaged) {
        r.err += errorLine(opened.why + QStringLiteral("  Nothing was written."));
        r.code = 1;
        return r;
    }
    CardImageBuilder b = h.core.imageBuilder();
    b.drawIdentifier = [] { return kIdentifier; };
    try {
        b.buildCardImage();
    } catch (const CardCreationError& e) {
        r.err += refusal(e, h.core.p);
        r.code = 1;
        return r;
    }
    r.file = fileBytes(b.binPath());
    r.hex = fileBytes(b.hexPath());
    return r;
}

// The same build from the card file read as data.
Outcomes imageAsData(const QString& in, const QString& work) {
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    CardFileData data;
    data.project.workDir = work;
    Outcomes r;
    const CardFileData::Opened opened = data.open(fs, tags, in);
    for (const QString& notice : opened.notices) r.err += errorLine(QStringLiteral("while opening: ") + notice);
    r.file = r.hex = "<missing>";
    if (!opened.ok || opened.damaged) {
        r.err += errorLine(opened.why + QStringLiteral("  Nothing was written."));
        r.code = 1;
        return r;
    }
    CardImageBuilder b(data.project, ImageBuildOutputs::of(data.project), data.settings, fs);
    b.drawIdentifier = [] { return kIdentifier; };
    try {
        b.buildCardImage();
    } catch (const CardCreationError& e) {
        r.err += refusal(e, data.project);
        r.code = 1;
        return r;
    }
    r.file = fileBytes(b.binPath());
    r.hex = fileBytes(b.hexPath());
    return r;
}

// The image without its identifier (the first two bytes), which each build draws anew.
QByteArray withoutIdentifier(const QByteArray& image) { return image == "<missing>" ? image : image.mid(2); }

struct Case {
    QString name;
    QString file;
};

// Card files made here for what Open does beyond the project's own records: option buttons
// of one group read in turn, display texts, the grey jog mode, the track the window shows
// after reading, a damaged file.
std::vector<Case> madeCards(const QString& dir) {
    const QString mp3 = dir + QStringLiteral("/a.mp3");
    writeFile(mp3, silentMp3());
    const QString folder = dir + QStringLiteral("/folder.mp3");
    QDir().mkpath(folder);
    auto setup = [](CardBytes& b, const char* key) -> CardBytes& { return b.t("setup").e().t(key); };
    auto music = [](CardBytes& b, const QByteArray& track, const QByteArray& list, const QString& file) -> CardBytes& {
        return b.t("music").t(track).t(list).t(file.toUtf8()).attrs(0, 0, 0).tag("0001");
    };
    std::vector<std::pair<QString, QByteArray>> made;

    CardBytes options;
    options.filler().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).noTag();
    setup(options, "chimeonce").bo(true).attrs(0, 0, 0).noTag();
    setup(options, "intchime").bo(true).attrs(0, 0, 0).noTag();
    setup(options, "extchime").bo(false).attrs(0, 0, 0).noTag();
    setup(options, "disablechime").bo(true).attrs(0, 0, 0).noTag();
    setup(options, "title2").t("Line two").attrs(0, 0, 0).noTag();
    setup(options, "chimefile").t("bell.mp3").attrs(0, 0, 0).noTag();
    setup(options, "cfdrive").t("E:").attrs(0, 0, 0).noTag();
    setup(options, "jogmode").i(2).attrs(0, 0, 0).noTag();
    options.t("stext").i(3).t("Hello").e().attrs(0, 0, 0).noTag();
    options.t("stext").i(18).t("past the last").e().attrs(0, 0, 0).noTag();
    music(options, "Song", "Jazz", mp3);
    made.emplace_back(QStringLiteral("options-texts-jog"), startupTriggers(options).b);

    CardBytes jog;
    setup(jog.filler(), "jogmode").i(1).attrs(0, 0, 0).noTag();
    setup(jog, "chimealways").bo(false).attrs(0, 0, 0).noTag();
    made.emplace_back(QStringLiteral("jog-on-no-repeat"), jog.b);

    // The window shows the list added last; of its items the first without a track name.
    CardBytes missing;
    music(missing.filler(), "", "Rock", dir + QStringLiteral("/gone-rock.mp3"));
    music(missing, "", "Pop", dir + QStringLiteral("/gone.mp3"));
    music(missing, "x", "Pop", mp3);
    music(missing, "", "Pop", dir + QStringLiteral("/gone-too.mp3"));
    made.emplace_back(QStringLiteral("shown-track-missing"), missing.b);

    CardBytes notAFile;
    music(notAFile.filler(), "", "Pop", folder);
    made.emplace_back(QStringLiteral("shown-track-folder"), notAFile.b);

    CardBytes readable;
    music(readable.filler(), "", "Pop", mp3);
    music(readable, "", "Pop", mp3);
    made.emplace_back(QStringLiteral("shown-track-readable-names-numbered"), readable.b);

    CardBytes badText;
    badText.filler().t("stext").i(40).t("x").e().attrs(0, 0, 0).noTag();
    made.emplace_back(QStringLiteral("display-text-index-damaged"), badText.b);

    const QByteArray whole = fileBytes(QStringLiteral(LW_FUZZ_CORPUS "/CardFile/whole-project.crd3"));
    made.emplace_back(QStringLiteral("whole-project-cut"), whole.left(whole.size() / 2));
    made.emplace_back(QStringLiteral("empty"), QByteArray());

    std::vector<Case> cases;
    for (const auto& [name, bytes] : made) {
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".crd3");
        writeFile(path, bytes);
        cases.push_back({name, path});
    }
    cases.push_back({QStringLiteral("not-there"), dir + QStringLiteral("/not-there.crd3")});
    return cases;
}

TEST(WindowlessCli, ConvertAndImageWriteAndSayWhatTheWindowDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<Case> cases = madeCards(dir.filePath(QStringLiteral("made")));
    for (const QString& folder : {QStringLiteral(CARDFILE_FIXTURES), QStringLiteral(LW_FUZZ_CORPUS "/CardFile"),
                                  QStringLiteral(LW_FUZZ_CORPUS "/ImageBuilder")}) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
        for (const QFileInfo& f : files) cases.push_back({f.fileName(), f.absoluteFilePath()});
    }

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString run = dir.filePath(QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/window")) && QDir().mkpath(run + QStringLiteral("/data")));

        // convert
        const Outcomes window = convertInTheWindow(c.file, run + QStringLiteral("/window.crd3"));
        const QString out = run + QStringLiteral("/cli.crd3");
        const CliRun converted = cli({QStringLiteral("convert"), c.file, out});
        EXPECT_EQ(converted.code, window.code);
        EXPECT_EQ(converted.err.toStdString(), window.err.toStdString());
        EXPECT_EQ(fileBytes(out), window.file);

        // image, in-process with one identifier
        const Outcomes windowImage = imageInTheWindow(c.file, run + QStringLiteral("/window"));
        const Outcomes dataImage = imageAsData(c.file, run + QStringLiteral("/data"));
        EXPECT_EQ(dataImage.code, windowImage.code);
        EXPECT_EQ(dataImage.err.toStdString(), windowImage.err.toStdString());
        EXPECT_EQ(dataImage.file, windowImage.file);
        EXPECT_EQ(dataImage.hex, windowImage.hex);

        // image, the executable
        const QString hex = run + QStringLiteral("/cli.hex"), bin = run + QStringLiteral("/cli.bin");
        const CliRun imaged = cli({QStringLiteral("image"), c.file, hex, QStringLiteral("--bin"), bin});
        EXPECT_EQ(imaged.code, windowImage.code);
        EXPECT_EQ(imaged.err.toStdString(), windowImage.err.toStdString());
        EXPECT_EQ(withoutIdentifier(fileBytes(bin)), withoutIdentifier(windowImage.file));
        if (windowImage.code == 0) {
            const auto decoded = imagedecode::readImageHex(fileBytes(hex));
            EXPECT_TRUE(decoded.problems.isEmpty());
            EXPECT_EQ(decoded.image, fileBytes(bin));
        } else {
            EXPECT_FALSE(QFile::exists(hex));
        }
    }
}

// import-old as it ran in the window: the start-up, then Import with the folder question
// answered by mp3Dir (none: the question is cancelled), then Save.
Outcomes importInTheWindow(const QString& old, const QString& out, const QString& mp3Dir) {
    HeadlessCore h;
    if (!mp3Dir.isEmpty()) h.dialogs.folders.push_back(mp3Dir);
    h.core.startUp->Form_Load();
    Outcomes r;
    const OldCardImport::Result imported = h.core.oldCardImport->importPath(old);
    const auto listed = [&](const QStringList& lines) {
        for (const QString& line : lines) r.err += QStringLiteral("  ") + line + QLatin1Char('\n');
    };
    if (!imported.skipped.isEmpty()) {
        r.err += errorLine(
            QStringLiteral("These tracks of %1 were left out, because their MP3 files could not be taken from the card:").arg(old));
        listed(imported.skipped);
    }
    if (!imported.ok || !imported.complete) {
        QString text = imported.why;
        if (imported.folderCancelled)
            text += QStringLiteral("  Some of its MP3 files are not on this computer: give --mp3-dir DIR to copy them there.");
        if (imported.copied.isEmpty()) {
            r.err += errorLine(text + QStringLiteral("  Nothing was written."));
        } else {
            r.err += errorLine(text + QStringLiteral("  %1 was not written, but these MP3 files were copied before the reading ended:")
                                          .arg(out));
            listed(imported.copied);
        }
        r.code = 1;
    } else {
        saveInTheWindow(h, out, r);
    }
    r.file = fileBytes(out);
    return r;
}

// Every file below folder with its bytes, and then removes the folder.
QStringList takeFiles(const QString& folder) {
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        files << f + QLatin1Char('=') + QString::fromLatin1(fileBytes(f).toHex());
    }
    files.sort();
    QDir(folder).removeRecursively();
    return files;
}

// Older card files made here: tracks whose MP3 files are copied from the card, one that is
// not on the card, a card cut after a copy, a list in two runs.
std::vector<Case> madeOldCards(const QString& dir) {
    const QString card = dir + QStringLiteral("/card");
    writeFile(card + QStringLiteral("/001.Mp3"), QByteArray(7, 'x'));
    writeFile(card + QStringLiteral("/002.mp3"), silentMp3());
    const QByteArray lang = CardBytes().t("lstLangs").e().e().t("EN").attrs(0, 0, 0).tag("   ").b;
    const QByteArray blue = CardBytes().t("music").t("Blue").t("Jazz").t("C:\\Music\\Jazz\\blue.mp3").attrs(0, 0, -1).tag("001").b;
    const QByteArray red = CardBytes().t("music").t("").t("Rock").t("C:\\Music\\Rock\\red.mp3").attrs(0, 0, 0).tag("002").b;
    const QByteArray gone = CardBytes().t("music").t("Gone").t("Jazz").t("C:\\Music\\Jazz\\gone.mp3").attrs(0, 0, 0).tag("008").b;
    const QByteArray title = CardBytes().t("setup").e().t("title1").t("OLD CARD").attrs(0, 0, 0).tag("   ").b;
    const std::vector<std::pair<QString, QByteArray>> made = {
        {QStringLiteral("copies"), lang + title + blue + red + blue},
        {QStringLiteral("left-out"), lang + gone + blue},
        {QStringLiteral("cut-after-a-copy"), lang + blue + gone + lang.left(lang.size() - 3)},
        {QStringLiteral("list-in-two-runs"), lang + blue + red + blue},
        {QStringLiteral("empty"), QByteArray()},
    };
    std::vector<Case> cases;
    for (const auto& [name, bytes] : made) {
        const QString path = card + QLatin1Char('/') + name + QStringLiteral(".crd");
        writeFile(path, bytes);
        cases.push_back({name, path});
    }
    return cases;
}

TEST(WindowlessCli, ImportOldWritesCopiesAndSaysWhatTheWindowDoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<Case> cases = madeOldCards(dir.filePath(QStringLiteral("made")));
    const QFileInfoList corpus = QDir(QStringLiteral(LW_FUZZ_CORPUS "/OldCard")).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(corpus.isEmpty());
    for (const QFileInfo& f : corpus) cases.push_back({f.fileName(), f.absoluteFilePath()});

    const QString out = dir.filePath(QStringLiteral("NEW.crd3"));
    const QString mp3 = dir.filePath(QStringLiteral("mp3"));
    for (const Case& c : cases) {
        for (const QString& mp3Dir : {QString(), mp3}) {
            SCOPED_TRACE(c.file.toStdString() + " --mp3-dir " + mp3Dir.toStdString());
            const Outcomes window = importInTheWindow(c.file, out, mp3Dir);
            const QStringList windowCopies = takeFiles(mp3);
            QFile::remove(out);

            QStringList args = {QStringLiteral("import-old"), c.file, out};
            if (!mp3Dir.isEmpty()) args << QStringLiteral("--mp3-dir") << mp3Dir;
            const CliRun imported = cli(args);
            EXPECT_EQ(imported.code, window.code);
            EXPECT_EQ(imported.err.toStdString(), window.err.toStdString());
            EXPECT_EQ(fileBytes(out), window.file);
            EXPECT_EQ(takeFiles(mp3), windowCopies);
            QFile::remove(out);
        }
    }
}

}  // namespace
