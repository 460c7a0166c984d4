#pragma once
#include "content/UniqueName.h"
#include <QString>
class Dialogs;
class ListBox;
class Mp3Info;
class Project;
class TagReader;
struct MusicControls;

// Music lists, their tracks and the file of each track.
class MusicContent {
public:
    // Wires the handlers to the page's controls and the project's lists; mp3 shows the
    // selected track and the totals.
    MusicContent(Project& project, MusicControls& controls, Dialogs& dialogs, TagReader& tags, Mp3Info& mp3);

    // The adds that Open, the imports and the drops make too. Each does what typing the
    // name into the entry box and clicking its Add button does, the box's own handler
    // included: the box ends empty and the Add button as an add leaves it.
    // Adds the music list name, numbered when the name is taken, selects it and shows its
    // empty track list. Returns the name it was given.
    QString addMusicList(const QString& name);
    // Adds the track name, numbered when the list has it, to the music list list; a list
    // that is not the shown one is selected first, one that is not there gets nothing ("").
    // The new row is not selected (the Add button selects it afterwards): a batch of adds
    // leaves the track selection where it was. Returns the name it was given, which
    // lastTrackName keeps too.
    QString addTrack(const QString& list, const QString& name);

    // The Add buttons: addMusicList and addTrack (to the shown list) with the box's text;
    // the track's Add then selects the new row, which runs lstMuTrack_Click.
    void buttAddMuList_Click();
    void buttAddMuTrack_Click();
    void buttEditMuList_Click();
    void buttEditMuTrack_Click();
    void buttDelMuList_Click();
    void buttDelMuTrack_Click();
    void imgMuListUp_Click();
    void imgMuListDn_Click();
    void imgMuTrackUp_Click();
    void imgMuTrackDn_Click();
    void lstMuList_Click();
    void lstMuTrack_Click();
    void buttAddMuFile_Click();
    void txtNewMuList_Change();
    void txtNewMuTrack_Change();
    void txtMuFile_Change();

    // The track list of the shown music list, lstMuTrack(curMuList).
    ListBox& shownTracks();
    // The name of the music list whose tracks are shown: the selected row of lstMuList,
    // or, with no row selected, the name kept for lstMuTrack(curMuList).
    QString shownListName();

    // A cleared or reopened project shows no track of the one before: empty file box,
    // "0 MB", empty tag labels, "Browse..." disabled. Leaves changed as it was.
    void clearShownTrack();

private:
    // "Browse..." is usable only with a music list and one of its tracks selected.
    void syncBrowse();
    // The slot of muListNames that holds the music list named name, the spare last slot
    // left out; the last match wins. -1 when none does.
    int slotOf(const QString& name) const;
    void moveTrack(int step);
    Project& project_;
    MusicControls& controls_;
    Dialogs& dialogs_;
    TagReader& tags_;
    Mp3Info& mp3_;
    int addedSlot_ = -1;  // the slot of the list just added, which its selection shows
    // The numbering of list names and of the shown list's track names: Open and the
    // imports add thousands of rows in a row, many of one name.
    UniqueNamer listNamer_;
    UniqueNamer trackNamer_;
};
