#pragma once
// The names of the files a card holds, as the player looks for them, and of their sources in
// the program's folders.
#include <QString>

namespace cardfiles {
inline const QString kSettings = QStringLiteral("0002.xd3");     // the settings image (Intel HEX)
inline const QString kFirmware = QStringLiteral("0002.hex");     // in firmware/ and on the card
inline const QString kCalibration = QStringLiteral("9998.mp3");  // in files/ and on the card
inline const QString kConfig = QStringLiteral("0007.cfg");       // in files/ and on the card
inline const QString kChime = QStringLiteral("9999.mp3");        // the internal chime
inline const QString kCardFile = QStringLiteral("0000.crd3");    // the project kept on the card
}  // namespace cardfiles
