#pragma once
// Clearing a card through its root folder before it is written: the whole card, or only
// the files a settings-only update replaces. Each failure is raised as the CardCreationError
// of the stage it happened in; setStage is told each stage as it begins.
#include <functional>

class CardRoot;
class FileSystem;

class CardErase {
public:
    using StageSet = std::function<void(int stage)>;
    // Every file and every folder of the card's root folder.
    static void clearCard(FileSystem& fs, const CardRoot& card, const StageSet& setStage);
    // The settings, the firmware and the calibration sound; a folder in the place of a file
    // the update writes (the chime's only when chime) is found while the card is still whole.
    static void clearSettings(FileSystem& fs, const CardRoot& card, bool chime, const StageSet& setStage);
};
