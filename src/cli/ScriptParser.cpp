#include "cli/ScriptParser.h"

namespace {
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
}

namespace script {

ScriptLine parseLine(const QString& line) {
    ScriptLine out;
    const QChar q = QLatin1Char('"');
    int i = 0;
    const int n = int(line.size());
    while (true) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        if (out.words.empty() && line[i] == QLatin1Char('#')) break;
        ScriptWord w;
        if (line[i] == q) {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == q) {
                    if (i + 1 < n && line[i + 1] == q) { w.text += q; i += 2; continue; }
                    ++i;
                    closed = true;
                    break;
                }
                w.text += line[i++];
            }
            if (!closed) { out.error = QStringLiteral("a quoted word is not closed"); return out; }
            if (i < n && !isBlank(line[i])) {
                out.error = QStringLiteral("a blank must follow the closing quote");
                return out;
            }
        } else {
            while (i < n && !isBlank(line[i])) {
                if (line[i] == q) {
                    out.error = QStringLiteral("a quote inside a word (quote the whole word)");
                    return out;
                }
                w.text += line[i++];
            }
        }
        out.words.push_back(std::move(w));
    }
    return out;
}

QString quote(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\"\""); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        default: out += c; break;
        }
    }
    out += QLatin1Char('"');
    return out;
}

}
