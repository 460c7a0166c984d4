#include "triggers/GpsTriggers.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "triggers/CurrentSelection.h"
#include "triggers/GpsFormat.h"
#include "triggers/TriggerControls.h"

using namespace records;
using namespace gpsformat;

namespace {
constexpr int kPoint = 46, kDigit0 = 48, kDigit9 = 57;
const QString kNotApplied = QStringLiteral("  The GPS trigger was not applied.");
}

GpsTriggers::GpsTriggers(Project& project, TriggerControls& controls, Dialogs& d, const CurrentSelection& selection,
                         std::function<void()> onRefreshPanel, std::function<void()> onNothingSelected)
    : p(project), t(controls), dialogs(d), sel(selection), refreshPanel(std::move(onRefreshPanel)),
      nothingSelected(std::move(onNothingSelected)) {
    t.buttGPSapply.onClick = [this] { buttGPSapply_Click(); };
    t.buttGPSclear.onClick = [this] { buttGPSclear_Click(); };
    for (TextBox* box : {&t.txtGPSLatDeg, &t.txtGPSLatMin, &t.txtGPSLonDeg, &t.txtGPSLonMin})
        box->onChange = [this] { txtGPSPosition_Change(); };
    t.txtGPSLatDeg.onKeyPress = [this](int code) { return txtGPSLatDeg_KeyPress(code); };
    t.txtGPSLonDeg.onKeyPress = [this](int code) { return txtGPSLonDeg_KeyPress(code); };
    t.txtGPSLatMin.onKeyPress = [this](int code) { return txtGPSMinutes_KeyPress(code); };
    t.txtGPSLonMin.onKeyPress = [this](int code) { return txtGPSMinutes_KeyPress(code); };
    t.txtGPSLatMin.onLostFocus = [this] { txtGPSLatMin_LostFocus(); };
    t.txtGPSLonMin.onLostFocus = [this] { txtGPSLonMin_LostFocus(); };
    // Choosing a distance, a hemisphere or the repeat option offers Apply.
    const auto offerApply = [this] { t.buttGPSapply.setEnabled(true); };
    for (ComboBox* box : {&t.cmbGPSDist, &t.cmbLatNS, &t.cmbLonEW}) {
        box->onChange = offerApply;
        box->onClick = offerApply;
    }
    t.optGPSPlayOnce.onClick = offerApply;
    t.optGPSPlayAlways.onClick = offerApply;
}

const QString& GpsTriggers::latMinutesWarning() {
    static const QString s = QStringLiteral("Minutes of latitude are usually a number less than 60.  Verify your input.");
    return s;
}

const QString& GpsTriggers::lonMinutesWarning() {
    static const QString s = QStringLiteral("Minutes of longitude are usually a number less than 60.  Verify your input.");
    return s;
}

// ---- Showing ----

void GpsTriggers::refresh(bool e) {
    for (Control* c : std::initializer_list<Control*>{
             &t.cmbGPSDist, &t.lblGPSDist1, &t.lblGPSDist2, &t.txtGPSLatDeg, &t.txtGPSLatMin, &t.txtGPSLonDeg,
             &t.txtGPSLonMin, &t.lblGPSLat, &t.lblGPSLon, &t.cmbLatNS, &t.cmbLonEW, &t.optGPSPlayOnce,
             &t.optGPSPlayAlways, &t.lblGPSPlayOnce, &t.lblGPSPlayAlways, &t.lblGPSDeg, &t.lblGPSMin, &t.Frame2,
             &t.buttGPSclear})
        c->setEnabled(e);
    // Emptying and filling the boxes shows the selection's trigger; it is no edit.
    const bool unsaved = p.changed;
    for (TextBox* box : {&t.txtGPSLatDeg, &t.txtGPSLatMin, &t.txtGPSLonDeg, &t.txtGPSLonMin}) box->setText(QString());
    t.cmbGPSDist.setText(QString());
    t.buttGPSapply.setEnabled(false);
    p.gpsSelected = false;
    for (size_t j = 0; j < p.gpsTriggers.size(); ++j) {
        if (!sel.gpsBelongs(p.gpsTriggers[j])) continue;
        p.gpsSelected = true;
        p.gpsIndex = int16_t(j);
        load(CardRecord(p.gpsTriggers[j]));
    }
    p.changed = unsaved;
}

void GpsTriggers::load(const CardRecord& g) {
    t.cmbLatNS.setListIndex(g.endlessLoop != 0 ? 1 : 0);
    t.cmbLonEW.setListIndex(g.cancelOnInt != 0 ? 1 : 0);
    (g.loudVolume != 0 ? t.optGPSPlayOnce : t.optGPSPlayAlways).setSelected(true);
    t.cmbGPSDist.setText(shownDistance(g.tag));
    const auto parts = splitPosition(g.value.toText());
    t.txtGPSLatDeg.setText(parts[0]);
    t.txtGPSLatMin.setText(parts[1]);
    t.txtGPSLonDeg.setText(parts[2]);
    t.txtGPSLonMin.setText(parts[3]);
    t.buttGPSapply.setEnabled(false);
}

// ---- Apply and Clear ----

void GpsTriggers::findSlot() {
    // gpsSelected is not reset first: after a Clear it still names the cleared slot.
    for (size_t j = 0; j < p.gpsTriggers.size(); ++j) {
        if (!sel.gpsBelongs(p.gpsTriggers[j])) continue;
        p.gpsSelected = true;
        p.gpsIndex = int16_t(j);
    }
}

std::optional<QString> GpsTriggers::refusal() const {
    const QString distance = t.cmbGPSDist.text();
    if (!distance.isEmpty() && !distanceTag(distance))
        return QStringLiteral("The distance must be a number of nautical miles from 0.25 to 127.5.") + kNotApplied;
    const struct {
        const TextBox& box;
        const Field& field;
        const char* what;
        const char* range;
    } boxes[4] = {{t.txtGPSLatDeg, kLatDegrees, "degrees of latitude", "0 to 999"},
                  {t.txtGPSLatMin, kLatMinutes, "minutes of latitude", "0 to 99.999"},
                  {t.txtGPSLonDeg, kLonDegrees, "degrees of longitude", "0 to 999"},
                  {t.txtGPSLonMin, kLonMinutes, "minutes of longitude", "0 to 99.999"}};
    for (const auto& b : boxes)
        if (!field(b.box.text(), b.field))
            return QStringLiteral("The %1 must be a number from %2.")
                       .arg(QLatin1String(b.what), QLatin1String(b.range)) + kNotApplied;
    return std::nullopt;
}

void GpsTriggers::buttGPSapply_Click() {
    p.changed = true;
    if (!sel.any()) {
        nothingSelected();
        return;
    }
    if (const auto why = refusal()) {
        dialogs.message(*why, MsgIcon::Exclamation);
        return;
    }
    findSlot();
    size_t j = size_t(p.gpsIndex);
    if (!p.gpsSelected || p.gpsIndex < 0 || j >= p.gpsTriggers.size()) {
        p.gpsTriggers.emplace_back();
        j = p.gpsTriggers.size() - 1;
    }
    CardRecord g = p.gpsTriggers[j];
    g.kind = CardValue(kGpsTrigger);
    if (sel.musicMode()) {
        g.name = CardValue(sel.R());
        g.group = CardValue(sel.L());
    } else {
        g.name = CardValue(sel.L());
        g.group = CardValue(kSpeechGroup);
    }
    g.value = CardValue(*field(t.txtGPSLatDeg.text(), kLatDegrees) + *field(t.txtGPSLatMin.text(), kLatMinutes) +
                        *field(t.txtGPSLonDeg.text(), kLonDegrees) + *field(t.txtGPSLonMin.text(), kLonMinutes));
    g.endlessLoop = t.cmbLatNS.listIndex() != 0 ? -1 : 0;
    g.cancelOnInt = t.cmbLonEW.listIndex() != 0 ? -1 : 0;
    g.loudVolume = t.optGPSPlayOnce.selected() ? -1 : 0;
    if (t.cmbGPSDist.text().isEmpty()) t.cmbGPSDist.setText(kDefaultDistance);
    g.setTag(*distanceTag(t.cmbGPSDist.text()));
    p.gpsTriggers[j] = g;
    refreshPanel();
}

void GpsTriggers::buttGPSclear_Click() {
    p.changed = true;
    for (TextBox* box : {&t.txtGPSLatDeg, &t.txtGPSLatMin, &t.txtGPSLonDeg, &t.txtGPSLonMin}) box->setText(QString());
    t.cmbGPSDist.setText(QString());
    if (sel.any()) {
        findSlot();
        if (p.gpsSelected && p.gpsIndex >= 0 && size_t(p.gpsIndex) < p.gpsTriggers.size())
            p.gpsTriggers[size_t(p.gpsIndex)].kind = CardValue(kEmpty);
    }
    t.buttGPSapply.setEnabled(false);
}

// ---- Editing ----

void GpsTriggers::txtGPSPosition_Change() {
    p.changed = true;
    t.buttGPSapply.setEnabled(true);
}

bool GpsTriggers::degreesKey(const TextBox& box, int maxLength, int code) {
    const bool refused = code > kDigit9 ||
                         (code != TextBox::Backspace && (box.text().size() >= maxLength || code < kDigit0));
    if (refused) dialogs.beep();
    return !refused;
}

bool GpsTriggers::txtGPSLatDeg_KeyPress(int code) { return degreesKey(t.txtGPSLatDeg, 2, code); }
bool GpsTriggers::txtGPSLonDeg_KeyPress(int code) { return degreesKey(t.txtGPSLonDeg, 3, code); }

bool GpsTriggers::txtGPSMinutes_KeyPress(int code) {
    const bool refused = code > kDigit9 || (code < kDigit0 && code != TextBox::Backspace && code != kPoint);
    if (refused) dialogs.beep();
    return !refused;
}

void GpsTriggers::minutesWarning(const TextBox& box, const QString& message) {
    const QString text = box.text();
    if (!isNumber(text)) return;  // empty, or not a number: Apply says what is wrong
    if (text.trimmed().toDouble() >= 60.0) dialogs.message(message, MsgIcon::Exclamation);
}

void GpsTriggers::txtGPSLatMin_LostFocus() { minutesWarning(t.txtGPSLatMin, latMinutesWarning()); }
void GpsTriggers::txtGPSLonMin_LostFocus() { minutesWarning(t.txtGPSLonMin, lonMinutesWarning()); }
