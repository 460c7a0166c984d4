#pragma once
// The card settings image: numbers the project's MP3 files, lays out the image the player
// reads, writes it as "tmp.bin" and its Intel HEX form "tmp.hex" in the work folder.
// Every failure is a CardCreationError; the project's errorStage holds the step in progress.
#include "cardimage/CardCreationError.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class Core;
struct CardRecord;

class CardImageBuilder {
public:
    explicit CardImageBuilder(Core& core);

    static constexpr int HeaderSize = 144;
    static constexpr int MaxImageSize = 32766;
    static constexpr int MaxLanguages = 16;
    static constexpr int MaxFiles = 4095;
    static constexpr const char* binName = "tmp.bin";
    static constexpr const char* hexName = "tmp.hex";

    // The whole build (stages 203 to 214): numbers the files, writes tmp.bin, then tmp.hex.
    void buildCardImage();
    // Reads tmp.bin from the work folder and writes tmp.hex beside it.
    void encodeImageHex();

    // Stage 203: every speech and music item gets its card number in tag; sets filesCopied.
    void numberFiles();
    // Stages 205 to 214 in memory, over the numbers given by numberFiles, with the
    // identifier written at offset 0.
    QByteArray layoutImage(uint16_t identifier);

    // The play reference of an assignment, as a signed 16-bit number. user names the
    // assignment in an error's description ("Trigger 3").
    int16_t panelspec(const QString& rectype, const QString& langlist = {}, const QString& title = {},
                      const QString& user = {});
    // The file reference of a speech or music item, from its tag and attributes.
    static uint16_t fileReference(const CardRecord& item);

    // Draws the image identifier, 1..65535. By default a generator seeded from the clock;
    // tests may fix it.
    std::function<uint16_t()> drawIdentifier;

    // Makes sure the private work folder exists (created owner-only) and belongs to this
    // user alone; raises a CardCreationError otherwise.
    static void ensurePrivateFolder(const QString& folder);

    QString binPath() const;
    QString hexPath() const;

private:
    [[noreturn]] void fail(int number, const QString& description) const;
    void setStage(int stage);
    int musicListTrackBox(const QString& listName, bool forPanelspec);
    Core& c;
};

// Writes data to a new file (replacing one of that name), owner-only, then flushes it to
// the medium and closes it. On failure nothing is left at path; returns the system's
// description of the failure, or an empty text.
QString writeNewPrivateFile(const QString& path, const QByteArray& data);
