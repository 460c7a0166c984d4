#pragma once
// Projects at the card's limits made of real tagged MP3 files, for the benchmarks of the
// operator's actions, Open, the image and the imports.
//
// One MPEG audio Layer III file is encoded with lame (or, without lame, written frame by
// frame); every other file is a copy of it with a title and an artist of its own in an
// ID3v2 and an ID3v1 tag. The files and the card files stay in a folder under the build
// folder, so that a second run starts at once.
#include <QString>
#include <QStringList>

namespace limits {

constexpr int kSpeechTitles = 255;
constexpr int kLanguages = 16;
constexpr int kMusicLists = 255;
constexpr int kTracksPerList = 16;
constexpr int kImportFiles = 1000;

// The card file of `titles` speech titles (at most 255) in 16 languages, one MP3 file per
// title and language. Empty when the files could not be made; why() says why.
QString speechCard(int titles = kSpeechTitles);
// The card file of 255 music lists of 16 tracks, one MP3 file each. Its card image would
// be larger than the player reads: the image is built of the speech project.
QString musicCard();
// A folder of 1,000 tagged MP3 files and nothing else, for the folder import.
QString importFolder();
// The files of importFolder(), in the order of their names.
QStringList importFiles();
// What went wrong while making the files, for the benchmark's error.
QString why();
// Makes every file and card file above, so that no benchmark times their making.
void prepare();

}
