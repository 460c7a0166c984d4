// The playlist reader and the playlist import on arbitrary bytes.
#include "ImportFuzzCore.h"
#include "content/PlaylistImport.h"
#include "content/PlaylistReader.h"
#include "model/Project.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = QStringLiteral("/fuzz/lists");
    // Some "#" lines name files: those whose length is a multiple of three.
    const playlist::FileTest namesFile = [](const QString& w) { return w.size() % 3 == 0; };
    const playlist::Result r = playlist::read(bytes, folder, namesFile);
    for (const playlist::Entry& e : r.entries) {
        if (e.name.size() > playlist::NameLength) std::abort();
        if (e.line < 1) std::abort();
        if (e.path.contains(QChar(u'\0'))) std::abort();  // no path holds a NUL
        if (e.written.isEmpty() != e.path.isEmpty()) std::abort();
        if (e.nameFromFile && !e.name.isEmpty()) std::abort();
        (void)playlist::nameFromPath(e.path);
        for (const QString& c : playlist::candidatePaths(e.written, folder))
            if (!c.startsWith(u'/') || c.contains(QChar(u'\0'))) std::abort();  // only absolute paths are looked up
    }
    if (r.stopped() && r.why.isEmpty()) std::abort();
    if (r.stopped() != (r.stopLine > 0)) std::abort();  // a stop always has its line

    ImportFuzzCore& c = ImportFuzzCore::get(data, size);
    if (c.core.p.lstMuList.count() > 50) c.core.p.clear();  // keep the project small across inputs
    c.core.playlistImport->importFile(QStringLiteral("/fuzz/lists/Fuzz.m3u"));
    return 0;
}
