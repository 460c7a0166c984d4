#include "triggers/SystemTextDialog.h"
#include "model/Core.h"

SystemTextDialog::SystemTextDialog(Core& core) : c(core) {}

void SystemTextDialog::load() {
    if (loaded_) return;
    loaded_ = true;
    buttSystemTextRestore_Click();
}

void SystemTextDialog::buttSystemTextRestore_Click() {
    auto& form = c.f.systemText;
    for (int i = 0; i < 18; ++i) {
        form.txtSystemText[size_t(i)].setText(form.lblSystemText[size_t(i)].caption());
        CardRecord& r = c.p.systemTexts[size_t(i)];
        r.kind = CardValue("stext");
        r.group = CardValue(form.txtSystemText[size_t(i)].text());
        r.name = CardValue::integer(int16_t(i));
    }
}
