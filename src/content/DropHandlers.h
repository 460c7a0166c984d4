#pragma once
// MP3 files dropped on the pages: on the Music page's track list they become tracks of the
// selected music list; one dropped on the speech file box becomes the file of the selected
// title and language. Files that are not MPEG audio are skipped and named in one message.
#include <QStringList>
#include <functional>

class Dialogs;
class Mp3Info;
class MusicContent;
class Project;
class SpeechContent;
class TagReader;
struct SpeechControls;

// The parts of the program that the drops touch.
struct DropHandlersParts {
    Project& project;
    SpeechControls& speechControls;
    Dialogs& dialogs;
    TagReader& tags;
    MusicContent& music;
    SpeechContent& speech;
    Mp3Info& mp3;
};

// What the drops run that the desktop owns.
struct DropHandlersHooks {
    // Runs the action once the program is idle (no message box open, no card being written).
    std::function<void(std::function<void()> action)> whenIdle;
};

class DropHandlers {
public:
    DropHandlers(const DropHandlersParts& parts, DropHandlersHooks hooks);

    // Each waits until the program is idle (no message box open, no card being written).
    void lstMuTrack_OLEDragDrop(const QStringList& paths);
    void txtSpeechFile_OLEDragDrop(const QStringList& paths);

    // The track name of a file, as the folder import makes it: the title of the first tag
    // set, else of the second (a title of blanks only counts as none), else the file name
    // before ".mp3"; composed (NFC), at most 16 characters.
    QString trackNameOf(const QString& path);

    static constexpr int maxTrackNameChars = 16;
    static QString noListMessage();
    static QString noSpeechPairMessage();
    static QString oneSpeechFileMessage();

private:
    void addTracks(const QStringList& paths);
    void assignSpeechFile(const QStringList& paths);
    Project& project_;
    SpeechControls& speechControls_;
    Dialogs& dialogs_;
    TagReader& tags_;
    MusicContent& music_;
    SpeechContent& speech_;
    Mp3Info& mp3_;
    DropHandlersHooks hooks_;
};
