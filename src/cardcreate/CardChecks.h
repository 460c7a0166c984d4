#pragma once
// The readiness checks of the Create Card page, and the choice of the card's drive.
#include "platform/CardVolume.h"
#include "platform/Controls.h"
#include <QStringList>

class Core;

class CardChecks {
public:
    explicit CardChecks(Core& core);

    // Recomputes every check and sets the page's indicators, messages and buttons; a
    // failing step never stops the ones after it.
    void refreshCardChecks();
    void buttSelectCF_Click();
    void buttCFCheckAgain_Click();

    // "Create Card..." is shown and enabled.
    bool creationAllowed() const;
    // The folders whose volumes are never a card: /, the home folder, the program's
    // folders and the current working folder.
    QStringList keepOffFolders() const;
    // The state of the folder named as the card.
    CardVolume judgeDrive(const QString& drive) const;
    // The same for a card about to be written: raises the card error (not inserted, not a
    // card, too large) unless the volume is ready for writing.
    CardVolume writableCard(const QString& drive) const;
    // Why the volume at cfDrive is no longer the one judged as before, or "" while it is:
    // a card pulled during writing leaves its folder, and what follows lands on the volume
    // below it.
    QString cardChangedSince(const CardVolume& before) const;
    // Whether a ready volume is too large for a CompactFlash card.
    static bool tooLargeForCard(int64_t totalBytes);
    // Why such a volume is not written.
    static QString tooLargeDescription(const QString& drive, int64_t totalBytes);

    // Every name and text the card image stores in the card's single-byte code page, with
    // the characters of it that reach the image, which the code page lacks (they become
    // "?"): one entry per text, saying what it is ("Track: Rock - Ἀγάπη").
    QStringList textsTheCardCannotShow() const;

    static constexpr int64_t kSpareBytes = 500000;
    static constexpr int64_t kMaxTracks = 65500;

private:
    bool checkGroups(const ListBox& groups, const QString& kind, ComboBox& offenders, Indicator& crc, Label& message,
                     const QString& failed, const QString& passed);
    bool checkMusicLists();
    bool checkLanguages();
    void checkSpeechTitles();
    bool checkDrive(int64_t totalBytesBefore);
    bool checkTrackCount();
    void checkCharacters();
    Core& c;
};
