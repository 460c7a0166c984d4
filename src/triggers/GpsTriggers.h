#pragma once
// The "GPS Trigger" frame of the trigger page: at most one GPS trigger per selection,
// shown from its record, stored by Apply and deleted by Clear.
#include <QString>
#include <functional>
#include <optional>

class CurrentSelection;
class Dialogs;
class Project;
class TextBox;
struct CardRecord;
struct TriggerControls;

class GpsTriggers {
public:
    // refreshPanel refreshes the whole trigger panel after Apply; nothingSelected runs when
    // Apply finds no chosen row in the left list.
    GpsTriggers(Project& p, TriggerControls& t, Dialogs& dialogs, const CurrentSelection& sel,
                std::function<void()> refreshPanel, std::function<void()> nothingSelected);

    // The GPS half of the trigger panel: enables the frame (Apply excepted) when e is true,
    // empties it, then shows the selection's GPS trigger if it has one.
    void refresh(bool e);

    void buttGPSapply_Click();
    void buttGPSclear_Click();
    void txtGPSPosition_Change();
    bool txtGPSLatDeg_KeyPress(int code);
    bool txtGPSLonDeg_KeyPress(int code);
    bool txtGPSMinutes_KeyPress(int code);
    void txtGPSLatMin_LostFocus();
    void txtGPSLonMin_LostFocus();

    static const QString& latMinutesWarning();
    static const QString& lonMinutesWarning();
    // The message that refuses an Apply, naming the first box whose text cannot be stored;
    // nullopt when every box can be stored.
    std::optional<QString> refusal() const;

private:
    void load(const CardRecord& gps);
    void findSlot();
    bool degreesKey(const TextBox& box, int maxLength, int code);
    void minutesWarning(const TextBox& box, const QString& message);
    Project& p;
    TriggerControls& t;
    Dialogs& dialogs;
    const CurrentSelection& sel;
    std::function<void()> refreshPanel;
    std::function<void()> nothingSelected;
};
