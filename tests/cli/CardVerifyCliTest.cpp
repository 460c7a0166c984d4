// loadwise-cli verify and recover on real tmpfs cards: their reports and exit codes, and a
// project brought back by the command line that makes the same card again.
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "cardcreate/TmpfsCard.h"
#include "cardcreate/TreeSnapshot.h"
#include "cardfile/CardFileCommands.h"
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A card made from the small project saved as tour.crd3.
struct MadeCard {
    CardProject cp;
    TmpfsCard card;
    QString crd;
    MadeCard() {
        crd = cp.t.path(QStringLiteral("tour.crd3"));
        EXPECT_TRUE(cp.t->cardFile->savePath(crd).ok);
        cp.p.cfDrive = CardValue(card.root());
        cp.t.dialogs.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(cp.t->creator->createCard());
    }
    QStringList program() const { return {QStringLiteral("--program-dir"), cp.t.dir.path()}; }
};

}  // namespace

TEST(CardVerifyCli, ReportsFindingsByFileAndExitsByWhetherTheCardIsWhole) {
    LW_NEED_TMPFS_CARD();
    MadeCard m;
    ASSERT_TRUE(m.card.ok());
    const QStringList verify = QStringList{QStringLiteral("verify"), QStringLiteral("--drive"), m.card.root()} + m.program();
    ASSERT_TRUE(m.card.remountReadOnly());
    const auto before = snapshot(m.card.root());

    CliRun r = cli(verify);
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Firmware version: 03.04\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("MP3 files compared byte for byte with the sources named in 0000.crd3: 3\n")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("The card at %1 is whole.\n").arg(m.card.root()))) << r.out.toStdString();
    // With the project given, its files are the sources.
    r = cli(verify + QStringList{m.crd});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("MP3 files compared byte for byte with the project: 3\n")));
    EXPECT_EQ(snapshot(m.card.root()), before);

    // A source changed since: one finding naming the file, exit 1.
    QFile f(m.cp.sources[1]);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("X");
    f.close();
    r = cli(verify);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\ndiffering: 0002.mp3 (track \"One\" of \"Pop\": differs from its source %1 from byte 0)\n")
                                   .arg(m.cp.sources[1])))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("The card at %1 is not whole.\n").arg(m.card.root())));

    // Usage errors, and a project that does not open.
    const QStringList usage[] = {{QStringLiteral("verify")},
                                 {QStringLiteral("verify"), QStringLiteral("--drive")},
                                 {QStringLiteral("verify"), QStringLiteral("--drive"), m.card.root(), QStringLiteral("a"), QStringLiteral("b")},
                                 {QStringLiteral("verify"), QStringLiteral("--drive"), m.card.root(), QStringLiteral("--yes")},
                                 verify + QStringList{m.cp.t.path(QStringLiteral("nosuch.crd3"))}};
    for (const QStringList& a : usage) {
        r = cli(a);
        EXPECT_EQ(r.code, 2) << a.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("loadwise-cli: "))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
    // A volume that is never a card is not whole.
    r = cli(QStringList{QStringLiteral("verify"), QStringLiteral("--drive"), QStringLiteral("/")} + m.program());
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nunreadable: / ("))) << r.out.toStdString();
}

TEST(CardVerifyCli, RecoverWritesTheProjectThatMakesTheSameCardAgain) {
    LW_NEED_TMPFS_CARD();
    MadeCard m;
    TmpfsCard second;
    ASSERT_TRUE(m.card.ok() && second.ok());
    for (const QString& s : m.cp.sources) QFile::remove(s);
    const QString folder = m.cp.t.path(QStringLiteral("back")), out = m.cp.t.path(QStringLiteral("back.crd3"));
    const QStringList recover = QStringList{QStringLiteral("recover"), QStringLiteral("--drive"), m.card.root(),
                                            QStringLiteral("--mp3-dir"), folder, out} + m.program();
    CliRun r = cli(recover);
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("copied 0001.mp3 -> %1/Welcome - English.mp3\n").arg(folder))) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("written %1\n").arg(out)));

    r = cli(QStringList{QStringLiteral("create"), out, QStringLiteral("--drive"), second.root(), QStringLiteral("--yes")} + m.program());
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList names = QDir(m.card.root()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(QDir(second.root()).entryList(QDir::Files, QDir::Name), names);
    for (const QString& n : names) {
        if (n.endsWith(QLatin1String(".mp3")) || n == QLatin1String("0002.hex") || n == QLatin1String("0007.cfg")) {
            EXPECT_EQ(fileBytes(second.path(n)), fileBytes(m.card.path(n))) << n.toStdString();
        }
    }
    // The second card verifies against the recovered project.
    r = cli(QStringList{QStringLiteral("verify"), QStringLiteral("--drive"), second.root(), out} + m.program());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();

    // An existing file is never replaced: nothing is copied then.
    const QString again = m.cp.t.path(QStringLiteral("again"));
    QStringList a = recover;
    a[4] = again;
    r = cli(a);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("loadwise-cli: %1 exists already; name a new file.  Nothing was recovered.\n").arg(out));
    EXPECT_FALSE(QDir(again).exists());

    // A card without its card file: told, exit 1, nothing written.
    ASSERT_TRUE(QFile::remove(m.card.path(QStringLiteral("0000.crd3"))));
    a[5] = m.cp.t.path(QStringLiteral("none.crd3"));
    r = cli(a);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("loadwise-cli: 0000.crd3: missing; the card holds no project to bring back\n")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(a[5]));

    // Usage errors.
    for (const QStringList& u : {QStringList{QStringLiteral("recover"), QStringLiteral("--drive"), m.card.root(), out},
                                 QStringList{QStringLiteral("recover"), QStringLiteral("--mp3-dir"), folder, out},
                                 QStringList{QStringLiteral("recover"), QStringLiteral("--drive"), m.card.root(),
                                             QStringLiteral("--mp3-dir"), folder}}) {
        r = cli(u);
        EXPECT_EQ(r.code, 2) << u.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("loadwise-cli: usage: recover"))) << r.err.toStdString();
    }
}

// A script sees the reports as the window shows them.
TEST(CardVerifyCli, AScriptSeesTheReportsOfVerifyCardAndOpenFromCard) {
    LW_NEED_TMPFS_CARD();
    MadeCard m;
    ASSERT_TRUE(m.card.ok());
    const QString folder = m.cp.t.path(QStringLiteral("script-back"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = m.cp.t.path(QStringLiteral("verify.script"));
    writeFile(script, QStringLiteral("answer-drive \"%1\"\ntab 5\nclick buttSelectCF\nclick buttVerifyCard\n"
                                     "answer yes\nanswer-drive \"%1\"\nanswer-folder \"%2\"\nclick mnuFileOpenFromCard\n")
                          .arg(m.card.root(), folder)
                          .toUtf8());
    const CliRun r = cli(QStringList{QStringLiteral("run")} + m.program() + QStringList{script});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("message information \"\" \"The card at %1 is whole.\" detail \"Card: %1\\nFirmware version: 03.04\\n")
                                   .arg(m.card.root())))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"The project was brought back from the card at %1.  Its MP3 files were copied to %2.\"")
                                   .arg(m.card.root(), folder)))
        << r.out.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}
