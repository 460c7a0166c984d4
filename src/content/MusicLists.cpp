#include "content/MusicLists.h"

#include "model/Project.h"

namespace musiclists {

void ensureTrackLists(Project& p) {
    while (p.muTrackCount() < int(p.muListNames.size())) p.createMuTrack();
    if (!p.hasMuTrack(p.curMuList)) p.curMuList = 0;
}

ListBox& shownTracks(Project& p) {
    ensureTrackLists(p);
    return p.lstMuTrack(p.curMuList);
}

}  // namespace musiclists
