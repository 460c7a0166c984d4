#include "cli/ControlPrinter.h"

#include "cli/ScriptParser.h"
#include "controls/Controls.h"

namespace {

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

QString rows(const ListBox& l) {
    QString out = QStringLiteral("rows=");
    for (int i = 0; i < l.count(); ++i) {
        if (i) out += QLatin1Char(' ');
        if (l.isSelected(i)) out += QLatin1Char('*');
        out += script::quote(l.text(i));
    }
    return out;
}

QString caption(const Control& c) { return QStringLiteral("caption=") + script::quote(c.caption()); }

QString state(const Control& c) {
    if (auto* x = dynamic_cast<const Indicator*>(&c)) return QStringLiteral("colour=%1").arg(x->color());
    if (auto* x = dynamic_cast<const ProgressBar*>(&c)) return QStringLiteral("value=%1 max=%2").arg(x->value()).arg(x->max());
    if (auto* x = dynamic_cast<const TabStrip*>(&c)) return QStringLiteral("tab=%1").arg(x->selectedIndex());
    if (auto* x = dynamic_cast<const ComboBox*>(&c))
        return QStringLiteral("text=") + script::quote(x->text()) + QLatin1Char(' ') + rows(*x);
    if (auto* x = dynamic_cast<const ListBox*>(&c)) return rows(*x);
    if (auto* x = dynamic_cast<const TextBox*>(&c)) return QStringLiteral("text=") + script::quote(x->text());
    if (auto* x = dynamic_cast<const CheckBox*>(&c)) return QStringLiteral("checked=") + flag(x->checked()) + QLatin1Char(' ') + caption(c);
    if (auto* x = dynamic_cast<const OptionButton*>(&c)) return QStringLiteral("selected=") + flag(x->selected()) + QLatin1Char(' ') + caption(c);
    return caption(c);  // buttons, menu entries, labels, frames, windows
}

}

namespace script {

QString printControl(const QString& name, const Control& c) {
    return name + QStringLiteral(" enabled=") + flag(c.enabled()) + QStringLiteral(" visible=") + flag(c.visible()) +
           QLatin1Char(' ') + state(c);
}

}
