#pragma once
// Composes the card file of the project: its records and their bytes.
#include "cardfile/CardFileResult.h"
#include "model/CardRecord.h"
#include "platform/Outcome.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class FileSystem;
class Project;
struct CardSettings;

namespace cardfile {

// The records of the card file, in file order: lists, default languages, display texts,
// setup, power-up, speech items, music items by list, triggers, GPS triggers. The setup
// records hold the settings; the display texts are the project's records.
std::vector<CardRecord> recordSequence(const Project& p, const CardSettings& settings);

// The slots of the music items in the order they are written: list by list in the order of
// lstMuList, each list's items in the order of its track rows, then any item of the list
// that no row names, in table order. Items of lists not in lstMuList are left out.
std::vector<size_t> musicItemOrder(const Project& p);

// The music lists that have no music item, so that the file has no record of them.
QStringList listsWithoutItems(const Project& p);

// The bytes of the records, or a failure with a message when a text cannot be stored.
Result<QByteArray> encodeRecords(const std::vector<CardRecord>& records);

// Writes the card file of the project and the settings to path, whole or not at all: on
// failure nothing is written and the file that was there stays whole. A file larger than
// Open reads is not written.
CardFileResult writeCardFile(FileSystem& fs, const QString& path, const Project& p, const CardSettings& settings);

// What Save and Save As say before they write when music lists will not be in the file
// (lists without a track that has an MP3 file); empty when every list is stored.
QString unsavedListsMessage(const Project& p);

}
