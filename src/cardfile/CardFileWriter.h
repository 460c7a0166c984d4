#pragma once
// Composes the card file of the project: its records and their bytes.
#include "model/CardRecord.h"
#include <QByteArray>
#include <QString>
#include <vector>

class Core;

namespace cardfile {

// The records of the card file, in file order: lists, default languages, display texts,
// setup, power-up, speech items, music items by list, triggers, GPS triggers.
// Rebuilds listRecords and passes the setup, power-up and trigger records through ioRecord.
std::vector<CardRecord> recordSequence(Core& c);

// The bytes of the records. False, with a message, when a text cannot be stored.
bool encodeRecords(const std::vector<CardRecord>& records, QByteArray& out, QString* error);

}
