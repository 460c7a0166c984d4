#pragma once
// The track lists of the music lists, as the project keeps them: one track list for each
// slot of muListNames, the spare last slot included.
class ListBox;
class Project;

namespace musiclists {

// Makes the track lists that slots of muListNames still lack, and points curMuList back at
// the first slot when its track list is gone.
void ensureTrackLists(Project& p);

// The track list of the shown music list, lstMuTrack(curMuList), made first when missing.
ListBox& shownTracks(Project& p);

}  // namespace musiclists
