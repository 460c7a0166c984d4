#pragma once
class Core;

// The selected track's file, size and tags, and the card totals in the status bar.
class Mp3Info {
public:
    explicit Mp3Info(Core& core);
    void showMusicTrack();
    void refreshCardTotals();

private:
    Core& c;
};
