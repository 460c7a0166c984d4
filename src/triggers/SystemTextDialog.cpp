#include "triggers/SystemTextDialog.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "triggers/SetupControls.h"
#include "triggers/SystemTextForm.h"

namespace {
const QString kForm = QStringLiteral("frmSystemText");
}

SystemTextDialog::SystemTextDialog(Project& project, SystemTextForm& form, SetupControls& setup, Dialogs& dialogs)
    : project_(project), form_(form), dialogs_(dialogs) {
    form.buttSystemTextRestore.onClick = [this] { buttSystemTextRestore_Click(); };
    form.buttSystemTextSave.onClick = [this] { buttSystemTextSave_Click(); };
    form.buttSystemTextCancel.onClick = [this] { buttSystemTextCancel_Click(); };
    for (int i = 0; i < SystemTextForm::TextCount; ++i)
        form.txtSystemText[size_t(i)].onKeyPress = [this, i](int code) { return txtSystemText_KeyPress(i, code); };
    setup.buttAdvancedSettings.onClick = [this] { buttAdvancedSettings_Click(); };
}

void SystemTextDialog::load() {
    if (loaded_) return;
    loaded_ = true;
    // The texts a program starts with are no edit.
    const bool unsaved = project_.changed;
    buttSystemTextRestore_Click();
    project_.changed = unsaved;
}

// Showing the texts is no edit; Restore and Save mark the project when a text changes.
void SystemTextDialog::buttAdvancedSettings_Click() {
    load();
    form_.frmSystemText.setVisible(true);
    dialogs_.showForm(kForm, false);
}

void SystemTextDialog::buttSystemTextRestore_Click() {
    for (int i = 0; i < SystemTextForm::TextCount; ++i)
        form_.txtSystemText[size_t(i)].setText(form_.lblSystemText[size_t(i)].caption());
    storeTexts();
}

void SystemTextDialog::buttSystemTextSave_Click() {
    storeTexts();
    hide();
}

void SystemTextDialog::storeTexts() {
    for (int i = 0; i < SystemTextForm::TextCount; ++i) {
        CardRecord& r = project_.systemTexts[size_t(i)];
        const CardRecord before = r;
        r.kind = CardValue(records::kDisplayText);
        r.group = CardValue(form_.txtSystemText[size_t(i)].text());
        r.name = CardValue::integer(int16_t(i));
        if (!r.kind.identical(before.kind) || !r.group.identical(before.group) || !r.name.identical(before.name))
            project_.changed = true;
    }
}

void SystemTextDialog::buttSystemTextCancel_Click() {
    hide();
}

bool SystemTextDialog::txtSystemText_KeyPress(int i, int keyCode) {
    const TextBox& box = form_.txtSystemText.at(size_t(i));
    if (box.text().size() > MaxTyped - 1 && keyCode != TextBox::Backspace) {
        dialogs_.beep();
        return false;
    }
    return true;
}

void SystemTextDialog::hide() {
    form_.frmSystemText.setVisible(false);
    dialogs_.hideForm(kForm);
}
