// What the desktop hands the window, in operator scripts:
//   drop CONTROL FILE...   files dropped on lstMuTrack, txtSpeechFile or the window (frmMain)
//   open FILE              a card file given from outside (command line, a later copy,
//                          Open Recent): opens as Open does
//   delete LIST            the Delete key on a list row
#include "cli/ScriptDialogs.h"
#include "cli/ScriptRunner.h"
#include "content/DropHandlers.h"
#include "form/Core.h"
#include "form/DesktopActions.h"
#include "controls/Controls.h"

#include <QFileInfo>

namespace {
ScriptStop refused(const QString& why) { return ScriptStop{ScriptRunner::BadLine, why}; }
QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
bool isTrackList(const Project& p, const Control* c) {
    for (int k = 0; k < p.muTrackCount(); ++k)
        if (c == &p.lstMuTrack(k)) return true;
    return false;
}
}

void ScriptRunner::drop(const std::vector<ScriptWord>& w) {
    if (w.size() < 3) throw refused(QStringLiteral("drop CONTROL FILE... (quote a file name that holds blanks)"));
    const ControlEntry e = control(w[1]);
    QStringList files;
    for (size_t i = 2; i < w.size(); ++i) files << absolute(w[i].text);
    std::function<void()> act;
    if (e.control == &core_.f.frmMain) act = [&] { core_.desktop->frmMain_OLEDragDrop(files); };
    else if (e.control == &core_.f.speech.txtSpeechFile) act = [&] { core_.drops->txtSpeechFile_OLEDragDrop(files); };
    else if (isTrackList(core_.p, e.control)) act = [&] { core_.drops->lstMuTrack_OLEDragDrop(files); };
    else throw refused(w[1].text + QStringLiteral(" takes no drops (lstMuTrack, txtSpeechFile or frmMain do)"));
    needReach(e);
    act();
}

void ScriptRunner::open(const std::vector<ScriptWord>& w) {
    wordCount(w, 2, "open FILE");
    core_.desktop->frmMain_HandOver({absolute(w[1].text)});
}

void ScriptRunner::deleteKey(const std::vector<ScriptWord>& w) {
    wordCount(w, 2, "delete LIST");
    const ControlEntry e = control(w[1]);
    const auto* list = dynamic_cast<ListBox*>(e.control);
    if (!list || !core_.desktop->removeButtonOf(*list))
        throw refused(w[1].text + QStringLiteral(" has no Remove button for the Delete key"));
    needReach(e);
    core_.desktop->list_KeyDown_Delete(*list);
}
