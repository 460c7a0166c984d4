#pragma once
// The texts that mark what a record is, and the marker names that stand for a whole list
// or the continuous mix. Every comparison of a record's kind goes through this header.
#include "model/CardRecord.h"
#include <QString>

namespace records {
// Record kinds (the "kind" field; a trigger keeps what it plays in "value").
inline const QString kSpeech = QStringLiteral("speech");
inline const QString kMusic = QStringLiteral("music");
inline const QString kEmpty = QStringLiteral("empty");      // a cleared slot or trigger
inline const QString kTrigger = QStringLiteral("dtrig");    // a trigger record in the card file
inline const QString kGpsTrigger = QStringLiteral("gtrigs");
inline const QString kDefaultLanguage = QStringLiteral("lstDefaultLangs");
inline const QString kSpeechTitle = QStringLiteral("lstSpTitles");  // a row of the speech titles
inline const QString kLanguage = QStringLiteral("lstLangs");        // a row of the languages
inline const QString kDisplayText = QStringLiteral("stext");        // one of the player's display texts
inline const QString kSetup = QStringLiteral("setup");              // a card setting: key in group
inline const QString kPowerUp = QStringLiteral("powerup");
// The power-up record's tag names what it plays.
inline const QString kPowerUpSpeechTag = QStringLiteral("spee");
inline const QString kPowerUpMusicTag = QStringLiteral("musi");
// The same tags as the older model's card files give them (a blank and three characters).
inline const QString kOldPowerUpSpeechTag = QStringLiteral(" spe");
inline const QString kOldPowerUpMusicTag = QStringLiteral(" mus");
// The group of a GPS trigger that plays a speech title.
inline const QString kSpeechGroup = QStringLiteral("!speech!");
// Names that stand for the continuous mix (in group) and a whole music list (in name).
inline const QString kContinuousMix = QStringLiteral("<Continuous Mix>");
inline const QString kPlayFullList = QStringLiteral("<Play Full List>");

// The keys of the setup records (in group), in the order the card file holds them.
namespace setupkey {
inline const QString kTitle1 = QStringLiteral("title1");
inline const QString kTitle2 = QStringLiteral("title2");
inline const QString kChimeAlways = QStringLiteral("chimealways");
inline const QString kChimeOnce = QStringLiteral("chimeonce");
inline const QString kExtChime = QStringLiteral("extchime");
inline const QString kIntChime = QStringLiteral("intchime");
inline const QString kDisableChime = QStringLiteral("disablechime");
inline const QString kChimeFile = QStringLiteral("chimefile");
inline const QString kCfDrive = QStringLiteral("cfdrive");
inline const QString kJogMode = QStringLiteral("jogmode");
}  // namespace setupkey

inline bool isSpeech(const CardRecord& r) { return r.kind == kSpeech; }
inline bool isMusic(const CardRecord& r) { return r.kind == kMusic; }
// A speech or music item: the records that carry an MP3 file.
inline bool isItem(const CardRecord& r) { return isSpeech(r) || isMusic(r); }
inline bool isCleared(const CardRecord& r) { return r.kind == kEmpty; }
}  // namespace records
