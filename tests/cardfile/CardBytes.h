#pragma once
// Card file bytes spelled out by hand for the tests, independent of the program's writer.
#include <QByteArray>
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

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}
