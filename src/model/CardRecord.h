#pragma once
#include "model/CardValue.h"
#include <QString>
#include <cstdint>

// The one record type of the whole model and of the card file.
struct CardRecord {
    CardValue kind;
    CardValue name;
    CardValue group;
    CardValue value;
    int16_t endlessLoop = 0;
    int16_t cancelOnInt = 0;
    int16_t loudVolume = 0;
    // Exactly four characters; a record never given a tag holds four NULs.
    QString tag = noTag();

    // The four NULs, made once and shared by every record that has no tag of its own.
    static const QString& noTag() {
        static const QString nuls(4, QChar(0));
        return nuls;
    }

    // Assigns a tag left-aligned, blank-padded (or cut) to four characters.
    void setTag(const QString& t) { tag = t.left(4).leftJustified(4, QLatin1Char(' ')); }
    bool isKind(const char* k) const { return kind == k; }
};
