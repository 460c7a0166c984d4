#include "cardcreate/CardContents.h"

#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileResult.h"
#include "cardimage/ImageLayout.h"
#include "model/CardFileNames.h"
#include "model/RecordKinds.h"
#include "platform/FileSystem.h"

#include <cerrno>

namespace cardcontents {

using namespace records;

QString cardNameOfNumber(int number) { return QStringLiteral("%1.mp3").arg(number, 4, 10, QLatin1Char('0')); }

QString cardNameOfTag(const QString& tag) {
    const QString t = tag.trimmed();
    if (t.size() != 4) return {};
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    const int n = t.toInt();
    if (n < 1 || n > imagelayout::MaxFiles) return {};
    return t + QStringLiteral(".mp3");
}

QString describeItem(const CardRecord& r) {
    if (isSpeech(r))
        return QStringLiteral("speech title \"%1\" in \"%2\"").arg(r.name.toText(), r.group.toText());
    return QStringLiteral("track \"%1\" of \"%2\"").arg(r.name.toText(), r.group.toText());
}

CardFile parse(const QByteArray& bytes) {
    CardFile f;
    CardFileReader reader(bytes);
    CardRecord r;
    bool internal = false;
    QString chime;
    for (;;) {
        const CardFileReader::Status s = reader.next(r);
        if (s == CardFileReader::Status::End) {
            f.state = f.records.empty() ? CardFile::State::NotACardFile : CardFile::State::Read;
            if (f.records.empty()) f.problem = QStringLiteral("it holds no records");
            break;
        }
        if (s == CardFileReader::Status::Damaged) {
            f.state = f.records.empty() ? CardFile::State::NotACardFile : CardFile::State::Damaged;
            f.problem = QStringLiteral("%1, at byte %2").arg(reader.problem(), QString::number(reader.recordOffset()));
            break;
        }
        if (isItem(r)) f.items.push_back({r, int(f.records.size()), cardNameOfTag(r.tag), describeItem(r)});
        if (r.kind == kSetup && r.group == setupkey::kIntChime) internal = r.value.toBool();
        if (r.kind == kSetup && r.group == setupkey::kChimeFile) chime = r.value.toText();
        f.records.push_back(r);
    }
    // Like the card creation: the chime is copied when it is chosen and a file is named.
    if (internal) f.internalChime = chime;
    return f;
}

CardFile read(FileSystem& fs, const CardRoot& root) {
    CardFile f;
    const QString path = root.pathOf(cardfiles::kCardFile);
    if (!fs.cardFileExists(root, cardfiles::kCardFile)) {
        f.state = CardFile::State::Missing;
        f.problem = QStringLiteral("the card has no card file %1").arg(cardfiles::kCardFile);
        return f;
    }
    QByteArray bytes;
    if (const FsStatus s = fs.readFile(path, bytes, cardfile::kMaxCardFileBytes); !s) {
        f.state = CardFile::State::Unreadable;
        f.problem = s.error;
        return f;
    }
    return parse(bytes);
}

}  // namespace cardcontents
