#pragma once
// The byte layout of the card settings image the player reads: header offsets, table entry
// sizes, placeholder texts and the bits of file and play references. The builder writes
// and the decoder reads the image through these names only.
//
// 16-bit numbers are big-endian; text fields have a fixed width, blank-padded.
#include <cstdint>

namespace imagelayout {

// Header fields (offsets from the first byte of the image).
constexpr int Identifier = 0;          // 16 bits, 1..65535, drawn at every build
constexpr int DefaultLanguageMask = 2; // 16 bits, bit L-1 for language L
constexpr int CardTitle1 = 4;          // 16 bytes
constexpr int CardTitle2 = 20;         // 16 bytes
constexpr int PowerUpReference = 36;   // play reference
constexpr int OptionFlags = 38;        // one byte, see Flag* below
constexpr int ReservedFirst = 39;      // 39..63 stay 0
constexpr int ReservedFirstEnd = 64;
constexpr int LanguageNamesAt = 64;    // offset of the language name table (always HeaderSize)
constexpr int SpeechNamesAt = 66;      // offset of the speech title name table
constexpr int MusicNamesAt = 68;       // offset of the music list name table
constexpr int TrackTablesAt = 70;      // offset of the first track block
constexpr int SpeechFiles0At = 72;     // offset of the placeholder language's speech file table
// Offset slot of the speech file table of language L = 1..MaxLanguages.
constexpr int speechFilesAt(int language) { return 74 + 2 * (language - 1); }
constexpr int LanguageCount = 106;     // one byte
constexpr int TitleCount = 107;        // 16 bits
constexpr int ListCount = 109;         // one byte
constexpr int DisplayTextsAt = 110;    // offset of the display text table
// Play reference of trigger k = 1..TriggerCount ("Trigger 1" to "Trigger 7").
constexpr int triggerReference(int trigger) { return 112 + 2 * (trigger - 1); }
constexpr int GpsTableAt = 126;        // offset of the GPS trigger table
constexpr int GpsCount = 128;          // one byte
constexpr int ReservedLast = 129;      // 129..143 stay 0
constexpr int HeaderSize = 144;        // the data area begins here

constexpr int TriggerCount = 7;
constexpr int MaxLanguages = 16;
constexpr int MaxImageSize = 32766;    // every offset is a positive 16-bit number
constexpr int MaxFiles = 4095;         // twelve bits of file number
constexpr int MaxByteValue = 255;      // the one-byte counts and the GPS radius

// Option flags.
constexpr unsigned FlagJogMode = 0x01;
constexpr unsigned FlagUnused = 0x1E;
constexpr unsigned FlagChimeDisabled = 0x20;
constexpr unsigned FlagInternalChime = 0x40;
constexpr unsigned FlagChimeEachLanguage = 0x80;  // clear: before the first language only

// Text fields.
constexpr int TitleWidth = 16;                  // card title lines
constexpr int LanguageNameWidth = 8;
constexpr int NameWidth = 16;                   // speech titles, music lists, tracks, display texts
constexpr const char* Placeholder8 = "Invalid ";
constexpr const char* Placeholder16 = "Invalid Data    ";
constexpr unsigned char EmptyTitleMark = 0xFF;  // an empty title line: 0xFF and 15 blanks

// Track blocks: a 16-bit entry count, then entries of a name and a file reference;
// entries 0 and 1 are placeholders, entry P + 1 is track P.
constexpr int TrackCountSize = 2;
constexpr int TrackEntrySize = NameWidth + 2;
constexpr int TrackPlaceholders = 2;
constexpr int trackBlockSize(int entries) { return TrackCountSize + TrackEntrySize * entries; }

constexpr int DisplayTextCount = 18;
constexpr int DisplayTableSize = DisplayTextCount * NameWidth;

// A GPS trigger entry.
constexpr int GpsEntrySize = 20;
constexpr int GpsLatitude = 0;      // 8 characters: "-" south / "0" north, then "0.00000" radians
constexpr int GpsLongitude = 8;     // 8 characters: "-" east / "0" west, then "0.00000" radians
constexpr int GpsPositionWidth = 8;
constexpr int GpsPlayReference = 16;
constexpr int GpsRadius = 18;       // half nautical miles
constexpr int GpsFlags = 19;
constexpr unsigned GpsFlagRepeat = 0x80;

// 16-bit words.
constexpr uint16_t Nothing = 0xFFFF;  // no file, nothing assigned, placeholder word

// File reference bits.
constexpr unsigned FileNumberMask = 0x0FFF;
constexpr unsigned FileEndlessLoop = 0x1000;
constexpr unsigned FileSpeech = 0x2000;
constexpr unsigned FileCancelOnInt = 0x4000;
constexpr unsigned FileLoudVolume = 0x8000;

// Play references: the list number above nine bits of entry index.
constexpr uint16_t ContinuousMix = 0x0000;
constexpr int ListShift = 9;
constexpr unsigned EntryMask = 0x1FF;
constexpr unsigned SpeechList = 127;       // the "list number" of speech references
constexpr int MaxPlayedList = 63;          // higher list numbers overflow 16 signed bits
constexpr int MaxPlayedEntry = 510;        // speech title T, or track P at entry P + 1
constexpr unsigned WholeListEntry = 1;
constexpr unsigned speechReference(unsigned title) { return SpeechList << ListShift | title; }
constexpr unsigned wholeListReference(unsigned list) { return list << ListShift | WholeListEntry; }
// Track P of list M: its entry index P + 1 in the list's track block.
constexpr unsigned trackReference(unsigned list, unsigned track) { return list << ListShift | (track + 1); }

}  // namespace imagelayout
