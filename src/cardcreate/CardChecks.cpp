#include "cardcreate/CardChecks.h"

#include "cardcreate/CardCopy.h"
#include "cardcreate/CardErrors.h"
#include "cardcreate/CardSelection.h"
#include "cardcreate/CreateCardControls.h"
#include "cardimage/ImageLayout.h"
#include "model/Cp1252.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "triggers/GpsPlan.h"
#include "triggers/SetupControls.h"
#include "triggers/SystemTextDialog.h"
#include "triggers/SystemTextForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>

namespace {

// Fills a list of offenders and shows its first entry, or hides it when there are none.
void showOffenders(ComboBox& list, const QStringList& offenders) {
    list.clear();
    for (const QString& o : offenders) list.addItem(o);
    if (offenders.isEmpty()) {
        list.setVisible(false);
        return;
    }
    list.setListIndex(0);
    list.setVisible(true);
}

// The groups that hold at least one item of the kind, looked up once.
QSet<QString> groupsWithItems(const std::vector<CardRecord>& items, const QString& kind) {
    QSet<QString> out;
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].kind == kind) out.insert(items[i].group.toText());
    return out;
}

// Whether the player shows each of the first width characters of a text.
bool showsAll(const QString& text, int width) {
    // Printable ASCII, the usual name, is shown as it is.
    const qsizetype head = std::min<qsizetype>(text.size(), width);
    bool ascii = true;
    for (qsizetype i = 0; i < head && ascii; ++i) ascii = text[i].unicode() >= 0x20 && text[i].unicode() < 0x7F;
    if (ascii) return true;
    const QList<uint> chars = text.toUcs4();
    for (qsizetype i = 0; i < std::min<qsizetype>(chars.size(), width); ++i)
        if (cp1252::shownByteOf(char32_t(chars[i])) < 0) return false;
    return true;
}

}  // namespace

CardChecks::CardChecks(CardChecksParts parts)
    : project_(parts.project),
      controls_(parts.controls),
      setup_(parts.setup),
      systemTextForm_(parts.systemTextForm),
      systemText_(parts.systemText),
      dialogs_(parts.dialogs),
      fs_(parts.fs),
      programDir_(std::move(parts.programDir)),
      hooks_(std::move(parts.hooks)),
      selection_(std::make_unique<CardSelection>(project_, controls_, *this)) {
    CreateCardControls& k = controls_;
    k.buttSelectCF.onClick = [this] { buttSelectCF_Click(); };
    k.buttCFCheckAgain.onClick = [this] { buttCFCheckAgain_Click(); };
}

CardChecks::~CardChecks() = default;

std::vector<CardChecks::KeptFolder> CardChecks::keptFolders() const {
    std::vector<KeptFolder> out{{QStringLiteral("/"), QStringLiteral("the system's root folder")},
                                {QDir::homePath(), QStringLiteral("the home folder")},
                                {QDir::currentPath(), QStringLiteral("the working folder")}};
    const std::pair<QString, QString> program[] = {{programDir_, QStringLiteral("the program")},
                                                   {project_.appDir, QStringLiteral("the program's files")},
                                                   {project_.workDir, QStringLiteral("the program's work folder")}};
    for (const auto& [path, what] : program)
        if (!path.isEmpty()) out.push_back({path, what});
    // The running program itself, wherever its data folders were taken from.
    if (QCoreApplication::instance()) out.push_back({QCoreApplication::applicationDirPath(), QStringLiteral("the program")});
    return out;
}

QStringList CardChecks::pathsOf(const std::vector<KeptFolder>& kept) {
    QStringList out;
    for (const KeptFolder& k : kept) out << k.path;
    return out;
}

QStringList CardChecks::keepOffFolders() const { return pathsOf(keptFolders()); }

CardVolume CardChecks::explained(CardVolume v, const std::vector<KeptFolder>& kept) {
    if (v.state != CardVolume::State::Refused || v.keptFolder < 0 || size_t(v.keptFolder) >= kept.size()) return v;
    v.reason = holdsKeptFolder(v.mount.mountPoint, kept[size_t(v.keptFolder)]);
    return v;
}

QString CardChecks::holdsKeptFolder(const QString& mountPoint, const KeptFolder& k) {
    return QStringLiteral("The volume at %1 holds %2 (%3), so it is never written as a card.").arg(mountPoint, k.what, k.path);
}

std::vector<VolumeChoice> CardChecks::pickerRows(std::vector<VolumeChoice> volumes, const std::vector<KeptFolder>& kept) {
    for (VolumeChoice& v : volumes) {
        if (v.keptFolder >= 0 && size_t(v.keptFolder) < kept.size())
            v.refusal = holdsKeptFolder(v.mountPoint, kept[size_t(v.keptFolder)]);
        else if (v.refusal.isEmpty() && tooLargeForCard(v.totalBytes))
            v.refusal = tooLargeDescription(v.mountPoint, v.totalBytes);
    }
    const auto rank = [](const VolumeChoice& v) { return !v.refusal.isEmpty() ? 2 : v.removable ? 0 : 1; };
    std::stable_sort(volumes.begin(), volumes.end(),
                     [&](const VolumeChoice& a, const VolumeChoice& b) { return rank(a) < rank(b); });
    return volumes;
}

CardVolume CardChecks::judgeDrive(const QString& drive) const {
    const std::vector<KeptFolder> kept = keptFolders();
    return explained(fs_.cardVolume(drive, pathsOf(kept)), kept);
}

CardVolume CardChecks::openCard(const QString& folder, CardRoot& root) const {
    return openCardWith(fs_, keptFolders(), folder, root);
}

CardVolume CardChecks::openCardWith(FileSystem& fs, const std::vector<KeptFolder>& kept, const QString& folder,
                                    CardRoot& root) {
    const CardVolume v = explained(fs.openCardRoot(folder, pathsOf(kept), root), kept);
    if (v.state == CardVolume::State::NotReady)
        CardCopy::raise(card_error::CardNotReady, QStringLiteral("CF Card not inserted: ") + v.reason);
    if (v.state == CardVolume::State::Refused) CardCopy::raise(card_error::NotACard, v.reason);
    if (tooLargeForCard(v.totalBytes)) CardCopy::raise(card_error::CardTooLarge, tooLargeDescription(folder, v.totalBytes));
    return v;
}

QString CardChecks::cardChangedSince(const CardRoot& root, const CardVolume& before, bool* gone) const {
    return cardChangedWith(fs_, keepOffFolders(), root, before, gone);
}

QString CardChecks::cardChangedWith(FileSystem& fs, const QStringList& keepOff, const CardRoot& root,
                                    const CardVolume& before, bool* gone) {
    const CardVolume now = fs.cardRootVolume(root, keepOff);
    if (gone) *gone = now.state == CardVolume::State::NotReady;
    if (now.state != CardVolume::State::Ready) return now.reason;
    if (now.mount.id != before.mount.id || now.mount.device != before.mount.device) {
        if (gone) *gone = true;
        return QStringLiteral("%1 is another volume now than the card that was written.").arg(root.path());
    }
    return {};
}

bool CardChecks::tooLargeForCard(int64_t totalBytes) { return totalBytes / 1024 > kMaxCardKiB; }

QString CardChecks::tooLargeDescription(const QString& drive, int64_t totalBytes) {
    return QStringLiteral("The volume at %1 holds %2 KB, more than a CompactFlash card; it is not written.")
        .arg(drive, QString::number(totalBytes / 1024));
}

bool CardChecks::creationAllowed() const {
    const CreateCardControls& k = controls_;
    return k.buttCreateCard.visible() && k.buttCreateCard.enabled();
}

// Checking again looks at the card; it is no edit.
void CardChecks::buttCFCheckAgain_Click() { refreshCardChecks(); }

void CardChecks::buttSelectCF_Click() {
    // Only another drive is an edit: Save writes the drive.
    const auto take = [&](const QString& drive) { selection_->take({drive}); };
    const std::vector<KeptFolder> kept = keptFolders();
    const std::optional<QStringList> pickedSet = dialogs_.pickDrives(QStringLiteral("Select the CompactFlash Card Drive:"),
                                                                     pickerRows(fs_.listVolumes(pathsOf(kept)), kept));
    if (!pickedSet || pickedSet->isEmpty()) return;
    if (pickedSet->size() > 1) {
        // Several cards at once: each is judged on its own.
        selection_->pick(*pickedSet, dialogs_);
        refreshCardChecks();
        return;
    }
    const QString* picked = &pickedSet->first();
    if (picked->isEmpty()) return;
    const CardVolume v = judgeDrive(*picked);
    if (v.state == CardVolume::State::NotReady) {
        // No card in the drive: the drive is taken, and the page says so.
        take(*picked);
        refreshCardChecks();
        return;
    }
    // A volume that is never a card says why; one too large for a card is not a card.
    if (v.state == CardVolume::State::Refused)
        dialogs_.message(v.reason, MsgIcon::Exclamation);
    else if (tooLargeForCard(v.totalBytes))
        dialogs_.message(QStringLiteral("That drive is not a CompactFlash card!"), MsgIcon::Exclamation);
    else
        take(*picked);
    refreshCardChecks();
}

// A list whose every row must be the group of some item of the kind: the music lists
// their tracks, the languages their speech titles.
bool CardChecks::checkGroups(const ListBox& groups, const QString& kind, ComboBox& offenders, Indicator& crc,
                             Label& message, const QString& failed, const QString& passed) {
    const QSet<QString> filled = groupsWithItems(project_.mediaItems, kind);
    QStringList bad;
    for (const QString& g : groups.rows())
        if (!filled.contains(g)) bad << g;
    showOffenders(offenders, bad);
    crc.setColor(bad.isEmpty() ? Indicator::Green : Indicator::Red);
    message.setCaption(bad.isEmpty() ? passed : failed);
    return bad.isEmpty();
}

bool CardChecks::checkMusicLists() {
    CreateCardControls& k = controls_;
    return checkGroups(project_.lstMuList, records::kMusic, k.lstBadMuLists, k.crcMuListCheck, k.lblMuListCheck,
                       QStringLiteral("The following Music List(s) contain no music tracks:"),
                       QStringLiteral("Music Lists OK - All Music Lists contain at least one track."));
}

bool CardChecks::checkLanguages() {
    CreateCardControls& k = controls_;
    return checkGroups(project_.lstLangs, records::kSpeech, k.lstBadLangs, k.crcLangCheck, k.lblLangCheck,
                       QStringLiteral("The following Language(s) contain no Speech Titles:"),
                       QStringLiteral("Languages OK - All languages contain at least one speech title."));
}

void CardChecks::checkSpeechTitles() {
    CreateCardControls& k = controls_;
    // Which title-language pairs have a file, looked up once.
    QSet<QPair<QString, QString>> present;
    for (size_t i = 1; i < project_.mediaItems.size(); ++i) {
        const CardRecord& r = project_.mediaItems[i];
        if (records::isSpeech(r)) present.insert({r.name.toText(), r.group.toText()});
    }
    QStringList bad;
    for (const QString& t : project_.lstSpTitles.rows())
        for (const QString& l : project_.lstLangs.rows())
            if (!present.contains({t, l})) bad << t + QStringLiteral(" - ") + l;
    showOffenders(k.lstBadSpTitles, bad);
    if (!bad.isEmpty()) {
        k.crcSpTitleCheck.setColor(Indicator::Yellow);
        k.lblSpTitleCheck.setCaption(QStringLiteral(
            "The following Speech Title - Language pairs have no corresponding MP3 file.  This IS allowable, just make sure it's what you want!"));
        return;
    }
    k.crcSpTitleCheck.setColor(Indicator::Green);
    k.lblSpTitleCheck.setCaption(QStringLiteral("Speech Titles OK - All speech titles are present in all languages."));
}

QStringList CardChecks::textsTheCardCannotShow() const {
    namespace L = imagelayout;
    Project& p = project_;
    QStringList out;
    // The image holds the first width characters of a text, one byte each; entry() names
    // it, made only for a text that fails.
    auto check = [&](const auto& entry, const QString& text, int width) {
        if (!showsAll(text, width)) out << entry();
    };
    auto named = [](const char* what, const QString& text) {
        return [what, &text] { return QLatin1String(what) + QStringLiteral(": ") + text; };
    };
    for (const TextBox* box : {&setup_.txtCardTitle1, &setup_.txtCardTitle2})
        check(named(box == &setup_.txtCardTitle1 ? "Card Title 1" : "Card Title 2", box->text()), box->text(), L::TitleWidth);
    for (const QString& lang : p.lstLangs.rows()) check(named("Language", lang), lang, L::LanguageNameWidth);
    for (const QString& title : p.lstSpTitles.rows()) check(named("Speech Title", title), title, L::NameWidth);
    for (const QString& list : p.lstMuList.rows()) check(named("Music List", list), list, L::NameWidth);
    // The track list of a music list is the first slot of its name, as for the image.
    QHash<QString, int> firstSlot;
    for (size_t k = 0; k < p.muListNames.size(); ++k)
        if (!firstSlot.contains(p.muListNames[k])) firstSlot.insert(p.muListNames[k], int(k));
    for (const QString& list : p.lstMuList.rows()) {
        const auto slot = firstSlot.constFind(list);
        if (slot == firstSlot.cend() || !p.hasMuTrack(*slot)) continue;
        const int k = *slot;
        for (const QString& track : p.lstMuTrack(k).rows())
            check([&] { return QStringLiteral("Track: ") + list + QStringLiteral(" - ") + track; }, track, L::NameWidth);
    }
    // The display texts reach the image from their boxes; until the dialog is loaded its
    // boxes take the original texts.
    const SystemTextForm& s = systemTextForm_;
    for (int i = 0; i < SystemTextForm::TextCount; ++i) {
        const QString& text = systemText_.loaded() ? s.txtSystemText[size_t(i)].text() : s.lblSystemText[size_t(i)].caption();
        check([&] { return QStringLiteral("Display Text %1: %2").arg(i + 1).arg(text); }, text, L::NameWidth);
    }
    return out;
}

void CardChecks::checkCharacters() {
    CreateCardControls& k = controls_;
    const QStringList bad = textsTheCardCannotShow();
    showOffenders(k.lstBadCharacters, bad);
    if (!bad.isEmpty()) {
        k.crcCharacterCheck.setColor(Indicator::Yellow);
        k.lblCharacterCheck.setCaption(QStringLiteral(
            "The following names and texts contain characters the player cannot display; it shows each such character as \"?\".  This IS allowable, just make sure it's what you want!"));
        return;
    }
    k.crcCharacterCheck.setColor(Indicator::Green);
    k.lblCharacterCheck.setCaption(QStringLiteral("Characters OK - The player can display every name and text."));
}

QStringList CardChecks::overlappingGpsTriggers() const {
    return gpsplan::GpsPlan::of(project_.gpsTriggers).overlapLines();
}

// Two GPS triggers whose circles overlap both fire at the same place: a warning only.
void CardChecks::checkGpsTriggers() {
    CreateCardControls& k = controls_;
    const QStringList overlaps = overlappingGpsTriggers();
    showOffenders(k.lstGpsOverlaps, overlaps);
    if (!overlaps.isEmpty()) {
        k.crcGpsCheck.setColor(Indicator::Yellow);
        k.lblGpsCheck.setCaption(QStringLiteral("The following GPS trigger circles overlap: both triggers of a pair fire at "
                                                "the same place.  This IS allowable, just make sure it's what you want!"));
        return;
    }
    k.crcGpsCheck.setColor(Indicator::Green);
    k.lblGpsCheck.setCaption(QStringLiteral("GPS Triggers OK - No two GPS trigger circles overlap."));
}

bool CardChecks::checkDrive(int64_t totalBytesBefore) {
    CreateCardControls& k = controls_;
    if (selection_->several()) return selection_->showChecks(totalBytesBefore);
    selection_->hideCardList();
    const QString drive = project_.cfDrive.toText();
    if (drive.isEmpty()) {
        k.crcSelectCF.setColor(Indicator::Red);
        k.lblSelectCF.setCaption(QStringLiteral("CF Card Drive is NOT SELECTED"));
        k.lblCFCardPresent.setEnabled(false);
        k.lblCFCardBigEnough.setEnabled(false);
        k.crcCFCardPresent.setColor(Indicator::Grey);
        k.crcCFCardBigEnough.setColor(Indicator::Grey);
        k.buttUpdateFirmware.setEnabled(false);
        return false;
    }
    k.crcSelectCF.setColor(Indicator::Green);
    k.lblSelectCF.setCaption(QStringLiteral("CF Card Drive is ") + drive);
    k.lblCFCardPresent.setEnabled(true);
    k.lblCFCardBigEnough.setEnabled(true);
    const CardVolume v = judgeDrive(drive);
    if (v.state != CardVolume::State::Ready) {
        k.crcCFCardPresent.setColor(Indicator::Red);
        // A volume that is never a card is there, but says why it is not written.
        k.lblCFCardPresent.setCaption(v.state == CardVolume::State::Refused ? v.reason
                                                                            : QStringLiteral("CF Card not inserted"));
        k.crcCFCardBigEnough.setColor(Indicator::Grey);
        k.lblCFCardBigEnough.setEnabled(false);
        return false;
    }
    k.buttUpdateFirmware.setEnabled(true);
    k.crcCFCardPresent.setColor(Indicator::Green);
    k.lblCFCardPresent.setCaption(QStringLiteral("CF Card detected"));
    if (v.totalBytes > totalBytesBefore + kSpareBytes) {
        k.crcCFCardBigEnough.setColor(Indicator::Green);
        k.lblCFCardBigEnough.setCaption(QStringLiteral("CF Card can hold selected tracks."));
        return true;
    }
    k.crcCFCardBigEnough.setColor(Indicator::Red);
    k.lblCFCardBigEnough.setCaption(QStringLiteral("CF card too small - delete tracks"));
    return false;
}

bool CardChecks::checkTrackCount() {
    CreateCardControls& k = controls_;
    if (project_.trackCount.toText().toLongLong() > kMaxTracks) {
        k.crcCheckTrackCount.setColor(Indicator::Red);
        k.lblCheckTrackCount.setCaption(QStringLiteral("Too many tracks, limit is 65,500"));
        return false;
    }
    k.crcCheckTrackCount.setColor(Indicator::Green);
    k.lblCheckTrackCount.setCaption(QStringLiteral("Number of tracks is within limit"));
    return true;
}

void CardChecks::refreshCardChecks() {
    CreateCardControls& k = controls_;
    const bool wasRefreshing = project_.refreshingChecks;
    project_.refreshingChecks = true;

    // Panels only for a project with content; without, the one that says so.
    bool content = false;
    for (size_t i = 1; i < project_.mediaItems.size() && !content; ++i) content = records::isItem(project_.mediaItems[i]);
    for (Frame* fr : {&k.fraCC1, &k.fraCC2, &k.fraCC3, &k.fraCC5, &k.fraCC6, &k.fraCC7, &k.fraCC8}) fr->setVisible(content);
    k.fraCC4.setVisible(true);
    k.fraCCnone.setVisible(!content);
    k.buttCreateCard.setVisible(content);
    k.buttCreateXD3.setVisible(content);
    k.Bar1.setVisible(false);
    k.lblCopyProgress.setVisible(false);

    bool blocked = false;
    // Each check shows its panel; the blocking ones keep the creation buttons disabled.
    if (!checkMusicLists()) blocked = true;
    if (!checkLanguages()) blocked = true;
    checkSpeechTitles();
    checkCharacters();  // a warning only
    checkGpsTriggers();  // a warning only
    // The card's capacity is compared with the total as it stood before this run.
    if (!checkDrive(project_.totalBytes.toText().toLongLong())) blocked = true;
    // The totals recounted: a missing file blocks.
    hooks_.refreshCardTotals();
    if (project_.missingFile) blocked = true;
    if (!checkTrackCount()) blocked = true;
    k.buttCreateCard.setEnabled(!blocked);
    k.buttCreateXD3.setEnabled(!blocked);

    project_.refreshingChecks = wasRefreshing;
}
