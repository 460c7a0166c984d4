#include "cardcreate/CardSelection.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/CreateCardControls.h"
#include "model/Project.h"
#include "platform/Dialogs.h"

#include <algorithm>

CardSelection::CardSelection(Project& project, CreateCardControls& controls, const CardChecks& checks)
    : project_(project), controls_(controls), checks_(checks) {}

QStringList CardSelection::drives() const {
    const QString drive = project_.cfDrive.toText();
    if (drive.isEmpty()) return {};
    if (drives_.size() > 1 && drives_.first() == drive) return drives_;
    return {drive};
}

void CardSelection::take(const QStringList& drives) {
    if (drives.isEmpty()) return;
    const QString before = project_.cfDrive.toText();
    drives_ = drives;
    project_.cfDrive = CardValue(drives.first());
    if (drives.first() != before) project_.changed = true;
}

void CardSelection::pick(const QStringList& picked, Dialogs& dialogs) {
    QStringList unique;
    for (const QString& d : picked)
        if (!d.isEmpty() && !unique.contains(d)) unique << d;
    if (unique.size() > CreateCardControls::MaxCards) {
        dialogs.message(QStringLiteral("At most %1 CF cards are written at once; %2 were chosen.")
                            .arg(CreateCardControls::MaxCards)
                            .arg(unique.size()),
                        MsgIcon::Exclamation);
        return;
    }
    QStringList taken, refused;
    for (const QString& d : unique) {
        const CardVolume v = checks_.judgeDrive(d);
        if (v.state == CardVolume::State::Refused)
            refused << v.reason;
        else if (v.state == CardVolume::State::Ready && CardChecks::tooLargeForCard(v.totalBytes))
            refused << CardChecks::tooLargeDescription(d, v.totalBytes);
        else
            taken << d;  // a drive without a card is taken: the page says so
    }
    if (!refused.isEmpty()) dialogs.message(refused.join(QLatin1Char('\n')), MsgIcon::Exclamation);
    take(taken);
}

std::vector<CardReadiness> CardSelection::judge(int64_t bytesNeeded) const {
    std::vector<CardReadiness> out;
    std::vector<CardVolume> judged;
    for (const QString& d : drives()) {
        CardReadiness r;
        r.drive = d;
        r.volume = checks_.judgeDrive(d);
        judged.push_back(r.volume);
        out.push_back(std::move(r));
    }
    const std::vector<int> repeated = repeatedCardVolumes(judged);
    for (size_t i = 0; i < out.size(); ++i) {
        CardReadiness& r = out[i];
        const CardVolume& v = r.volume;
        if (v.state == CardVolume::State::NotReady) {
            r.error = card_error::CardNotReady;
            r.why = QStringLiteral("CF Card not inserted");
            r.description = QStringLiteral("CF Card not inserted: ") + v.reason;
        } else if (v.state == CardVolume::State::Refused) {
            r.error = card_error::NotACard;
            r.why = r.description = v.reason;
        } else if (CardChecks::tooLargeForCard(v.totalBytes)) {
            r.error = card_error::CardTooLarge;
            r.why = r.description = CardChecks::tooLargeDescription(r.drive, v.totalBytes);
        } else if (repeated[i] >= 0) {
            r.error = card_error::CardRepeated;
            r.why = QStringLiteral("the same volume as ") + out[size_t(repeated[i])].drive;
            r.description = QStringLiteral("%1 is the same volume as %2, which is written already.")
                                .arg(r.drive, out[size_t(repeated[i])].drive);
        } else if (v.totalBytes <= bytesNeeded) {
            r.error = card_error::CardTooSmall;
            r.why = QStringLiteral("CF card too small - delete tracks");
            r.description = QStringLiteral("The CF card at %1 holds %2 bytes; the selected tracks need more than %3.")
                                .arg(r.drive, QString::number(v.totalBytes), QString::number(bytesNeeded));
        }
    }
    return out;
}

bool CardSelection::showChecks(int64_t totalBytesBefore) {
    CreateCardControls& k = controls_;
    const QStringList all = drives();
    const std::vector<CardReadiness> cards = judge(totalBytesBefore + CardChecks::kSpareBytes);
    int absent = 0, small = 0, ready = 0;
    QStringList bad;
    for (const CardReadiness& c : cards) {
        if (c.ready()) ++ready;
        else if (c.error == card_error::CardTooSmall) ++small;
        else ++absent;
        if (!c.ready()) bad << c.drive + QStringLiteral(" - ") + c.why;
    }
    const int failing = ready > 0 ? Indicator::Yellow : Indicator::Red;
    const int count = int(cards.size());
    k.crcSelectCF.setColor(Indicator::Green);
    k.lblSelectCF.setCaption(QStringLiteral("CF Card Drives are ") + all.join(QStringLiteral(", ")));
    k.lblCFCardPresent.setEnabled(true);
    k.crcCFCardPresent.setColor(absent == 0 ? Indicator::Green : failing);
    k.lblCFCardPresent.setCaption(absent == 0 ? QStringLiteral("All %1 CF Cards detected").arg(count)
                                              : QStringLiteral("CF Cards detected: %1 of %2 - the others are not written")
                                                    .arg(count - absent)
                                                    .arg(count));
    const int present = count - absent;
    k.lblCFCardBigEnough.setEnabled(present > 0);
    if (present == 0) {
        k.crcCFCardBigEnough.setColor(Indicator::Grey);
    } else {
        k.crcCFCardBigEnough.setColor(small == 0 ? Indicator::Green : failing);
        k.lblCFCardBigEnough.setCaption(small == 0 ? QStringLiteral("Every CF Card can hold selected tracks.")
                                                   : QStringLiteral("CF cards too small - delete tracks: %1 of %2 are not written")
                                                         .arg(small)
                                                         .arg(present));
    }
    k.lstBadCards.clear();
    for (const QString& b : bad) k.lstBadCards.addItem(b);
    k.lstBadCards.setVisible(!bad.isEmpty());
    if (!bad.isEmpty()) k.lstBadCards.setListIndex(0);
    // The firmware-only update is one card's.
    k.buttUpdateFirmware.setEnabled(false);
    return ready > 0;
}

void CardSelection::hideCardList() {
    if (controls_.lstBadCards.count() > 0) controls_.lstBadCards.clear();
    controls_.lstBadCards.setVisible(false);
}
