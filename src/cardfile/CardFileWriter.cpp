#include "cardfile/CardFileWriter.h"
#include "model/RecordKinds.h"
#include "cardfile/CardFileCodec.h"
#include "model/CardSettings.h"
#include "model/Project.h"
#include "platform/FileSystem.h"

#include <QHash>

using namespace records;

namespace cardfile {

namespace {
// 268435456 as 268,435,456.
QString groupedDigits(int64_t n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
}

// The track list shown for each music list name: the last slot of muListNames that holds
// the name, the spare last slot left out.
QHash<QString, int> trackLists(const Project& p) {
    QHash<QString, int> trackSlots;
    for (size_t k = 0; k + 1 < p.muListNames.size(); ++k) trackSlots.insert(p.muListNames[k], int(k));
    return trackSlots;
}

QHash<QString, std::vector<size_t>> musicItemsByList(const Project& p) {
    QHash<QString, std::vector<size_t>> byList;
    for (size_t i = 0; i < p.mediaItems.size(); ++i)
        if (isMusic(p.mediaItems[i])) byList[p.mediaItems[i].group.toText()].push_back(i);
    return byList;
}
}  // namespace

std::vector<size_t> musicItemOrder(const Project& p) {
    const QHash<QString, std::vector<size_t>> byList = musicItemsByList(p);
    const QHash<QString, int> trackSlots = trackLists(p);
    QHash<std::pair<QString, QString>, std::vector<size_t>> byTrack;  // list and track name
    for (size_t i = 0; i < p.mediaItems.size(); ++i)
        if (isMusic(p.mediaItems[i])) byTrack[{p.mediaItems[i].group.toText(), p.mediaItems[i].name.toText()}].push_back(i);
    std::vector<size_t> order;
    std::vector<bool> taken(p.mediaItems.size(), false);
    for (const QString& list : p.lstMuList.rows()) {
        const auto it = byList.constFind(list);
        if (it == byList.constEnd()) continue;
        const std::vector<size_t>& items = *it;
        // The items of the list's tracks, row by row.
        const int k = trackSlots.value(list, -1);
        if (p.hasMuTrack(k)) {
            for (const QString& track : p.lstMuTrack(k).rows()) {
                const auto t = byTrack.constFind({list, track});
                if (t == byTrack.constEnd()) continue;
                for (size_t i : *t)
                    if (!taken[i]) {
                        order.push_back(i);
                        taken[i] = true;
                    }
            }
        }
        // Items that no track row names (a file that split a list into parts), in table order.
        for (size_t i : items)
            if (!taken[i]) {
                order.push_back(i);
                taken[i] = true;
            }
    }
    return order;
}

QStringList listsWithoutItems(const Project& p) {
    const QHash<QString, std::vector<size_t>> byList = musicItemsByList(p);
    QStringList lists;
    for (const QString& list : p.lstMuList.rows())
        if (!byList.contains(list)) lists << list;
    return lists;
}

std::vector<CardRecord> recordSequence(const Project& p, const CardSettings& s) {
    std::vector<CardRecord> out;

    // Speech titles and languages, behind a filler record.
    out.emplace_back();
    for (const QString& row : p.lstSpTitles.rows()) {
        CardRecord r;
        r.kind = CardValue(kSpeechTitle);
        r.value = CardValue(row);
        out.push_back(r);
    }
    for (const QString& row : p.lstLangs.rows()) {
        CardRecord r;
        r.kind = CardValue(kLanguage);
        r.value = CardValue(row);
        out.push_back(r);
    }

    // Default languages, filler included.
    out.insert(out.end(), p.defaultLangs.begin(), p.defaultLangs.end());

    // Display texts 0 to 17.
    for (int i = 0; i < CardSettings::DisplayTextCount; ++i) out.push_back(p.systemTexts[size_t(i)]);

    // Setup records: one buffer, only key and value change.
    CardRecord io;
    io.kind = CardValue(kSetup);
    auto setup = [&](const QString& key, const CardValue& v) {
        io.group = CardValue(key);
        io.value = v;
        out.push_back(io);
    };
    setup(setupkey::kTitle1, CardValue(s.cardTitle1));
    setup(setupkey::kTitle2, CardValue(s.cardTitle2));
    setup(setupkey::kChimeAlways, CardValue::boolean(s.chimeAlways));
    setup(setupkey::kChimeOnce, CardValue::boolean(s.chimeOnce));
    setup(setupkey::kExtChime, CardValue::boolean(s.playExtChime));
    setup(setupkey::kIntChime, CardValue::boolean(s.playIntChime));
    setup(setupkey::kDisableChime, CardValue::boolean(s.disableChime));
    setup(setupkey::kChimeFile, CardValue(s.chimeFile));
    setup(setupkey::kCfDrive, p.cfDrive);
    setup(setupkey::kJogMode, CardValue::integer(s.jogMode ? 1 : 0));

    // Power-up assignment.
    if (p.powerUp.kind != kEmpty) {
        CardRecord up = p.powerUp;
        up.kind = CardValue(kPowerUp);
        if (p.powerUp.kind == kSpeech) up.tag = kPowerUpSpeechTag;
        else if (p.powerUp.kind == kMusic) up.tag = kPowerUpMusicTag;
        out.push_back(up);
    }

    // Speech items.
    for (const CardRecord& r : p.mediaItems)
        if (r.kind == kSpeech) out.push_back(r);

    // Music items, list by list in the order of lstMuList, each list's in the order of
    // its track rows: Open rebuilds the track order from the order of the records.
    for (size_t i : musicItemOrder(p)) out.push_back(p.mediaItems[i]);

    // The seven triggers.
    out.insert(out.end(), p.triggers.begin(), p.triggers.end());

    // GPS triggers that were not deleted.
    for (const CardRecord& g : p.gpsTriggers)
        if (g.kind != kEmpty) out.push_back(g);
    return out;
}

Result<QByteArray> encodeRecords(const std::vector<CardRecord>& records) {
    QByteArray out;
    for (const CardRecord& r : records) {
        if (const Outcome o = appendRecord(out, r); !o) {
            const QString kind = r.kind.toText();
            return Outcome::failure(kind.isEmpty() ? o.why : QStringLiteral("%1 (in a \"%2\" record)").arg(o.why, kind));
        }
    }
    return out;
}

CardFileResult writeCardFile(FileSystem& fs, const QString& path, const Project& p, const CardSettings& settings) {
    const auto bytes = encodeRecords(recordSequence(p, settings));
    if (!bytes)
        return CardFileResult::failure(QStringLiteral("The card file %1 was not saved: %2.").arg(path, bytes.why));
    // A file Open would refuse is no save: the operator's work stays unsaved and the old file whole.
    if (bytes->size() > kMaxCardFileBytes)
        return CardFileResult::failure(
            QStringLiteral("The card file %1 was not saved: it would be %2 bytes long, and Open reads card files of at "
                           "most %3 bytes (%4 MB).  Remove music tracks, music lists or speech titles to make it smaller.")
                .arg(path, groupedDigits(bytes->size()), groupedDigits(kMaxCardFileBytes),
                     QString::number(kMaxCardFileBytes / (1024 * 1024))));
    if (const FsStatus s = fs.writeFileAtomic(path, *bytes); !s)
        return CardFileResult::failure(QStringLiteral("The card file %1 could not be saved: %2.").arg(path, s.error));
    return {};
}

QString unsavedListsMessage(const Project& p) {
    const QStringList lists = listsWithoutItems(p);
    if (lists.isEmpty()) return {};
    QStringList names;
    for (const QString& l : lists) names << QStringLiteral("\"%1\"").arg(l);
    if (lists.size() == 1)
        return QStringLiteral("The music list %1 has no track with an MP3 file, so the card file has no place for it: "
                              "it will be missing when the file is opened again.  Add a track with an MP3 file to keep it.")
            .arg(names.first());
    return QStringLiteral("These music lists have no track with an MP3 file, so the card file has no place for them: "
                          "they will be missing when the file is opened again.  Add a track with an MP3 file to each "
                          "list to keep it.\r\n\r\n") +
           names.join(QStringLiteral("\r\n"));
}

}
