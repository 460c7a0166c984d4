#include "form/DesktopActions.h"

#include "cardfile/CardFileCommands.h"
#include "cardfile/OldCardImport.h"
#include "content/MusicControls.h"
#include "content/SpeechControls.h"
#include "model/ProgramName.h"
#include "model/Project.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

DesktopActions::DesktopActions(DesktopActionsParts parts)
    : project_(parts.project), speech_(parts.speech), music_(parts.music), dialogs_(parts.dialogs),
      cardFile_(parts.cardFile), oldCardImport_(parts.oldCardImport) {}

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
    if (!others.isEmpty()) dialogs_.message(notCardFileMessage(others), MsgIcon::Exclamation);
    // One project at a time: the first card file is opened, an older one imported.
    if (cards.isEmpty()) return;
    if (isCardFile(cards.first())) cardFile_.mnuFileOpen_Path(cards.first());
    else oldCardImport_.mnuFileImport_Path(cards.first());
}

void DesktopActions::frmMain_HandOver(const QStringList& paths) {
    whenIdle([this, paths] { openCardFiles(paths); });
}

void DesktopActions::frmMain_OLEDragDrop(const QStringList& paths) {
    whenIdle([this, paths] { openCardFiles(paths); });
}

void DesktopActions::mnuFileOpenRecent_Click(const QString& path) {
    cardFile_.mnuFileOpen_Path(path);
}

// ---- Keys ---------------------------------------------------------------------------------

Button* DesktopActions::removeButtonOf(const ListBox& list) {
    if (&list == &project_.lstLangs) return &speech_.buttDelLang;
    if (&list == &project_.lstSpTitles) return &speech_.buttDelSpTitle;
    if (&list == &project_.lstMuList) return &music_.buttDelMuList;
    for (int k = 0; k < project_.muTrackCount(); ++k)
        if (&list == &project_.lstMuTrack(k)) return &music_.buttDelMuTrack;
    return nullptr;
}

void DesktopActions::list_KeyDown_Delete(const ListBox& list) {
    if (Button* remove = removeButtonOf(list)) deleteKey(*remove);
}

void DesktopActions::deleteKey(Button& remove) {
    if (!remove.enabled() || !remove.visible()) {
        dialogs_.beep();
        return;
    }
    remove.click();
}

// ---- Title --------------------------------------------------------------------------------

QString DesktopActions::windowTitle() const {
    const QString& file = cardFile_.fileName();
    const QString shown = file.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(file).fileName();
    return shown + QStringLiteral("[*] \u2014 ") + programName();
}
