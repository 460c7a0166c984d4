#include "content/SpeechContent.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/SpeechControls.h"
#include "content/UniqueName.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <algorithm>

using namespace records;

namespace {

bool isSpeechItem(const CardRecord& r) { return r.kind == kSpeech; }
}

SpeechContent::SpeechContent(Project& project, SpeechControls& controls, Dialogs& dialogs, FileSystem& fs,
                             TagReader& tags, Mp3Info& mp3)
    : project_(project), controls_(controls), dialogs_(dialogs), fs_(fs), tags_(tags), mp3_(mp3) {
    SpeechControls& s = controls_;
    s.buttAddLang.onClick = [this] { buttAddLang_Click(); };
    s.buttAddSpTitle.onClick = [this] { buttAddSpTitle_Click(); };
    s.buttEditLang.onClick = [this] { buttEditLang_Click(); };
    s.buttEditSpTitle.onClick = [this] { buttEditSpTitle_Click(); };
    s.buttDelLang.onClick = [this] { buttDelLang_Click(); };
    s.buttDelSpTitle.onClick = [this] { buttDelSpTitle_Click(); };
    s.imgLangsUp.onClick = [this] { imgLangsUp_Click(); };
    s.imgLangsDn.onClick = [this] { imgLangsDn_Click(); };
    s.imgSpUp.onClick = [this] { imgSpUp_Click(); };
    s.imgSpDn.onClick = [this] { imgSpDn_Click(); };
    project_.lstLangs.onClick = [this] { lstLangs_Click(); };
    project_.lstSpTitles.onClick = [this] { lstSpTitles_Click(); };
    s.txtNewLang.onChange = [this] { txtNewLang_Change(); };
    s.txtNewSpTitle.onChange = [this] { txtNewSpTitle_Change(); };
    s.txtNewLang.onKeyPress = [this](int code) { return txtNewLang_KeyPress(code); };
    s.txtNewSpTitle.onKeyPress = [this](int code) { return txtNewSpTitle_KeyPress(code); };
    s.buttAddSpFile.onClick = [this] { buttAddSpFile_Click(); };
    s.txtSpeechFile.onChange = [this] { txtSpeechFile_Change(); };
}

// ---- Adding ----

void SpeechContent::buttAddLang_Click() {
    SpeechControls& s = controls_;
    ListBox& langs = project_.lstLangs;
    // The player offers at most 16 languages; the button is normally disabled by then,
    // but a list filled by a card file may reach the limit while it is enabled.
    if (langs.count() >= maxLanguages) {
        s.buttAddLang.setEnabled(false);
        return;
    }
    makeUniqueName(s.txtNewLang.text(), langs, [&](const QString& n) { s.txtNewLang.setText(n); });
    langs.addItem(s.txtNewLang.text());
    s.txtNewLang.setText(QString());
    s.buttAddLang.setEnabled(false);
    project_.changed = true;
    syncRowButtons();
}

void SpeechContent::buttAddSpTitle_Click() {
    SpeechControls& s = controls_;
    project_.changed = true;
    makeUniqueName(s.txtNewSpTitle.text(), project_.lstSpTitles, [&](const QString& n) { s.txtNewSpTitle.setText(n); });
    project_.lstSpTitles.addItem(s.txtNewSpTitle.text());
    s.txtNewSpTitle.setText(QString());
    s.buttAddSpTitle.setEnabled(false);
    syncRowButtons();
}

// ---- Renaming ----

void SpeechContent::buttEditLang_Click() {
    ListBox& langs = project_.lstLangs;
    const int k = langs.listIndex();
    if (k < 0) return;  // no row to rename
    project_.changed = true;
    const QString answer = dialogs_.inputBox(QStringLiteral("Enter new text for language:"), QString(), langs.text(k));
    if (answer.isEmpty()) return;  // cancelled
    const QString name = makeUniqueName(answer, langs);
    if (name.isEmpty()) return;
    const QString old = langs.text(k);
    for (CardRecord& r : project_.mediaItems)
        if (isSpeechItem(r) && r.group == old) r.group = CardValue(name);
    langs.removeItem(k);
    langs.insertItem(k, name);
    syncBrowse();  // no language is selected now
    syncRowButtons();
}

void SpeechContent::buttEditSpTitle_Click() {
    ListBox& titles = project_.lstSpTitles;
    const int k = titles.listIndex();
    if (k < 0) return;  // no row to rename
    project_.changed = true;
    const QString answer = dialogs_.inputBox(QStringLiteral("Enter new text for speech title:"), QString(), titles.text(k));
    if (answer.isEmpty()) return;  // cancelled
    const QString name = makeUniqueName(answer, titles);
    if (name.isEmpty()) return;
    const QString old = titles.text(k);
    const CardValue renamed(name);
    for (CardRecord& r : project_.mediaItems)
        if (isSpeechItem(r) && r.name == old) r.name = renamed;
    for (CardRecord& t : project_.triggers)
        if (t.value == kSpeech && t.name == old) t.name = renamed;
    for (CardRecord& g : project_.gpsTriggers)
        if (g.group == kSpeechGroup && g.name == old) g.name = renamed;
    if (project_.powerUp.kind == kSpeech && project_.powerUp.name == old) project_.powerUp.name = renamed;
    titles.removeItem(k);
    titles.insertItem(k, name);
    syncBrowse();  // no title is selected now
    syncRowButtons();
}

// ---- Removing ----

void SpeechContent::buttDelLang_Click() {
    SpeechControls& s = controls_;
    ListBox& langs = project_.lstLangs;
    project_.changed = true;
    const int k = langs.listIndex();
    if (k >= 0) {
        const QString lang = langs.text(k);
        for (CardRecord& r : project_.mediaItems)
            if (isSpeechItem(r) && r.group == lang) r.kind = CardValue(kEmpty);
        langs.removeItem(k);
        if (langs.count() > 0) langs.setListIndex(std::min(k, langs.count() - 1));
    }
    if (langs.count() == 0) {
        s.txtSpeechFile.setText(QString());
        s.buttAddSpFile.setEnabled(false);
    }
    syncRowButtons();
    mp3_.refreshCardTotals();
}

void SpeechContent::buttDelSpTitle_Click() {
    SpeechControls& s = controls_;
    ListBox& titles = project_.lstSpTitles;
    project_.changed = true;
    mp3_.beginBatch();  // the next title's selection and the removal: one recount
    const int k = titles.listIndex();
    if (k >= 0) {
        const QString title = titles.text(k);
        for (CardRecord& r : project_.mediaItems)
            if (isSpeechItem(r) && r.name == title) r.kind = CardValue(kEmpty);
        for (CardRecord& t : project_.triggers)
            if (t.value == kSpeech && t.name == title) t.value = CardValue(kEmpty);
        for (CardRecord& g : project_.gpsTriggers)
            if (g.group == kSpeechGroup && g.name == title) g.kind = CardValue(kEmpty);
        if (project_.powerUp.kind == kSpeech && project_.powerUp.name == title) project_.powerUp.kind = CardValue(kEmpty);
        titles.removeItem(k);
        if (titles.count() > 0) titles.setListIndex(std::min(k, titles.count() - 1));
    }
    if (titles.count() == 0) {
        s.txtSpeechFile.setText(QString());
        s.buttAddSpFile.setEnabled(false);
    }
    syncRowButtons();
    mp3_.endBatch();
}

// ---- Moving ----

void SpeechContent::moveRow(ListBox& list, int step) {
    const int a = list.listIndex();
    const int b = a + step;
    if (a < 0 || b < 0 || b >= list.count()) {
        dialogs_.beep();
        return;
    }
    const QString ta = list.text(a);
    const QString tb = list.text(b);
    list.setItemText(a, tb);
    list.setItemText(b, ta);
    // The order of the rows is the player's order, which Save writes.
    project_.changed = true;
    list.setListIndex(b);
}

void SpeechContent::imgLangsUp_Click() { moveRow(project_.lstLangs, -1); }
void SpeechContent::imgLangsDn_Click() { moveRow(project_.lstLangs, +1); }
void SpeechContent::imgSpUp_Click() { moveRow(project_.lstSpTitles, -1); }
void SpeechContent::imgSpDn_Click() { moveRow(project_.lstSpTitles, +1); }

// ---- Selection ----

void SpeechContent::lstSpTitles_Click() {
    SpeechControls& s = controls_;
    syncRowButtons();
    if (project_.lstLangs.listIndex() >= 0) {
        s.buttAddSpFile.setEnabled(true);
        showSpeechFile();
    } else {
        s.buttAddSpFile.setEnabled(false);
        s.txtSpeechFile.setText(QString());
    }
}

void SpeechContent::lstLangs_Click() {
    SpeechControls& s = controls_;
    syncRowButtons();
    if (project_.lstSpTitles.listIndex() >= 0) {
        s.buttAddSpFile.setEnabled(true);
        showSpeechFile();
    } else {
        s.buttAddSpFile.setEnabled(false);
        s.txtSpeechFile.setText(QString());
    }
}

// ---- Entry boxes ----

void SpeechContent::txtNewLang_Change() {
    SpeechControls& s = controls_;
    project_.changed = true;
    if (!s.txtNewLang.text().isEmpty()) {
        if (project_.lstLangs.count() < maxLanguages) {
            s.buttAddLang.setEnabled(true);
            s.buttAddLang.setDefault(true);
        }
    } else {
        s.buttAddLang.setEnabled(false);
        s.buttAddLang.setDefault(false);
    }
}

void SpeechContent::txtNewSpTitle_Change() {
    SpeechControls& s = controls_;
    project_.changed = true;
    if (!s.txtNewSpTitle.text().isEmpty()) {
        s.buttAddSpTitle.setEnabled(true);
        s.buttAddSpTitle.setDefault(true);
    } else {
        s.buttAddSpTitle.setEnabled(false);
        s.buttAddSpTitle.setDefault(false);
    }
    project_.lstSpTitles.setListIndex(-1);
    syncBrowse();
    syncRowButtons();
}

bool SpeechContent::keyAllowed(TextBox& box, int limit, int code) {
    if (code == TextBox::Backspace) return true;
    if (box.text().size() >= limit) {
        dialogs_.beep();
        return false;
    }
    return true;
}

bool SpeechContent::txtNewLang_KeyPress(int code) { return keyAllowed(controls_.txtNewLang, maxLanguageKeys, code); }
bool SpeechContent::txtNewSpTitle_KeyPress(int code) { return keyAllowed(controls_.txtNewSpTitle, maxTitleKeys, code); }

// ---- The file of the selected title in the selected language ----

void SpeechContent::buttAddSpFile_Click() {
    SpeechControls& s = controls_;
    project_.changed = true;
    // Both rows must be selected: a file stored for an unselected title or language
    // would make an item that no pair owns.
    if (project_.lstSpTitles.listIndex() < 0 || project_.lstLangs.listIndex() < 0) return;
    const std::optional<QString> chosen = mediafile::choose(dialogs_, project_.startDir);
    if (!chosen) return;
    if (!mediafile::acceptMp3(dialogs_, tags_, *chosen)) return;
    mediafile::assign(project_.mediaItems, !s.txtSpeechFile.text().isEmpty(), kSpeech,
                      project_.lstSpTitles.selectedText(), project_.lstLangs.selectedText(), *chosen);
    project_.changed = true;
    showSpeechFile();
}

void SpeechContent::showSpeechFile() {
    // Showing a file is no edit, although the file box passes through "" on its way.
    struct KeepMark { bool& mark; const bool was; ~KeepMark() { mark = was; } } keep{project_.changed, project_.changed};
    SpeechControls& s = controls_;
    const QString title = project_.lstSpTitles.selectedText();
    const QString lang = project_.lstLangs.selectedText();
    for (const CardRecord& item : project_.mediaItems) {
        if (isSpeechItem(item) && item.name == title && item.group == lang) {
            const QString path = item.value.toText();
            s.txtSpeechFile.setText(path);
            const FsSize size = fs_.fileSize(path);
            if (!size.ok()) {
                s.lblSpPlayTime.setCaption(QString());  // no time for a file that cannot be read
                dialogs_.message(size.error + QStringLiteral("\r\n") + path, MsgIcon::Exclamation);
                return;
            }
            s.lblSpFilesize.setCaption(sizeText(*size.bytes));
            break;
        }
        s.txtSpeechFile.setText(QString());
    }
    mp3_.refreshCardTotals();
}

// The box shows the file of the selected title and language; showing it is no edit, so
// only a text that differs from that item's file marks the project.
void SpeechContent::txtSpeechFile_Change() {
    mp3_.showPlayTimes();
    const QString title = project_.lstSpTitles.selectedText();
    const QString lang = project_.lstLangs.selectedText();
    QString held;
    for (const CardRecord& item : project_.mediaItems) {
        if (isSpeechItem(item) && item.name == title && item.group == lang) {
            held = item.value.toText();
            break;
        }
    }
    if (controls_.txtSpeechFile.text() != held) project_.changed = true;
}

void SpeechContent::syncBrowse() {
    controls_.buttAddSpFile.setEnabled(project_.lstSpTitles.listIndex() >= 0 && project_.lstLangs.listIndex() >= 0);
}

void SpeechContent::clearShownFile() {
    SpeechControls& s = controls_;
    const bool wasChanged = project_.changed;
    s.txtSpeechFile.setText(QString());
    project_.changed = wasChanged;
    s.lblSpFilesize.setCaption(QStringLiteral("0 MB"));
    syncBrowse();
    syncRowButtons();
}

void SpeechContent::syncRowButtons() {
    SpeechControls& s = controls_;
    const bool lang = project_.lstLangs.listIndex() >= 0;
    const bool title = project_.lstSpTitles.listIndex() >= 0;
    s.buttEditLang.setEnabled(lang);
    s.buttDelLang.setEnabled(lang);
    s.buttEditSpTitle.setEnabled(title);
    s.buttDelSpTitle.setEnabled(title);
}
