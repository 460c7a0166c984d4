#include "cardcreate/CardChecks.h"
#include "model/Core.h"

CardChecks::CardChecks(Core& core) : c(core) {}

void CardChecks::refreshCardChecks() {}
