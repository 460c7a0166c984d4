#include "triggers/SystemTextDialog.h"
#include "form/Core.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"

namespace {
const QString kForm = QStringLiteral("frmSystemText");
}

SystemTextDialog::SystemTextDialog(Core& core) : core_(core) {
    auto& form = core_.f.systemText;
    form.buttSystemTextRestore.onClick = [this] { buttSystemTextRestore_Click(); };
    form.buttSystemTextSave.onClick = [this] { buttSystemTextSave_Click(); };
    form.buttSystemTextCancel.onClick = [this] { buttSystemTextCancel_Click(); };
    for (int i = 0; i < SystemTextForm::TextCount; ++i)
        form.txtSystemText[size_t(i)].onKeyPress = [this, i](int code) { return txtSystemText_KeyPress(i, code); };
    core_.f.setup.buttAdvancedSettings.onClick = [this] { buttAdvancedSettings_Click(); };
}

void SystemTextDialog::load() {
    if (loaded_) return;
    loaded_ = true;
    // The texts a program starts with are no edit.
    const bool unsaved = core_.p.changed;
    buttSystemTextRestore_Click();
    core_.p.changed = unsaved;
}

// Showing the texts is no edit; Restore and Save mark the project when a text changes.
void SystemTextDialog::buttAdvancedSettings_Click() {
    load();
    core_.f.systemText.frmSystemText.setVisible(true);
    core_.dialogs().showForm(kForm, false);
}

void SystemTextDialog::buttSystemTextRestore_Click() {
    auto& form = core_.f.systemText;
    for (int i = 0; i < SystemTextForm::TextCount; ++i)
        form.txtSystemText[size_t(i)].setText(form.lblSystemText[size_t(i)].caption());
    storeTexts();
}

void SystemTextDialog::buttSystemTextSave_Click() {
    storeTexts();
    hide();
}

void SystemTextDialog::storeTexts() {
    const auto& form = core_.f.systemText;
    for (int i = 0; i < SystemTextForm::TextCount; ++i) {
        CardRecord& r = core_.p.systemTexts[size_t(i)];
        const CardRecord before = r;
        r.kind = CardValue(records::kDisplayText);
        r.group = CardValue(form.txtSystemText[size_t(i)].text());
        r.name = CardValue::integer(int16_t(i));
        if (!r.kind.identical(before.kind) || !r.group.identical(before.group) || !r.name.identical(before.name))
            core_.p.changed = true;
    }
}

void SystemTextDialog::buttSystemTextCancel_Click() {
    hide();
}

bool SystemTextDialog::txtSystemText_KeyPress(int i, int keyCode) {
    const TextBox& box = core_.f.systemText.txtSystemText.at(size_t(i));
    if (box.text().size() > MaxTyped - 1 && keyCode != TextBox::Backspace) {
        core_.dialogs().beep();
        return false;
    }
    return true;
}

void SystemTextDialog::hide() {
    core_.f.systemText.frmSystemText.setVisible(false);
    core_.dialogs().hideForm(kForm);
}
