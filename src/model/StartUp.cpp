#include "model/StartUp.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/FirmwareUpdate.h"
#include "model/CardFileNames.h"
#include "model/Core.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

#include <QDir>
#include <QSet>
#include <functional>
#include <QStandardPaths>

StartUp::StartUp(Core& core) : c(core) {
    c.f.Tabs.onClick = [this] { Tabs_Click(); };
    c.f.mnuHelpAbout.onClick = [this] { mnuHelpAbout_Click(); };
    c.f.about.cmdOK.onClick = [this] { cmdOK_Click(); };
}

bool StartUp::Form_Load() {
    // One running copy per user.
    if (c.pf.instance && !c.pf.instance->acquire()) {
        c.dialogs().message(QStringLiteral("A previous instance of ZEV-300 is still running.  Use CTRL-ALT-DEL to stop the previous task, and run the program again."),
                            MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Loadwise Error "));
        c.quit();
        return false;
    }
    // Nothing unsaved yet.
    c.p.changed = false;
    c.p.piValue = 3.1415927f;
    // Page frame 1 in front; the tab strip shows its tab without a page switch.
    c.f.frontFrame = 1;
    for (int i = 1; i <= 5; ++i) c.f.frameArea(i).setVisible(i == 1);
    c.f.Tabs.showSelected(1);
    // The project's start-up values.
    c.p.resetToStartup();
    fillGpsLists();
    // The display texts are loaded once; a repeated initialisation leaves them as they are.
    c.systemText->load();
    findFolders();
    readFirmwareVersion();
    return true;
}

void StartUp::fillGpsLists() {
    auto& t = c.f.trig;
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
               (c.fs().folderExists(joinPath(d, QStringLiteral("files"))) ||
                c.fs().folderExists(joinPath(d, QStringLiteral("firmware"))) ||
                c.fs().folderExists(joinPath(d, QStringLiteral("Chimes"))));
    };
    QString dir = c.pf.programDir;
    if (!hasDataFolders(dir)) {
        const QString installed =
            dir.isEmpty() ? QString() : QDir::cleanPath(dir + QStringLiteral("/../share/loadwise"));
        dir = hasDataFolders(installed) ? installed : QStringLiteral(LOADWISE_DATADIR);
    }
    c.p.appDir = dir;
    c.p.filesDir = joinPath(dir, QStringLiteral("files"));
    c.p.firmwareDir = joinPath(dir, QStringLiteral("firmware"));
    c.p.chimesDir = joinPath(dir, QStringLiteral("Chimes"));
    if (c.p.workDir.isEmpty()) {
        QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
        c.p.workDir = joinPath(cache, QStringLiteral("loadwise"));
    }
}

void StartUp::readFirmwareVersion() {
    const QString path = joinPath(c.p.firmwareDir, cardfiles::kFirmware);
    if (!c.fs().fileExists(path)) {
        c.dialogs().message(QStringLiteral("Cannot find ZEV300 firmware file ") + path + QStringLiteral(".") +
                                QStringLiteral(" Please reinstall Loadwise."),
                            MsgIcon::Critical);
        return;
    }
    QString why;
    const auto line = c.fs().readFirstLine(path, &why);
    if (!line) {
        // As for a missing file, start-up goes on without a version.
        c.dialogs().message(QStringLiteral("Cannot read ZEV300 firmware file %1: %2.  Please reinstall Loadwise.").arg(path, why),
                            MsgIcon::Critical);
        return;
    }
    c.p.firmwareVersion = FirmwareUpdate::versionOfLine(*line);
    c.f.sbStatusBar.setCaption(c.f.sbStatusBar.caption() + QString(40, QLatin1Char(' ')) +
                               QStringLiteral("ZEV300 firmware version: ") + c.p.firmwareVersion);
}

void StartUp::Tabs_Click() {
    const int i = c.f.Tabs.selectedIndex();
    // The chosen page frame in front, then the page's own refresh.
    c.f.frontFrame = i;
    for (int k = 1; k <= 5; ++k) c.f.frameArea(k).setVisible(k == i);
    switch (i) {
    case 3: c.triggers->enterPage(); break;
    case 4: rebuildDefaultLangs(); break;
    case 5: c.checks->refreshCardChecks(); break;
    default: break;
    }
}

void StartUp::rebuildDefaultLangs() {
    Project& p = c.p;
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
    c.f.about.Label2.setCaption(c.p.firmwareVersion);
    c.f.about.frmAbout.setVisible(true);
    c.dialogs().showForm(QStringLiteral("frmAbout"), true);
}

void StartUp::cmdOK_Click() {
    c.f.about.frmAbout.setVisible(false);
    c.dialogs().hideForm(QStringLiteral("frmAbout"));
}
