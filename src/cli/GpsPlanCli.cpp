// loadwise-cli gps-plan: the plan of a card file's GPS triggers as a picture file.
#include "cli/CliCommands.h"
#include "cli/CommandHelp.h"

#include "cardfile/CardFileData.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"
#include "triggers/GpsPlan.h"
#include "triggers/GpsPlanSvg.h"

#include <cstdio>

int cliGpsPlan(const QStringList& given) {
    const QStringList args = commandhelp::withoutSeparator(given);
    if (args.size() != 2) {
        errorLine(QStringLiteral("gps-plan needs two arguments: IN.crd3 OUT.svg"));
        return 2;
    }
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    CardFileData data;
    const auto opened = data.open(fs, tags, args[0]);
    for (const QString& notice : opened.notices) errorLine(QStringLiteral("while opening: ") + notice);
    if (!opened.ok || opened.damaged) {
        errorLine((opened.why.isEmpty() ? QStringLiteral("cannot open ") + args[0] : opened.why) +
                  QStringLiteral("  Nothing was written."));
        return 1;
    }
    const gpsplan::GpsPlan plan = gpsplan::GpsPlan::of(data.project.gpsTriggers);
    if (const FsStatus s = fs.writeFileAtomic(args[1], gpsplan::planSvg(plan)); !s) {
        errorLine(args[1] + QStringLiteral(": ") + s.error);
        return 1;
    }
    // What the plan lists below the circles, for a script.
    for (const QString& line : plan.overlapLines())
        std::printf("overlap: %s\n", line.toUtf8().constData());
    for (const QString& line : plan.unplacedLines())
        std::printf("not drawn: %s\n", line.toUtf8().constData());
    return 0;
}
