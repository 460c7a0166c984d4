#include "model/Core.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/FirmwareUpdate.h"
#include "cardfile/CardFileCommands.h"
#include "content/Mp3Info.h"
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "model/StartUp.h"
#include "triggers/SetupPage.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/TriggerPage.h"

Core::Core(Platform platform) : pf(platform) {
    startUp = std::make_unique<StartUp>(*this);
    speech = std::make_unique<SpeechContent>(*this);
    music = std::make_unique<MusicContent>(*this);
    mp3 = std::make_unique<Mp3Info>(*this);
    triggers = std::make_unique<TriggerPage>(*this);
    setup = std::make_unique<SetupPage>(*this);
    systemText = std::make_unique<SystemTextDialog>(*this);
    cardFile = std::make_unique<CardFileCommands>(*this);
    checks = std::make_unique<CardChecks>(*this);
    creator = std::make_unique<CardCreator>(*this);
    firmware = std::make_unique<FirmwareUpdate>(*this);
}

Core::~Core() = default;
