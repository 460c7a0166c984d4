#pragma once
// Card files made for the Open and Save benchmarks: large projects and forged files that
// make a literal reading slow. Every file is written with the program's own record codec.
#include <QByteArray>
#include <QString>
#include <functional>

namespace forged {

// A card file of speech items and music lists. pathOf(i) names the MP3 file of the i-th
// item (speech items first, then the music items list by list).
struct Shape {
    int speechTitles = 0;      // speech items: titles x languages
    int languages = 1;
    int musicLists = 0;        // music items: lists x tracks
    int tracksPerList = 1;
    int gpsTriggers = 0;       // GPS triggers naming a title and list that do not exist
    int defaultLanguages = 0;  // the first languages are default languages
    std::function<QString(int item)> pathOf;
};
QByteArray cardFile(const Shape& shape);

// A card file of music records only, the i-th of list listOf(i) and track trackOf(i).
QByteArray musicRecords(int records, const std::function<QString(int)>& listOf, const std::function<QString(int)>& trackOf);

// Writes bytes to path; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

}
