#pragma once
// The numbered errors of card creation and of the card updates (the image build has its
// own, 520 to 539, in cardimage/CardCreationError.h), and the stages that are not steps of
// the image build. A file-system error carries the system's error number
// (errno) instead, with the system's own description.
namespace card_error {
constexpr int SourceMissing = 513;       // a speech or music file is not on this computer
constexpr int FirmwareMissing = 514;     // the program's firmware file is missing
constexpr int CalibrationMissing = 515;  // the calibration sound is missing
constexpr int CardNotReady = 516;        // the card folder is gone or no longer the root of its volume
constexpr int NotACard = 517;            // the volume is the system's, the home folder's, the program's ...
constexpr int CardTooLarge = 518;        // the volume is larger than a CompactFlash card can be
constexpr int SourceTooLarge = 519;      // a file of 4 GiB or more cannot be stored on a FAT card
constexpr int ChimeMissing = 540;        // the internal chime's file is missing
constexpr int ReadBackDiffers = 541;     // a card file read back from the medium differs from its source
constexpr int FlushFailed = 542;         // a card file could not be flushed to the medium
constexpr int SyncFailed = 543;          // the card volume could not be synced
constexpr int CardFileFailed = 544;      // the card file could not be written in the work folder
constexpr int SourceOnCard = 545;        // a file of the project lies on the card that is about to be erased
constexpr int CardTooSmall = 546;        // one of several cards cannot hold the project (the page blocks a single one)
constexpr int CardRepeated = 547;        // one of several cards is the volume of another one chosen
}

namespace card_stage {
constexpr int DriveCheck = 9;        // the card is checked again right before it is changed
constexpr int Sources = 200;         // the project's files on this computer
constexpr int Firmware = 201;
constexpr int Calibration = 202;
constexpr int ListCard = 10;
constexpr int DeleteFiles = 100;
constexpr int DeleteFolders = 101;
constexpr int DeleteSettings = 12;
constexpr int DeleteFirmware = 13;
constexpr int DeleteCalibration = 14;
constexpr int CopyTracks = 11;
constexpr int CopySettings = 15;
constexpr int CopyFirmware = 16;
constexpr int CopyCalibration = 17;
constexpr int CopyConfig = 69;
constexpr int CopyChime = 18;
constexpr int NewCardFile = 19;
constexpr int WriteCardFile = 20;
constexpr int CloseCardFile = 21;
constexpr int CopyCardFile = 22;
constexpr int DeleteBin = 23;
constexpr int DeleteHex = 24;
constexpr int DeleteCardFile = 25;
constexpr int SyncCard = 30;         // everything written is flushed to the medium
constexpr int CardCheckAfter = 31;   // the card is checked again once everything is written
constexpr int ReadCardFirmware = 40; // the firmware-only update reads the card's version
}

// The largest volume taken for a CompactFlash card, in KiB.
constexpr long long kMaxCardKiB = 19000000;
// A FAT card cannot hold a file this large.
constexpr long long kMaxCardFileBytes = 4LL * 1024 * 1024 * 1024;
