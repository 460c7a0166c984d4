#include "cardcreate/CardRecovery.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardContents.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileRecords.h"
#include "cardimage/CardCreationError.h"
#include "content/Mp3Info.h"
#include "controls/Controls.h"
#include "model/CardFileNames.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <limits>

namespace {
using namespace cardfiles;
using namespace records;

constexpr int kMaxNumberedNames = 10000;

QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

// The n-th name made from "stem.mp3": itself, then "stem (2).mp3", "stem (3).mp3", ...
QString numberedName(const QString& name, int n) {
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype cut = dot > 0 ? dot : name.size();
    return name.left(cut) + QStringLiteral(" (%1)").arg(n) + name.mid(cut);
}

// A character a file name does not take on this system or on the FAT volume it may go to.
bool refused(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || QStringView(u"/\\<>:\"|?*").contains(c);
}
}  // namespace

QString CardRecovery::safeFileName(const QString& stem, const QString& fallback) {
    QString s;
    for (QChar c : stem)
        if (c != QChar(0xFEFF)) s += refused(c) ? QChar(u'_') : c;  // a byte order mark names nothing
    // No hidden file, nothing a shell or a FAT volume trims.
    qsizetype lead = 0;
    while (lead < s.size() && (s[lead] == u'.' || s[lead].isSpace())) ++lead;
    s.remove(0, lead);
    // Cut to the byte limit on a whole character (a surrogate pair stays whole); no
    // character takes less than a byte.
    if (s.size() > kMaxNameBytes) s.truncate(s[kMaxNameBytes].isLowSurrogate() ? kMaxNameBytes - 1 : kMaxNameBytes);
    while (s.toUtf8().size() > kMaxNameBytes) s.chop(s.size() >= 2 && s.back().isLowSurrogate() ? 2 : 1);
    while (!s.isEmpty() && (s.back() == u'.' || s.back().isSpace())) s.chop(1);
    return s.isEmpty() ? fallback : s;
}

QString CardRecovery::copyName(const QString& kind, const QString& name, const QString& group) {
    if (kind == kSpeech)
        return safeFileName(name + QStringLiteral(" - ") + group, QStringLiteral("Speech")) + QStringLiteral(".mp3");
    return safeFileName(name, QStringLiteral("Track")) + QStringLiteral(".mp3");
}

// One recovery: the card's records into the window's Open, their MP3 files into the folder.
class CardRecovery::Run {
public:
    Run(CardRecovery& c, RecoveryResult& result) : c_(c), fs_(c.fs_), res_(result) {}

    void go(const QString& drive) {
        res_.card = fs_.resolveCardDrive(drive);
        try {
            c_.checks_.openCard(res_.card, root_);
        } catch (const CardCreationError& e) {
            res_.problems << e.description();
            return;
        }
        card_ = cardcontents::read(fs_, root_);
        using State = cardcontents::CardFile::State;
        if (card_.state == State::Missing) {
            res_.problems << QStringLiteral("%1: missing; the card holds no project to bring back").arg(kCardFile);
            return;
        }
        if (card_.state == State::Unreadable || card_.state == State::NotACardFile) {
            res_.problems << QStringLiteral("%1: %2; no project could be brought back").arg(kCardFile, card_.problem);
            return;
        }
        if (onTheCard(res_.folder)) {
            res_.problems << QStringLiteral("%1: the folder is on the card; choose a folder on this computer").arg(res_.folder);
            return;
        }
        if (const FsStatus s = fs_.makeFolders(res_.folder); !s) {
            res_.problems << QStringLiteral("%1: the folder could not be made: %2").arg(res_.folder, s.error);
            return;
        }
        const FsListing l = fs_.listFolder(root_.path());
        onCard_ = QSet<QString>(l.regular.begin(), l.regular.end());
        load();
        res_.loaded = true;
    }

private:
    // Whether folder (which may not exist yet) lies on the card: the copies go to this computer.
    bool onTheCard(const QString& folder) const {
        QString existing = folder, rest;
        while (!fs_.folderExists(existing) && existing.contains(u'/') && existing != QLatin1String("/")) {
            const qsizetype slash = existing.lastIndexOf(u'/');
            rest.prepend(existing.mid(slash));
            existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
        }
        const QString real = QDir::cleanPath(fs_.resolveCardDrive(existing) + rest);
        const QString card = root_.path();
        return real == card || real.startsWith(card.endsWith(u'/') ? card : card + QLatin1Char('/'));
    }

    void load() {
        // The project gives way to the card's, read as Open reads a file.
        c_.mp3_.beginBatch();
        c_.cardFile_.clearProject();
        c_.cardFile_.resetReadState();
        // Save asks where, proposing the folder of the copies.
        c_.cardFile_.setFileName(QString());
        c_.cardFile_.setProposedName(joinPath(res_.folder, QStringLiteral("Recovered.crd3")));
        for (CardRecord r : card_.records) {
            if (isItem(r)) {
                if (const auto copy = copyOf(cardcontents::cardNameOfTag(r.tag), cardcontents::describeItem(r),
                                             CardRecovery::copyName(r.kind.toText(), r.name.toText(), r.group.toText()),
                                             r.value.toText()))
                    r.value = CardValue(*copy);
            } else if (r.kind == kSetup && r.group == setupkey::kChimeFile && !card_.internalChime.isEmpty()) {
                const QString chime = r.value.toText();
                QString stem = chime.mid(std::max(chime.lastIndexOf(u'/'), chime.lastIndexOf(u'\\')) + 1);
                if (stem.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive)) stem.chop(4);
                if (const auto copy = copyOf(kChime, QStringLiteral("the internal chime"),
                                             CardRecovery::safeFileName(stem, QStringLiteral("Chime")) + QStringLiteral(".mp3"), chime))
                    r.value = CardValue(*copy);
            }
            if (const Outcome done = c_.cardFile_.dispatchRecord(r); !done) {
                res_.problems << QStringLiteral("%1: reading ended early: %2; the records before were brought back").arg(kCardFile, done.why);
                break;
            }
        }
        if (card_.state == cardcontents::CardFile::State::Damaged)
            res_.problems << QStringLiteral("%1: damaged (%2); the records before were brought back").arg(kCardFile, card_.problem);
        CardFileRecords::postLoadCheck(c_.project_);
        inCardOrder();
        keepFillers();
        c_.cardFile_.finishOpen();
    }

    // The items in the order of their card numbers, as the image build numbered them: the
    // card file keeps speech items before music items, the project they came from may have
    // had them mixed. A card made again numbers every file as before.
    void inCardOrder() {
        auto number = [](const CardRecord& r) {
            const QString name = isItem(r) ? cardcontents::cardNameOfTag(r.tag) : QString();
            return name.isEmpty() ? std::numeric_limits<int>::max() : name.left(4).toInt();
        };
        std::vector<CardRecord>& items = c_.project_.mediaItems;
        if (items.size() > 1)
            std::stable_sort(items.begin() + 1, items.end(),
                             [&](const CardRecord& a, const CardRecord& b) { return number(a) < number(b); });
    }

    // The filler slot of the GPS triggers as the project on the card had it: a project read
    // from a file writes it as one more filler record behind the triggers, one begun anew
    // does not. Open would always leave it so.
    void keepFillers() {
        bool triggersSeen = false, filler = false;
        for (const CardRecord& r : card_.records) {
            if (r.kind == kTrigger) triggersSeen = true;
            else if (triggersSeen && r.kind.toText().isEmpty()) filler = true;
        }
        std::vector<CardRecord>& gps = c_.project_.gpsTriggers;
        if (!gps.empty() && !filler && gps[0].kind.toText().isEmpty()) gps[0].kind = CardValue(kEmpty);
    }

    // The copy in the folder of the card's file name, or nothing when it cannot be made (said
    // in problems); the item then keeps the path it had.
    std::optional<QString> copyOf(const QString& name, const QString& what, const QString& copyName, const QString& before) {
        const QString keeps = QStringLiteral("; it keeps its former path %1").arg(before);
        if (name.isEmpty()) {
            res_.problems << QStringLiteral("%1: the %2 carries no card number%3").arg(kCardFile, what, keeps);
            return std::nullopt;
        }
        if (!onCard_.contains(name)) {
            res_.problems << QStringLiteral("%1: missing on the card (%2)%3").arg(name, what, keeps);
            return std::nullopt;
        }
        c_.dialogs_.processEvents();  // the window repaints between the copies
        const QString source = root_.pathOf(name);
        FsStatus last;
        for (int n = 1; n <= kMaxNumberedNames; ++n) {
            const QString place = numberedName(copyName, n);
            // A file there, or a name this recovery took, is never written over.
            if (taken_.contains(place) || fs_.fileExists(joinPath(res_.folder, place))) continue;
            bool same = false;
            last = fs_.copyToNewFile(source, res_.folder, place, &same);
            if (last.code == EEXIST) continue;
            if (!last) break;
            taken_.insert(place);
            const QString path = joinPath(res_.folder, place);
            res_.copied << QStringLiteral("%1 -> %2").arg(name, path);
            return path;
        }
        res_.problems << QStringLiteral("%1: could not be copied into %2 (%3): %4%5")
                             .arg(name, res_.folder, what, last.ok ? QStringLiteral("no free name") : last.error, keeps);
        return std::nullopt;
    }

    CardRecovery& c_;
    FileSystem& fs_;
    RecoveryResult& res_;
    CardRoot root_;
    cardcontents::CardFile card_;
    QSet<QString> onCard_;  // the regular files of the card's root folder
    QSet<QString> taken_;   // the names in the folder this recovery wrote
};

CardRecovery::CardRecovery(CardRecoveryParts parts)
    : project_(parts.project), menuItem_(parts.menuItem), cardFile_(parts.cardFile), mp3_(parts.mp3),
      dialogs_(parts.dialogs), fs_(parts.fs), checks_(parts.checks) {
    menuItem_.onClick = [this] { mnuFileOpenFromCard_Click(); };
}

RecoveryResult CardRecovery::recover(const QString& drive, const QString& folder) {
    RecoveryResult r;
    r.folder = cleanAbsolute(folder);  // the items keep full paths
    Run(*this, r).go(drive);
    return r;
}

void CardRecovery::mnuFileOpenFromCard_Click() {
    if (!cardFile_.mayDiscardChanges()) return;
    const std::vector<CardChecks::KeptFolder> kept = checks_.keptFolders();
    const std::optional<QString> drive = dialogs_.pickDrive(
        QStringLiteral("Select the CompactFlash Card Drive:"), CardChecks::pickerRows(fs_.listVolumes(checks_.keepOffFolders()), kept));
    if (!drive || drive->isEmpty()) return;
    const std::optional<QString> folder =
        dialogs_.pickFolder(QStringLiteral("Select the folder to receive the MP3 files of the card."), QDir::homePath());
    if (!folder || folder->isEmpty()) return;
    dialogs_.setBusy(true);
    dialogs_.processEvents();
    const RecoveryResult r = recover(*drive, *folder);
    dialogs_.setBusy(false);
    report(r);
}

void CardRecovery::report(const RecoveryResult& r) {
    MessageRequest m;
    m.icon = r.complete() ? MsgIcon::Information : MsgIcon::Exclamation;
    if (!r.loaded)
        m.text = QStringLiteral("No project could be brought back from the card at %1.").arg(r.card);
    else if (r.complete())
        m.text = QStringLiteral("The project was brought back from the card at %1.  Its MP3 files were copied to %2.").arg(r.card, r.folder);
    else
        m.text = QStringLiteral("The project was brought back from the card at %1 only in part.  Its MP3 files were copied to %2.")
                     .arg(r.card, r.folder);
    // A card of many missing files names the first of them; the command line names all.
    constexpr int shown = 30;
    QStringList lines = r.problems.mid(0, shown);
    if (r.problems.size() > shown) lines << QStringLiteral("... and %1 more").arg(r.problems.size() - shown);
    m.detail = lines.join(QLatin1Char('\n'));
    dialogs_.messageBox(m);
}
