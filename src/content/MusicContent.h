#pragma once
class Core;

// Music lists, their tracks and the file of each track.
class MusicContent {
public:
    explicit MusicContent(Core& core);
    void buttAddMuList_Click();
    void buttAddMuTrack_Click();
    void lstMuList_Click();

private:
    Core& c;
};
