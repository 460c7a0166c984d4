#pragma once
// What a card this program wrote holds by its own account: the records of the card file kept
// on it ("0000.crd3"), and the MP3 file on the card of each speech and music item, named by
// the card number the image build gave the item.
#include "model/CardRecord.h"
#include <QByteArray>
#include <QString>
#include <vector>

class CardRoot;
class FileSystem;

namespace cardcontents {

// A speech or music item of the card file and its MP3 file on the card.
struct Item {
    CardRecord record;
    int index = 0;     // its place among the records read
    QString cardName;  // "0003.mp3"; empty when the tag is no card number (1 to 4095)
    QString what;      // for a person: speech title "Welcome" in "English"
};

struct CardFile {
    enum class State {
        Read,          // every record read
        Damaged,       // read up to a record that could not be read; the records before it are there
        NotACardFile,  // not even the first record reads
        Missing,       // the card has no card file
        Unreadable,    // it is there but could not be read (problem holds why)
    } state = State::Missing;
    QString problem;  // for Damaged, NotACardFile and Unreadable, a sentence for a person
    std::vector<CardRecord> records;  // in file order
    std::vector<Item> items;          // the speech and music items among them, in file order
    // The internal chime the card file asks for: the chime file named, "" for none.
    QString internalChime;
    // Whether records were read at all (Read or Damaged).
    bool hasRecords() const { return state == State::Read || state == State::Damaged; }
};

// The card file's bytes read as Open reads them.
CardFile parse(const QByteArray& bytes);
// The card file of the card opened as root, read without writing to the card.
CardFile read(FileSystem& fs, const CardRoot& root);

// "0003.mp3" for the tag "0003"; "" when the tag is no card number 1 to 4095.
QString cardNameOfTag(const QString& tag);
// "0003.mp3" for the number 3.
QString cardNameOfNumber(int number);
// An item for a person: speech title "Welcome" in "English", track "One" of "Pop".
QString describeItem(const CardRecord& r);

}  // namespace cardcontents
