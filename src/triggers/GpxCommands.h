#pragma once
// "Import GPX..." and "Export GPX..." beside the GPS trigger frame: the waypoints of a GPX
// file become GPS triggers, and the GPS triggers are written as one.
#include <QString>

class Dialogs;
class FileSystem;
class GpsTriggers;
class Project;
struct TriggerControls;

struct GpxCommandsParts {
    Project& p;
    TriggerControls& t;  // the two buttons, and the distance and repeat option of the frame
    GpsTriggers& gps;    // shows the selection's GPS trigger again after an import
    Dialogs& dialogs;
    FileSystem& fs;
};

class GpxCommands {
public:
    explicit GpxCommands(GpxCommandsParts parts);

    void buttGPSimport_Click();
    void buttGPSexport_Click();
    // The import of a chosen file, and the export to one.
    void importFile(const QString& path);
    void exportFile(const QString& path);

    static const QString& dialogFilter();
    static constexpr qint64 kMaxGpxBytes = 64LL * 1024 * 1024;

private:
    GpxCommandsParts x_;
};
