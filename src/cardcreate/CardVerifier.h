#pragma once
// "Verify Card": reads a card this program wrote, never writing to it, and tells whether it
// is whole: every file its card file and its settings image call for is there with the
// right size, the image decodes and names only files that are there, every MP3 file matches
// its source where the source is on this computer, and nothing else is on it.
#include <QString>
#include <QStringList>
#include <vector>

class CardChecks;
class CardRoot;
class Dialogs;
class FileSystem;
class Project;
struct CreateCardControls;

// One thing found wrong with a card, naming the file it is about.
struct CardFinding {
    enum class Kind { Missing, Differing, Unexpected, Unreadable } kind = Kind::Missing;
    QString file;    // a name on the card ("0003.mp3"), or a path on this computer
    QString detail;  // what is wrong, for a person
    // "missing: 0003.mp3 (speech title "Welcome" in "English")"
    QString text() const;
    static QString kindWord(Kind k);
};

struct CardReport {
    QString folder;           // the card's folder
    QString firmwareVersion;  // as the card's firmware file gives it; "" when it has none
    QString identifier;       // the settings image's identifier ("0x1A2B"); "" when it does not decode
    QString comparedWith;     // where the MP3 files were compared from, for a person
    int compared = 0;         // MP3 files compared byte for byte with their sources
    QStringList notCompared;  // MP3 files on the card whose sources are not on this computer
    std::vector<CardFinding> findings;
    bool whole() const { return findings.empty(); }
    // The report as lines: what was looked at, then one line per finding; with
    // findingsShown, the findings beyond it are counted in one line.
    QStringList lines(int findingsShown = -1) const;
    // "The card at DIR is whole." or "The card at DIR is not whole."
    QString verdict() const;
};

struct CardVerifierParts {
    Project& project;  // the program's files, and the project compared in the window
    CreateCardControls& controls;
    Dialogs& dialogs;
    FileSystem& fs;
    CardChecks& checks;
};

class CardVerifier {
public:
    explicit CardVerifier(CardVerifierParts parts);

    // Verifies the card of the chosen drive and shows the report; the open project, when it
    // has MP3 files, is what the card is compared with.
    void buttVerifyCard_Click();
    // The findings the window's message names one by one; the command line prints all.
    static constexpr int kFindingsShown = 30;

    // The report on the card at drive. sources: the project the card was made from, whose
    // MP3 files the card's are compared with; null for the sources named in the card's own
    // card file, where they are on this computer.
    CardReport verify(const QString& drive, const Project* sources);

private:
    class Run;
    Project& project_;
    CreateCardControls& controls_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    CardChecks& checks_;
};
