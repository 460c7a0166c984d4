#include "cardimage/ImageWriter.h"

#include "cardimage/CardCreationError.h"
#include "model/Cp1252.h"
#include "model/ProgramName.h"

QByteArray fixedText(const QString& text, int width) {
    QByteArray b = cp1252::encodeShown(text).left(width);
    if (b.size() < width) b.append(QByteArray(width - b.size(), ' '));
    return b;
}

void ImageWriter::append(const QByteArray& b) {
    if (position() + b.size() > imagelayout::MaxImageSize)
        throw CardCreationError(
            cardimage_error::ImageTooLarge, programName(),
            QStringLiteral("The card settings would take more than the %1 bytes the player can read.  "
                           "Remove speech titles, languages, music lists, music tracks or GPS triggers to make them smaller.")
                .arg(imagelayout::MaxImageSize));
    img_.append(b);
}
