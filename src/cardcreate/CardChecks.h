#pragma once
// The readiness checks of the Create Card page, and the choice of the card's drive.
#include "platform/CardVolume.h"
#include "controls/Controls.h"
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CardSelection;
class Dialogs;
class FileSystem;
class Project;
class SystemTextDialog;
struct CreateCardControls;
struct SetupControls;
struct SystemTextForm;

// What the checks run that belongs to another page.
struct CardChecksHooks {
    // The Music page's totals recounted (size, track count, a missing file).
    std::function<void()> refreshCardTotals;
};

// The parts of the program that the checks read and set.
struct CardChecksParts {
    Project& project;
    CreateCardControls& controls;
    SetupControls& setup;            // the card titles
    SystemTextForm& systemTextForm;  // the display texts
    SystemTextDialog& systemText;    // whether its boxes hold the texts yet
    Dialogs& dialogs;
    FileSystem& fs;
    QString programDir;              // the executable's folder, never a card
    CardChecksHooks hooks;
};

class CardChecks {
public:
    explicit CardChecks(CardChecksParts parts);
    ~CardChecks();

    // Recomputes every check and sets the page's indicators, messages and buttons; a
    // failing step never stops the ones after it.
    void refreshCardChecks();
    void buttSelectCF_Click();
    void buttCFCheckAgain_Click();

    // "Create Card..." is shown and enabled.
    bool creationAllowed() const;
    // A folder whose volume is never a card, and what it is for the operator ("the home folder").
    struct KeptFolder {
        QString path;
        QString what;
    };
    // The folders whose volumes are never a card: /, the home folder, the program's
    // folders and the current working folder.
    std::vector<KeptFolder> keptFolders() const;
    QStringList keepOffFolders() const;
    // The state of the folder named as the card; a refusal says why.
    CardVolume judgeDrive(const QString& drive) const;
    // The drive picker's rows: every listed volume with what the checks say of it in
    // their own words (a refusal as judgeDrive gives it, one too large for a card as its
    // description), the ones that may be a card first (removable, then the others), then
    // the refused ones, each group in the mount table's order. kept are the folders the
    // volumes were listed with (their keptFolder indexes it).
    static std::vector<VolumeChoice> pickerRows(std::vector<VolumeChoice> volumes, const std::vector<KeptFolder>& kept);
    // Judges the card's folder (resolved once by the caller) and opens it as root for
    // writing: raises the card error (not inserted, not a card, too large) unless the
    // volume is ready for writing.
    CardVolume openCard(const QString& folder, CardRoot& root) const;
    // Why the card opened as root is no longer the volume judged as before, or "" while it
    // is: a card pulled during writing leaves its folder. With gone, whether the card is
    // no longer there at all (rather than still there but no card any more).
    QString cardChangedSince(const CardRoot& root, const CardVolume& before, bool* gone = nullptr) const;
    // openCard and cardChangedSince through the file system of another thread, which
    // writes one of several cards.
    static CardVolume openCardWith(FileSystem& fs, const std::vector<KeptFolder>& kept, const QString& folder,
                                   CardRoot& root);
    static QString cardChangedWith(FileSystem& fs, const QStringList& keepOff, const CardRoot& root,
                                   const CardVolume& before, bool* gone = nullptr);
    // The cards chosen: the one of cfDrive, or several picked at once.
    CardSelection& selection() const { return *selection_; }
    // Whether a ready volume is too large for a CompactFlash card.
    static bool tooLargeForCard(int64_t totalBytes);
    // Why such a volume is not written.
    static QString tooLargeDescription(const QString& drive, int64_t totalBytes);

    // Every name and text the card image stores in the card's single-byte code page, with
    // the characters of it that reach the image, which the code page lacks (they become
    // "?"): one entry per text, saying what it is ("Track: Rock - Ἀγάπη").
    QStringList textsTheCardCannotShow() const;
    // The pairs of GPS triggers whose circles overlap, one line each.
    QStringList overlappingGpsTriggers() const;

    static constexpr int64_t kSpareBytes = 500000;
    static constexpr int64_t kMaxTracks = 65500;

private:
    // A refusal for holding a kept folder names what that folder is.
    static CardVolume explained(CardVolume v, const std::vector<KeptFolder>& kept);
    static QString holdsKeptFolder(const QString& mountPoint, const KeptFolder& k);
    static QStringList pathsOf(const std::vector<KeptFolder>& kept);
    bool checkGroups(const ListBox& groups, const QString& kind, ComboBox& offenders, Indicator& crc, Label& message,
                     const QString& failed, const QString& passed);
    bool checkMusicLists();
    bool checkLanguages();
    void checkSpeechTitles();
    bool checkDrive(int64_t totalBytesBefore);
    bool checkTrackCount();
    void checkCharacters();
    void checkGpsTriggers();
    Project& project_;
    CreateCardControls& controls_;
    SetupControls& setup_;
    SystemTextForm& systemTextForm_;
    SystemTextDialog& systemText_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    QString programDir_;
    CardChecksHooks hooks_;
    std::unique_ptr<CardSelection> selection_;
};
