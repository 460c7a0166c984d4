#pragma once
// The music list that a playlist or folder import creates, filled through the add operations
// of the Music page, with the files it had to skip.
#include "platform/Dialogs.h"
#include <QString>
#include <QHash>
#include <QStringList>

class Project;
class FileSystem;
class TagReader;
class MusicContent;
struct MusicControls;

// The parts of the program that the imports touch.
struct MusicImportParts {
    Project& p;
    MusicControls& m;
    MusicContent& music;
    Dialogs& dialogs;
    FileSystem& fs;
    TagReader& tags;
};

class ImportedList {
public:
    // Adds the list named by the first 16 characters of name; its name as added is name().
    ImportedList(MusicImportParts& parts, const QString& name);

    const QString& name() const { return list_; }
    // The title from the file's tags (the first tag set, then the second); "" when the file
    // has none or cannot be read.
    QString tagTitle(const QString& path);
    // Adds the track and its music item, unless the file is missing or is not MPEG audio:
    // then it is kept for skippedMessage(). A path with a drive letter names a file of
    // another system; it is added as written, and the card checks report it.
    // False, with why, when the import must stop: the name was given more than
    // MaxNameRepeats times (each repeat is numbered, and numbering a name grows slower with
    // every repeat, so a forged playlist could keep the import busy for hours).
    bool addTrack(const QString& trackName, const QString& path, QString* why);
    static constexpr int MaxNameRepeats = 99;
    // Selects the last list and its last track, which shows that track's file.
    void selectLast() { selectLastRows(x_); }
    static void selectLastRows(MusicImportParts& parts);
    // The one message naming the skipped files, when there are any.
    void reportSkipped();

private:
    MusicImportParts& x_;
    QString list_;
    QStringList skipped_;
    QHash<QString, int> repeats_;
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
