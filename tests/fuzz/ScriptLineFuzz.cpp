// Lines of an operator script: splitting never fails in a way other than a reported error,
// and the words written back in quotes split into the same words.
#include "cli/ScriptParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ScriptLine parsed = script::parseLine(line);
    if (!parsed.error.isEmpty()) return 0;
    QString again;
    for (const ScriptWord& w : parsed.words) {
        QString text = w.text;
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        again += QLatin1String(" \"") + text + QLatin1Char('"');
    }
    const ScriptLine back = script::parseLine(again);
    if (!back.error.isEmpty() || back.words.size() != parsed.words.size()) std::abort();
    for (size_t i = 0; i < back.words.size(); ++i)
        if (back.words[i].text != parsed.words[i].text || !back.words[i].quoted) std::abort();
    (void)script::quote(line);
    return 0;
}
