// Writing cards on a real volume: the whole card, its faults, the settings-only and the
// firmware-only update.
#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardErrors.h"
#include "cardimage/CardCreationError.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/FirmwareUpdate.h"
#include "cardcreate/TmpfsCard.h"
#include "cardcreate/TreeSnapshot.h"
#include "cardfile/CardFileCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QStringList cardNames(const QString& root) {
    return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Something an earlier use left on the card: a file, a read-only file in a folder.
void litter(const TmpfsCard& card) {
    QFile(card.path(QStringLiteral("old.txt"))).open(QIODevice::WriteOnly);
    QDir().mkpath(card.path(QStringLiteral("DCIM/sub")));
    const QString ro = card.path(QStringLiteral("DCIM/sub/photo.jpg"));
    QFile f(ro);
    f.open(QIODevice::WriteOnly);
    f.write("jpeg");
    f.close();
    ::chmod(QFile::encodeName(ro).constData(), 0444);
}

const QStringList kLitter = {QStringLiteral("DCIM"), QStringLiteral("old.txt")};

}  // namespace

TEST(CardCreate, WritesEveryFileOfTheCardAndClearsWhatWasThere) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    ASSERT_TRUE(card.ok()) << card.error().toStdString();
    litter(card);
    CardProject cp;
    cp.internalChime();
    cp.p.cfDrive = CardValue(card.root());
    QStringList progress;
    const auto sub = cp.t.f().create.lblCopyProgress.listen([&](ControlEvent e, int) {
        if (e == ControlEvent::Caption) progress << cp.t.f().create.lblCopyProgress.caption();
    });
    cp.t.dialogs.answers = {MsgAnswer::Yes};

    ASSERT_TRUE(cp.t->creator->createCard());

    const auto& m = cp.t.dialogs.messages;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].request.text, QStringLiteral("This will erase the contents of the CF card.  Continue?"));
    EXPECT_EQ(m[0].request.buttons, MsgButtons::YesNo);
    EXPECT_EQ(m[0].request.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m[0].request.defaultButton, MsgAnswer::No);
    // It names the volume it erases: label, size, mount point.
    EXPECT_EQ(m[0].request.detail, QStringLiteral("The volume to erase: (no label), 8.4 MB, mounted at ") + card.root());
    EXPECT_EQ(m[1].request.text, QStringLiteral("Card successfully created!"));
    EXPECT_EQ(m[1].request.icon, MsgIcon::Information);

    EXPECT_EQ(cardNames(card.root()),
              (QStringList{QStringLiteral("0000.crd3"), QStringLiteral("0001.mp3"), QStringLiteral("0002.hex"),
                           QStringLiteral("0002.mp3"), QStringLiteral("0002.xd3"), QStringLiteral("0003.mp3"),
                           QStringLiteral("0007.cfg"), QStringLiteral("9998.mp3"), QStringLiteral("9999.mp3")}));
    // Every item's file under its card number.
    for (size_t i = 1; i < cp.p.mediaItems.size(); ++i) {
        const CardRecord& r = cp.p.mediaItems[i];
        EXPECT_EQ(fileBytes(card.path(r.tag.trimmed() + QStringLiteral(".mp3"))), fileBytes(r.value.toText())) << i;
    }
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("0002.hex"))), fileBytes(cp.firmware));
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("9998.mp3"))), fileBytes(cp.calibration));
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("0007.cfg"))), fileBytes(cp.config));
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("9999.mp3"))), fileBytes(cp.chime));
    const QByteArray settings = fileBytes(card.path(QStringLiteral("0002.xd3")));
    EXPECT_TRUE(settings.startsWith('S') && settings.endsWith(":00000001FF\r\n"));

    // The card file on the card opens as this project, numbers included.
    TestCore other;
    ASSERT_TRUE(other->cardFile->openPath(card.path(QStringLiteral("0000.crd3"))).ok);
    ASSERT_EQ(other.p().mediaItems.size(), cp.p.mediaItems.size());
    for (size_t i = 1; i < cp.p.mediaItems.size(); ++i) EXPECT_EQ(other.p().mediaItems[i].tag, cp.p.mediaItems[i].tag);

    // The temporary files are gone, the card can be ejected; the card is no save of the
    // project, whose unsaved change (the internal chime) is still unsaved.
    EXPECT_TRUE(QDir(cp.p.workDir).entryList(QDir::Files).isEmpty()) << QDir(cp.p.workDir).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(cp.p.changed);
    EXPECT_FALSE(cp.p.settingsOnly);
    EXPECT_TRUE(cp.t.f().create.buttEject.enabled());
    EXPECT_FALSE(cp.t.f().create.Bar1.visible());
    // The label never counts 0 and ends one below the number of files.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Preparing to create card..."),
                                     QStringLiteral(" 1 of 3 files transferred"),
                                     QStringLiteral(" 2 of 3 files transferred")}));
    EXPECT_EQ(cp.t.f().create.Bar1.max(), 4);
}

TEST(CardCreate, LinksOnTheCardAreRemovedOrReplacedNeverFollowed) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    CardProject cp;
    const QString outside = cp.writeFile(QStringLiteral("outside/secret.txt"), 10, 'z');
    ::chmod(QFile::encodeName(outside).constData(), 0600);
    QFile::link(outside, card.path(QStringLiteral("link-to-file")));
    QFile::link(QFileInfo(outside).path(), card.path(QStringLiteral("link-to-folder")));
    cp.p.cfDrive = CardValue(card.root());
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard());
    EXPECT_FALSE(cardNames(card.root()).contains(QStringLiteral("link-to-file")));
    EXPECT_FALSE(cardNames(card.root()).contains(QStringLiteral("link-to-folder")));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(outside).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A settings-only run keeps the card's other files, but a link in the place of a file
    // it writes is replaced, not written through.
    const QByteArray secret = fileBytes(outside);
    QFile::remove(card.path(QStringLiteral("0007.cfg")));
    QFile::link(outside, card.path(QStringLiteral("0007.cfg")));
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    cp.t.f().create.buttCreateXD3.click();
    EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("Card successfully created!"));
    EXPECT_EQ(fileBytes(outside), secret);
    EXPECT_FALSE(QFileInfo(card.path(QStringLiteral("0007.cfg"))).isSymLink());
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("0007.cfg"))), fileBytes(cp.config));
}

TEST(CardCreate, AnsweringNoChangesNothing) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    litter(card);
    CardProject cp;
    cp.p.cfDrive = CardValue(card.root());
    cp.t.dialogs.answers = {MsgAnswer::No};
    EXPECT_FALSE(cp.t->creator->createCard());
    EXPECT_EQ(cp.t.dialogs.messages.size(), 1u);
    EXPECT_EQ(cardNames(card.root()), kLitter);
    EXPECT_FALSE(cp.p.changed);
}

// Each fault: what is done to the project or the card, the error number and stage in
// the message, and whether the card must still hold what it held before.
TEST(CardCreate, FaultTable) {
    LW_NEED_TMPFS_CARD();
    struct Fault {
        const char* what;
        std::function<void(CardProject&, TmpfsCard&)> make;
        int number, stage;
        QString description;
        bool untouched;
        const char* cardSize = "8m";
    };
    const Fault faults[] = {
        {"missing MP3", [](CardProject& cp, TmpfsCard&) { QFile::remove(cp.sources[1]); },
         513, 200, QStringLiteral("Cannot find file "), true},
        {"missing firmware", [](CardProject& cp, TmpfsCard&) { QFile::remove(cp.firmware); },
         514, 201, QStringLiteral("Cannot find firmware file "), true},
        {"missing calibration", [](CardProject& cp, TmpfsCard&) { QFile::remove(cp.calibration); },
         515, 202, QStringLiteral("Cannot find calibration file "), true},
        {"missing internal chime", [](CardProject& cp, TmpfsCard&) { cp.internalChime(); QFile::remove(cp.chime); },
         540, 200, QStringLiteral("Cannot find chime file "), true},
        {"a track kept on the card itself",
         [](CardProject& cp, TmpfsCard& card) {
             const QString onCard = card.path(QStringLiteral("DCIM/sub/track.mp3"));
             ASSERT_TRUE(QFile::copy(cp.sources[1], onCard));
             cp.p.mediaItems[2].value = CardValue(onCard);
         },
         545, 200, QStringLiteral("DCIM/sub/track.mp3 is on the CF card"), true},
        {"a track in a folder that is a link to a folder of the card",
         [](CardProject& cp, TmpfsCard& card) {
             ASSERT_TRUE(QFile::copy(cp.sources[1], card.path(QStringLiteral("DCIM/sub/linked.mp3"))));
             ASSERT_TRUE(QFile::link(card.path(QStringLiteral("DCIM/sub")), cp.t.path(QStringLiteral("linked"))));
             cp.p.mediaItems[2].value = CardValue(cp.t.path(QStringLiteral("linked/linked.mp3")));
         },
         545, 200, QStringLiteral("/linked/linked.mp3 is on the CF card"), true},
        {"the internal chime kept on the card itself",
         [](CardProject& cp, TmpfsCard& card) {
             cp.internalChime();
             const QString onCard = card.path(QStringLiteral("DCIM/ding.mp3"));
             ASSERT_TRUE(QFile::copy(cp.chime, onCard));
             cp.t.f().setup.txtChimeFileName.setText(onCard);
         },
         545, 200, QStringLiteral("DCIM/ding.mp3 is on the CF card"), true},
        {"the program's configuration file kept on the card itself (a link to it)",
         [](CardProject& cp, TmpfsCard& card) {
             const QString onCard = card.path(QStringLiteral("DCIM/0007.cfg"));
             ASSERT_TRUE(QFile::rename(cp.config, onCard));
             ASSERT_TRUE(QFile::link(onCard, cp.config));
         },
         545, 200, QStringLiteral("/files/0007.cfg is on the CF card"), true},
        {"source of 4 GiB", [](CardProject& cp, TmpfsCard&) { QFile(cp.sources[2]).resize(4LL << 30); },
         519, 200, QStringLiteral("4 GB"), true},
        // Everything the card receives is found or made before the card is erased.
        {"0007.cfg missing", [](CardProject& cp, TmpfsCard&) { QFile::remove(cp.config); },
         ENOENT, 69, QStringLiteral("/files/0007.cfg: ") + systemError(ENOENT), true},
        {"the work folder cannot take the card file",
         [](CardProject& cp, TmpfsCard&) { ASSERT_TRUE(QDir().mkpath(cp.p.workDir + QStringLiteral("/tmp.crd"))); },
         544, 20, QStringLiteral("tmp.crd could not be saved"), true},
        // A file-system error names the file that failed.
        {"card full", [](CardProject&, TmpfsCard&) {},
         ENOSPC, 11, QStringLiteral("/0002.mp3: ") + systemError(ENOSPC), false, "100k"},
        {"card remounted read-only", [](CardProject&, TmpfsCard& card) { ASSERT_TRUE(card.remountReadOnly()); },
         EROFS, 100, QStringLiteral("/old.txt: ") + systemError(EROFS), true},
        {"card folder not a mount root",
         [](CardProject& cp, TmpfsCard& card) { cp.p.cfDrive = CardValue(card.path(QStringLiteral("DCIM"))); },
         516, 9, QStringLiteral("not the root of a mounted volume"), true},
        {"card pulled, its folder left", [](CardProject&, TmpfsCard& card) { ASSERT_TRUE(card.unmount()); },
         516, 9, QStringLiteral("CF Card not inserted"), false},
        {"card pulled during the copy, its folder left",
         [](CardProject& cp, TmpfsCard& card) {
             cp.t.fs.beforeCardCopy = [&card](const QString& target) {
                 if (target.endsWith(QStringLiteral("/0002.mp3"))) card.unmount();
             };
         },
         516, 31, QStringLiteral("removed while it was written: "), false},
        {"card pulled during the copy, the copy failing",
         [](CardProject& cp, TmpfsCard& card) {
             cp.t.fs.copyFailures[QStringLiteral("0002.mp3")] = ENOENT;
             cp.t.fs.beforeCardCopy = [&card](const QString& target) {
                 if (target.endsWith(QStringLiteral("/0002.mp3"))) card.unmount();
             };
         },
         516, 11, QStringLiteral("removed while it was written: "), false},
        {"card pulled during the copy, seen before the next track",
         [](CardProject& cp, TmpfsCard& card) {
             cp.t->creator->recheckMs = 0;
             cp.t.fs.beforeCardCopy = [&card](const QString& target) {
                 if (target.endsWith(QStringLiteral("/0002.mp3"))) card.unmount();
             };
         },
         516, 11, QStringLiteral("removed while it was written: "), false},
        {"card is the working folder's volume", [](CardProject&, TmpfsCard& card) { QDir::setCurrent(card.root()); },
         517, 9, QStringLiteral("never written as a card"), true},
        {"volume larger than a card", [](CardProject&, TmpfsCard&) {},
         518, 9, QStringLiteral("more than a CompactFlash card"), true, "19000001k"},
        {"source deleted after the checks",
         [](CardProject& cp, TmpfsCard&) {
             cp.t.fs.vanishAfterLookups[cp.sources[0]] = 1;
             cp.t->checks->refreshCardChecks();
             EXPECT_TRUE(cp.t->checks->creationAllowed());
         },
         513, 200, QStringLiteral("Cannot find file "), true},
        {"read back differs", [](CardProject& cp, TmpfsCard&) { cp.t.fs.alterOnCard = QStringLiteral("0002.mp3"); },
         541, 11, QStringLiteral("0002.mp3 read back from the card differs"), false},
        {"flush fails", [](CardProject& cp, TmpfsCard&) { cp.t.fs.flushFailures[QStringLiteral("0002.hex")] = EIO; },
         542, 16, QStringLiteral("0002.hex could not be flushed to the card: ") + systemError(EIO), false},
        {"volume sync fails", [](CardProject& cp, TmpfsCard&) { cp.t.fs.syncFailure = EIO; },
         543, 30, QStringLiteral("could not be synced: ") + systemError(EIO), false},
    };
    const QString cwd = QDir::currentPath();
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        TmpfsCard card{QString::fromLatin1(f.cardSize)};
        ASSERT_TRUE(card.ok()) << card.error().toStdString();
        litter(card);
        CardProject cp(60000);
        cp.p.cfDrive = CardValue(card.root());
        f.make(cp, card);
        // Nothing of the project and the program's folders changes (the work folder aside).
        const QMap<QString, QString> outside = snapshot(cp.t.dir.path(), {cp.p.workDir});
        const QMap<QString, QString> onCard = snapshot(card.root());
        const bool unsaved = cp.p.changed;
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_FALSE(cp.t->creator->createCard());
        QDir::setCurrent(cwd);
        EXPECT_TRUE(cp.failedWith(f.number, f.stage, f.description));
        EXPECT_EQ(snapshot(cp.t.dir.path(), {cp.p.workDir}), outside);
        if (f.untouched) { EXPECT_EQ(snapshot(card.root()), onCard); }
        else EXPECT_NE(cardNames(card.root()), kLitter);
        // The folder a pulled card leaves behind gets nothing.
        if (!card.ok()) { EXPECT_EQ(cardNames(card.root()), QStringList()); }
        // A card that failed is no edit of the project either.
        EXPECT_EQ(cp.p.changed, unsaved);
        EXPECT_FALSE(cp.p.settingsOnly);
        EXPECT_FALSE(cp.t.f().create.Bar1.visible());
        EXPECT_FALSE(cp.t.f().create.buttEject.enabled());
    }
}

TEST(CardCreate, SettingsOnlyKeepsTheMp3FilesAndAnOldChime) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    CardProject cp;
    cp.internalChime();
    cp.p.cfDrive = CardValue(card.root());
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard());
    const QByteArray oldChime = fileBytes(card.path(QStringLiteral("9999.mp3")));
    const QByteArray oldSettings = fileBytes(card.path(QStringLiteral("0002.xd3")));

    // A later change: external chime and a new title line; an extra file left on the card.
    cp.t.f().setup.buttPlayExtChime.setSelected(true);
    cp.t.f().setup.txtCardTitle1.setText(QStringLiteral("Harbour tour"));
    QFile(card.path(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    cp.t.dialogs.messages.clear();
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    cp.t.f().create.buttCreateXD3.click();

    const auto& m = cp.t.dialogs.messages;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].request.text, QStringLiteral("This will only update card settings, attributes, triggers, and ZEV-300 firmware.  DO NOT continue if you have added or deleted MP3 tracks.  Continue?"));
    EXPECT_EQ(m[1].request.text, QStringLiteral("Card successfully created!"));
    for (const char* kept : {"0001.mp3", "0002.mp3", "0003.mp3", "notes.txt"})
        EXPECT_TRUE(QFileInfo::exists(card.path(QString::fromLatin1(kept)))) << kept;
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("9999.mp3"))), oldChime);
    EXPECT_NE(fileBytes(card.path(QStringLiteral("0002.xd3"))), oldSettings);
    EXPECT_FALSE(cp.p.settingsOnly);

    // With a file of the project gone, nothing on the card changes.
    const QByteArray settings = fileBytes(card.path(QStringLiteral("0002.xd3")));
    QFile::remove(cp.sources[2]);
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    cp.t.f().create.buttCreateXD3.click();
    EXPECT_TRUE(cp.failedWith(513, 200, QStringLiteral("Cannot find file ") + cp.sources[2]));
    EXPECT_EQ(fileBytes(card.path(QStringLiteral("0002.xd3"))), settings);

    // A folder in the place of a file the update writes (the last one, the card file) stops
    // it before the card's settings, firmware and calibration are deleted.
    cp.writeFile(QStringLiteral("media/Pop-Two.mp3"), 20000, 'n');
    ASSERT_TRUE(QFile::remove(card.path(QStringLiteral("0000.crd3"))));
    ASSERT_TRUE(QDir().mkpath(card.path(QStringLiteral("0000.crd3/inner"))));
    const QMap<QString, QString> before = snapshot(card.root());
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    cp.t.f().create.buttCreateXD3.click();
    EXPECT_TRUE(cp.failedWith(EISDIR, 22, card.path(QStringLiteral("0000.crd3: ")) + systemError(EISDIR)));
    EXPECT_EQ(snapshot(card.root()), before);
}

// A settings update whose chime is the card's own "9999.mp3" keeps that chime whole.
TEST(CardCreate, SettingsOnlyWithTheCardsOwnChimeKeepsIt) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    CardProject cp;
    cp.internalChime();
    cp.p.cfDrive = CardValue(card.root());
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard());
    const QString cardChime = card.path(QStringLiteral("9999.mp3"));
    cp.t.f().setup.txtChimeFileName.setText(cardChime);
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    cp.t.f().create.buttCreateXD3.click();
    EXPECT_EQ(cp.t.dialogs.messages.back().request.text, QStringLiteral("Card successfully created!"));
    EXPECT_EQ(fileBytes(cardChime), fileBytes(cp.chime));
}

TEST(FirmwareUpdate, VersionsCompareAsText) {
    using R = FirmwareUpdate::Relation;
    struct Case { const char* card; const char* program; R relation; };
    const Case cases[] = {
        {"03.04", "03.04", R::Same},
        {"03.03", "03.04", R::Older},
        {"03.05", "03.04", R::Newer},
        {"1.10 ", "1.9  ", R::Older},  // text order, not numbers
        {"03.0", "03.04", R::Older},
        {"3.04", "03.04", R::Newer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(FirmwareUpdate::compareVersions(QString::fromLatin1(c.card), QString::fromLatin1(c.program))),
                  int(c.relation)) << c.card << " vs " << c.program;
    EXPECT_EQ(FirmwareUpdate::versionOfLine(QStringLiteral(":03.04 rest")), QStringLiteral("03.04"));
}

TEST(FirmwareUpdate, QuestionsAndTheCopy) {
    LW_NEED_TMPFS_CARD();
    struct Case {
        const char* cardLine;
        MsgAnswer answer;
        QString question;  // "" when no question is asked
        MsgIcon icon;
        QString result;
        bool replaced;
    };
    const QString update = QStringLiteral("Do you want to update your card from ZEV300 firmware version 03.03 to version 03.04?");
    const QString down = QStringLiteral("Your card  contains ZEV300 firmware version 03.05 but Loadwise is about to install version 03.04.  Do you really want to downgrade?");
    const Case cases[] = {
        {":03.03 old", MsgAnswer::Yes, update, MsgIcon::Information, QStringLiteral("Card successfully updated."), true},
        {":03.03 old", MsgAnswer::No, update, MsgIcon::Information, {}, false},
        {":03.05 new", MsgAnswer::Yes, down, MsgIcon::Question, QStringLiteral("Card successfully updated."), true},
        {":03.05 new", MsgAnswer::No, down, MsgIcon::Question, {}, false},
        {":03.04 same", MsgAnswer::Yes, {}, MsgIcon::Information,
         QStringLiteral("Your card already contains ZEV300 firmware version 03.04.  No update has been done."), false},
        {nullptr, MsgAnswer::Yes, {}, MsgIcon::Critical, QStringLiteral("Card does not have a valid ZEV300 format."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cardLine ? c.cardLine : "no firmware on the card");
        TmpfsCard card;
        CardProject cp;
        cp.p.cfDrive = CardValue(card.root());
        const QString onCard = card.path(QStringLiteral("0002.hex"));
        QByteArray before;
        if (c.cardLine) {
            QFile f(onCard);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(c.cardLine) + "\r\n:00000001FF\r\n");
            f.close();
            before = fileBytes(onCard);
        }
        cp.t.dialogs.answers = {c.answer};
        cp.t.f().create.buttUpdateFirmware.click();
        QStringList texts;
        for (const auto& s : cp.t.dialogs.messages) texts << s.request.text;
        QStringList expected;
        if (!c.question.isEmpty()) expected << c.question;
        if (!c.result.isEmpty()) expected << c.result;
        EXPECT_EQ(texts, expected);
        if (!c.question.isEmpty()) { EXPECT_EQ(cp.t.dialogs.messages[0].request.icon, c.icon); }
        if (c.replaced) {
            EXPECT_EQ(fileBytes(onCard), fileBytes(cp.firmware));
        } else if (c.cardLine) {
            EXPECT_EQ(fileBytes(onCard), before);
        } else {
            EXPECT_EQ(cardNames(card.root()), QStringList());
        }
        EXPECT_FALSE(cp.p.changed);
    }
}

// Without the program's own firmware nothing is asked: the missing file is reported first.
TEST(FirmwareUpdate, TheProgramsMissingFirmwareIsReportedBeforeAnyQuestion) {
    LW_NEED_TMPFS_CARD();
    for (const char* cardLine : {":03.05 newer", ":03.03 older"}) {
        SCOPED_TRACE(cardLine);
        TmpfsCard card;
        CardProject cp;
        cp.p.cfDrive = CardValue(card.root());
        const QString onCard = card.path(QStringLiteral("0002.hex"));
        writeFile(onCard, QByteArray(cardLine) + "\r\n");
        ASSERT_TRUE(QFile::remove(cp.firmware));
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        cp.t.f().create.buttUpdateFirmware.click();
        const auto& m = cp.t.dialogs.messages;
        ASSERT_EQ(m.size(), 2u) << m[0].request.text.toStdString();
        EXPECT_EQ(m[0].request.text, QStringLiteral("Error # 514 was generated by ZEV300 Loadwise\rCannot find firmware file ") +
                                         cp.firmware + QLatin1Char('.'));
        EXPECT_EQ(m[0].request.title, QStringLiteral("Loadwise Error 201"));
        EXPECT_EQ(m[1].request.text, QStringLiteral("Card has NOT been updated"));
        EXPECT_EQ(fileBytes(onCard), QByteArray(cardLine) + "\r\n");
    }
}

// The card's firmware is read on the card itself: a link there to a file elsewhere, or a
// pipe, is no firmware; nothing is asked and nothing changes, on the card or elsewhere.
TEST(FirmwareUpdate, TheCardsFirmwareIsNeverReadThroughALink) {
    LW_NEED_TMPFS_CARD();
    for (const char* what : {"link", "pipe"}) {
        SCOPED_TRACE(what);
        TmpfsCard card;
        ASSERT_TRUE(card.ok()) << card.error().toStdString();
        CardProject cp;
        cp.p.cfDrive = CardValue(card.root());
        const QString elsewhere = cp.t.path(QStringLiteral("elsewhere.hex"));
        writeFile(elsewhere, ":03.03 a file of this computer\r\n");
        ::chmod(QFile::encodeName(elsewhere).constData(), 0600);
        const QString onCard = card.path(QStringLiteral("0002.hex"));
        if (QLatin1String(what) == QLatin1String("link")) ASSERT_TRUE(QFile::link(elsewhere, onCard));
        else ASSERT_EQ(::mkfifo(QFile::encodeName(onCard).constData(), 0644), 0);
        const QMap<QString, QString> outside = snapshot(cp.t.dir.path(), {cp.p.workDir});
        const QMap<QString, QString> before = snapshot(card.root());
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_FALSE(cp.t->firmware->buttUpdateFirmware_Click());
        ASSERT_EQ(cp.t.dialogs.messages.size(), 1u) << cp.t.dialogs.messages[0].request.text.toStdString();
        EXPECT_EQ(cp.t.dialogs.lastText(), QStringLiteral("Card does not have a valid ZEV300 format."));
        EXPECT_EQ(snapshot(card.root()), before);
        EXPECT_EQ(snapshot(cp.t.dir.path(), {cp.p.workDir}), outside);
    }
}

TEST(FirmwareUpdate, AFailedCopyIsReportedInTheCardErrorStyle) {
    LW_NEED_TMPFS_CARD();
    struct Case {
        const char* what;
        const char* cardSize;
        const char* alterOnCard;
        int number, stage;
        bool cardKept;  // the card's old firmware is still there
        bool asked;     // the update question came first (a volume is judged before its firmware is read)
    };
    const Case cases[] = {
        {"read back differs", "8m", "0002.hex", 541, 16, false, true},
        {"volume larger than a card", "19000001k", "", 518, 9, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmpfsCard card{QString::fromLatin1(c.cardSize)};
        ASSERT_TRUE(card.ok()) << card.error().toStdString();
        CardProject cp;
        cp.p.cfDrive = CardValue(card.root());
        QFile f(card.path(QStringLiteral("0002.hex")));
        f.open(QIODevice::WriteOnly);
        f.write(":03.03 old\r\n");
        f.close();
        cp.t.fs.alterOnCard = QString::fromLatin1(c.alterOnCard);
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        cp.t.f().create.buttUpdateFirmware.click();
        const auto& m = cp.t.dialogs.messages;
        const size_t e = c.asked ? 1 : 0;
        ASSERT_EQ(m.size(), e + 2);
        EXPECT_TRUE(m[e].request.text.startsWith(QStringLiteral("Error # %1 was generated by ZEV300 Loadwise\r").arg(c.number)))
            << m[e].request.text.toStdString();
        EXPECT_EQ(m[e].request.title, QStringLiteral("Loadwise Error %1").arg(c.stage));
        EXPECT_EQ(m[e + 1].request.text, QStringLiteral("Card has NOT been updated"));
        EXPECT_EQ(fileBytes(card.path(QStringLiteral("0002.hex"))) == QByteArray(":03.03 old\r\n"), c.cardKept);
    }
}

// Each refusal and failure is told apart by its number alone.
TEST(CardErrors, EveryNumberMeansOneThing) {
    using namespace card_error;
    using namespace cardimage_error;
    const int numbers[] = {SourceMissing, FirmwareMissing, CalibrationMissing, CardNotReady, NotACard, CardTooLarge,
                           SourceTooLarge, ChimeMissing, ReadBackDiffers, FlushFailed, SyncFailed, CardFileFailed, SourceOnCard,
                           TooManyLanguages, TooManyFiles, MusicListTooFar, SpeechTitleTooFar, TrackTooFar,
                           GpsRadiusTooLarge, GpsTextNotNumeric, ImageTooLarge, CountTooLarge, MissingTrackList,
                           FileFailure, PlayedTitleMissing, PlayedListMissing, PlayedTrackMissing, GpsPositionOutOfRange};
    QSet<int> seen;
    for (int n : numbers) {
        EXPECT_FALSE(seen.contains(n)) << n;
        EXPECT_GT(n, 255) << n;  // above every errno a file-system failure carries
        seen.insert(n);
    }
}

// The system's own mount table, read live: a card appears with its real size, a folder
// on it is no card, and the volume of / is refused.
TEST(LiveVolumes, TheMountTableOfThisSystem) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card(QStringLiteral("8m"));
    PosixFileSystem fs;
    const QStringList keepOff{QStringLiteral("/"), QDir::homePath(), QDir::currentPath()};
    const CardVolume v = fs.cardVolume(card.root() + QLatin1Char('/'), keepOff);
    EXPECT_EQ(int(v.state), int(CardVolume::State::Ready)) << v.reason.toStdString();
    EXPECT_EQ(v.totalBytes, 8 << 20);
    EXPECT_EQ(v.mount.fsType, QStringLiteral("tmpfs"));
    QDir().mkpath(card.path(QStringLiteral("sub")));
    EXPECT_EQ(int(fs.cardVolume(card.path(QStringLiteral("sub")), keepOff).state), int(CardVolume::State::NotReady));
    EXPECT_EQ(int(fs.cardVolume(QStringLiteral("/"), keepOff).state), int(CardVolume::State::Refused));
    bool listed = false;
    for (const VolumeChoice& c : fs.listVolumes(keepOff)) {
        if (c.mountPoint == card.root()) {
            listed = true;
            EXPECT_TRUE(c.refusal.isEmpty());
            EXPECT_FALSE(c.removable);  // a tmpfs is listed only after "Other mounted volume..."
            EXPECT_EQ(c.totalBytes, 8 << 20);
        }
        if (c.mountPoint == QLatin1String("/")) {
            EXPECT_FALSE(c.refusal.isEmpty());
        }
    }
    EXPECT_TRUE(listed);
    ASSERT_TRUE(card.unmount());
    const CardVolume pulled = fs.cardVolume(card.root(), keepOff);
    EXPECT_EQ(int(pulled.state), int(CardVolume::State::NotReady));
}

// The window's picker over this system's mount table offers only what a pick then takes:
// each choosable row is a card that the pick takes without a word, each greyed row says
// exactly what the pick of it would say; the kernel's and /run's mounts are no rows.
TEST(LiveVolumes, ThePickerOffersWhatThePickTakes) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card(QStringLiteral("8m"));
    CardProject cp;
    cp.t.dialogs.drives = {std::nullopt};
    cp.t.f().create.buttSelectCF.click();
    ASSERT_EQ(cp.t.dialogs.driveRows.size(), 1u);
    const std::vector<VolumeChoice>& rows = cp.t.dialogs.driveRows[0];
    bool listed = false, greyedSeen = false;
    for (const VolumeChoice& row : rows) {
        SCOPED_TRACE(row.mountPoint.toStdString());
        listed = listed || row.mountPoint == card.root();
        const auto atOrBelow = [&](const char* folder) {
            return row.mountPoint == QLatin1String(folder) || row.mountPoint.startsWith(QLatin1String(folder) + QLatin1Char('/'));
        };
        EXPECT_FALSE(atOrBelow("/proc") || atOrBelow("/sys") || atOrBelow("/dev") ||
                     (atOrBelow("/run") && !row.mountPoint.startsWith(QLatin1String("/run/media/"))));
        const CardVolume v = cp.t->checks->judgeDrive(row.mountPoint);
        if (row.refusal.isEmpty()) {
            EXPECT_FALSE(greyedSeen);  // the choosable rows come first
            EXPECT_NE(int(v.state), int(CardVolume::State::Refused)) << v.reason.toStdString();
            EXPECT_FALSE(CardChecks::tooLargeForCard(v.totalBytes));
        } else {
            greyedSeen = true;
            if (v.state == CardVolume::State::Refused) EXPECT_EQ(row.refusal, v.reason);
            else EXPECT_EQ(row.refusal, CardChecks::tooLargeDescription(row.mountPoint, v.totalBytes));
        }
    }
    EXPECT_TRUE(listed);
    // The card's row: ready, with its size.
    cp.t.dialogs.drives = {card.root()};
    cp.t.f().create.buttSelectCF.click();
    EXPECT_EQ(cp.p.cfDrive.toText(), card.root());
    EXPECT_TRUE(cp.t.dialogs.messages.empty()) << cp.t.dialogs.lastText().toStdString();
}
