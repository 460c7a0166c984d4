#include "cardfile/OldCardConversion.h"

#include "cardfile/CardFileRecords.h"
#include "cardfile/OldCardReader.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <limits>

using namespace records;

namespace {
QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }
}

QString OldCardConversion::shown(const QString& text) {
    QString out;
    for (const QChar ch : text) {
        if (ch.unicode() == 0)
            out += QStringLiteral("\\0");
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            out += QStringLiteral("\\x") + QString::number(ch.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            out += ch;
    }
    return out;
}

const QString& OldCardConversion::folderCaption() {
    static const QString caption =
        QStringLiteral("MP3 files on card do not exist on this computer.  Select folder to receive them.");
    return caption;
}

OldCardConversion::OldCardConversion(Project& project, ImportTarget& target, Dialogs& dialogs, FileSystem& fs)
    : project_(project), into_(target), dialogs_(dialogs), fs_(fs) {}

OldCardResult OldCardConversion::importPath(const QString& path) {
    OldCardResult r = importFile(path);
    r.why = shown(r.why);
    for (QString& line : r.skipped) line = shown(line);
    return r;
}

OldCardResult OldCardConversion::importFile(const QString& path) {
    QByteArray bytes;
    if (const FsStatus s = fs_.readFile(path, bytes, MaxBytes); !s)
        return OldCardResult::failure(CardFileRecords::notOpenedMessage(path, s.error));
    OldCardReader reader(bytes);
    CardRecord r;
    CardFileReader::Status status = reader.next(r);
    if (status == CardFileReader::Status::End)
        return OldCardResult::failure(QStringLiteral("The card file %1 holds no records and was not imported.").arg(path));
    if (status == CardFileReader::Status::Damaged)
        return OldCardResult::failure(QStringLiteral("The card file %1 is damaged (%2, at byte 0) and was not imported.")
                                  .arg(path, reader.problem()));

    // The first record reads: the project gives way to the file.
    into_.beginReading();
    const QFileInfo info(cleanAbsolute(path));
    cardRoot_ = info.absolutePath();
    cardFiles_.reset();
    target_.reset();
    folderCancelled_ = false;
    written_.clear();
    copied_.clear();
    // The first Save asks where, proposing the imported name with "3" in the file's folder.
    into_.proposeName(joinPath(cardRoot_, info.fileName() + QLatin1Char('3')));

    OldCardResult result;
    for (; status == CardFileReader::Status::Record; status = reader.next(r)) {
        Outcome done;
        if (r.kind == kPowerUp) {
            project_.powerUp = r;
            if (r.tag == kOldPowerUpMusicTag) project_.powerUp.kind = CardValue(kMusic);
            else if (r.tag == kOldPowerUpSpeechTag) project_.powerUp.kind = CardValue(kSpeech);
        } else if (r.kind == kMusic) {
            const Located found = locateMusicFile(r);
            if (found.skipped) {
                result.skipped << found.why;
                continue;
            }
            done = found ? into_.dispatchRecord(r) : Outcome(found);
        } else {
            done = into_.dispatchRecord(r);
        }
        if (!done) {
            result.complete = false;
            result.folderCancelled = folderCancelled_;
            result.why = QStringLiteral("The card file %1 was imported only in part: at byte %2, %3.")
                               .arg(path, QString::number(reader.recordOffset()), done.why);
            break;
        }
    }
    if (status == CardFileReader::Status::Damaged) {
        result.complete = false;
        result.why = QStringLiteral("The card file %1 is damaged (%2, at byte %3) and was read only in part.")
                           .arg(path, reader.problem(), QString::number(reader.recordOffset()));
    }
    into_.finishReading();
    result.copied = copied_;
    return result;
}

std::optional<QString> OldCardConversion::cardFileName(const QString& tag3) {
    if (!cardFiles_) {
        const FsListing l = fs_.listFolder(cardRoot_);
        cardFiles_ = l.ok ? l.files : QStringList();
        cardListError_ = l.ok ? QString() : l.error;
    }
    const QString wanted = tag3 + QStringLiteral(".mp3");
    for (const QString& name : *cardFiles_)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
    return std::nullopt;
}

OldCardConversion::Located OldCardConversion::locateMusicFile(CardRecord& r) {
    const QString value = r.value.toText();
    if (value.startsWith(u'/') && fs_.fileExists(value)) return {};
    const QString track = QStringLiteral("\"%1\" of the music list \"%2\"").arg(r.name.toText(), r.group.toText());
    // A track whose file cannot be taken from the card is left out; the reading goes on.
    const std::optional<QString> kept = OldCardReader::keptPath(value);
    if (!kept)
        return Located::skip(QStringLiteral("%1: its path \"%2\" does not end in a plain folder and file name").arg(track, value));
    const std::optional<QString> name = cardFileName(OldCardReader::oldTag(r));
    if (!name)
        return Located::skip(cardListError_.isEmpty()
            ? QStringLiteral("%1: the MP3 file %2.mp3 is not in %3").arg(track, OldCardReader::oldTag(r), cardRoot_)
            : QStringLiteral("%1: the folder %2, which holds the MP3 files of the card, could not be read: %3")
                  .arg(track, cardRoot_, cardListError_));
    if (!target_) {
        target_ = dialogs_.pickFolder(folderCaption(), QDir::homePath());
        if (!target_ || target_->isEmpty()) {
            target_.reset();
            folderCancelled_ = true;
            return Located::end(QStringLiteral("no folder was chosen to receive the MP3 files of the card"));
        }
        target_ = cleanAbsolute(*target_);  // the items keep full paths
    }
    const QString source = joinPath(cardRoot_, *name);
    const auto target = placeCopy(source, *kept);
    if (!target) {
        // A card file that cannot be read (a bad sector of an old card) loses only its track;
        // a copy that fails in the chosen folder ends the reading.
        QByteArray bytes;
        if (const FsStatus s = fs_.readFile(source, bytes, std::numeric_limits<int64_t>::max());
            !s && s.code != EFBIG)
            return Located::skip(QStringLiteral("%1: the MP3 file %2 could not be read: %3").arg(track, source, s.error));
        return Located::end(target.why);
    }
    r.value = CardValue(*target);
    return {};
}

namespace {
// The n-th name made from name: itself, then "stem (2).ext", "stem (3).ext", ... The
// extension is what follows the last point, unless the name starts with it.
QString numberedName(const QString& name, int n) {
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype cut = dot > 0 ? dot : name.size();
    return name.left(cut) + QStringLiteral(" (%1)").arg(n) + name.mid(cut);
}
constexpr int kMaxNumberedNames = 10000;
}  // namespace

::Result<QString> OldCardConversion::placeCopy(const QString& source, const QString& kept) {
    const qsizetype slash = kept.indexOf(u'/');
    const QString folder = slash < 0 ? QString() : kept.left(slash);
    const QString file = kept.mid(slash + 1);
    // The chosen folder is made when it is not there yet (as the command line names it).
    if (const FsStatus s = fs_.makeFolders(*target_); !s)
        return Outcome::failure(QStringLiteral("the folder %1 could not be made: %2").arg(*target_, s.error));
    FsStatus last;
    // The track's folder: the kept name, or the first free name made from it when that is a
    // link or a file.
    for (int f = 1; f <= (folder.isEmpty() ? 1 : kMaxNumberedNames); ++f) {
        const QString dir = folder.isEmpty() ? QString() : numberedName(folder, f) + QLatin1Char('/');
        bool folderTaken = false;
        for (int n = 1; n <= kMaxNumberedNames && !folderTaken; ++n) {
            const QString place = dir + numberedName(file, n);
            if (written_.contains(place)) continue;
            bool same = false;
            last = fs_.copyToNewFile(source, *target_, place, &same);
            if (last.ok) {
                // Taken by this import, whether written or found: the next track of that name
                // gets a file of its own, in every import alike.
                written_.insert(place);
                if (!same) copied_ << joinPath(*target_, place);
                return joinPath(*target_, place);
            }
            if (last.code == ENOTDIR && !dir.isEmpty()) folderTaken = true;
            else if (last.code != EEXIST)
                return Outcome::failure(QStringLiteral("the MP3 file %1 could not be copied to %2: %3")
                                            .arg(source, joinPath(*target_, place), last.error));
        }
        if (!folderTaken) break;
    }
    return Outcome::failure(QStringLiteral("the MP3 file %1 could not be copied into %2: no free name was found for %3 (%4)")
                                .arg(source, *target_, kept, last.error));
}
