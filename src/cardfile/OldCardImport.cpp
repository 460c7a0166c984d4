#include "cardfile/OldCardImport.h"

#include "cardfile/CardFileCommands.h"
#include "content/Mp3Info.h"
#include "controls/Controls.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QDir>

namespace {
const QString kLoseChanges = QStringLiteral("You will lose any unsaved changes!  Continue? ");
}

const QString& OldCardImport::dialogFilter() {
    static const QString filter = QStringLiteral("ZEV-100 Card files (*.crd)|*.crd");
    return filter;
}

OldCardImport::OldCardImport(OldCardImportParts parts)
    : project_(parts.project), menuItem_(parts.menuItem), cardFile_(parts.cardFile), dialogs_(parts.dialogs),
      fs_(parts.fs), target_(parts.cardFile, parts.mp3), conversion_(parts.project, target_, parts.dialogs, parts.fs) {
    menuItem_.onClick = [this] { mnuFileImport_Click(); };
}

void OldCardImport::mnuFileImport_Click() {
    if (project_.changed &&
        dialogs_.message(kLoseChanges, MsgIcon::Exclamation, MsgButtons::YesNo, {}, MsgAnswer::No) != MsgAnswer::Yes)
        return;
    FileDialogRequest r;
    r.filter = dialogFilter();
    r.filterIndex = 1;
    const QString oldProgram = QDir::cleanPath(project_.appDir + QStringLiteral("/../../ZEV100/Loadwise 100"));
    r.initialDir = fs_.folderExists(oldProgram) ? oldProgram : project_.startDir;
    r.folderKind = QStringLiteral("cardFile");
    r.overwritePrompt = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const std::optional<QString> path = dialogs_.fileDialog(r);
    if (!path || path->isEmpty()) return;
    importAndReport(*path);
}

void OldCardImport::mnuFileImport_Path(const QString& path) {
    if (!cardFile_.mayDiscardChanges(path)) return;
    importAndReport(path);
}

QString OldCardImport::skippedMessage(const QString& path, const QStringList& skipped) {
    return QStringLiteral("These tracks of the card file %1 were left out, because their MP3 files could not be "
                          "taken from the card:\r\n")
               .arg(path) +
           skipped.join(QStringLiteral("\r\n"));
}

void OldCardImport::importAndReport(const QString& path) {
    const Result res = importPath(path);
    // A file that loaded nothing left the project as it was: there is nothing partial to save.
    if (!res.ok) {
        dialogs_.message(res.why, MsgIcon::Exclamation);
        return;
    }
    QStringList parts;
    if (!res.skipped.isEmpty()) parts << skippedMessage(OldCardConversion::shown(path), res.skipped);
    if (!res.complete) parts << res.why + QStringLiteral("  Saving it now would store only the part that was read.");
    if (!parts.isEmpty()) dialogs_.message(parts.join(QStringLiteral("\r\n\r\n")), MsgIcon::Exclamation);
}

OldCardImport::Result OldCardImport::importPath(const QString& path) { return conversion_.importPath(path); }

void OldCardImport::FormImportTarget::beginReading() {
    // The lists added while reading would each show a track and recount every file.
    mp3_.beginBatch();
    cardFile_.clearProject();
    cardFile_.resetReadState();
}

Outcome OldCardImport::FormImportTarget::dispatchRecord(const CardRecord& r) { return cardFile_.dispatchRecord(r); }

void OldCardImport::FormImportTarget::finishReading() { cardFile_.finishOpen(); }

void OldCardImport::FormImportTarget::proposeName(const QString& path) {
    cardFile_.setFileName(QString());
    cardFile_.setProposedName(path);
}
