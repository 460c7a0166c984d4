#pragma once
// "Create Card...", "Update Settings only" and "Eject": writes the project onto the card
// whose root folder is cfDrive, stage by stage; every failure is reported in one place.
#include "platform/CardVolume.h"

#include <QString>
#include <QStringList>

class Core;
class CardCopy;

class CardCreator {
public:
    explicit CardCreator(Core& core);

    void buttCreateCard_Click();
    void buttCreateXD3_Click();
    void buttEject_Click();

    // The whole procedure, full or settings-only after settingsOnly. True after
    // "Card successfully created!".
    bool createCard();

    // A creation runs: the window takes no other input.
    bool running() const { return running_; }
    // Read-back verification of every copied file (benchmarks measure without it).
    bool verify = true;
    // How often, in milliseconds, the card is judged again between the MP3 copies: the
    // folder of a card pulled meanwhile would take the rest of them onto the volume below.
    int recheckMs = 500;

    // Card names joined to the card's root folder.
    QString cardPath(const QString& name) const;

private:
    bool confirm();
    void checkSources();
    void checkSourcesOffCard(const QStringList& files);
    void checkProgramFiles();
    void buildImage();
    CardVolume checkCardBeforeWriting();
    void checkCardStillThere(const CardVolume& before);
    void clearCard();
    void clearSettings();
    void copyTracks(CardCopy& copy, const CardVolume& card);
    void copyFixedFiles(CardCopy& copy);
    void writeCardFile(CardCopy& copy);
    void finish();
    void showProgressStart();
    void hideProgress();
    void setStage(int stage);
    Core& c;
    bool running_ = false;
};
