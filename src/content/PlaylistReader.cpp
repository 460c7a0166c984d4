#include "content/PlaylistReader.h"

#include "model/Cp1252.h"

#include <QRegularExpression>
#include <algorithm>

namespace playlist {

namespace {

const QChar kTab(u'\t');

// EachLine: a text without a mark is told line by line, UTF-8 where the line is valid UTF-8,
// else Windows-1252, so that one name written in the other encoding (a file whose name is not
// UTF-8, a line added by another program) leaves the other lines as they were written.
enum class Encoding { Utf8, EachLine, Utf16Le, Utf16Be };

QString decodeLine(const QByteArray& bytes, Encoding e) {
    const bool utf8 = e == Encoding::Utf8 || isValidUtf8(bytes);
    return utf8 ? QString::fromUtf8(bytes) : cp1252::decode(bytes);
}

bool hasNul(const QString& s) { return s.contains(QChar(u'\0')); }

// A line of nothing but blanks (and, in an M3U file, TABs) stands for no record, like an
// empty one. In the TAB-separated exports a line of TABs is a row of empty fields.
bool isBlank(const QString& line, bool tabsToo) {
    return std::all_of(line.begin(), line.end(), [&](QChar c) { return c == u' ' || (tabsToo && c == kTab); });
}

// Splits 8-bit text at its line ends.
void splitBytes(const QByteArray& b, qsizetype from, Encoding e, Lines& out) {
    qsizetype start = from;
    auto take = [&](qsizetype end) -> bool {
        const QByteArray raw = b.mid(start, end - start);
        if (e == Encoding::Utf8 && !isValidUtf8(raw)) {
            out.why = QStringLiteral("the line is not valid UTF-8 text");
            return false;
        }
        const QString line = decodeLine(raw, e);
        if (hasNul(line)) { out.why = QStringLiteral("the line holds a NUL character"); return false; }
        out.lines << line;
        return true;
    };
    for (qsizetype i = from; i < b.size(); ++i) {
        const char ch = b[i];
        if (ch != '\r' && ch != '\n') continue;
        if (!take(i)) { out.badLine = int(out.lines.size()) + 1; return; }
        if (ch == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < b.size() && !take(b.size())) out.badLine = int(out.lines.size()) + 1;
}

// Splits UTF-16 text at its line ends; unpaired surrogates and a dangling byte are errors.
void splitUtf16(const QByteArray& b, bool littleEndian, Lines& out) {
    const qsizetype units = (b.size() - 2) / 2;
    auto unit = [&](qsizetype i) -> char16_t {
        const auto lo = uchar(b[2 + 2 * i + (littleEndian ? 0 : 1)]);
        const auto hi = uchar(b[2 + 2 * i + (littleEndian ? 1 : 0)]);
        return char16_t(lo | (hi << 8));
    };
    QString line;
    auto finish = [&]() -> bool {
        for (qsizetype k = 0; k < line.size(); ++k) {
            const QChar c = line[k];
            if (c.isHighSurrogate() && k + 1 < line.size() && line[k + 1].isLowSurrogate()) { ++k; continue; }
            if (c.isSurrogate()) { out.why = QStringLiteral("the line is not valid UTF-16 text"); return false; }
        }
        if (hasNul(line)) { out.why = QStringLiteral("the line holds a NUL character"); return false; }
        out.lines << line;
        line.clear();
        return true;
    };
    bool open = false;  // characters since the last line end
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u != u'\r' && u != u'\n') { line += QChar(u); open = true; continue; }
        if (!finish()) { out.badLine = int(out.lines.size()) + 1; return; }
        open = false;
        if (u == u'\r' && i + 1 < units && unit(i + 1) == u'\n') ++i;
    }
    if ((b.size() - 2) % 2) {
        out.badLine = int(out.lines.size()) + 1;
        out.why = QStringLiteral("the UTF-16 text ends in the middle of a character");
        return;
    }
    if (open && !finish()) out.badLine = int(out.lines.size()) + 1;
}

bool startsWith(const QByteArray& b, std::initializer_list<int> bom) {
    if (b.size() < qsizetype(bom.size())) return false;
    qsizetype i = 0;
    for (int x : bom)
        if (uchar(b[i++]) != x) return false;
    return true;
}

int tabsBefore(const QString& s, qsizetype pos) { return int(s.left(pos).count(kTab)); }

// Field n (1-based) of a TAB-separated line, and the rest after the first n fields.
QString field(const QStringList& fields, int n) { return fields.value(n - 1); }
QString restAfter(const QStringList& fields, int n) { return fields.mid(n).join(kTab); }

bool isFileUrl(const QString& s) { return s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive); }

bool isOtherUrl(const QString& s) {
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return url.match(s).hasMatch();
}

bool isDriveHost(const QString& host) {
    return host.size() == 2 && host[0].unicode() < 128 && host[0].isLetter() && (host[1] == u':' || host[1] == u'|');
}

// The path of a file URL: file:///path, file://localhost/path, file:/path, file://host/path
// (a network path "//host/path"), and file://C:/path as some Windows programs write it.
// Escapes are UTF-8, or Windows-1252 when not valid UTF-8. nullopt when an escape stands
// for a NUL, which no path holds.
std::optional<QString> fileUrlPath(const QString& url) {
    QString rest = url.mid(5);
    if (rest.startsWith(QLatin1String("//"))) {
        const qsizetype slash = rest.indexOf(u'/', 2);
        const QString host = slash < 0 ? rest.mid(2) : rest.mid(2, slash - 2);
        const QString path = slash < 0 ? QString() : rest.mid(slash);
        if (isDriveHost(host)) rest = QLatin1Char('/') + host + path;
        else rest = (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
                        ? path : QStringLiteral("//") + host + path;
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(rest.toUtf8());
    if (bytes.contains('\0')) return std::nullopt;
    QString path = isValidUtf8(bytes) ? QString::fromUtf8(bytes) : cp1252::decode(bytes);
    // file:///C:/Music/a.mp3 and the old file:///C|/Music/a.mp3
    if (path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[1].unicode() < 128 &&
        (path[2] == u':' || path[2] == u'|') && (path.size() == 3 || path[3] == u'/' || path[3] == u'\\')) {
        path = path.mid(1);
        path[1] = u':';
    }
    return path;
}

QString joinClean(const QString& folder, const QString& relative) {
    QStringList parts;
    const QString all = folder + QLatin1Char('/') + relative;
    for (const QString& part : all.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) { if (!parts.isEmpty()) parts.removeLast(); continue; }
        parts << part;
    }
    return (folder.startsWith(u'/') ? QStringLiteral("/") : QString()) + parts.join(u'/');
}

bool isDirective(const QString& line) { return line.startsWith(QLatin1String("#EXT")); }

// A "#" line that is no directive: a comment, unless it names a file.
bool isComment(const QString& line, const FileTest& namesFile) {
    return line.startsWith(u'#') && !isDirective(line) && !(namesFile && namesFile(line));
}

// The reading stops before the end: at line (1-based), for this reason.
void stopAt(Result& r, int line, const QString& why) {
    r.ok = false;
    r.why = why;
    r.stopLine = line;
}

class Reader {
public:
    Reader(const QStringList& lines, int header, const QString& folder, const FileTest& namesFile)
        : lines_(lines), header_(header), folder_(folder), namesFile_(namesFile) {}

    void tabbed(Result& r) {
        for (int i = header_ + 1; i < lines_.size() && !r.stopped(); ++i) {
            const QString& line = lines_[i];
            if (isBlank(line, false)) continue;
            const QStringList f = line.split(kTab);
            if (f.size() < 9) { tooFew(r, i, 9); break; }
            add(r, cardName(field(f, 6)), restAfter(f, 8), i);
        }
    }

    void itunes(Result& r) {
        const QString& h = lines_[header_];
        const int nameCol = 1 + tabsBefore(h, h.indexOf(QLatin1String("Name")));
        const qsizetype loc = h.indexOf(QLatin1String("Location"));
        const int locCol = loc < 0 ? 0 : tabsBefore(h, loc);
        const int needed = std::max(nameCol, locCol ? locCol + 1 : 0);
        for (int i = header_ + 1; i < lines_.size(); ++i) {
            const QString& line = lines_[i];
            if (isBlank(line, false)) continue;
            const QStringList f = line.split(kTab);
            if (f.size() < needed) { tooFew(r, i, needed); break; }
            add(r, cardName(field(f, nameCol)), locCol ? restAfter(f, locCol) : line, i);
        }
    }

    void extm3u(Result& r) {
        // The name of the last #EXTINF line; "" when it gives none, so that the file names
        // its track as in a plain M3U.
        std::optional<QString> pending;
        int pendingLine = 0;
        for (int i = 0; i < lines_.size(); ++i) {
            const QString& line = lines_[i];
            if (isBlank(line, true)) continue;
            if (i == header_ && !line.startsWith(QLatin1String("#EXTINF"))) continue;  // "#EXTM3U" and the like
            if (line.startsWith(QLatin1String("#EXTINF"))) {
                if (pending) add(r, *pending, QString(), pendingLine);
                const qsizetype comma = line.indexOf(u',');
                pending = cardName(comma < 0 ? line : line.mid(comma + 1));
                if (pending->trimmed().isEmpty()) pending = QString();
                pendingLine = i;
                continue;
            }
            if (isDirective(line) || isComment(line, namesFile_)) continue;
            if (pending && !pending->isEmpty()) add(r, *pending, line, i);
            else addNamedByFile(r, line, i);
            pending.reset();
        }
        if (pending) add(r, *pending, QString(), pendingLine);
    }

    void m3u(Result& r) {
        for (int i = 0; i < lines_.size(); ++i) {
            const QString& line = lines_[i];
            if (isBlank(line, true) || isDirective(line) || isComment(line, namesFile_)) continue;
            addNamedByFile(r, line, i);
        }
    }

private:
    void add(Result& r, const QString& name, const QString& written, int i) {
        Entry e;
        e.name = name;
        e.written = written;
        e.path = written.isEmpty() ? QString() : resolvePath(written, folder_);
        e.line = i + 1;
        r.entries.push_back(e);
    }
    void addNamedByFile(Result& r, const QString& written, int i) {
        add(r, QString(), written, i);
        r.entries.back().nameFromFile = true;
    }
    static void tooFew(Result& r, int i, int needed) {
        stopAt(r, i + 1, QStringLiteral("the line has fewer than %1 TAB-separated fields").arg(needed));
    }

    const QStringList& lines_;
    int header_;
    QString folder_;
    const FileTest& namesFile_;
};

}

Lines splitLines(const QByteArray& bytes) {
    Lines out;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) splitBytes(bytes, 3, Encoding::Utf8, out);
    else if (startsWith(bytes, {0xFF, 0xFE})) splitUtf16(bytes, true, out);
    else if (startsWith(bytes, {0xFE, 0xFF})) splitUtf16(bytes, false, out);
    else splitBytes(bytes, 0, Encoding::EachLine, out);
    return out;
}

Kind kindOf(const QString& h) {
    const qsizetype tab = h.indexOf(kTab);
    if (tab >= 0) {
        const QString f = h.left(tab);
        if (f.contains(QLatin1String("Album"))) return Kind::Tabbed;
        if (f.contains(QLatin1String("Name"))) return Kind::Itunes;
        if (f.contains(QLatin1String("#EXT"))) return Kind::ExtM3u;
        return Kind::Invalid;
    }
    if (h.contains(QLatin1String("#EXT"))) return Kind::ExtM3u;
    if (h.contains(QLatin1String(".mp3"), Qt::CaseInsensitive)) return Kind::M3u;
    return Kind::Invalid;
}

int headerLine(const QStringList& lines, const FileTest& namesFile) {
    for (int i = 0; i < lines.size(); ++i)
        if (!isBlank(lines[i], true) && !isComment(lines[i], namesFile)) return i;
    return -1;
}

Kind kindOfLines(const QStringList& lines, int header, const FileTest& namesFile) {
    if (header < 0) return Kind::Invalid;
    const QString& h = lines[header];
    const Kind kind = kindOf(h);
    if (kind != Kind::Invalid || h.contains(kTab) || h.contains(QLatin1String("#EXT"))) return kind;
    for (int i = header + 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (isBlank(line, true) || isDirective(line) || isComment(line, namesFile)) continue;
        if (line.contains(QLatin1String(".mp3"), Qt::CaseInsensitive)) return Kind::M3u;
    }
    return Kind::Invalid;
}

std::optional<QString> listNameOf(const QString& fileName) {
    const QString lower = fileName.toLower();
    qsizetype at = lower.indexOf(QLatin1String(".txt"));
    if (at < 0) at = lower.indexOf(QLatin1String(".m3u"));
    if (at < 0) return std::nullopt;
    return fileName.left(at);
}

bool hasDriveLetter(const QString& p) {
    return p.size() >= 3 && p[0].unicode() < 128 && p[0].isLetter() && p[1] == u':' && (p[2] == u'\\' || p[2] == u'/');
}

bool isRelative(const QString& written) {
    return !written.startsWith(u'/') && !written.startsWith(u'\\') && !hasDriveLetter(written) && !isFileUrl(written) &&
           !isOtherUrl(written);
}

QStringList candidatePaths(const QString& written, const QString& folder) {
    QStringList out;
    auto take = [&](const QString& path) {
        if (path.startsWith(u'/') && !out.contains(path)) out << path;
    };
    for (const QString& w : {written, written.trimmed()}) {
        if (w.isEmpty()) continue;
        if (isRelative(w) && w.contains(u'\\')) take(joinClean(folder, w));
        const QString resolved = resolvePath(w, folder);
        if (!hasDriveLetter(resolved)) take(resolved);
    }
    return out;
}

QString resolvePath(const QString& written, const QString& folder) {
    const std::optional<QString> fromUrl = isFileUrl(written) ? fileUrlPath(written) : std::optional<QString>(written);
    if (!fromUrl) return written;
    QString s = *fromUrl;
    if (hasDriveLetter(s)) return s;
    if (isOtherUrl(s)) return written;
    s.replace(u'\\', u'/');
    if (s.startsWith(u'/')) return s;
    return joinClean(folder, s);
}

QString nameFromPath(const QString& path, bool backslashSeparates) {
    const qsizetype sep = std::max(path.lastIndexOf(u'/'), backslashSeparates ? path.lastIndexOf(u'\\') : qsizetype(-1));
    const QString file = path.mid(sep + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? file : file.left(dot);
}

QString cardName(const QString& name) { return cutName(name.normalized(QString::NormalizationForm_C)); }

QString cutName(const QString& name) {
    if (name.size() <= NameLength) return name;
    qsizetype n = NameLength;
    if (name[n - 1].isHighSurrogate()) --n;
    return name.left(n);
}

Result read(const QByteArray& bytes, const QString& folder, const FileTest& namesFile) {
    Result r;
    const Lines text = splitLines(bytes);
    const int header = headerLine(text.lines, namesFile);
    if (header < 0) {
        if (text.badLine) stopAt(r, text.badLine, text.why);
        return r;
    }
    r.kind = kindOfLines(text.lines, header, namesFile);
    Reader reader(text.lines, header, folder, namesFile);
    switch (r.kind) {
    case Kind::Tabbed: reader.tabbed(r); break;
    case Kind::Itunes: reader.itunes(r); break;
    case Kind::ExtM3u: reader.extm3u(r); break;
    case Kind::M3u: reader.m3u(r); break;
    case Kind::Invalid: return r;
    }
    if (!r.stopped() && text.badLine) stopAt(r, text.badLine, text.why);
    return r;
}

}
