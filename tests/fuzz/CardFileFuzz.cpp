// The card file reader: any bytes open without a crash or a hang; what was read saves,
// and saving what a saved file reads back gives the same bytes and the same content. Read
// as data, without the window, the file opens alike, says the same and saves the same bytes.
#include "FuzzCore.h"

#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileData.h"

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
    const size_t before = first.dialogs.messages.size();
    const auto r1 = first->cardFile->openPath(input);
    QStringList said;
    for (size_t i = before; i < first.dialogs.messages.size(); ++i) said << first.dialogs.messages[i].request.text;

    PosixFileSystem fs;
    fuzz::NoTags tags;
    CardFileData read;
    const CardFileData::Opened asData = read.open(fs, tags, input);
    if (asData.ok != r1.ok || asData.damaged != r1.damaged || asData.why != r1.why)
        fuzz::fault("the file opens otherwise as data than in the window", asData.why + "\n----\n" + r1.why);
    if (asData.notices != said)
        fuzz::fault("opened as data the file says otherwise than in the window",
                    asData.notices.join(QLatin1Char('\n')) + "\n----\n" + said.join(QLatin1Char('\n')));

    if (!r1.ok) return 0;
    const QByteArray a = saved(first, "a.crd3");
    if (read.unsavedListsMessage() != first->cardFile->unsavedListsMessage())
        fuzz::fault("saved as data the file says otherwise than in the window");
    const auto savedAsData = read.save(fs, fuzz::tempPath("data.crd3"));
    if (!savedAsData.ok) fuzz::fault("a card file read as data does not save", savedAsData.why);
    if (fuzz::readFile(fuzz::tempPath("data.crd3")) != a) fuzz::fault("read as data the file saves other bytes");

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
