#include "content/Mp3Info.h"
#include "model/Core.h"

Mp3Info::Mp3Info(Core& core) : c(core) {}

void Mp3Info::showMusicTrack() {}
void Mp3Info::refreshCardTotals() {}
