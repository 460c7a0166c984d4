#include "cardfile/CardFileWriter.h"
#include "model/RecordKinds.h"
#include "cardfile/CardFileCodec.h"
#include "model/Core.h"

#include <QHash>

using namespace records;

namespace cardfile {

namespace {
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

std::vector<size_t> musicItemOrder(Project& p) {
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

std::vector<CardRecord> recordSequence(Core& c) {
    Project& p = c.p;
    SetupControls& s = c.f.setup;
    std::vector<CardRecord> out;

    // 1. Speech titles and languages behind the filler slot of listRecords.
    p.listRecords = Project::oneSlot();
    for (const QString& row : p.lstSpTitles.rows()) {
        CardRecord r;
        r.kind = CardValue(kSpeechTitle);
        r.value = CardValue(row);
        p.listRecords.push_back(r);
    }
    for (const QString& row : p.lstLangs.rows()) {
        CardRecord r;
        r.kind = CardValue(kLanguage);
        r.value = CardValue(row);
        p.listRecords.push_back(r);
    }
    out.insert(out.end(), p.listRecords.begin(), p.listRecords.end());

    // 2. Default languages, filler included.
    out.insert(out.end(), p.defaultLangs.begin(), p.defaultLangs.end());

    // 3. Display texts 0 to 17.
    for (int i = 0; i < SystemTextForm::TextCount; ++i) out.push_back(p.systemTexts[size_t(i)]);

    // 4. Setup records: one buffer, only key and value change.
    p.ioRecord = CardRecord();
    p.ioRecord.kind = CardValue(kSetup);
    auto setup = [&](const QString& key, const CardValue& v) {
        p.ioRecord.group = CardValue(key);
        p.ioRecord.value = v;
        out.push_back(p.ioRecord);
    };
    setup(setupkey::kTitle1, CardValue(s.txtCardTitle1.text()));
    setup(setupkey::kTitle2, CardValue(s.txtCardTitle2.text()));
    setup(setupkey::kChimeAlways, CardValue::boolean(s.buttChimeAlways.selected()));
    setup(setupkey::kChimeOnce, CardValue::boolean(s.buttChimeOnce.selected()));
    setup(setupkey::kExtChime, CardValue::boolean(s.buttPlayExtChime.selected()));
    setup(setupkey::kIntChime, CardValue::boolean(s.buttPlayIntChime.selected()));
    setup(setupkey::kDisableChime, CardValue::boolean(s.buttDisableChime.selected()));
    setup(setupkey::kChimeFile, CardValue(s.txtChimeFileName.text()));
    setup(setupkey::kCfDrive, p.cfDrive);
    setup(setupkey::kJogMode, CardValue::integer(c.f.trig.chkJogMode.checked() ? 1 : 0));

    // 5. Power-up assignment.
    if (p.powerUp.kind != kEmpty) {
        p.ioRecord = p.powerUp;
        p.ioRecord.kind = CardValue(kPowerUp);
        if (p.powerUp.kind == kSpeech) p.ioRecord.tag = kPowerUpSpeechTag;
        else if (p.powerUp.kind == kMusic) p.ioRecord.tag = kPowerUpMusicTag;
        out.push_back(p.ioRecord);
    }

    // 6. Speech items.
    for (const CardRecord& r : p.mediaItems)
        if (r.kind == kSpeech) out.push_back(r);

    // 7. Music items, list by list in the order of lstMuList, each list's in the order of
    // its track rows: Open rebuilds the track order from the order of the records.
    for (size_t i : musicItemOrder(p)) out.push_back(p.mediaItems[i]);

    // 8. The seven triggers.
    for (const CardRecord& t : p.triggers) {
        p.ioRecord = t;
        out.push_back(p.ioRecord);
    }

    // 9. GPS triggers that were not deleted.
    for (const CardRecord& g : p.gpsTriggers)
        if (g.kind != kEmpty) out.push_back(g);
    return out;
}

bool encodeRecords(const std::vector<CardRecord>& records, QByteArray& out, QString* error) {
    out.clear();
    for (const CardRecord& r : records) {
        QString why;
        if (!appendRecord(out, r, &why)) {
            if (error) {
                const QString kind = r.kind.toText();
                *error = kind.isEmpty() ? why : QStringLiteral("%1 (in a \"%2\" record)").arg(why, kind);
            }
            out.clear();
            return false;
        }
    }
    return true;
}

}
