// The image builder on whatever a card file gives it: it builds an image or refuses with a
// numbered error, and an image it builds reads back whole and consistent, never referring
// to something that is not in it. Built from the card file read as data, without the window,
// the image is the same, or refused with the same error.
#include "FuzzCore.h"

#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileData.h"
#include "cardimage/CardImageBuilder.h"
#include "cardimage/HexFormat.h"
#include "cardimage/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::tempPath("builder.crd3");
    fuzz::writeFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    fuzz::FuzzCore c;
    if (!c->cardFile->openPath(input).ok) return 0;
    CardImageBuilder b = c->imageBuilder();
    QByteArray image;
    QString refused;
    try {
        b.numberFiles();
        image = b.layoutImage(1);
    } catch (const CardCreationError& e) {
        refused = e.messageText();
    }

    PosixFileSystem fs;
    fuzz::NoTags tags;
    CardFileData read;
    if (!read.open(fs, tags, input).ok) fuzz::fault("a card file the window opens does not open as data");
    CardImageBuilder fromData(read.project, ImageBuildOutputs::of(read.project), read.settings, fs);
    QByteArray imageFromData;
    QString refusedFromData;
    try {
        fromData.numberFiles();
        imageFromData = fromData.layoutImage(1);
    } catch (const CardCreationError& e) {
        refusedFromData = e.messageText();
    }
    if (imageFromData != image || refusedFromData != refused)
        fuzz::fault("the image of the card file read as data differs from the window's", refusedFromData + "\n----\n" + refused);
    if (!refused.isEmpty()) return 0;
    // Read back as the player's settings file would be: the same bytes, and every table,
    // offset and reference in its place.
    const auto hex = imagedecode::readImageHex(encodeImageHexText(image));
    if (!hex.problems.isEmpty() || hex.image != image)
        fuzz::fault("the settings file of a built image does not read back", hex.problems.join(QLatin1Char('\n')));
    const auto d = imagedecode::describeImage(image);
    if (!d.problems.isEmpty()) fuzz::fault("the built image is not consistent", d.problems.join(QLatin1Char('\n')));
    return 0;
}
