#pragma once
#include "model/CardRecord.h"
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
class Core;
class CardFileReader;
struct FileDialogRequest;

// New, Open, Save, Save As, Exit, and closing the main window.
class CardFileCommands {
public:
    explicit CardFileCommands(Core& core);

    struct Result {
        bool ok = true;        // false: the file could not be opened or written
        bool damaged = false;  // read only in part
        QString error;         // what went wrong, for a person
    };
    // Open without the dialog and without questions: clear, read, post-load check, refresh.
    // A file that cannot be opened, or whose first record cannot be read (it is no card
    // file), loads nothing and leaves the project as it was (ok false).
    Result openPath(const QString& path);
    // Write the project to path (what Save As does after its dialog); sets changed := false.
    // On failure nothing is written and the file that was there stays whole.
    Result savePath(const QString& path);
    // The largest card file Open reads.
    static constexpr int64_t kMaxCardFileBytes = 256LL * 1024 * 1024;

    // Clear the project (New, Open, import) and what the pages show of it: file boxes,
    // size and tag labels, the default-language list. changed stays as it was.
    void clearProject();
    // Save asks for a name (Save As) until a Save As or an Open that read a whole file:
    // the name known to Save belongs to a file that was not read whole.
    void requireSaveAs() { saveNeedsDialog_ = true; }
    bool saveNeedsDialog() const { return saveNeedsDialog_; }

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileExit_Click();
    // The operator closes the main window: true when it may close.
    bool Form_QueryUnload();

    // The common file dialog of the card file commands (dlgCrdFile): it proposes and
    // remembers the name last chosen, which Save uses.
    std::optional<QString> dlgCrdFile(FileDialogRequest request);
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

    // One record read from a card file, acted on by its kind.
    // False when the record is an error that ends reading (a bad trigger or text index).
    bool dispatchRecord(const CardRecord& r, QString* error);
    // Removes assignments whose target is not in mediaItems.
    void postLoadCheck();

    static const QString& cardFileFilter();  // "ZEV-300 Card files (*.crd3)|*.crd3"

private:
    bool saveWithMessage(const QString& path);
    Result loadRecords(const QString& path, CardFileReader& reader, const CardRecord& first);
    void finishOpen();
    Core& c;
    QString fileName_;
    bool saveNeedsDialog_ = false;
    bool musicSeen_ = false;  // a "music" record was read from this file already
    CardValue lastMusicGroup_;
    QHash<QString, int> runTrackNames_;  // track names of the current run of music records
    QHash<QString, int> listRuns_;       // runs of music records read so far, per list name
    static constexpr int kMaxNameRepeats = 99;  // "01 " to "99 " before the names start to grow
};
