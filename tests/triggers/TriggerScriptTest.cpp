// The trigger and setup pages driven by an operator script through `loadwise-cli run`, and
// the records the saved card file then holds.
#include "cardfile/CardFileReader.h"
#include "model/RecordKinds.h"
#include "support/ScriptRun.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString describe(const CardRecord& r) {
    return QStringList{r.kind.toText(), r.name.toText(), r.group.toText(), r.value.toText(),
                       QString::number(r.endlessLoop), QString::number(r.cancelOnInt),
                       QString::number(r.loudVolume), QString(r.tag).replace(QChar(0), QLatin1Char('~'))}
        .join(QLatin1Char('|'));
}

TEST(TriggerScript, BothModesGpsAttributesAndSetupReachTheCardFile) {
    ScriptFolder f;
    for (const char* n : {"hello_en.mp3", "hello_de.mp3", "r1.mp3", "r2.mp3", "bell.mp3"}) f.mp3(QString::fromLatin1(n));
    const ScriptResult r = f.run(QStringLiteral(LOADWISE_CLI), QStringLiteral(R"(type txtNewLang EN
click buttAddLang
type txtNewLang DE
click buttAddLang
type txtNewSpTitle Hello
click buttAddSpTitle
type txtNewSpTitle Bye
click buttAddSpTitle
select lstSpTitles "Hello"
select lstLangs 0
answer-file %DIR%/hello_en.mp3
click buttAddSpFile
select lstLangs 1
answer-file %DIR%/hello_de.mp3
click buttAddSpFile
tab 2
type txtNewMuList Rock
click buttAddMuList
type txtNewMuTrack R1
click buttAddMuTrack
type txtNewMuTrack R2
click buttAddMuTrack
select lstMuTrack 0
answer-file %DIR%/r1.mp3
click buttAddMuFile
select lstMuTrack 1
answer-file %DIR%/r2.mp3
click buttAddMuFile
tab 3
click buttTrig(0)
click chkPowerUp
click buttPlayLoudVolume
click buttResumeOnInt
type txtGPSLatDeg 45
type txtGPSLatMin 30.5
type txtGPSLonDeg 9
type txtGPSLonMin 7.25
select cmbLonEW "E"
click buttGPSapply
select lstTrigLeft "Bye"
click buttTrig(1)
type txtGPSLatMin 75
leave txtGPSLatMin
type txtGPSLatDeg 1x
type txtGPSLonDeg 0
type txtGPSLonMin 0
select cmbGPSDist "100"
click buttGPSapply
click Label3
click buttTrig(6)
select lstTrigLeft "Rock"
print buttTrig(6)
select lstTrigRight "<Play Full List>"
click buttTrig(2)
select lstTrigRight "R2"
click buttTrig(3)
click chkEndlessLoop
click buttCancelOnInt
type cmbGPSDist 200
type txtGPSLatDeg 0
type txtGPSLatMin 0
type txtGPSLonDeg 0
type txtGPSLonMin 5
click buttGPSapply
set cmbGPSDist 0.3
click buttGPSapply
click buttViewTrig(1)
print lstTrigLeft
print txtGPSLatMin
click chkJogMode
tab 4
click buttChimeOnce
click buttPlayIntChime
answer-file %DIR%/bell.mp3
click buttGetChimeFile
type txtCardTitle1 "ABCDEFGHIJKLMNOPQ"
select lstDefaultLangs 1
answer-file %DIR%/card.crd3
click mnuFileSaveAs
)"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList out = r.out.split(QLatin1Char('\n'));
    auto printed = [&](const char* control) {
        for (const QString& line : out)
            if (line.startsWith(QLatin1String(control) + QLatin1Char(' '))) return line;
        return QString();
    };
    EXPECT_EQ(printed("buttTrig(6)"), R"(buttTrig(6) enabled=0 visible=1 checked=1 caption="")");
    EXPECT_EQ(printed("lstTrigLeft"), R"(lstTrigLeft enabled=1 visible=1 rows="Hello" *"Bye")");
    EXPECT_EQ(printed("txtGPSLatMin"), R"(txtGPSLatMin enabled=1 visible=1 text="75.000")");
    // The minutes warning on leaving, the 200 nm refusal, the beeps.
    EXPECT_TRUE(r.out.contains("Minutes of latitude are usually a number less than 60.  Verify your input."));
    EXPECT_EQ(r.out.count("The distance must be a number of nautical miles from 0.25 to 127.5.  The GPS trigger was not applied."), 1);
    EXPECT_EQ(r.out.count(QStringLiteral("\nbeep")) + r.out.startsWith(QLatin1String("beep")), 2);  // "x", the 17th title key

    QFile file(f.path("card.crd3"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CardFileReader reader(file.readAll());
    QStringList records;
    CardRecord rec;
    while (reader.next(rec) == CardFileReader::Status::Record) {
        const QString kind = rec.kind.toText();
        const QString key = rec.group.toText();
        const bool setup = kind == QLatin1String("setup") && key != QLatin1String("cfdrive") && key != QLatin1String("chimefile");
        if (setup || kind == records::kTrigger || kind == records::kGpsTrigger || kind == records::kPowerUp ||
            kind == records::kDefaultLanguage || records::isItem(rec))
            records << describe(rec);
    }
    const QString d = f.dir.path();
    EXPECT_EQ(records.join(QLatin1Char('\n')), QStringList({
        "lstDefaultLangs||DE||0|0|0|~~~~",
        "setup||title1|ABCDEFGHIJKLMNOP|0|0|0|~~~~",
        "setup||title2||0|0|0|~~~~",
        "setup||chimealways|False|0|0|0|~~~~",
        "setup||chimeonce|True|0|0|0|~~~~",
        "setup||extchime|False|0|0|0|~~~~",
        "setup||intchime|True|0|0|0|~~~~",
        "setup||disablechime|False|0|0|0|~~~~",
        "setup||jogmode|1|0|0|0|~~~~",
        "powerup|Hello|||0|0|0|spee",
        "speech|Hello|EN|" + d + "/hello_en.mp3|0|0|-1|~~~~",
        "speech|Hello|DE|" + d + "/hello_de.mp3|0|0|-1|~~~~",
        "music|R1|Rock|" + d + "/r1.mp3|0|-1|0|~~~~",
        "music|R2|Rock|" + d + "/r2.mp3|-1|-1|0|~~~~",
        "dtrig|Hello||speech|0|0|0|0   ",
        "dtrig|Bye||speech|0|0|0|1   ",
        "dtrig|<Play Full List>|Rock|music|0|0|0|2   ",
        "dtrig|R2|Rock|music|0|0|0|3   ",
        "dtrig|||empty|0|0|0|4   ",
        "dtrig|||empty|0|0|0|5   ",
        "dtrig||<Continuous Mix>|music|0|0|0|6   ",
        "gtrigs|Hello|!speech!|04530.50000907.250|0|-1|-1|001 ",
        "gtrigs|Bye|!speech!|00175.00000000.000|0|-1|-1|200 ",
        "gtrigs|R2|Rock|00000.00000005.000|0|-1|-1|001 ",
    }).join(QLatin1Char('\n')));
}

// The GPX import as a script runs it: the file dialog, the one choice for the waypoints
// that name nothing (a row of its list, or cancel), the replace question, the end message.
TEST(TriggerScript, TheGpxImportTakesItsChoiceFromTheScript) {
    ScriptFolder f;
    ScriptFolder::write(f.path("tour.gpx"),
                        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                        "<wpt lat=\"1\" lon=\"2\"><name>Nowhere</name></wpt>\n"
                        "<wpt lat=\"3\" lon=\"4\"><name>Hello</name></wpt>\n</gpx>\n");
    const QString setup = QStringLiteral(R"(type txtNewSpTitle Hello
click buttAddSpTitle
type txtNewSpTitle Bye
click buttAddSpTitle
tab 3
answer-file %DIR%/tour.gpx
)");
    const ScriptResult r = f.run(QStringLiteral(LOADWISE_CLI), setup + QStringLiteral(R"(answer-item "Hello"
answer yes
click buttGPSimport
print txtGPSLatDeg
answer-file %DIR%/tour.gpx
answer-cancel
answer no
click buttGPSimport
)"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString path = f.path("tour.gpx");
    const QString want = QStringLiteral(
        "item-row \"Hello\"\n"
        "item-row \"Bye\"\n"
        "item-dialog \"Import GPX\" \"1 of the waypoints name no speech title or music track of this project.  Choose "
        "what they play, or cancel to leave them out:\" -> \"Hello\"\n"
        "message question \"Import GPX\" \"1 of the waypoints are for a selection that already has a GPS trigger, and "
        "each selection has one.  Replace those GPS triggers?\" -> yes\n"
        "message information \"Import GPX\" \"GPS triggers imported from %1: 1 added, 1 replaced.\" -> ok\n"
        "txtGPSLatDeg enabled=1 visible=1 text=\"003\"\n").arg(path);
    EXPECT_TRUE(r.out.contains(want)) << r.out.toStdString();
    // The second time the choice is cancelled; Hello keeps its GPS trigger.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"Import GPX\" \"1 of the waypoints name no speech title or music track of "
                                              "this project.  Choose what they play, or cancel to leave them out:\" -> cancel\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("GPS triggers imported from %1: 0 added, 0 replaced.").arg(path)));

    // A row the list does not offer stops the run as a bad answer.
    const ScriptResult bad = f.run(QStringLiteral(LOADWISE_CLI), setup + QStringLiteral("answer-item \"Rock/R1\"\nclick buttGPSimport\n"));
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QLatin1String("the list offers no row \"Rock/R1\""))) << bad.err.toStdString();
}

}  // namespace
