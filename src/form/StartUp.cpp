#include "form/StartUp.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/FirmwareUpdate.h"
#include "model/CardFileNames.h"
#include "form/Core.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

#include <QDir>
#include <QSet>
#include <functional>
#include <QStandardPaths>

StartUp::StartUp(Core& core) : core_(core) {
    core_.f.Tabs.onClick = [this] { Tabs_Click(); };
    core_.f.mnuHelpAbout.onClick = [this] { mnuHelpAbout_Click(); };
    core_.f.about.cmdOK.onClick = [this] { cmdOK_Click(); };
}

bool StartUp::Form_Load() {
    // One running copy per user.
    if (core_.pf.instance && !core_.pf.instance->acquire()) {
        core_.dialogs().message(QStringLiteral("A previous instance of ZEV-300 is still running.  Use CTRL-ALT-DEL to stop the previous task, and run the program again."),
                                MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Loadwise Error "));
        core_.quit();
        return false;
    }
    // Nothing unsaved yet.
    core_.p.changed = false;
    core_.p.piValue = 3.1415927f;
    // Page frame 1 in front; the tab strip shows its tab without a page switch.
    core_.f.frontFrame = 1;
    for (int i = 1; i <= 5; ++i) core_.f.frameArea(i).setVisible(i == 1);
    core_.f.Tabs.showSelected(1);
    // The project's start-up values.
    core_.p.resetToStartup();
    fillGpsLists();
    // The display texts are loaded once; a repeated initialisation leaves them as they are.
    core_.systemText->load();
    findFolders();
    readFirmwareVersion();
    return true;
}

void StartUp::fillGpsLists() {
    auto& t = core_.f.trig;
    t.cmbLatNS.clear();
    t.cmbLatNS.addItem(QStringLiteral("N"));
    t.cmbLatNS.addItem(QStringLiteral("S"));
    t.cmbLatNS.setListIndex(0);
    t.cmbLonEW.clear();
    t.cmbLonEW.addItem(QStringLiteral("W"));
    t.cmbLonEW.addItem(QStringLiteral("E"));
    t.cmbLonEW.setListIndex(0);
    t.cmbGPSDist.clear();
    for (const char* d : {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5", "10", "15", "20", "25", "50", "100"})
        t.cmbGPSDist.addItem(QString::fromLatin1(d));
}

void StartUp::findFolders() {
    // The data folders stand beside the program (a build), or in the data folder of the
    // prefix the program was installed into (<prefix>/bin/loadwise finds
    // <prefix>/share/loadwise), else in the data folder the build was configured for.
    auto hasDataFolders = [this](const QString& d) {
        return !d.isEmpty() &&
               (core_.fs().folderExists(joinPath(d, QStringLiteral("files"))) ||
                core_.fs().folderExists(joinPath(d, QStringLiteral("firmware"))) ||
                core_.fs().folderExists(joinPath(d, QStringLiteral("Chimes"))));
    };
    QString dir = core_.pf.programDir;
    if (!hasDataFolders(dir)) {
        const QString installed =
            dir.isEmpty() ? QString() : QDir::cleanPath(dir + QStringLiteral("/../share/loadwise"));
        dir = hasDataFolders(installed) ? installed : QStringLiteral(LOADWISE_DATADIR);
    }
    core_.p.appDir = dir;
    core_.p.filesDir = joinPath(dir, QStringLiteral("files"));
    core_.p.firmwareDir = joinPath(dir, QStringLiteral("firmware"));
    core_.p.chimesDir = joinPath(dir, QStringLiteral("Chimes"));
    if (core_.p.workDir.isEmpty()) {
        QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
        core_.p.workDir = joinPath(cache, QStringLiteral("loadwise"));
    }
}

void StartUp::readFirmwareVersion() {
    const QString path = joinPath(core_.p.firmwareDir, cardfiles::kFirmware);
    if (!core_.fs().fileExists(path)) {
        core_.dialogs().message(QStringLiteral("Cannot find ZEV300 firmware file ") + path + QStringLiteral(".") +
                                QStringLiteral(" Please reinstall Loadwise."),
                                MsgIcon::Critical);
        return;
    }
    const Result<QString> line = core_.fs().readFirstLine(path);
    if (!line) {
        // As for a missing file, start-up goes on without a version.
        core_.dialogs().message(QStringLiteral("Cannot read ZEV300 firmware file %1: %2.  Please reinstall Loadwise.").arg(path, line.why),
                                MsgIcon::Critical);
        return;
    }
    core_.p.firmwareVersion = FirmwareUpdate::versionOfLine(*line);
    core_.f.sbStatusBar.setCaption(core_.f.sbStatusBar.caption() + QString(40, QLatin1Char(' ')) +
                                   QStringLiteral("ZEV300 firmware version: ") + core_.p.firmwareVersion);
}

void StartUp::Tabs_Click() {
    const int i = core_.f.Tabs.selectedIndex();
    // The chosen page frame in front, then the page's own refresh.
    core_.f.frontFrame = i;
    for (int k = 1; k <= 5; ++k) core_.f.frameArea(k).setVisible(k == i);
    switch (i) {
    case 3: core_.triggers->enterPage(); break;
    case 4: rebuildDefaultLangs(); break;
    case 5: core_.checks->refreshCardChecks(); break;
    default: break;
    }
}

void StartUp::rebuildDefaultLangs() {
    Project& p = core_.p;
    // The copy keeps the comparison independent of the rebuild the selections run.
    p.defaultLangsSaved = p.defaultLangs;
    // The list shows every language of the card.
    p.lstDefaultLangs.clear();
    for (const QString& lang : p.lstLangs.rows()) p.lstDefaultLangs.addItem(lang);
    // The saved choices are selected again. Every selection would rebuild defaultLangs from
    // all rows selected so far; the rebuild runs once, after the last one, to the same end
    // (a card file may hold thousands of languages).
    QSet<QString> saved;
    for (const CardRecord& r : p.defaultLangsSaved) saved.insert(r.group.toText());
    std::function<void()> onClick = std::move(p.lstDefaultLangs.onClick);
    p.lstDefaultLangs.onClick = nullptr;
    bool any = false;
    for (int i = 0; i < p.lstDefaultLangs.count(); ++i)
        if (saved.contains(p.lstDefaultLangs.text(i))) {
            p.lstDefaultLangs.setSelected(i, true);
            any = true;
        }
    p.lstDefaultLangs.onClick = std::move(onClick);
    if (any && p.lstDefaultLangs.onClick) p.lstDefaultLangs.onClick();
}

void StartUp::mnuHelpAbout_Click() {
    core_.f.about.Label2.setCaption(core_.p.firmwareVersion);
    core_.f.about.frmAbout.setVisible(true);
    core_.dialogs().showForm(QStringLiteral("frmAbout"), true);
}

void StartUp::cmdOK_Click() {
    core_.f.about.frmAbout.setVisible(false);
    core_.dialogs().hideForm(QStringLiteral("frmAbout"));
}
