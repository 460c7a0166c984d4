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
    buttSystemTextRestore_Click();
}

void SystemTextDialog::buttAdvancedSettings_Click() {
    c.p.changed = true;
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
    c.p.changed = true;
    storeTexts();
    hide();
}

void SystemTextDialog::storeTexts() {
    const auto& form = c.f.systemText;
    for (int i = 0; i < SystemTextForm::TextCount; ++i) {
        CardRecord& r = c.p.systemTexts[size_t(i)];
        r.kind = CardValue(records::kDisplayText);
        r.group = CardValue(form.txtSystemText[size_t(i)].text());
        r.name = CardValue::integer(int16_t(i));
    }
}

void SystemTextDialog::buttSystemTextCancel_Click() {
    c.p.changed = true;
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
