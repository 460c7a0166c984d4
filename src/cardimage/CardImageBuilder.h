#pragma once
// The card settings image: numbers the project's MP3 files, lays out the image the player
// reads, writes it as "tmp.bin" and its Intel HEX form "tmp.hex" in the work folder.
// Every failure is a CardCreationError; the project's errorStage holds the step in progress.
#include "cardimage/CardCreationError.h"
#include "cardimage/ImageLayout.h"
#include "model/CardRecord.h"
#include "model/CardSettings.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class FileSystem;
class ImageWriter;
class Project;

// What a build writes into the project, and nothing else of it: the card number of every
// speech and music item (its tag), the number of files numbered, and the step in progress.
struct ImageBuildOutputs {
    std::vector<CardRecord>& items;  // the project's mediaItems
    CardValue& filesCopied;
    CardValue& errorStage;
    // The project's own fields.
    static ImageBuildOutputs of(Project& p);
};

class CardImageBuilder {
public:
    // Reads the project and the settings; writes only into outputs and, for a whole build,
    // the two files in the project's work folder.
    CardImageBuilder(const Project& project, ImageBuildOutputs outputs, CardSettings settings, FileSystem& fs);

    static constexpr int HeaderSize = imagelayout::HeaderSize;
    static constexpr int MaxImageSize = imagelayout::MaxImageSize;
    static constexpr int MaxLanguages = imagelayout::MaxLanguages;
    static constexpr int MaxFiles = imagelayout::MaxFiles;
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
    // assignment in an error's description ("Trigger 3"). A name that is not in its list
    // gives one past the last entry.
    int16_t panelspec(const QString& rectype, const QString& langlist = {}, const QString& title = {},
                      const QString& user = {});
    // The file reference of a speech or music item, from its tag and attributes.
    static uint16_t fileReference(const CardRecord& item);

    // Draws the image identifier, 1..65535. By default a generator seeded from the clock;
    // tests may fix it.
    std::function<uint16_t()> drawIdentifier;

    QString binPath() const;
    QString hexPath() const;

private:
    [[noreturn]] void fail(int number, const QString& description) const;
    void setStage(int stage);
    int musicListTrackBox(const QString& listName, bool forPanelspec);
    // The play reference of an assignment that the image will hold: refused when it would
    // point outside the tables the image holds.
    uint16_t playedReference(const QString& rectype, const QString& list, const QString& title, const QString& who);
    void checkReference(uint16_t ref, const QString& list, const QString& title, const QString& who);

    // One function per stage of the layout.
    void writeLanguageMask(ImageWriter& w);
    void writeCardTitles(ImageWriter& w);
    void writePowerUpAndFlags(ImageWriter& w);
    void writeLanguageNames(ImageWriter& w);
    void writeTitleAndListNames(ImageWriter& w);
    void writeTrackTables(ImageWriter& w);
    void writePlaceholderLanguage(ImageWriter& w);
    void writeSpeechFileTables(ImageWriter& w);
    void writeCountsAndDisplayTexts(ImageWriter& w);
    void writeTriggers(ImageWriter& w);
    void writeGpsTriggers(ImageWriter& w);
    void writeGpsEntry(ImageWriter& w, const CardRecord& r);

    void prepareWorkFolder();
    const Project& p_;
    ImageBuildOutputs out_;
    const CardSettings settings_;
    FileSystem& fs_;
};
