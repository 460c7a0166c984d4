#include "triggers/SystemTextDialog.h"
#include "model/Core.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"

namespace {
const QString kForm = QStringLiteral("frmSystemText");
}

SystemTextDialog::SystemTextDialog(Core& core) : c(core) {
    auto& form = c.f.systemText;
    form.buttSystemTextRestore.onClick = [this] { buttSystemTextRestore_Click(); };
    form.buttSystemTextSave.onClick = [this] { buttSystemTextSave_Click(); };
    form.buttSystemTextCancel.onClick = [this] { buttSystemTextCancel_Click(); };
    for (int i = 0; i < SystemTextForm::TextCount; ++i)
        form.txtSystemText[size_t(i)].onKeyPress = [this, i](int code) { return txtSystemText_KeyPress(i, code); };
    c.f.setup.buttAdvancedSettings.onClick = [this] { buttAdvancedSettings_Click(); };
}

void SystemTextDialog::load() {
    if (loaded_) return;
    loaded_ = true;
    // The texts a program starts with are no edit.
    const bool unsaved = c.p.changed;
    buttSystemTextRestore_Click();
    c.p.changed = unsaved;
}

// Showing the texts is no edit; Restore and Save mark the project when a text changes.
void SystemTextDialog::buttAdvancedSettings_Click() {
    load();
    c.f.systemText.frmSystemText.setVisible(true);
    c.dialogs().showForm(kForm, false);
}

void SystemTextDialog::buttSystemTextRestore_Click() {
    auto& form = c.f.systemText;
    for (int i = 0; i < SystemTextForm::TextCount; ++i)
        form.txtSystemText[size_t(i)].setText(form.lblSystemText[size_t(i)].caption());
    storeTexts();
}

void SystemTextDialog::buttSystemTextSave_Click() {
    storeTexts();
    hide();
}

void SystemTextDialog::storeTexts() {
    const auto& form = c.f.systemText;
    for (int i = 0; i < SystemTextForm::TextCount; ++i) {
        CardRecord& r = c.p.systemTexts[size_t(i)];
        const CardRecord before = r;
        r.kind = CardValue(records::kDisplayText);
        r.group = CardValue(form.txtSystemText[size_t(i)].text());
        r.name = CardValue::integer(int16_t(i));
        if (!r.kind.identical(before.kind) || !r.group.identical(before.group) || !r.name.identical(before.name))
            c.p.changed = true;
    }
}

void SystemTextDialog::buttSystemTextCancel_Click() {
    hide();
}

bool SystemTextDialog::txtSystemText_KeyPress(int i, int keyCode) {
    const TextBox& box = c.f.systemText.txtSystemText.at(size_t(i));
    if (box.text().size() > MaxTyped - 1 && keyCode != TextBox::Backspace) {
        c.dialogs().beep();
        return false;
    }
    return true;
}

void SystemTextDialog::hide() {
    c.f.systemText.frmSystemText.setVisible(false);
    c.dialogs().hideForm(kForm);
}
