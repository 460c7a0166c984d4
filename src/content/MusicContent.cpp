#include "content/MusicContent.h"
#include "model/Core.h"

MusicContent::MusicContent(Core& core) : c(core) {}

void MusicContent::buttAddMuList_Click() {}
void MusicContent::buttAddMuTrack_Click() {}
void MusicContent::lstMuList_Click() {}
