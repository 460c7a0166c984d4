#include "triggers/GpxCommands.h"

#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "triggers/GpsFormat.h"
#include "triggers/GpsTriggers.h"
#include "triggers/GpxImport.h"
#include "triggers/GpxReader.h"
#include "triggers/GpxWriter.h"
#include "triggers/TriggerControls.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Import GPX");
const QString kNothingImported = QStringLiteral("  No GPS trigger was imported.");
constexpr qsizetype kMaxListed = 200;  // waypoints named in the end message
}  // namespace

GpxCommands::GpxCommands(GpxCommandsParts parts) : x_(parts) {
    x_.t.buttGPSimport.onClick = [this] { buttGPSimport_Click(); };
    x_.t.buttGPSexport.onClick = [this] { buttGPSexport_Click(); };
}

const QString& GpxCommands::dialogFilter() {
    static const QString filter = QStringLiteral("GPX files (*.gpx)|*.gpx|All files (*)|*");
    return filter;
}

void GpxCommands::buttGPSimport_Click() {
    // The distance box stands for the waypoints without a distance of their own.
    const QString distance = x_.t.cmbGPSDist.text();
    if (!distance.isEmpty() && !gpsformat::distanceTag(distance)) {
        x_.dialogs.message(QStringLiteral("The distance must be a number of nautical miles from 0.25 to 127.5.") +
                               kNothingImported, MsgIcon::Exclamation);
        return;
    }
    FileDialogRequest r;
    r.title = kTitle;
    r.filter = dialogFilter();
    r.filterIndex = 1;
    r.initialDir = x_.p.startDir;
    r.folderKind = QStringLiteral("gpx");
    r.fileMustExist = true;
    r.pathMustExist = true;
    const std::optional<QString> chosen = x_.dialogs.fileDialog(r);
    if (!chosen || chosen->isEmpty()) return;
    importFile(*chosen);
}

void GpxCommands::importFile(const QString& path) {
    QByteArray bytes;
    if (const FsStatus s = x_.fs.readFile(path, bytes, kMaxGpxBytes); !s) {
        x_.dialogs.message(QStringLiteral("The GPX file %1 could not be read: %2.").arg(path, s.error) + kNothingImported,
                           MsgIcon::Exclamation);
        return;
    }
    const GpxRead read = gpxreader::read(bytes);
    if (!read.gpx) {
        x_.dialogs.message(QStringLiteral("The file %1 is not a GPX file: %2.").arg(path, read.why) + kNothingImported,
                           MsgIcon::Exclamation);
        return;
    }
    if (read.points.empty()) {
        x_.dialogs.message(QStringLiteral("The GPX file %1 holds no waypoint and no route.").arg(path) + kNothingImported,
                           MsgIcon::Exclamation);
        return;
    }
    GpxImport import(x_.p);
    GpxImport::Defaults defaults;
    if (!x_.t.cmbGPSDist.text().isEmpty()) defaults.distance = x_.t.cmbGPSDist.text();
    defaults.everyTime = x_.t.optGPSPlayOnce.selected();  // the option beside "Trigger every time"
    std::vector<GpxImport::Planned> plan = import.plan(read.points, defaults);

    const QStringList offered = import.assignmentNames();
    if (const int unknown = GpxImport::unknownCount(plan); unknown > 0 && !offered.isEmpty()) {
        const QString prompt =
            QStringLiteral("%1 of the waypoints name no speech title or music track of this project.  Choose what they "
                           "play, or cancel to leave them out:").arg(unknown);
        if (const std::optional<QString> row = x_.dialogs.pickItem(prompt, kTitle, offered)) {
            if (const auto play = import.assignmentOf(*row)) GpxImport::assignUnknown(plan, *play);
        }
    }
    bool replace = false;
    if (const int taken = import.takenCount(plan); taken > 0) {
        const QString question =
            QStringLiteral("%1 of the waypoints are for a selection that already has a GPS trigger, and each selection "
                           "has one.  Replace those GPS triggers?").arg(taken);
        replace = x_.dialogs.message(question, MsgIcon::Question, MsgButtons::YesNo, kTitle, MsgAnswer::No) == MsgAnswer::Yes;
    }
    const GpxImport::Report report = import.apply(plan, replace);
    if (report.added + report.replaced > 0) x_.gps.refresh(x_.t.Frame2.enabled());

    QString text = QStringLiteral("GPS triggers imported from %1: %2 added, %3 replaced.")
                       .arg(path, QString::number(report.added), QString::number(report.replaced));
    if (!report.left.isEmpty()) {
        // A message box of thousands of lines could not be read nor shown in good time.
        const QStringList shown = report.left.mid(0, kMaxListed);
        text += kCrLf + kCrLf + QStringLiteral("Not added:") + kCrLf + shown.join(kCrLf);
        if (report.left.size() > kMaxListed)
            text += kCrLf + QStringLiteral("and %1 more waypoints").arg(report.left.size() - kMaxListed);
    }
    if (!report.stoppedAt.isEmpty()) text += kCrLf + kCrLf + GpxImport::stopText(report);
    x_.dialogs.message(text, report.complete() ? MsgIcon::Information : MsgIcon::Exclamation, MsgButtons::Ok, kTitle);
}

void GpxCommands::buttGPSexport_Click() {
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral("Export GPX");
    r.filter = dialogFilter();
    r.filterIndex = 1;
    r.initialDir = x_.p.startDir;
    r.folderKind = QStringLiteral("gpx");
    r.defaultExt = QStringLiteral("gpx");
    r.overwritePrompt = true;
    r.pathMustExist = true;
    const std::optional<QString> chosen = x_.dialogs.fileDialog(r);
    if (!chosen || chosen->isEmpty()) return;
    exportFile(*chosen);
}

void GpxCommands::exportFile(const QString& path) {
    const gpxwriter::Written out = gpxwriter::write(x_.p.gpsTriggers);
    if (const FsStatus s = x_.fs.writeFileAtomic(path, out.bytes); !s) {
        x_.dialogs.message(QStringLiteral("The GPX file %1 could not be written: %2.").arg(path, s.error), MsgIcon::Exclamation);
        return;
    }
    QString text = QStringLiteral("GPS triggers exported to %1: %2.").arg(path, QString::number(out.count));
    if (!out.skipped.isEmpty()) text += kCrLf + kCrLf + QStringLiteral("Not exported:") + kCrLf + out.skipped.join(kCrLf);
    x_.dialogs.message(text, out.skipped.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation, MsgButtons::Ok,
                       QStringLiteral("Export GPX"));
}
