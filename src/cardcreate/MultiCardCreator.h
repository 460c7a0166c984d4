#pragma once
// "Create Card..." and "Update Settings only" for several cards chosen at once. Each card
// gets every readiness check of its own and one erase question lists them all; the files
// on this computer are checked and the image is built once; then every card is written by a
// worker thread of its own, verified by its own read-back. The main thread alone touches the
// controls and dialogs: it follows the workers' progress, one bar per card, and ends with one
// summary of the cards created and those that failed. One card that fails never stops the others.
#include "cardcreate/CardSelection.h"
#include "cardcreate/CardWorker.h"

#include <QString>
#include <QStringList>
#include <vector>

class CardCreator;

class MultiCardCreator {
public:
    explicit MultiCardCreator(CardCreator& creator) : c_(creator) {}

    // True when every card was created.
    bool createCards();
    // "Eject" for every card chosen: one message that says what became of each.
    void ejectCards();

private:
    // How one card ended.
    struct Outcome {
        bool created = false;
        int error = 0, stage = 0;
        QString description;
    };
    struct Card {
        CardReadiness readiness;
        QString folder;    // the drive followed to its folder once
        QString cardFile;  // its own card file in the work folder
        Outcome outcome;
        bool writing = false;  // given to a worker
    };
    bool confirm(const std::vector<Card>& cards);
    void prepare(std::vector<Card>& cards);
    CardWorkPlan sharedPlan();
    void writeCards(std::vector<Card>& cards);
    void showStates(const std::vector<Card>& cards, const std::vector<CardWorkState>& states,
                    const std::vector<int>& totals);
    void hideProgress();
    QString summary(const std::vector<Card>& cards) const;
    void deleteTemporaryFiles(const std::vector<Card>& cards);
    static void fail(Card& card, int error, int stage, const QString& description);
    CardCreator& c_;
};
