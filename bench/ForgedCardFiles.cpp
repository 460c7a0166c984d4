#include "ForgedCardFiles.h"
#include "cardfile/CardFileCodec.h"
#include "model/RecordKinds.h"

#include <QFile>

using namespace records;

namespace forged {

namespace {

CardRecord record(const QString& kind, const CardValue& name, const CardValue& group, const CardValue& value) {
    CardRecord r;
    r.kind = CardValue(kind);
    r.name = name;
    r.group = group;
    r.value = value;
    return r;
}

}

QByteArray cardFile(const Shape& s) {
    QByteArray out;
    auto put = [&](const CardRecord& r) { (void)cardfile::appendRecord(out, r); };
    put(CardRecord());  // the filler before the list rows
    const auto title = [](int t) { return QStringLiteral("Title %1").arg(t); };
    const auto language = [](int l) { return QStringLiteral("L%1").arg(l); };
    for (int t = 0; t < s.speechTitles; ++t) put(record(QStringLiteral("lstSpTitles"), {}, {}, CardValue(title(t))));
    for (int l = 0; l < s.languages; ++l) put(record(QStringLiteral("lstLangs"), {}, {}, CardValue(language(l))));
    put(CardRecord());  // the filler of the default languages
    for (int d = 0; d < s.defaultLanguages; ++d)
        put(record(QStringLiteral("lstDefaultLangs"), {}, CardValue(language(d)), {}));
    int item = 0;
    for (int t = 0; t < s.speechTitles; ++t)
        for (int l = 0; l < s.languages; ++l) {
            CardRecord r = record(kSpeech, CardValue(title(t)), CardValue(language(l)), CardValue(s.pathOf(item++)));
            r.cancelOnInt = -1;
            put(r);
        }
    for (int m = 0; m < s.musicLists; ++m)
        for (int k = 0; k < s.tracksPerList; ++k) {
            CardRecord r = record(kMusic, CardValue(QStringLiteral("Track %1").arg(k)),
                                  CardValue(QStringLiteral("List %1").arg(m)), CardValue(s.pathOf(item++)));
            r.cancelOnInt = -1;
            put(r);
        }
    for (int i = 0; i < 7; ++i) {
        CardRecord r = record(kTrigger, {}, {}, CardValue(kEmpty));
        r.setTag(QString::number(i));
        put(r);
    }
    for (int g = 0; g < s.gpsTriggers; ++g) {
        CardRecord r = record(kGpsTrigger, CardValue(QStringLiteral("Nothing %1").arg(g)),
                              CardValue(QStringLiteral("Nowhere")), CardValue(QStringLiteral("051" "30.000" "000" "07.500")));
        r.setTag(QStringLiteral("001"));
        put(r);
    }
    return out;
}

QByteArray musicRecords(int records, const std::function<QString(int)>& listOf, const std::function<QString(int)>& trackOf) {
    QByteArray out;
    for (int i = 0; i < records; ++i) {
        CardRecord r = record(kMusic, CardValue(trackOf(i)), CardValue(listOf(i)), CardValue(QStringLiteral("/cards/%1.mp3").arg(i)));
        r.cancelOnInt = -1;
        (void)cardfile::appendRecord(out, r);
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}
