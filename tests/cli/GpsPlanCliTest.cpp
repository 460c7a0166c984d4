// loadwise-cli gps-plan, run as the real executable on a saved card file.
#include "cardfile/CardFileCommands.h"
#include "form/Core.h"
#include "support/CliRun.h"
#include "support/ScriptRun.h"
#include "support/TestCore.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

TEST(GpsPlanCli, DrawsTheCardFilesTriggersAndListsTheOverlaps) {
    TestCore t;
    Project& p = t.p();
    p.lstLangs.addItem(QStringLiteral("English"));
    for (const char* title : {"Welcome", "Harbour", "Castle"}) {
        p.lstSpTitles.addItem(QString::fromLatin1(title));
        CardRecord r;
        r.kind = CardValue("speech");
        r.name = CardValue(title);
        r.group = CardValue("English");
        r.value = CardValue(t.makeFile(QStringLiteral("mp3/%1.mp3").arg(QLatin1String(title)), 10));
        p.mediaItems.push_back(r);
    }
    // Welcome and Harbour 0.8 nm apart with 0.5 and 1 nm; the castle 10 nm north.
    t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("Welcome"), QStringLiteral("05400.00001000.000"), QStringLiteral("001"));
    t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("Harbour"), QStringLiteral("05400.80001000.000"), QStringLiteral("002"));
    t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("Castle"), QStringLiteral("05410.00001000.000"), QStringLiteral("004"));
    const QString crd = t.path(QStringLiteral("tour.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(crd).ok);

    const QString svg = t.path(QStringLiteral("tour.svg"));
    const CliRun r = cli({QStringLiteral("gps-plan"), crd, svg});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("overlap: Welcome - Harbour: 0.80 nm apart, distances 0.5 and 1 nm\n"));

    QXmlStreamReader x(fileBytes(svg));
    QStringList circles;
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("circle") &&
            x.attributes().value(QLatin1String("id")).startsWith(QLatin1String("gps-")))
            circles << x.attributes().value(QLatin1String("class")).toString();
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    EXPECT_EQ(circles, (QStringList{"trigger", "overlap", "overlap"}));  // the overlapping ones drawn last
}

TEST(GpsPlanCli, AScriptChoosesATriggerByItsRowOfThePlan) {
    TestCore t;
    Project& p = t.p();
    p.lstLangs.addItem(QStringLiteral("English"));
    t.addMusicList(QStringLiteral("Rock"), {QStringLiteral("R1")});
    const struct { const char *kind, *name, *group; } items[] = {{"speech", "Welcome", "English"}, {"music", "R1", "Rock"}};
    p.lstSpTitles.addItem(QStringLiteral("Welcome"));
    for (const auto& i : items) {
        CardRecord r;
        r.kind = CardValue(i.kind);
        r.name = CardValue(i.name);
        r.group = CardValue(i.group);
        r.value = CardValue(t.makeFile(QStringLiteral("mp3/%1.mp3").arg(QLatin1String(i.name)), 10));
        p.mediaItems.push_back(r);
    }
    t.addGpsTrigger(QStringLiteral("!speech!"), QStringLiteral("Welcome"), QStringLiteral("05400.00001000.000"), QStringLiteral("001"));
    t.addGpsTrigger(QStringLiteral("Rock"), QStringLiteral("R1"), QStringLiteral("05402.00001000.000"), QStringLiteral("001"));
    const QString crd = t.path(QStringLiteral("tour.crd3"));
    ASSERT_TRUE(t->cardFile->savePath(crd).ok);

    ScriptFolder f;
    const ScriptResult r = f.run(QStringLiteral(LOADWISE_CLI), QStringLiteral("open %1\ntab 3\nprint lstGPSPlan\n"
                                                                              "select lstGPSPlan \"Rock/R1\"\n"
                                                                              "print lstTrigLeft\nprint lstTrigRight\n"
                                                                              "print lstGPSPlan\nprint txtGPSLatMin\n").arg(crd));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    for (const char* want : {"lstGPSPlan enabled=1 visible=1 rows=*\"Welcome\" \"Rock/R1\"",
                             "lstTrigLeft enabled=1 visible=1 rows=\"<Continuous Mix>\" *\"Rock\"",
                             "lstTrigRight enabled=1 visible=1 rows=\"<Play Full List>\" *\"R1\"",
                             "lstGPSPlan enabled=1 visible=1 rows=\"Welcome\" *\"Rock/R1\"",
                             "txtGPSLatMin enabled=1 visible=1 text=\"02.000\""})
        EXPECT_TRUE(lines.contains(QLatin1String(want))) << want << "\n" << r.out.toStdString();
}

TEST(GpsPlanCli, UsageErrorsAndUnreadableFilesWriteNothing) {
    TestCore t;
    const QString svg = t.path(QStringLiteral("out.svg"));
    EXPECT_EQ(cli({QStringLiteral("gps-plan"), t.path(QStringLiteral("a.crd3"))}).code, 2);
    const CliRun missing = cli({QStringLiteral("gps-plan"), t.path(QStringLiteral("none.crd3")), svg});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.startsWith(QLatin1String("loadwise-cli: "))) << missing.err.toStdString();
    EXPECT_EQ(missing.err.count(QLatin1Char('\n')), 1) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(svg));
}

}  // namespace
