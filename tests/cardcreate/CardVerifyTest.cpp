// "Verify Card" on real volumes: a table of cards, each read without a write, whose
// findings name exactly what is wrong.
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/CardVerifier.h"
#include "cardcreate/CreateCardControls.h"
#include "cardcreate/TmpfsCard.h"
#include "cardcreate/TreeSnapshot.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = CardFinding::Kind;

// What the findings say, as "kind file" words, in order.
QStringList found(const CardReport& r) {
    QStringList out;
    for (const CardFinding& f : r.findings) out << CardFinding::kindWord(f.kind) + QLatin1Char(' ') + f.file;
    return out;
}

void flipByte(const QString& path, qint64 at) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    char c = 0;
    f.getChar(&c);
    f.seek(at);
    f.putChar(char(c ^ 0x20));
}

// A card made from the small project (with the internal chime): 0001.mp3 speech, 0002.mp3
// and 0003.mp3 tracks.
struct MadeCard {
    CardProject cp;
    TmpfsCard card;
    MadeCard() {
        cp.internalChime();
        cp.p.cfDrive = CardValue(card.root());
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(cp.t->creator->createCard());
        cp.t.dialogs.messages.clear();
    }
};

}  // namespace

TEST(CardVerify, ATableOfCardsEachReadOnlyAndTellingWhatIsWrong) {
    LW_NEED_TMPFS_CARD();
    struct Case {
        const char* name;
        std::function<void(MadeCard&)> change;
        QStringList findings;
    };
    const Case cases[] = {
        {"whole", [](MadeCard&) {}, {}},
        {"one MP3 changed", [](MadeCard& m) { flipByte(m.card.path(QStringLiteral("0002.mp3")), 1000); },
         {QStringLiteral("differing 0002.mp3")}},
        {"one MP3 shorter", [](MadeCard& m) { QFile::resize(m.card.path(QStringLiteral("0003.mp3")), 100); },
         {QStringLiteral("differing 0003.mp3")}},
        {"one MP3 missing", [](MadeCard& m) { QFile::remove(m.card.path(QStringLiteral("0001.mp3"))); },
         {QStringLiteral("missing 0001.mp3")}},
        {"an extra file and folder",
         [](MadeCard& m) {
             writeFile(m.card.path(QStringLiteral("notes.txt")), "x");
             QDir().mkpath(m.card.path(QStringLiteral("DCIM")));
         },
         {QStringLiteral("unexpected notes.txt"), QStringLiteral("unexpected DCIM/")}},
        {"a damaged image",
         [](MadeCard& m) {
             // A data byte of the second record changed: its checksum no longer holds.
             QByteArray hex = fileBytes(m.card.path(QStringLiteral("0002.xd3")));
             const qsizetype at = hex.indexOf(":10001000") + 12;
             hex[at] = hex[at] == '0' ? '1' : '0';
             writeFile(m.card.path(QStringLiteral("0002.xd3")), hex);
         },
         {QStringLiteral("unreadable 0002.xd3")}},
        {"no card file", [](MadeCard& m) { QFile::remove(m.card.path(QStringLiteral("0000.crd3"))); },
         // The image still names the three MP3 files: nothing is left over.
         {QStringLiteral("missing 0000.crd3")}},
        {"a damaged card file", [](MadeCard& m) { QFile::resize(m.card.path(QStringLiteral("0000.crd3")), 200); },
         {QStringLiteral("unreadable 0000.crd3")}},
        {"a link in the place of an MP3 file",
         [](MadeCard& m) {
             QFile::remove(m.card.path(QStringLiteral("0003.mp3")));
             QFile::link(m.cp.sources[2], m.card.path(QStringLiteral("0003.mp3")));
         },
         {QStringLiteral("unreadable 0003.mp3")}},
        {"the chime missing", [](MadeCard& m) { QFile::remove(m.card.path(QStringLiteral("9999.mp3"))); },
         {QStringLiteral("missing 9999.mp3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MadeCard m;
        ASSERT_TRUE(m.card.ok());
        c.change(m);
        // Read-only: a write would fail, and nothing changes on the card either way.
        ASSERT_TRUE(m.card.remountReadOnly());
        const auto before = snapshot(m.card.root());
        const CardReport r = m.cp.t->verifier->verify(m.card.root(), nullptr);
        EXPECT_EQ(snapshot(m.card.root()), before);
        EXPECT_EQ(found(r), c.findings) << r.lines().join(u'\n').toStdString();
        EXPECT_EQ(r.whole(), c.findings.isEmpty());
        EXPECT_EQ(r.firmwareVersion, QStringLiteral("03.04"));
        const bool imageDamaged = QByteArray(c.name) == "a damaged image";
        EXPECT_EQ(r.identifier.isEmpty(), imageDamaged);
        // Every MP3 file there was compared with its source, or is the one found wrong.
        if (c.findings.isEmpty()) {
            EXPECT_EQ(r.compared, 3);
        }
    }
}

TEST(CardVerify, TheProjectGivenIsWhatTheCardIsComparedWith) {
    LW_NEED_TMPFS_CARD();
    MadeCard m;
    ASSERT_TRUE(m.card.ok());
    // The project's file of "Two" changed after the card was made; the sources the card
    // file names are the project's own here, so both ways tell it.
    flipByte(m.cp.sources[2], 5);
    EXPECT_EQ(found(m.cp.t->verifier->verify(m.card.root(), nullptr)), QStringList{QStringLiteral("differing 0003.mp3")});

    // A project with another track and without "One": one is not on the card, the other
    // not in the project.
    Project other;
    other.mediaItems = m.cp.p.mediaItems;
    other.mediaItems[2].name = CardValue(QStringLiteral("Three"));
    const CardReport r = m.cp.t->verifier->verify(m.card.root(), &other);
    EXPECT_EQ(found(r), (QStringList{QStringLiteral("differing 0002.mp3"), QStringLiteral("differing 0003.mp3"),
                                    QStringLiteral("missing ") + m.cp.sources[1]}))
        << r.lines().join(u'\n').toStdString();

    // Sources not on this computer are not compared, and the card still counts as whole.
    for (const QString& s : m.cp.sources) QFile::remove(s);
    const CardReport away = m.cp.t->verifier->verify(m.card.root(), nullptr);
    EXPECT_TRUE(away.whole()) << away.lines().join(u'\n').toStdString();
    EXPECT_EQ(away.notCompared, (QStringList{QStringLiteral("0001.mp3"), QStringLiteral("0002.mp3"), QStringLiteral("0003.mp3")}));
}

TEST(CardVerify, TheButtonReportsThroughTheDialogs) {
    LW_NEED_TMPFS_CARD();
    MadeCard m;
    ASSERT_TRUE(m.card.ok());
    CreateCardControls& k = m.cp.t.f().create;
    EXPECT_EQ(k.buttVerifyCard.caption(), QStringLiteral("Verify Card"));
    k.buttVerifyCard.click();
    ASSERT_EQ(m.cp.t.dialogs.messages.size(), 1u);
    const MessageRequest& whole = m.cp.t.dialogs.messages[0].request;
    EXPECT_EQ(whole.text, QStringLiteral("The card at %1 is whole.").arg(m.card.root()));
    EXPECT_EQ(whole.icon, MsgIcon::Information);
    EXPECT_TRUE(whole.detail.contains(QStringLiteral("Firmware version: 03.04"))) << whole.detail.toStdString();
    EXPECT_TRUE(whole.detail.contains(QStringLiteral("MP3 files compared byte for byte with the project: 3")));

    QFile::remove(m.card.path(QStringLiteral("0002.mp3")));
    k.buttVerifyCard.click();
    const MessageRequest& broken = m.cp.t.dialogs.messages.back().request;
    EXPECT_EQ(broken.text, QStringLiteral("The card at %1 is not whole.").arg(m.card.root()));
    EXPECT_EQ(broken.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(broken.detail.endsWith(QStringLiteral("\nmissing: 0002.mp3 (track \"One\" of \"Pop\")"))) << broken.detail.toStdString();

    // Many findings: the message names the first, and counts the rest.
    for (int i = 0; i < 40; ++i) writeFile(m.card.path(QStringLiteral("extra%1.txt").arg(i, 2, 10, QLatin1Char('0'))), "x");
    k.buttVerifyCard.click();
    const QStringList lines = m.cp.t.dialogs.messages.back().request.detail.split(u'\n');
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^(missing|unexpected): "))).size(), CardVerifier::kFindingsShown);
    EXPECT_EQ(lines.last(), QStringLiteral("... and 11 more findings"));
    EXPECT_EQ(m.cp.t->verifier->verify(m.card.root(), nullptr).findings.size(), 41u);

    // No drive chosen, or one that is no card: said, and nothing is read.
    m.cp.p.cfDrive = CardValue(QString());
    k.buttVerifyCard.click();
    EXPECT_EQ(m.cp.t.dialogs.lastText(), QStringLiteral("No CF card drive is selected.  Choose the card with \"Select...\" first."));
    const CardReport root = m.cp.t->verifier->verify(QStringLiteral("/"), nullptr);
    EXPECT_EQ(found(root), QStringList{QStringLiteral("unreadable /")});
}
