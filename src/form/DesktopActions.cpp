#include "form/DesktopActions.h"

#include "cardfile/CardFileCommands.h"
#include "cardfile/OldCardImport.h"
#include "form/Core.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

DesktopActions::DesktopActions(Core& core) : core_(core) {}

// ---- Waiting until idle -----------------------------------------------------------------

void DesktopActions::beginBusy() { ++busy_; }

void DesktopActions::endBusy() {
    if (busy_ > 0) --busy_;
    if (idle() && hasPending() && onPending) onPending();
}

void DesktopActions::whenIdle(std::function<void()> action) {
    if (idle() && !hasPending()) {
        action();
        return;
    }
    pending_.push_back(std::move(action));
    if (idle() && onPending) onPending();
}

void DesktopActions::runPending() {
    while (idle() && hasPending()) {
        auto action = std::move(pending_.front());
        pending_.pop_front();
        action();
    }
}

// ---- Card files from outside ------------------------------------------------------------

bool DesktopActions::isCardFile(const QString& path) {
    return path.endsWith(QLatin1String(".crd3"), Qt::CaseInsensitive);
}

bool DesktopActions::isOlderCardFile(const QString& path) {
    return path.endsWith(QLatin1String(".crd"), Qt::CaseInsensitive);
}

QString DesktopActions::notCardFileMessage(const QStringList& paths) {
    return QStringLiteral("Only ZEV-300 card files (*.crd3) and ZEV-100 card files (*.crd) can be opened here; "
                          "these files were not opened:\r\n") +
           paths.join(QStringLiteral("\r\n"));
}

void DesktopActions::openCardFiles(const QStringList& paths) {
    QStringList cards, others;
    for (const QString& p : paths) (isCardFile(p) || isOlderCardFile(p) ? cards : others) << p;
    if (!others.isEmpty()) core_.dialogs().message(notCardFileMessage(others), MsgIcon::Exclamation);
    // One project at a time: the first card file is opened, an older one imported.
    if (cards.isEmpty()) return;
    if (isCardFile(cards.first())) core_.cardFile->mnuFileOpen_Path(cards.first());
    else core_.oldCardImport->mnuFileImport_Path(cards.first());
}

void DesktopActions::frmMain_HandOver(const QStringList& paths) {
    whenIdle([this, paths] { openCardFiles(paths); });
}

void DesktopActions::frmMain_OLEDragDrop(const QStringList& paths) {
    whenIdle([this, paths] { openCardFiles(paths); });
}

void DesktopActions::mnuFileOpenRecent_Click(const QString& path) {
    core_.cardFile->mnuFileOpen_Path(path);
}

// ---- Keys ---------------------------------------------------------------------------------

Button* DesktopActions::removeButtonOf(const QString& listName) {
    if (listName == core_.p.lstLangs.name()) return &core_.f.speech.buttDelLang;
    if (listName == core_.p.lstSpTitles.name()) return &core_.f.speech.buttDelSpTitle;
    if (listName == core_.p.lstMuList.name()) return &core_.f.music.buttDelMuList;
    if (listName.startsWith(QLatin1String("lstMuTrack"))) return &core_.f.music.buttDelMuTrack;
    return nullptr;
}

void DesktopActions::list_KeyDown_Delete(const QString& listName) {
    if (Button* remove = removeButtonOf(listName)) deleteKey(*remove);
}

void DesktopActions::deleteKey(Button& remove) {
    if (!remove.enabled() || !remove.visible()) {
        core_.dialogs().beep();
        return;
    }
    remove.click();
}

// ---- Title --------------------------------------------------------------------------------

QString DesktopActions::windowTitle() const {
    const QString& file = core_.cardFile->fileName();
    if (file.isEmpty()) return MainForm::programName();
    return QFileInfo(file).fileName() + QStringLiteral("[*] \u2014 ") + MainForm::programName();
}
