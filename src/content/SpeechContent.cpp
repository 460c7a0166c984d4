#include "content/SpeechContent.h"
#include "model/Core.h"

SpeechContent::SpeechContent(Core& core) : c(core) {}

void SpeechContent::showSpeechFile() {}
