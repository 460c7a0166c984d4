#pragma once
// The card project: every project variable under its own name, and the list boxes that
// are part of the model. One project exists from start-up to the end of the program.
#include "model/CardRecord.h"
#include "controls/Controls.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Project {
public:
    Project();

    // Record arrays are 1-based; slot 0 is a filler.
    std::vector<CardRecord> mediaItems;
    std::vector<CardRecord> listRecords;
    std::vector<CardRecord> defaultLangs;
    std::vector<CardRecord> defaultLangsSaved;
    std::vector<CardRecord> gpsTriggers;
    CardRecord powerUp;
    CardRecord ioRecord;
    static constexpr int TriggerCount = 7;  // "Trigger 1" to "Trigger 7"
    std::array<CardRecord, TriggerCount> triggers;
    std::array<CardRecord, 19> systemTexts;

    int16_t curMuList = 0;
    std::vector<QString> muListNames;  // the last slot is always "", kept for the next list

    CardValue cfDrive;
    CardValue totalBytes;
    CardValue trackCount;
    CardValue filesCopied;
    CardValue errorStage;
    CardValue lastMusicFolder;
    CardValue lastTrackName;
    bool missingFile = false;
    bool changed = false;
    bool settingsOnly = false;
    bool refreshingChecks = false;
    bool gpsSelected = false;
    int16_t gpsIndex = 0;

    QString appDir, firmwareDir, filesDir, chimesDir;
    // Where the file dialogs for the operator's own files start: the documents folder
    // where it exists, else the home folder.
    QString startDir;
    // Private per-user folder for the temporary files of image builds and card creation.
    QString workDir;
    QString firmwareVersion;
    float piValue = 3.1415927f;

    // Model list boxes.
    ListBox lstLangs{QStringLiteral("lstLangs")};
    ListBox lstSpTitles{QStringLiteral("lstSpTitles")};
    ListBox lstMuList{QStringLiteral("lstMuList")};
    ListBox lstDefaultLangs{QStringLiteral("lstDefaultLangs"), true};
    ListBox lstTrigLeft{QStringLiteral("lstTrigLeft")};
    ListBox lstTrigRight{QStringLiteral("lstTrigRight")};

    // lstMuTrack(k): one track list per slot of muListNames; index 0 always exists.
    ListBox& lstMuTrack(int k) { return *muTracks_.at(size_t(k)); }
    const ListBox& lstMuTrack(int k) const { return *muTracks_.at(size_t(k)); }
    bool hasMuTrack(int k) const { return k >= 0 && size_t(k) < muTracks_.size(); }
    int muTrackCount() const { return int(muTracks_.size()); }
    // Creates lstMuTrack(k) for the next index, hidden.
    ListBox& createMuTrack();
    // Handler given to every track list when it is created (lstMuTrack_Click).
    std::function<void()> onMuTrackClick;
    // Tells the window that track lists were created (k) or all but 0 destroyed (-1).
    std::function<void(int k)> onMuTracksChanged;

    // Clear the project (New, Open, import).
    void clear();
    // The initial state at start-up, also run again by New.
    void resetToStartup();

    static std::vector<CardRecord> oneSlot(const CardValue& kind = CardValue()) {
        std::vector<CardRecord> v(1);
        v[0].kind = kind;
        return v;
    }

private:
    std::vector<std::unique_ptr<ListBox>> muTracks_;
};
