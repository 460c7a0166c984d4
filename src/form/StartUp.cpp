#include "form/StartUp.h"

#include "cardcreate/FirmwareUpdate.h"
#include "model/CardFileNames.h"
#include "form/MainForm.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/SingleInstance.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

#include <QDir>
#include <QSet>
#include <functional>
#include <QStandardPaths>

StartUp::StartUp(StartUpParts parts, StartUpHooks hooks)
    : project_(parts.project), form_(parts.form), dialogs_(parts.dialogs), fs_(parts.fs), instance_(parts.instance),
      programDir_(parts.programDir), triggers_(parts.triggers), systemText_(parts.systemText), hooks_(std::move(hooks)) {
    form_.Tabs.onClick = [this] { Tabs_Click(); };
    form_.mnuHelpAbout.onClick = [this] { mnuHelpAbout_Click(); };
    form_.about.cmdOK.onClick = [this] { cmdOK_Click(); };
}

bool StartUp::Form_Load() {
    // One running copy per user.
    if (instance_ && !instance_->acquire()) {
        dialogs_.message(QStringLiteral("A previous instance of ZEV-300 is still running.  Use CTRL-ALT-DEL to stop the previous task, and run the program again."),
                         MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Loadwise Error "));
        hooks_.quit();
        return false;
    }
    // Nothing unsaved yet.
    project_.changed = false;
    project_.piValue = 3.1415927f;
    // Page frame 1 in front; the tab strip shows its tab without a page switch.
    form_.frontFrame = 1;
    for (int i = 1; i <= 5; ++i) form_.frameArea(i).setVisible(i == 1);
    form_.Tabs.showSelected(1);
    // The project's start-up values.
    project_.resetToStartup();
    fillGpsLists();
    // The display texts are loaded once; a repeated initialisation leaves them as they are.
    systemText_.load();
    findFolders();
    readFirmwareVersion();
    return true;
}

void StartUp::fillGpsLists() {
    auto& t = form_.trig;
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
               (fs_.folderExists(joinPath(d, QStringLiteral("files"))) ||
                fs_.folderExists(joinPath(d, QStringLiteral("firmware"))) ||
                fs_.folderExists(joinPath(d, QStringLiteral("Chimes"))));
    };
    QString dir = programDir_;
    if (!hasDataFolders(dir)) {
        const QString installed =
            dir.isEmpty() ? QString() : QDir::cleanPath(dir + QStringLiteral("/../share/loadwise"));
        dir = hasDataFolders(installed) ? installed : QStringLiteral(LOADWISE_DATADIR);
    }
    project_.appDir = dir;
    project_.filesDir = joinPath(dir, QStringLiteral("files"));
    project_.firmwareDir = joinPath(dir, QStringLiteral("firmware"));
    project_.chimesDir = joinPath(dir, QStringLiteral("Chimes"));
    // The operator's files are not the program's: a fresh account may have no documents
    // folder yet.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    project_.startDir = !docs.isEmpty() && fs_.folderExists(docs) ? docs : QDir::homePath();
    if (project_.workDir.isEmpty()) {
        QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
        project_.workDir = joinPath(cache, QStringLiteral("loadwise"));
    }
}

QString StartUp::vendorFilesDetail() const {
    // The two places findFolders looks in: beside the program, else the installed data folder.
    const QString installed = programDir_.isEmpty() ? QString() : QDir::cleanPath(programDir_ + QStringLiteral("/../share/loadwise"));
    const QString data = !installed.isEmpty() && fs_.folderExists(installed) ? installed : QStringLiteral(LOADWISE_DATADIR);
    if (programDir_.isEmpty())
        return QStringLiteral("The vendor's files go into the folders firmware/ and files/ of the installed data folder (%1).").arg(data);
    return QStringLiteral("The vendor's files go into the folders firmware/ and files/ beside the program (%1), "
                          "or of the installed data folder (%2).")
        .arg(programDir_, data);
}

void StartUp::readFirmwareVersion() {
    const QString path = joinPath(project_.firmwareDir, cardfiles::kFirmware);
    if (!fs_.fileExists(path)) {
        MessageRequest m;
        m.text = QStringLiteral("Cannot find ZEV300 firmware file ") + path + QStringLiteral(".") +
                 QStringLiteral(" Please reinstall Loadwise.");
        m.icon = MsgIcon::Critical;
        m.detail = vendorFilesDetail();
        dialogs_.messageBox(m);
        return;
    }
    const Result<QString> line = fs_.readFirstLine(path);
    if (!line) {
        // As for a missing file, start-up goes on without a version.
        dialogs_.message(QStringLiteral("Cannot read ZEV300 firmware file %1: %2.  Please reinstall Loadwise.").arg(path, line.why),
                         MsgIcon::Critical);
        return;
    }
    project_.firmwareVersion = FirmwareUpdate::versionOfLine(*line);
    form_.sbStatusBar.setCaption(form_.sbStatusBar.caption() + QString(40, QLatin1Char(' ')) +
                                 QStringLiteral("ZEV300 firmware version: ") + project_.firmwareVersion);
}

void StartUp::Tabs_Click() {
    const int i = form_.Tabs.selectedIndex();
    // The chosen page frame in front, then the page's own refresh.
    form_.frontFrame = i;
    for (int k = 1; k <= 5; ++k) form_.frameArea(k).setVisible(k == i);
    switch (i) {
    case 3: triggers_.enterPage(); break;
    case 4: rebuildDefaultLangs(); break;
    case 5: hooks_.refreshCardChecks(); break;
    default: break;
    }
}

void StartUp::rebuildDefaultLangs() {
    Project& p = project_;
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
    form_.about.Label2.setCaption(project_.firmwareVersion);
    form_.about.frmAbout.setVisible(true);
    dialogs_.showForm(QStringLiteral("frmAbout"), true);
}

void StartUp::cmdOK_Click() {
    form_.about.frmAbout.setVisible(false);
    dialogs_.hideForm(QStringLiteral("frmAbout"));
}
