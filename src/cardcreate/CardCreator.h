#pragma once
// "Create Card...", "Update Settings only" and "Eject": writes the project onto the card
// whose root folder is cfDrive, stage by stage; every failure is reported in one place.
#include "platform/CardVolume.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CardChecks;
class CardCopy;
class CardFileCommands;
class CardImageBuilder;
class Dialogs;
class FileSystem;
class MultiCardCreator;
class Project;
struct CreateCardControls;
struct SetupControls;

// What the creation takes from the window that holds the card's settings.
struct CardCreatorHooks {
    // The image builder of the project, with the card settings as the window holds them now.
    std::function<CardImageBuilder()> imageBuilder;
};

// The parts of the program that a creation reads and writes.
struct CardCreatorParts {
    Project& project;
    CreateCardControls& controls;
    SetupControls& setup;  // the chime
    Dialogs& dialogs;
    FileSystem& fs;
    CardChecks& checks;
    CardFileCommands& cardFile;  // the operator's card file, and the writer of the card's
    CardCreatorHooks hooks;
};

class CardCreator {
public:
    explicit CardCreator(CardCreatorParts parts);
    ~CardCreator();

    void buttCreateCard_Click();
    void buttCreateXD3_Click();
    void buttEject_Click();
    // What Eject says of the card at mountPoint.
    static QString ejectMessage(const QString& mountPoint, const EjectResult& r);

    // The whole procedure, full or settings-only after settingsOnly. True after
    // "Card successfully created!"; with several cards chosen, once every one was created.
    bool createCard();

    // A creation runs: the window takes no other input.
    bool running() const { return running_; }
    // Read-back verification of every copied file (benchmarks measure without it).
    bool verify = true;
    // How often, in milliseconds, the card is judged again between the MP3 copies and their
    // read-backs: a card pulled meanwhile is told at once rather than after every copy to it
    // was lost.
    int recheckMs = 500;

private:
    // Several cards are written with the checks and the image made here once.
    friend class MultiCardCreator;
    bool confirm();
    // The card's volume as the erase question names it (label, size, mount point).
    QString volumeToErase() const;
    // Everything the card receives is checked and made before anything on it changes.
    // The files every card receives from this computer (their check on the card needs folder_).
    QStringList checkSources();
    void checkSourcesOffCard(const QStringList& files);
    void checkProgramFiles();
    void checkReadable(const QString& path, int64_t* bytes = nullptr);
    void buildImage();
    void writeCardFile();
    // Then the card, through its root folder opened once.
    void openCard();
    void writeCard();
    void checkCardStillThere();
    void clearCard();
    void clearSettings();
    void copyTracks(CardCopy& copy);
    void copyFixedFiles(CardCopy& copy);
    void copyCardFile(CardCopy& copy);
    void syncAndReadBack(CardCopy& copy);
    void recheckCard();  // checkCardStillThere once recheckMs passed since the last check
    void finish();
    void showProgressStart();
    void hideProgress();
    void setStage(int stage);
    bool operatorFileOnCard() const;
    Project& project_;
    CreateCardControls& controls_;
    SetupControls& setup_;
    Dialogs& dialogs_;
    FileSystem& fs_;
    CardChecks& checks_;
    CardFileCommands& cardFile_;
    CardCreatorHooks hooks_;
    bool running_ = false;
    QString folder_;     // the drive resolved once: the folder every check judges
    CardRoot card_;      // that folder, opened once it was judged a card
    CardVolume judged_;  // what it was judged
    bool erasesOperatorFile_ = false;  // the card file being worked on lies on the card erased
    QElapsedTimer sinceCheck_;         // since the card was last judged while it is written
    std::unique_ptr<MultiCardCreator> several_;
};
