// The image builder on whatever a card file gives it: it builds an image or refuses with a
// numbered error, and an image it builds never refers to something that is not in it.
#include "FuzzCore.h"

#include "cardfile/CardFileCommands.h"
#include "cardimage/CardImageBuilder.h"
#include "cardimage/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::tempPath("builder.crd3");
    fuzz::writeFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    fuzz::FuzzCore c;
    if (!c->cardFile->openPath(input).ok) return 0;
    CardImageBuilder b(*c);
    QByteArray image;
    try {
        b.numberFiles();
        image = b.layoutImage(1);
    } catch (const CardCreationError&) {
        return 0;
    }
    const auto d = imagedecode::describeImage(image);
    for (const QString& p : d.problems)
        if (p.contains(QLatin1String("not in the image")) || p.contains(QLatin1String("offset")) ||
            p.contains(QLatin1String("ends at")))
            fuzz::fault("the built image is not consistent", d.problems.join(QLatin1Char('\n')));
    return 0;
}
