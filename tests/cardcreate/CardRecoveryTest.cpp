// "Open from Card..." on real volumes: a project brought back from its card makes the same
// card again; what a card lacks is told file by file and the rest is brought back.
#include "cardcreate/CardContents.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/CardRecovery.h"
#include "cardcreate/TmpfsCard.h"
#include "cardcreate/TreeSnapshot.h"
#include "cardfile/CardFileCommands.h"
#include "cardimage/ImageDecoder.h"
#include "triggers/SystemTextDialog.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace records;

QStringList cardNames(const QString& root) { return QDir(root).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

bool sameField(const CardValue& a, const CardValue& b) { return a.identical(b); }

// The records of two card files alike but for the paths they name: the items' files, the
// chime file and the drive.
void expectSameButPaths(const QByteArray& a, const QByteArray& b) {
    const cardcontents::CardFile x = cardcontents::parse(a), y = cardcontents::parse(b);
    ASSERT_EQ(x.state, cardcontents::CardFile::State::Read);
    ASSERT_EQ(y.state, cardcontents::CardFile::State::Read);
    ASSERT_EQ(x.records.size(), y.records.size());
    for (size_t i = 0; i < x.records.size(); ++i) {
        const CardRecord &r = x.records[i], &s = y.records[i];
        SCOPED_TRACE(QStringLiteral("record %1: %2 %3").arg(i).arg(r.kind.toText(), r.group.toText()).toStdString());
        const bool path = isItem(r) || (r.kind == kSetup && (r.group == setupkey::kChimeFile || r.group == setupkey::kCfDrive));
        EXPECT_TRUE(sameField(r.kind, s.kind) && sameField(r.name, s.name) && sameField(r.group, s.group));
        if (!path) {
            EXPECT_TRUE(sameField(r.value, s.value)) << r.value.toText().toStdString() << " / " << s.value.toText().toStdString();
        }
        EXPECT_EQ(r.endlessLoop, s.endlessLoop);
        EXPECT_EQ(r.cancelOnInt, s.cancelOnInt);
        EXPECT_EQ(r.loudVolume, s.loudVolume);
        EXPECT_EQ(r.tag, s.tag);
    }
}

// The small project grown to every kind of content: two languages, speech titles whose
// files were added after the music (the card numbers them in that order), two music lists,
// attributes, triggers of every kind, power-up, GPS triggers, display texts, card titles,
// jog mode, a default language and the internal chime.
void growProject(CardProject& cp) {
    Project& p = cp.p;
    p.lstLangs.addItem(QStringLiteral("Deutsch"));
    p.lstSpTitles.addItem(QStringLiteral("Exit"));
    cp.list(QStringLiteral("Jazz"), {QStringLiteral("Blue")});
    cp.item(kMusic, QStringLiteral("Blue"), QStringLiteral("Jazz"), 15000, 'j');
    cp.item(kSpeech, QStringLiteral("Welcome"), QStringLiteral("Deutsch"), 12000, 'w');
    cp.item(kSpeech, QStringLiteral("Exit"), QStringLiteral("English"), 11000, 'e');
    p.mediaItems[1].endlessLoop = -1;
    p.mediaItems[2].loudVolume = -1;
    p.mediaItems[5].cancelOnInt = -1;
    auto trigger = [&](int t, const QString& value, const QString& group, const QString& name) {
        p.triggers[size_t(t)].value = CardValue(value);
        p.triggers[size_t(t)].group = CardValue(group);
        p.triggers[size_t(t)].name = CardValue(name);
    };
    trigger(0, kSpeech, QString(), QStringLiteral("Welcome"));
    trigger(1, kMusic, QStringLiteral("Pop"), QStringLiteral("Two"));
    trigger(2, kMusic, QStringLiteral("Jazz"), kPlayFullList);
    trigger(3, kMusic, kContinuousMix, kPlayFullList);
    p.powerUp = p.mediaItems[4];
    cp.t.addGpsTrigger(kSpeechGroup, QStringLiteral("Exit"), QStringLiteral("05230.00000000.000"), QStringLiteral("002"));
    cp.t.addGpsTrigger(QStringLiteral("Pop"), QStringLiteral("One"), QStringLiteral("04530.50000907.250"), QStringLiteral("200"))
        .loudVolume = -1;
    CardRecord def;
    def.kind = CardValue(kDefaultLanguage);
    def.group = CardValue(QStringLiteral("Deutsch"));
    p.defaultLangs.push_back(def);
    MainForm& f = cp.t.f();
    f.systemText.txtSystemText[3].setText(QStringLiteral("Bus stop"));
    cp.t->systemText->buttSystemTextSave_Click();
    f.setup.txtCardTitle1.setText(QStringLiteral("Harbour tour"));
    f.trig.chkJogMode.setChecked(true);
    cp.internalChime();
}

}  // namespace

TEST(CardRecovery, AProjectBroughtBackFromItsCardMakesTheSameCardAgain) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    CardProject cp;
    growProject(cp);
    cp.p.cfDrive = CardValue(first.root());
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard()) << cp.t.dialogs.lastText().toStdString();
    // Only the card is left: the project's files are gone.
    for (const QString& s : cp.sources) QFile::remove(s);
    QFile::remove(cp.chime);

    const QString folder = cp.t.path(QStringLiteral("recovered"));
    ASSERT_TRUE(first.remountReadOnly());
    const auto cardBefore = snapshot(first.root());
    ScriptedDialogs& d = cp.t.dialogs;
    d.messages.clear();
    d.answers = {MsgAnswer::Yes};  // the unsaved project may go
    d.drives = {first.root()};
    d.folders = {folder};
    cp.t.f().mnuFileOpenFromCard.click();
    ASSERT_EQ(d.messages.size(), 2u);
    EXPECT_EQ(d.messages[0].request.text, QStringLiteral("You will lose any unsaved changes!  Continue? "));
    EXPECT_EQ(d.messages[1].request.text, QStringLiteral("The project was brought back from the card at %1.  Its MP3 files "
                                                         "were copied to %2.").arg(first.root(), folder));
    EXPECT_EQ(d.messages[1].request.icon, MsgIcon::Information);
    EXPECT_EQ(snapshot(first.root()), cardBefore);

    // Each copy is named after its title and language or its track, and holds the card's file.
    const QStringList copies{QStringLiteral("Blue.mp3"), QStringLiteral("Exit - English.mp3"), QStringLiteral("One.mp3"),
                             QStringLiteral("Two.mp3"), QStringLiteral("Welcome - Deutsch.mp3"),
                             QStringLiteral("Welcome - English.mp3"), QStringLiteral("ding.mp3")};
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), copies);
    for (const CardRecord& r : cp.p.mediaItems) {
        if (!isItem(r)) continue;
        EXPECT_TRUE(r.value.toText().startsWith(folder + QLatin1Char('/'))) << r.value.toText().toStdString();
        EXPECT_EQ(fileBytes(r.value.toText()), fileBytes(first.path(r.tag.trimmed() + QStringLiteral(".mp3"))));
    }
    EXPECT_EQ(cp.t.f().setup.txtChimeFileName.text(), folder + QStringLiteral("/ding.mp3"));
    EXPECT_EQ(cp.t.f().systemText.txtSystemText[3].text(), QStringLiteral("Bus stop"));
    // Not saved anywhere yet: Save asks for a name.
    EXPECT_TRUE(cp.p.changed);
    EXPECT_TRUE(cp.t->cardFile->fileName().isEmpty());

    cp.p.cfDrive = CardValue(second.root());
    d.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard()) << d.lastText().toStdString();

    ASSERT_EQ(cardNames(second.root()), cardNames(first.root()));
    EXPECT_EQ(cardNames(first.root()).size(), 12);  // six MP3 files and six of the card's own
    for (const QString& name : cardNames(first.root())) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray a = fileBytes(first.path(name)), b = fileBytes(second.path(name));
        if (name == QLatin1String("0000.crd3")) {
            expectSameButPaths(a, b);
        } else if (name == QLatin1String("0002.xd3")) {
            // The same settings but for the identifier drawn at each build.
            const QByteArray x = imagedecode::readImageHex(a).image, y = imagedecode::readImageHex(b).image;
            ASSERT_GT(x.size(), 144);
            EXPECT_EQ(x.mid(2), y.mid(2));
        } else {
            EXPECT_EQ(a, b);
        }
    }
}

TEST(CardRecovery, WhatACardLacksIsToldFileByFileAndTheRestBroughtBack) {
    LW_NEED_TMPFS_CARD();
    TmpfsCard card;
    ASSERT_TRUE(card.ok());
    CardProject cp;
    cp.p.cfDrive = CardValue(card.root());
    cp.t.dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(cp.t->creator->createCard());
    const QString welcome = cp.sources[0];
    QFile::remove(card.path(QStringLiteral("0001.mp3")));

    // A file of the name a copy would get stays as it is: the copy takes the next free name.
    const QString folder = cp.t.path(QStringLiteral("back"));
    writeFile(folder + QStringLiteral("/One.mp3"), "mine");
    const RecoveryResult r = cp.t->recovery->recover(card.root(), folder);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.problems, QStringList{QStringLiteral("0001.mp3: missing on the card (speech title \"Welcome\" in \"English\"); "
                                                     "it keeps its former path %1").arg(welcome)});
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/One.mp3")), QByteArray("mine"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("One (2).mp3"), QStringLiteral("One.mp3"), QStringLiteral("Two.mp3")}));
    ASSERT_EQ(cp.p.mediaItems.size(), 4u);
    EXPECT_EQ(cp.p.mediaItems[1].value.toText(), welcome);  // the item stays, with its path
    EXPECT_EQ(cp.p.mediaItems[2].value.toText(), folder + QStringLiteral("/One (2).mp3"));
    EXPECT_EQ(cp.p.lstMuList.rows(), QStringList{QStringLiteral("Pop")});

    // The copies go to this computer, never onto the card read, also through a link.
    const QString link = cp.t.path(QStringLiteral("to-card"));
    ASSERT_TRUE(QFile::link(card.root(), link));
    for (const QString& onCard : {card.path(QStringLiteral("sub/back")), link + QStringLiteral("/back")}) {
        const auto cardBefore = snapshot(card.root());
        const RecoveryResult refused = cp.t->recovery->recover(card.root(), onCard);
        EXPECT_FALSE(refused.loaded);
        EXPECT_EQ(refused.problems, QStringList{QStringLiteral("%1: the folder is on the card; choose a folder on this computer")
                                                    .arg(onCard)});
        EXPECT_EQ(snapshot(card.root()), cardBefore);
    }

    // A card file cut short: the records before the cut are the project.
    QByteArray crd = fileBytes(card.path(QStringLiteral("0000.crd3")));
    writeFile(card.path(QStringLiteral("0000.crd3")), crd.left(crd.size() - 200));
    const RecoveryResult cut = cp.t->recovery->recover(card.root(), folder);
    ASSERT_TRUE(cut.loaded);
    ASSERT_FALSE(cut.problems.isEmpty());
    EXPECT_TRUE(cut.problems.last().startsWith(QStringLiteral("0000.crd3: damaged ("))) << cut.problems.last().toStdString();

    // No card file: nothing is brought back and the project stays as it was.
    QFile::remove(card.path(QStringLiteral("0000.crd3")));
    const size_t items = cp.p.mediaItems.size();
    ScriptedDialogs& d = cp.t.dialogs;
    d.messages.clear();
    cp.p.changed = false;
    d.drives = {card.root()};
    d.folders = {folder};
    cp.t.f().mnuFileOpenFromCard.click();
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].request.text, QStringLiteral("No project could be brought back from the card at %1.").arg(card.root()));
    EXPECT_EQ(d.messages[0].request.detail, QStringLiteral("0000.crd3: missing; the card holds no project to bring back"));
    EXPECT_EQ(cp.p.mediaItems.size(), items);

    // Unsaved work kept: no card is asked for.
    cp.p.changed = true;
    d.answers = {MsgAnswer::No};
    d.drivePrompts.clear();
    cp.t.f().mnuFileOpenFromCard.click();
    EXPECT_TRUE(d.drivePrompts.isEmpty());
    EXPECT_EQ(cp.p.mediaItems.size(), items);
}

TEST(CardRecovery, CopyNamesAreSafeFileNames) {
    struct Case {
        QString kind, name, group, expected;
    };
    const QString longName(200, QLatin1Char('x'));
    const Case cases[] = {
        {kMusic, QStringLiteral("One"), QStringLiteral("Pop"), QStringLiteral("One.mp3")},
        {kSpeech, QStringLiteral("Welcome"), QStringLiteral("English"), QStringLiteral("Welcome - English.mp3")},
        {kMusic, QStringLiteral("AC/DC: Back\\in <Black>?"), {}, QStringLiteral("AC_DC_ Back_in _Black__.mp3")},
        {kMusic, QStringLiteral("../../etc/passwd"), {}, QStringLiteral("_.._etc_passwd.mp3")},
        {kMusic, QStringLiteral(" .hidden. "), {}, QStringLiteral("hidden.mp3")},
        {kMusic, QStringLiteral("..."), {}, QStringLiteral("Track.mp3")},
        // Byte order marks read from a card file's text are no part of a name.
        {kMusic, QStringLiteral("\uFEFF\uFEFFEN\uFEFF"), {}, QStringLiteral("EN.mp3")},
        {kMusic, QString(), {}, QStringLiteral("Track.mp3")},
        {kMusic, QStringLiteral("tab\there\nnul") + QChar(0), {}, QStringLiteral("tab_here_nul_.mp3")},
        {kMusic, longName, {}, QString(120, QLatin1Char('x')) + QStringLiteral(".mp3")},
        // Cut on a whole character: two bytes each.
        {kMusic, QString(80, QChar(0xE9)), {}, QString(60, QChar(0xE9)) + QStringLiteral(".mp3")},
        // Four bytes a character, as two halves that are never parted.
        {kMusic, QString::fromUcs4(std::u32string(40, U'\U0001F3B5').c_str(), 40), {},
         QString::fromUcs4(std::u32string(30, U'\U0001F3B5').c_str(), 30) + QStringLiteral(".mp3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString n = CardRecovery::copyName(c.kind, c.name, c.group);
        EXPECT_EQ(n, c.expected);
        EXPECT_LE(n.toUtf8().size(), CardRecovery::kMaxNameBytes + 4);
    }
}
