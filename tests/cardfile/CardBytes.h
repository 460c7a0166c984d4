#pragma once
// Card file bytes spelled out by hand for the tests, independent of the program's writer.
#include <QByteArray>
#include "support/TestFiles.h"

#include <QFile>
#include <QString>
#include <cstdint>

struct CardBytes {
    QByteArray b;
    CardBytes& raw(std::initializer_list<int> bytes) { for (int x : bytes) b.append(char(x)); return *this; }
    CardBytes& word(int v) { return raw({v & 0xFF, (v >> 8) & 0xFF}); }
    CardBytes& e() { return word(0); }
    CardBytes& i(int v) { return word(2).word(v); }
    CardBytes& t(const QByteArray& s) { word(8).word(int(s.size())); b.append(s); return *this; }
    CardBytes& bo(bool v) { return word(11).word(v ? 0xFFFF : 0); }
    CardBytes& attrs(int loop, int cancel, int loud) { return word(loop).word(cancel).word(loud); }
    CardBytes& tag(const QByteArray& four) { b.append(four); return *this; }
    CardBytes& noTag() { return tag(QByteArray(4, '\0')); }
    CardBytes& filler() { return e().e().e().e().attrs(0, 0, 0).noTag(); }
};

// Seven start-up trigger records: kind "dtrig", value "empty", tag "0   " to "6   ".
inline CardBytes& startupTriggers(CardBytes& b) {
    for (int i = 0; i < 7; ++i)
        b.t("dtrig").e().e().t("empty").attrs(0, 0, 0).tag(QByteArray::number(i) + "   ");
    return b;
}

inline CardBytes& originalTexts(CardBytes& b, int replaced = -1, const QByteArray& with = {}) {
    const char* texts[18] = {"=Speech=  (Play)", "Choose Languages", "(Language Menu)", "Continuous Mix",
                             "=Music=   (Play)", "=Music= (Select)", "= End of List =", "(Return to Menu)",
                             "Play Whole List",  "=Music=   (Play)", " ==< PLAYING >==", " (Push to Pause)",
                             " == <PAUSED> ==",  " (Push to Play)",  "(Push to change)", " (Hold to Stop) ",
                             "==< CHIMING >==",  "(Please Wait...)"};
    for (int i = 0; i < 18; ++i)
        b.t("stext").i(i).t(i == replaced ? with : QByteArray(texts[i])).e().attrs(0, 0, 0).noTag();
    return b;
}

inline CardBytes& setupRecords(CardBytes& b, const QByteArray& title1, bool jog, bool cfdriveText) {
    auto setup = [&](const char* key) -> CardBytes& { return b.t("setup").e().t(key); };
    setup("title1").t(title1).attrs(0, 0, 0).noTag();
    setup("title2").t("").attrs(0, 0, 0).noTag();
    setup("chimealways").bo(true).attrs(0, 0, 0).noTag();
    setup("chimeonce").bo(false).attrs(0, 0, 0).noTag();
    setup("extchime").bo(true).attrs(0, 0, 0).noTag();
    setup("intchime").bo(false).attrs(0, 0, 0).noTag();
    setup("disablechime").bo(false).attrs(0, 0, 0).noTag();
    setup("chimefile").t("").attrs(0, 0, 0).noTag();
    if (cfdriveText) setup("cfdrive").t("").attrs(0, 0, 0).noTag();
    else setup("cfdrive").e().attrs(0, 0, 0).noTag();
    setup("jogmode").i(jog ? 1 : 0).attrs(0, 0, 0).noTag();
    return b;
}

