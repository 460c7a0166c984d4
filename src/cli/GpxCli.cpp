// loadwise-cli import-gpx and export-gpx: GPS triggers from and to a GPX file, as the
// trigger page's buttons make them, without the window.
#include "cli/CliCommands.h"
#include "cli/CommandHelp.h"

#include "cardfile/CardFileData.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"
#include "triggers/GpsFormat.h"
#include "triggers/GpxCommands.h"
#include "triggers/GpxImport.h"
#include "triggers/GpxReader.h"
#include "triggers/GpxWriter.h"

#include <cstdio>
#include <optional>

namespace {

void printLine(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }

// The card file opened whole, or a told failure.
}  // namespace

int cliImportGpx(const QStringList& args) {
    QStringList files;
    std::optional<QString> distance;
    bool replace = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--")) {
            files << args.mid(i + 1);
            break;
        }
        if (args[i] == QLatin1String("--replace")) {
            replace = true;
        } else if (args[i] == QLatin1String("--distance")) {
            if (i + 1 >= args.size() || distance) {
                errorLine(QStringLiteral("--distance needs one number of nautical miles"));
                return 2;
            }
            distance = args[++i];
            if (!gpsformat::distanceTag(*distance)) {
                errorLine(QStringLiteral("--distance must be a number of nautical miles from 0.25 to 127.5: ") + *distance);
                return 2;
            }
        } else {
            files << args[i];
        }
    }
    if (files.size() != 3) {
        errorLine(QStringLiteral("import-gpx needs three arguments: IN.crd3 WAYPOINTS.gpx OUT.crd3 [--distance NM] [--replace]"));
        return 2;
    }
    PosixFileSystem fs;
    CardFileData data;
    if (!openCardFile(data, fs, files[0])) return 1;
    QByteArray bytes;
    if (const FsStatus s = fs.readFile(files[1], bytes, GpxCommands::kMaxGpxBytes); !s) {
        errorLine(QStringLiteral("The GPX file %1 could not be read: %2.  Nothing was written.").arg(files[1], s.error));
        return 1;
    }
    const GpxRead read = gpxreader::read(bytes);
    if (!read.gpx) {
        errorLine(QStringLiteral("The file %1 is not a GPX file: %2.  Nothing was written.").arg(files[1], read.why));
        return 1;
    }
    if (read.points.empty()) {
        errorLine(QStringLiteral("The GPX file %1 holds no waypoint and no route.  Nothing was written.").arg(files[1]));
        return 1;
    }
    GpxImport import(data.project);
    GpxImport::Defaults defaults;  // the frame's state at start-up: "Trigger every time"
    if (distance) defaults.distance = *distance;
    const GpxImport::Report report = import.apply(import.plan(read.points, defaults), replace);
    for (const QString& left : report.left) errorLine(QStringLiteral("%1: not added: %2.").arg(files[1], left));
    if (!report.stoppedAt.isEmpty()) errorLine(GpxImport::stopText(report));
    if (!saveCardFile(data, fs, files[2])) return 1;
    printLine(QStringLiteral("GPS triggers imported from %1: %2 added, %3 replaced.")
                  .arg(files[1], QString::number(report.added), QString::number(report.replaced)));
    return report.complete() ? 0 : 1;
}

int cliExportGpx(const QStringList& given) {
    const QStringList args = commandhelp::withoutSeparator(given);
    if (args.size() != 2) {
        errorLine(QStringLiteral("export-gpx needs two arguments: IN.crd3 OUT.gpx"));
        return 2;
    }
    PosixFileSystem fs;
    CardFileData data;
    if (!openCardFile(data, fs, args[0])) return 1;
    const gpxwriter::Written out = gpxwriter::write(data.project.gpsTriggers);
    if (const FsStatus s = fs.writeFileAtomic(args[1], out.bytes); !s) {
        errorLine(QStringLiteral("The GPX file %1 could not be written: %2.").arg(args[1], s.error));
        return 1;
    }
    for (const QString& skipped : out.skipped) errorLine(QStringLiteral("%1: not exported: %2.").arg(args[1], skipped));
    printLine(QStringLiteral("GPS triggers exported to %1: %2.").arg(args[1], QString::number(out.count)));
    return out.skipped.isEmpty() ? 0 : 1;
}
