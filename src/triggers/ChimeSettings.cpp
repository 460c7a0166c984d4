#include "triggers/ChimeSettings.h"
#include "content/MediaFile.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "triggers/SetupControls.h"

ChimeSettings::ChimeSettings(Project& project, SetupControls& controls, Dialogs& d, TagReader& tagReader,
                             std::function<void()> onRefreshTotals)
    : p(project), s(controls), dialogs(d), tags(tagReader), refreshTotals(std::move(onRefreshTotals)) {
    s.buttDisableChime.onClick = [this] { buttDisableChime_Click(); };
    s.buttPlayExtChime.onClick = [this] { buttPlayExtChime_Click(); };
    s.buttPlayIntChime.onClick = [this] { buttPlayIntChime_Click(); };
    s.Label20.onClick = [this] { Label20_Click(); };
    s.buttChimeAlways.onClick = [this] { buttChimeAlways_Click(); };
    s.buttChimeOnce.onClick = [this] { buttChimeOnce_Click(); };
    s.buttGetChimeFile.onClick = [this] { buttGetChimeFile_Click(); };
    s.txtChimeFileName.onChange = [this] { txtChimeFileName_Change(); };
}

void ChimeSettings::chimeSource(bool fileControls, bool repeatControls) {
    p.changed = true;
    for (Control* c : std::initializer_list<Control*>{&s.Label24, &s.txtChimeFileName, &s.buttGetChimeFile})
        c->setEnabled(fileControls);
    for (Control* c : std::initializer_list<Control*>{&s.buttChimeAlways, &s.buttChimeOnce, &s.Label17, &s.Label19})
        c->setEnabled(repeatControls);
    refreshTotals();
}

void ChimeSettings::buttDisableChime_Click() { chimeSource(false, false); }
void ChimeSettings::buttPlayExtChime_Click() { chimeSource(false, true); }
void ChimeSettings::buttPlayIntChime_Click() { chimeSource(true, true); }
void ChimeSettings::Label20_Click() { buttPlayExtChime_Click(); }
void ChimeSettings::buttChimeAlways_Click() { p.changed = true; }
void ChimeSettings::buttChimeOnce_Click() { p.changed = true; }

void ChimeSettings::buttGetChimeFile_Click() {
    p.changed = true;
    FileDialogRequest r;
    r.filter = QStringLiteral("MP3 files (*.mp3)|*.mp3");
    r.filterIndex = 1;
    r.initialDir = p.chimesDir;
    r.folderKind = QStringLiteral("chime");
    r.fileMustExist = true;
    r.pathMustExist = true;
    r.hideReadOnly = true;
    const auto chosen = dialogs.fileDialog(r);
    if (!chosen) return;  // cancelled: the name stays
    if (!mediafile::acceptMp3(dialogs, tags, *chosen)) return;
    s.txtChimeFileName.setText(*chosen);
    refreshTotals();
}

void ChimeSettings::txtChimeFileName_Change() { p.changed = true; }
