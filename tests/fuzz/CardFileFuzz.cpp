// The card file reader: any bytes open without a crash or a hang; what was read saves,
// and saving what a saved file reads back gives the same bytes and the same content.
#include "FuzzCore.h"

#include "cardfile/CardFileCommands.h"

#include <QStringList>

namespace {

// Everything a card file stores, as text, for comparing two projects.
QString content(Core& c) {
    QStringList out;
    const Project& p = c.p;
    out << p.lstLangs.rows().join(QLatin1Char('|')) << p.lstSpTitles.rows().join(QLatin1Char('|'))
        << p.lstMuList.rows().join(QLatin1Char('|'));
    for (int i = 0; i < p.lstMuList.count(); ++i) {
        const auto& names = p.muListNames;
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == p.lstMuList.text(i) && c.p.hasMuTrack(int(k)))
                out << QStringLiteral("%1:").arg(i) + c.p.lstMuTrack(int(k)).rows().join(QLatin1Char('|'));
    }
    const auto record = [](const CardRecord& r) {
        return QStringList{r.kind.toText(), r.name.toText(), r.group.toText(), r.value.toText(),
                           QString::number(r.endlessLoop), QString::number(r.cancelOnInt),
                           QString::number(r.loudVolume), r.tag}
            .join(QLatin1Char(','));
    };
    for (const auto& r : p.mediaItems) out << record(r);
    for (const auto& r : p.triggers) out << record(r);
    for (const auto& r : p.gpsTriggers) out << record(r);
    for (const auto& r : p.defaultLangs) out << record(r);
    out << record(p.powerUp);
    for (const TextBox& b : c.f.systemText.txtSystemText) out << b.text();
    return out.join(QLatin1Char('\n'));
}

QByteArray saved(fuzz::FuzzCore& c, const char* name) {
    const QString path = fuzz::tempPath(name);
    const auto r = c->cardFile->savePath(path);
    if (!r.ok) fuzz::fault("a project that was read does not save", r.why);
    return fuzz::readFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::tempPath("input.crd3");
    fuzz::writeFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    fuzz::FuzzCore first;
    if (!first->cardFile->openPath(input).ok) return 0;
    const QByteArray a = saved(first, "a.crd3");

    fuzz::FuzzCore second;
    const auto r2 = second->cardFile->openPath(fuzz::tempPath("a.crd3"));
    if (!r2.ok || r2.damaged) fuzz::fault("a saved card file does not open whole", r2.why);
    const QByteArray b = saved(second, "b.crd3");
    if (a != b) fuzz::fault("save, open, save changes the bytes", QString::fromLatin1(a.toHex()) + "\n" + QString::fromLatin1(b.toHex()));

    fuzz::FuzzCore third;
    const auto r3 = third->cardFile->openPath(fuzz::tempPath("b.crd3"));
    if (!r3.ok || r3.damaged) fuzz::fault("a saved card file does not open whole", r3.why);
    if (content(*second) != content(*third)) fuzz::fault("a card file reads back differently", content(*second) + "\n----\n" + content(*third));
    return 0;
}
