// What a card holds by its own card file: any bytes read without a crash; every item found
// is a speech or music record among the records read, its card name is a four-digit number
// of the card or nothing, and the name its copy gets when it is brought back is a safe file
// name (no path separator, control character or leading dot, within its length).
#include "cardcreate/CardContents.h"
#include "cardcreate/CardRecovery.h"
#include "model/RecordKinds.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "FAULT: %s\n", what);
    std::abort();
}

void checkCopyName(const QString& n) {
    if (n.isEmpty() || !n.endsWith(QLatin1String(".mp3"))) fault("a copy name without its extension");
    if (n.startsWith(u'.') || n.front().isSpace()) fault("a copy name with a leading dot or blank");
    if (n.toUtf8().size() > CardRecovery::kMaxNameBytes + 4) fault("a copy name beyond its length");
    for (QChar c : n)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) fault("a copy name with a refused character");
    if (QString::fromUtf8(n.toUtf8()) != n) fault("a copy name that is no valid text");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const cardcontents::CardFile f = cardcontents::parse(bytes);
    static const QRegularExpression cardName(QStringLiteral("^[0-9]{4}\\.mp3$"));
    if (f.hasRecords() == f.records.empty()) fault("records read and the state disagree");
    for (const cardcontents::Item& i : f.items) {
        if (i.index < 0 || size_t(i.index) >= f.records.size() || !records::isItem(f.records[size_t(i.index)]))
            fault("an item that is not a speech or music record read");
        if (!i.cardName.isEmpty() && (!cardName.match(i.cardName).hasMatch() || i.cardName == QLatin1String("0000.mp3")))
            fault("a card name that is no card number");
        checkCopyName(CardRecovery::copyName(i.record.kind.toText(), i.record.name.toText(), i.record.group.toText()));
    }
    // The chime's copy is named from the chime file's name.
    checkCopyName(CardRecovery::safeFileName(f.internalChime, QStringLiteral("Chime")) + QStringLiteral(".mp3"));
    return 0;
}
