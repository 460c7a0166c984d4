#pragma once
// The music list that a playlist or folder import creates, filled through the add operations
// of the Music page, with the files it had to skip.
#include "platform/Dialogs.h"
#include <QString>
#include <QStringList>

class Project;
class FileSystem;
class TagReader;
class MusicContent;
class Mp3Info;
struct MusicControls;

// The parts of the program that the imports touch.
struct MusicImportParts {
    Project& p;
    MusicControls& m;
    MusicContent& music;
    Dialogs& dialogs;
    FileSystem& fs;
    TagReader& tags;
    Mp3Info& mp3;
};

class ImportedList {
public:
    // Adds the list named by the first 16 characters of name (composed); its name as added
    // is name(). From here to finish() the shown track and the totals wait (one batch).
    ImportedList(MusicImportParts& parts, const QString& name);
    ~ImportedList();
    ImportedList(const ImportedList&) = delete;
    ImportedList& operator=(const ImportedList&) = delete;

    const QString& name() const { return list_; }
    // The track name a file gives: the title from its tags (the first tag set, then the
    // second; a title of blanks only is none), else fileName; composed, cut to 16.
    QString trackName(const QString& path, const QString& fileName);
    // Adds the track and its music item, unless the file is missing or is not MPEG audio:
    // then it is named (as shown) in the end message. A path with a drive letter names a
    // file of another computer; it is added as written and named in the end message.
    void addTrack(const QString& trackName, const QString& path, const QString& shown);
    void addTrack(const QString& trackName, const QString& path) { addTrack(trackName, path, path); }
    // trackName(path, fileName), then addTrack of that name and path, with the tags, the
    // MPEG check and the playing time read from one opening of the file.
    void addFile(const QString& path, const QString& fileName);
    // A file the import did not take, named (as shown) in the end message.
    void skip(const QString& shown) { skipped_ << shown; }

    // The end of the import, whether it ran to the end or stopped: with selectLast the last
    // list and its last track are selected (which shows that track's file); the totals are
    // recounted.
    void end(bool selectLast);
    // Then the one message naming the skipped files, the tracks of another computer and the
    // names the card cannot show, when there are any.
    void report();
    void finish(bool selectLast) { end(selectLast); report(); }
    static void selectLastRows(MusicImportParts& parts);
    // The end message; "" when there is nothing to say.
    QString endMessage() const;

private:
    // Adds the track unless the file is no MPEG audio (mpeg false): then it is named.
    void add(const QString& trackName, const QString& path, const QString& shown, bool mpeg, bool elsewhere);
    void noteUnshowable(const QString& name);
    MusicImportParts& x_;
    QString list_;
    bool batch_ = true;
    QStringList skipped_;
    QStringList elsewhere_;   // tracks whose files are on another computer
    QStringList unshowable_;  // names with characters outside the card's code page
};

// The long work of an import over many files: the busy pointer from construction until
// end() or destruction (so also when the import stops early), the progress of the files,
// a repaint every few files, and no message box under the busy pointer.
class ImportWork {
public:
    ImportWork(Dialogs& dialogs, int total);
    ~ImportWork() { end(); }
    ImportWork(const ImportWork&) = delete;
    ImportWork& operator=(const ImportWork&) = delete;

    // One more file done.
    void fileDone();
    // The busy pointer lifted while the message is shown, then set again.
    void message(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok, const QString& title = {});
    void end();

    // Files between two repaints.
    static constexpr int RepaintEvery = 8;

private:
    Dialogs& dialogs_;
    int total_;
    int done_ = 0;
    bool busy_ = true;
};
