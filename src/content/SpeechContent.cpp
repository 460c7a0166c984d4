#include "content/SpeechContent.h"
#include "model/RecordKinds.h"

#include "content/MediaFile.h"
#include "content/Mp3Info.h"
#include "content/UniqueName.h"
#include "form/Core.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <algorithm>

using namespace records;

namespace {

bool isSpeechItem(const CardRecord& r) { return r.kind.toText() == kSpeech; }
}

SpeechContent::SpeechContent(Core& core) : core_(core) {
    SpeechControls& s = core_.f.speech;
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
    core_.p.lstLangs.onClick = [this] { lstLangs_Click(); };
    core_.p.lstSpTitles.onClick = [this] { lstSpTitles_Click(); };
    s.txtNewLang.onChange = [this] { txtNewLang_Change(); };
    s.txtNewSpTitle.onChange = [this] { txtNewSpTitle_Change(); };
    s.txtNewLang.onKeyPress = [this](int code) { return txtNewLang_KeyPress(code); };
    s.txtNewSpTitle.onKeyPress = [this](int code) { return txtNewSpTitle_KeyPress(code); };
    s.buttAddSpFile.onClick = [this] { buttAddSpFile_Click(); };
    s.txtSpeechFile.onChange = [this] { txtSpeechFile_Change(); };
}

// ---- Adding ----

void SpeechContent::buttAddLang_Click() {
    SpeechControls& s = core_.f.speech;
    ListBox& langs = core_.p.lstLangs;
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
    core_.p.changed = true;
}

void SpeechContent::buttAddSpTitle_Click() {
    SpeechControls& s = core_.f.speech;
    core_.p.changed = true;
    makeUniqueName(s.txtNewSpTitle.text(), core_.p.lstSpTitles, [&](const QString& n) { s.txtNewSpTitle.setText(n); });
    core_.p.lstSpTitles.addItem(s.txtNewSpTitle.text());
    s.txtNewSpTitle.setText(QString());
    s.buttAddSpTitle.setEnabled(false);
}

// ---- Renaming ----

void SpeechContent::buttEditLang_Click() {
    ListBox& langs = core_.p.lstLangs;
    const int k = langs.listIndex();
    if (k < 0) return;  // no row to rename
    core_.p.changed = true;
    const QString answer = core_.dialogs().inputBox(QStringLiteral("Enter new text for language:"), QString(), langs.text(k));
    if (answer.isEmpty()) return;  // cancelled
    const QString name = makeUniqueName(answer, langs);
    if (name.isEmpty()) return;
    const QString old = langs.text(k);
    for (CardRecord& r : core_.p.mediaItems)
        if (isSpeechItem(r) && r.group == old) r.group = CardValue(name);
    langs.removeItem(k);
    langs.insertItem(k, name);
    syncBrowse();  // no language is selected now
}

void SpeechContent::buttEditSpTitle_Click() {
    ListBox& titles = core_.p.lstSpTitles;
    const int k = titles.listIndex();
    if (k < 0) return;  // no row to rename
    core_.p.changed = true;
    const QString answer = core_.dialogs().inputBox(QStringLiteral("Enter new text for speech title:"), QString(), titles.text(k));
    if (answer.isEmpty()) return;  // cancelled
    const QString name = makeUniqueName(answer, titles);
    if (name.isEmpty()) return;
    const QString old = titles.text(k);
    const CardValue renamed(name);
    for (CardRecord& r : core_.p.mediaItems)
        if (isSpeechItem(r) && r.name == old) r.name = renamed;
    for (CardRecord& t : core_.p.triggers)
        if (t.value == kSpeech && t.name == old) t.name = renamed;
    for (CardRecord& g : core_.p.gpsTriggers)
        if (g.group == kSpeechGroup && g.name == old) g.name = renamed;
    if (core_.p.powerUp.kind == kSpeech && core_.p.powerUp.name == old) core_.p.powerUp.name = renamed;
    titles.removeItem(k);
    titles.insertItem(k, name);
    syncBrowse();  // no title is selected now
}

// ---- Removing ----

void SpeechContent::buttDelLang_Click() {
    SpeechControls& s = core_.f.speech;
    ListBox& langs = core_.p.lstLangs;
    core_.p.changed = true;
    const int k = langs.listIndex();
    if (k >= 0) {
        const QString lang = langs.text(k);
        for (CardRecord& r : core_.p.mediaItems)
            if (isSpeechItem(r) && r.group == lang) r.kind = CardValue(kEmpty);
        langs.removeItem(k);
        if (langs.count() > 0) langs.setListIndex(std::min(k, langs.count() - 1));
    }
    if (langs.count() == 0) {
        s.txtSpeechFile.setText(QString());
        s.buttAddSpFile.setEnabled(false);
    }
    core_.mp3->refreshCardTotals();
}

void SpeechContent::buttDelSpTitle_Click() {
    SpeechControls& s = core_.f.speech;
    ListBox& titles = core_.p.lstSpTitles;
    core_.p.changed = true;
    const int k = titles.listIndex();
    if (k >= 0) {
        const QString title = titles.text(k);
        for (CardRecord& r : core_.p.mediaItems)
            if (isSpeechItem(r) && r.name == title) r.kind = CardValue(kEmpty);
        for (CardRecord& t : core_.p.triggers)
            if (t.value == kSpeech && t.name == title) t.value = CardValue(kEmpty);
        for (CardRecord& g : core_.p.gpsTriggers)
            if (g.group == kSpeechGroup && g.name == title) g.kind = CardValue(kEmpty);
        if (core_.p.powerUp.kind == kSpeech && core_.p.powerUp.name == title) core_.p.powerUp.kind = CardValue(kEmpty);
        titles.removeItem(k);
        if (titles.count() > 0) titles.setListIndex(std::min(k, titles.count() - 1));
    }
    if (titles.count() == 0) {
        s.txtSpeechFile.setText(QString());
        s.buttAddSpFile.setEnabled(false);
    }
    core_.mp3->refreshCardTotals();
}

// ---- Moving ----

void SpeechContent::moveRow(ListBox& list, int step) {
    const int a = list.listIndex();
    const int b = a + step;
    if (a < 0 || b < 0 || b >= list.count()) {
        core_.dialogs().beep();
        return;
    }
    const QString ta = list.text(a);
    const QString tb = list.text(b);
    list.setItemText(a, tb);
    list.setItemText(b, ta);
    // The order of the rows is the player's order, which Save writes.
    core_.p.changed = true;
    list.setListIndex(b);
}

void SpeechContent::imgLangsUp_Click() { moveRow(core_.p.lstLangs, -1); }
void SpeechContent::imgLangsDn_Click() { moveRow(core_.p.lstLangs, +1); }
void SpeechContent::imgSpUp_Click() { moveRow(core_.p.lstSpTitles, -1); }
void SpeechContent::imgSpDn_Click() { moveRow(core_.p.lstSpTitles, +1); }

// ---- Selection ----

void SpeechContent::lstSpTitles_Click() {
    SpeechControls& s = core_.f.speech;
    s.buttDelSpTitle.setEnabled(true);
    s.buttEditSpTitle.setEnabled(true);
    if (core_.p.lstLangs.listIndex() >= 0) {
        s.buttAddSpFile.setEnabled(true);
        showSpeechFile();
    } else {
        s.buttAddSpFile.setEnabled(false);
        s.txtSpeechFile.setText(QString());
    }
}

void SpeechContent::lstLangs_Click() {
    SpeechControls& s = core_.f.speech;
    if (core_.p.lstSpTitles.listIndex() >= 0) {
        s.buttAddSpFile.setEnabled(true);
        showSpeechFile();
    } else {
        s.buttAddSpFile.setEnabled(false);
        s.txtSpeechFile.setText(QString());
    }
}

// ---- Entry boxes ----

void SpeechContent::txtNewLang_Change() {
    SpeechControls& s = core_.f.speech;
    core_.p.changed = true;
    if (!s.txtNewLang.text().isEmpty()) {
        if (core_.p.lstLangs.count() < maxLanguages) {
            s.buttAddLang.setEnabled(true);
            s.buttAddLang.setDefault(true);
        }
    } else {
        s.buttAddLang.setEnabled(false);
        s.buttAddLang.setDefault(false);
    }
}

void SpeechContent::txtNewSpTitle_Change() {
    SpeechControls& s = core_.f.speech;
    core_.p.changed = true;
    if (!s.txtNewSpTitle.text().isEmpty()) {
        s.buttAddSpTitle.setEnabled(true);
        s.buttAddSpTitle.setDefault(true);
    } else {
        s.buttAddSpTitle.setEnabled(false);
        s.buttAddSpTitle.setDefault(false);
    }
    s.buttEditSpTitle.setEnabled(false);
    s.buttDelSpTitle.setEnabled(false);
    core_.p.lstSpTitles.setListIndex(-1);
    syncBrowse();
}

bool SpeechContent::keyAllowed(TextBox& box, int limit, int code) {
    if (code == TextBox::Backspace) return true;
    if (box.text().size() >= limit) {
        core_.dialogs().beep();
        return false;
    }
    return true;
}

bool SpeechContent::txtNewLang_KeyPress(int code) { return keyAllowed(core_.f.speech.txtNewLang, maxLanguageKeys, code); }
bool SpeechContent::txtNewSpTitle_KeyPress(int code) { return keyAllowed(core_.f.speech.txtNewSpTitle, maxTitleKeys, code); }

// ---- The file of the selected title in the selected language ----

void SpeechContent::buttAddSpFile_Click() {
    SpeechControls& s = core_.f.speech;
    core_.p.changed = true;
    // Both rows must be selected: a file stored for an unselected title or language
    // would make an item that no pair owns.
    if (core_.p.lstSpTitles.listIndex() < 0 || core_.p.lstLangs.listIndex() < 0) return;
    const std::optional<QString> chosen = mediafile::choose(core_.dialogs());
    if (!chosen) return;
    if (!mediafile::acceptMp3(core_.dialogs(), core_.pf.tags, *chosen)) return;
    mediafile::assign(core_.p.mediaItems, !s.txtSpeechFile.text().isEmpty(), kSpeech,
                      core_.p.lstSpTitles.selectedText(), core_.p.lstLangs.selectedText(), *chosen);
    core_.p.changed = true;
    showSpeechFile();
}

void SpeechContent::showSpeechFile() {
    // Showing a file is no edit, although the file box passes through "" on its way.
    struct KeepMark { bool& mark; const bool was; ~KeepMark() { mark = was; } } keep{core_.p.changed, core_.p.changed};
    SpeechControls& s = core_.f.speech;
    const QString title = core_.p.lstSpTitles.selectedText();
    const QString lang = core_.p.lstLangs.selectedText();
    for (const CardRecord& item : core_.p.mediaItems) {
        if (isSpeechItem(item) && item.name == title && item.group == lang) {
            const QString path = item.value.toText();
            s.txtSpeechFile.setText(path);
            const FsSize size = core_.fs().fileSize(path);
            if (!size.ok()) {
                core_.dialogs().message(size.error + QStringLiteral("\r\n") + path, MsgIcon::Exclamation);
                return;
            }
            s.lblSpFilesize.setCaption(sizeText(*size.bytes));
            break;
        }
        s.txtSpeechFile.setText(QString());
    }
    core_.mp3->refreshCardTotals();
}

// The box shows the file of the selected title and language; showing it is no edit, so
// only a text that differs from that item's file marks the project.
void SpeechContent::txtSpeechFile_Change() {
    const QString title = core_.p.lstSpTitles.selectedText();
    const QString lang = core_.p.lstLangs.selectedText();
    QString held;
    for (const CardRecord& item : core_.p.mediaItems) {
        if (isSpeechItem(item) && item.name == title && item.group == lang) {
            held = item.value.toText();
            break;
        }
    }
    if (core_.f.speech.txtSpeechFile.text() != held) core_.p.changed = true;
}

void SpeechContent::syncBrowse() {
    core_.f.speech.buttAddSpFile.setEnabled(core_.p.lstSpTitles.listIndex() >= 0 && core_.p.lstLangs.listIndex() >= 0);
}

void SpeechContent::clearShownFile() {
    SpeechControls& s = core_.f.speech;
    const bool wasChanged = core_.p.changed;
    s.txtSpeechFile.setText(QString());
    core_.p.changed = wasChanged;
    s.lblSpFilesize.setCaption(QStringLiteral("0 MB"));
    syncBrowse();
}
