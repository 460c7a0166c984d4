#include "cardcreate/CardVerifier.h"

#include "cardcreate/CardChecks.h"
#include "cardcreate/CardContents.h"
#include "cardcreate/CreateCardControls.h"
#include "cardcreate/FirmwareUpdate.h"
#include "cardimage/CardCreationError.h"
#include "cardimage/ImageDecoder.h"
#include "cardimage/ImageLayout.h"
#include "model/CardFileNames.h"
#include "model/Project.h"
#include "model/RecordKinds.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QHash>
#include <algorithm>
#include <QSet>

namespace {
using namespace cardfiles;
using Kind = CardFinding::Kind;
// The settings file is a few ten thousand bytes of text; anything much larger is no settings file.
constexpr int64_t kMaxSettingsBytes = 1 << 20;
// The problems of a damaged settings file named one by one; the rest are counted.
constexpr int kProblemsNamed = 5;

QString itemKey(const CardRecord& r) {
    return r.kind.toText() + QLatin1Char('\n') + r.name.toText() + QLatin1Char('\n') + r.group.toText();
}
}  // namespace

QString CardFinding::kindWord(Kind k) {
    switch (k) {
    case Kind::Missing: return QStringLiteral("missing");
    case Kind::Differing: return QStringLiteral("differing");
    case Kind::Unexpected: return QStringLiteral("unexpected");
    case Kind::Unreadable: return QStringLiteral("unreadable");
    }
    return {};
}

QString CardFinding::text() const {
    return kindWord(kind) + QStringLiteral(": ") + file + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
}

QString CardReport::verdict() const {
    return whole() ? QStringLiteral("The card at %1 is whole.").arg(folder) : QStringLiteral("The card at %1 is not whole.").arg(folder);
}

QStringList CardReport::lines(int findingsShown) const {
    QStringList out;
    out << QStringLiteral("Card: ") + folder;
    out << QStringLiteral("Firmware version: ") + (firmwareVersion.isEmpty() ? QStringLiteral("none") : firmwareVersion);
    out << QStringLiteral("Settings image: ") +
               (identifier.isEmpty() ? QStringLiteral("does not decode") : QStringLiteral("identifier ") + identifier);
    out << QStringLiteral("MP3 files compared byte for byte with %1: %2").arg(comparedWith).arg(compared);
    if (!notCompared.isEmpty())
        out << QStringLiteral("MP3 files not compared, their sources are not on this computer: ") +
                   notCompared.join(QStringLiteral(", "));
    const int shown = findingsShown < 0 ? int(findings.size()) : std::min(findingsShown, int(findings.size()));
    for (int i = 0; i < shown; ++i) out << findings[size_t(i)].text();
    if (shown < int(findings.size())) out << QStringLiteral("... and %1 more findings").arg(int(findings.size()) - shown);
    return out;
}

// One verification: what the card holds, judged file by file.
class CardVerifier::Run {
public:
    Run(CardVerifier& v, const Project* sources, CardReport& report)
        : v_(v), fs_(v.fs_), sources_(sources), report_(report) {}

    void go(const QString& drive) {
        if (!open(drive) || !list()) return;
        cardFile();
        settingsImage();
        firmware();
        programFile(kCalibration, joinPath(v_.project_.filesDir, kCalibration));
        programFile(kConfig, joinPath(v_.project_.filesDir, kConfig));
        chime();
        tracks();
        imageReferences();
        leftovers();
    }

private:
    void find(Kind k, const QString& file, const QString& detail = {}) { report_.findings.push_back({k, file, detail}); }

    bool open(const QString& drive) {
        report_.folder = drive;
        if (drive.isEmpty()) {
            find(Kind::Unreadable, QStringLiteral("(no drive)"), QStringLiteral("no CF card drive is selected"));
            return false;
        }
        const QString folder = fs_.resolveCardDrive(drive);
        report_.folder = folder;
        // The card is opened as every card is, with the same refusals, but only ever read.
        try {
            v_.checks_.openCard(folder, root_);
        } catch (const CardCreationError& e) {
            find(Kind::Unreadable, folder, e.description());
            return false;
        }
        return true;
    }

    bool list() {
        listing_ = fs_.listFolder(root_.path());
        if (!listing_.ok) {
            find(Kind::Unreadable, root_.path(), listing_.error);
            return false;
        }
        return true;
    }

    // Whether name is on the card as a regular file; a finding when it is not, once for a
    // name that several records call for.
    bool present(const QString& name, const QString& what) {
        expected_.insert(name);
        const bool reported = failed_.contains(name);
        auto fail = [&](Kind k, const QString& detail) {
            if (!reported) find(k, name, detail);
            failed_.insert(name);
            return false;
        };
        if (listing_.folders.contains(name)) return fail(Kind::Unreadable, what + QStringLiteral(": a folder, not a file"));
        if (!listing_.files.contains(name)) return fail(Kind::Missing, what);
        if (!listing_.regular.contains(name)) return fail(Kind::Unreadable, what + QStringLiteral(": not a regular file"));
        return true;
    }

    // Compares the card's name with source, size first. True when they are equal.
    bool compare(const QString& name, const QString& source, const QString& what) {
        const FsSize card = fs_.fileSize(root_.pathOf(name));
        if (!card.ok()) {
            find(Kind::Unreadable, name, what + QStringLiteral(": ") + card.error);
            return false;
        }
        const FsSize src = fs_.fileSize(source);
        if (!src.ok()) {
            find(Kind::Unreadable, source, QStringLiteral("the source of %1: %2").arg(name, src.error));
            return false;
        }
        if (*card.bytes != *src.bytes) {
            find(Kind::Differing, name, QStringLiteral("%1: %2 bytes, but its source %3 has %4 bytes")
                                            .arg(what, QString::number(*card.bytes), source, QString::number(*src.bytes)));
            return false;
        }
        FsCompare cmp;
        if (const FsStatus s = fs_.compareWithSource(source, root_, name, nullptr, &cmp); !s) {
            if (cmp.sourceFailed) find(Kind::Unreadable, source, QStringLiteral("the source of %1: %2").arg(name, s.error));
            else find(Kind::Unreadable, name, what + QStringLiteral(": ") + s.error);
            return false;
        }
        if (!cmp.equal) {
            find(Kind::Differing, name, QStringLiteral("%1: differs from its source %2 from byte %3")
                                            .arg(what, source, QString::number(cmp.firstDifference)));
            return false;
        }
        return true;
    }

    void cardFile() {
        const QString what = QStringLiteral("the card file");
        if (!present(kCardFile, what)) return;
        card_ = cardcontents::read(fs_, root_);
        using State = cardcontents::CardFile::State;
        switch (card_.state) {
        case State::Read: break;
        case State::Damaged: find(Kind::Unreadable, kCardFile, QStringLiteral("damaged: ") + card_.problem); break;
        case State::NotACardFile: find(Kind::Unreadable, kCardFile, QStringLiteral("no card file: ") + card_.problem); break;
        case State::Missing:
        case State::Unreadable: find(Kind::Unreadable, kCardFile, card_.problem); break;
        }
        for (const cardcontents::Item& i : card_.items)
            if (i.cardName.isEmpty())
                find(Kind::Unreadable, kCardFile,
                     QStringLiteral("the %1 carries no card number (tag \"%2\")").arg(i.what, i.record.tag));
    }

    void settingsImage() {
        const QString what = QStringLiteral("the settings image");
        if (!present(kSettings, what)) return;
        QByteArray text;
        if (const FsStatus s = fs_.readFile(root_.pathOf(kSettings), text, kMaxSettingsBytes); !s) {
            find(Kind::Unreadable, kSettings, what + QStringLiteral(": ") + s.error);
            return;
        }
        if (!imagedecode::looksLikeHexText(text)) {
            find(Kind::Unreadable, kSettings, what + QStringLiteral(": not Intel HEX text"));
            return;
        }
        const imagedecode::HexCheck hex = imagedecode::readImageHex(text);
        const imagedecode::Description d = imagedecode::describeImage(hex.image);
        const QStringList problems = hex.problems + d.problems;
        for (int i = 0; i < problems.size() && i < kProblemsNamed; ++i) find(Kind::Unreadable, kSettings, problems[i]);
        if (problems.size() > kProblemsNamed)
            find(Kind::Unreadable, kSettings, QStringLiteral("and %1 more problems").arg(problems.size() - kProblemsNamed));
        if (!problems.isEmpty()) return;
        const unsigned id = unsigned(uint8_t(hex.image[0])) << 8 | uint8_t(hex.image[1]);
        report_.identifier = QStringLiteral("0x") + QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
        for (int n : d.fileNumbers) imageNames_ << cardcontents::cardNameOfNumber(n);
        imageChime_ = uint8_t(hex.image[imagelayout::OptionFlags]) & imagelayout::FlagInternalChime;
    }

    // The MP3 files the image names that the card file does not: each must be there too.
    void imageReferences() {
        for (const QString& name : imageNames_)
            if (!expected_.contains(name)) present(name, QStringLiteral("named by the settings image"));
    }

    void firmware() {
        if (!present(kFirmware, QStringLiteral("the firmware"))) return;
        QString line;
        if (const FsStatus s = fs_.readCardFirstLine(root_, kFirmware, line); !s) {
            find(Kind::Unreadable, kFirmware, QStringLiteral("the firmware: ") + s.error);
            return;
        }
        report_.firmwareVersion = FirmwareUpdate::versionOfLine(line);
        // The program's own firmware of the same version is what the card should hold.
        const QString ours = joinPath(v_.project_.firmwareDir, kFirmware);
        if (!report_.firmwareVersion.isEmpty() && report_.firmwareVersion == v_.project_.firmwareVersion && fs_.fileExists(ours))
            compare(kFirmware, ours, QStringLiteral("the firmware ") + report_.firmwareVersion);
    }

    void programFile(const QString& name, const QString& source) {
        const QString what = name == kCalibration ? QStringLiteral("the calibration sound") : QStringLiteral("the configuration file");
        if (present(name, what) && fs_.fileExists(source)) compare(name, source, what);
    }

    // The internal chime, when the card file or the image asks for it.
    void chime() {
        if (card_.internalChime.isEmpty() && !imageChime_) return;
        const QString what = QStringLiteral("the internal chime");
        if (present(kChime, what) && !card_.internalChime.isEmpty() && fs_.fileExists(card_.internalChime))
            compare(kChime, card_.internalChime, what);
    }

    // The MP3 file of every item of the card file, compared with its source.
    void tracks() {
        QMultiHash<QString, QString> given;  // the project's items by kind, name and group
        if (sources_) {
            report_.comparedWith = QStringLiteral("the project");
            for (size_t i = 1; i < sources_->mediaItems.size(); ++i)
                if (records::isItem(sources_->mediaItems[i]))
                    given.insert(itemKey(sources_->mediaItems[i]), sources_->mediaItems[i].value.toText());
        } else {
            report_.comparedWith = QStringLiteral("the sources named in ") + kCardFile;
        }
        for (const cardcontents::Item& i : card_.items) {
            v_.dialogs_.processEvents();
            if (i.cardName.isEmpty() || !present(i.cardName, i.what)) {
                if (const auto at = given.find(itemKey(i.record)); at != given.end()) given.erase(at);
                continue;
            }
            QString source = i.record.value.toText();
            if (sources_) {
                const auto at = given.find(itemKey(i.record));
                if (at == given.end()) {
                    find(Kind::Differing, i.cardName, i.what + QStringLiteral(": not in the project"));
                    continue;
                }
                source = at.value();
                given.erase(at);
            }
            if (source.isEmpty() || !fs_.fileExists(source)) {
                report_.notCompared << i.cardName;
                continue;
            }
            if (compare(i.cardName, source, i.what)) ++report_.compared;
        }
        // What the project holds and the card does not.
        if (sources_ && card_.hasRecords())
            for (size_t i = 1; i < sources_->mediaItems.size(); ++i) {
                const CardRecord& r = sources_->mediaItems[i];
                if (!records::isItem(r) || !given.contains(itemKey(r))) continue;
                given.remove(itemKey(r), r.value.toText());
                find(Kind::Missing, r.value.toText(), cardcontents::describeItem(r) + QStringLiteral(" of the project is not on the card"));
            }
    }

    void leftovers() {
        for (const QString& f : listing_.files)
            if (!expected_.contains(f)) find(Kind::Unexpected, f, QStringLiteral("nothing refers to it"));
        for (const QString& f : listing_.folders)
            if (!expected_.contains(f)) find(Kind::Unexpected, f + QLatin1Char('/'), QStringLiteral("a folder"));
        for (const QString& f : listing_.undecodable)
            find(Kind::Unexpected, f, QStringLiteral("a name that is no valid text"));
    }

    CardVerifier& v_;
    FileSystem& fs_;
    const Project* sources_;
    CardReport& report_;
    CardRoot root_;
    FsListing listing_;
    cardcontents::CardFile card_;
    QSet<QString> expected_;    // the names something refers to
    QSet<QString> failed_;      // the names reported missing or no file
    QStringList imageNames_;    // the MP3 files the image names, in its order
    bool imageChime_ = false;   // the image plays the internal chime
};

CardVerifier::CardVerifier(CardVerifierParts parts)
    : project_(parts.project), controls_(parts.controls), dialogs_(parts.dialogs), fs_(parts.fs), checks_(parts.checks) {
    controls_.buttVerifyCard.onClick = [this] { buttVerifyCard_Click(); };
}

CardReport CardVerifier::verify(const QString& drive, const Project* sources) {
    CardReport report;
    Run(*this, sources, report).go(drive);
    return report;
}

void CardVerifier::buttVerifyCard_Click() {
    const QString drive = project_.cfDrive.toText();
    if (drive.isEmpty()) {
        dialogs_.message(QStringLiteral("No CF card drive is selected.  Choose the card with \"Select...\" first."),
                         MsgIcon::Exclamation);
        return;
    }
    bool hasItems = false;
    for (const CardRecord& r : project_.mediaItems) hasItems = hasItems || records::isItem(r);
    dialogs_.setBusy(true);
    dialogs_.processEvents();
    const CardReport report = verify(drive, hasItems ? &project_ : nullptr);
    dialogs_.setBusy(false);
    MessageRequest m;
    m.text = report.verdict();
    m.icon = report.whole() ? MsgIcon::Information : MsgIcon::Exclamation;
    m.detail = report.lines(kFindingsShown).join(QLatin1Char('\n'));
    dialogs_.messageBox(m);
}
