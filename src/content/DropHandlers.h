#pragma once
// MP3 files dropped on the pages: on the Music page's track list they become tracks of the
// selected music list; one dropped on the speech file box becomes the file of the selected
// title and language. Files that are not MPEG audio are skipped and named in one message.
#include <QStringList>

class Core;

class DropHandlers {
public:
    explicit DropHandlers(Core& core);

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
    Core& core_;
};
