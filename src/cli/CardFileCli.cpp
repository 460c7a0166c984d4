// loadwise-cli convert and show: the card file as data, without the window.
#include "cli/CliCommands.h"
#include "cli/CommandHelp.h"

#include "cardfile/CardFileData.h"
#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileRecords.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"

namespace {

// A text with quotes, backslashes, NULs and other control characters made visible.
QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u == 0) out += QStringLiteral("\\0");
        else if (u == '"') out += QStringLiteral("\\\"");
        else if (u == '\\') out += QStringLiteral("\\\\");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else out += ch;
    }
    return out + QLatin1Char('"');
}

QString describe(const CardValue& v, bool utf8) {
    switch (v.type()) {
    case CardValue::Type::Empty: return QStringLiteral("empty");
    case CardValue::Type::Integer: return QStringLiteral("int:%1").arg(v.rawInt());
    case CardValue::Type::Boolean: return v.rawInt() ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
    case CardValue::Type::Text:
        return (utf8 ? QStringLiteral("text(utf-8):") : QStringLiteral("text:")) + quoted(v.toText());
    }
    return {};
}
}

bool saveCardFile(const CardFileData& data, FileSystem& fs, const QString& path) {
    if (const QString lost = data.unsavedListsMessage(); !lost.isEmpty())
        errorLine(QString(lost).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const CardFileResult saved = data.save(fs, path);
    if (!saved.ok) errorLine(saved.why);
    return saved.ok;
}

bool openCardFile(CardFileData& data, FileSystem& fs, const QString& path) {
    TagLibReader tags{cp1252::decode};
    const auto opened = data.open(fs, tags, path);
    if (!opened.ok || opened.damaged) {
        errorLine(opened.why + QStringLiteral("  Nothing was written."));
        return false;
    }
    return true;
}

int cliConvert(const QStringList& given) {
    const QStringList args = commandhelp::withoutSeparator(given);
    if (args.size() != 2) {
        errorLine(QStringLiteral("convert needs two arguments: IN.crd3 OUT.crd3"));
        return 2;
    }
    PosixFileSystem fs;
    CardFileData data;
    if (!openCardFile(data, fs, args[0])) return 1;
    return saveCardFile(data, fs, args[1]) ? 0 : 1;
}

int cliShow(const QStringList& given) {
    const QStringList args = commandhelp::withoutSeparator(given);
    if (args.size() != 1) {
        errorLine(QStringLiteral("show needs one argument: FILE.crd3"));
        return 2;
    }
    PosixFileSystem fs;
    QByteArray bytes;
    if (const FsStatus s = fs.readFile(args[0], bytes, cardfile::kMaxCardFileBytes); !s) {
        errorLine(QStringLiteral("%1: %2").arg(args[0], s.error));
        return 1;
    }
    CardFileReader reader(bytes);
    CardRecord r;
    int n = 0;
    for (;;) {
        const auto s = reader.next(r);
        if (n == 0 && s != CardFileReader::Status::Record) {
            // Nothing reads as a record: not a card file at all, rather than a damaged one.
            errorLine(CardFileRecords::notACardFileMessage(args[0]));
            return 1;
        }
        if (s == CardFileReader::Status::End) break;
        if (s == CardFileReader::Status::Damaged) {
            std::fflush(stdout);
            errorLine(QStringLiteral("%1: damaged at byte %2: %3").arg(args[0], QString::number(reader.recordOffset()), reader.problem()));
            return 1;
        }
        const auto& u = reader.utf8Fields();
        // Built by concatenation: the texts may hold "%1" themselves.
        const QString line = QString::number(n++) + QStringLiteral(" @") + QString::number(reader.recordOffset()) +
                             QStringLiteral("  kind=") + describe(r.kind, u[0]) +
                             QStringLiteral("  name=") + describe(r.name, u[1]) +
                             QStringLiteral("  group=") + describe(r.group, u[2]) +
                             QStringLiteral("  value=") + describe(r.value, u[3]) +
                             QStringLiteral("  endlessLoop=") + QString::number(r.endlessLoop) +
                             QStringLiteral(" cancelOnInt=") + QString::number(r.cancelOnInt) +
                             QStringLiteral(" loudVolume=") + QString::number(r.loudVolume) +
                             QStringLiteral("  tag=") + quoted(r.tag) + QLatin1Char('\n');
        std::fputs(line.toUtf8().constData(), stdout);
    }
    return 0;
}
