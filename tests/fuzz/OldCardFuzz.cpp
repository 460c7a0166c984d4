// The older card file reader and the older-model import on arbitrary bytes.
#include "ImportFuzzCore.h"
#include "cardfile/OldCardImport.h"
#include "cardfile/OldCardReader.h"
#include "model/RecordKinds.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    OldCardReader reader(bytes);
    CardRecord r;
    while (reader.next(r) == CardFileReader::Status::Record) {
        // Items cancel when interrupted; a GPS trigger keeps its East flag as the file has it.
        if ((r.kind != records::kGpsTrigger && r.cancelOnInt != -1) || r.tag.size() != 1 + OldCardReader::TagBytes)
            std::abort();
        if (const auto kept = OldCardReader::keptPath(r.value.toText())) {
            for (const QString& part : kept->split(u'/'))
                if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) std::abort();
        }
    }
    ImportFuzzCore& c = ImportFuzzCore::get(data, size);
    const OldCardImport::Result res = c.core.oldCardImport->importPath(QStringLiteral("/fuzz/card/OLD.crd"));
    for (const QChar ch : res.why)
        if (ch.unicode() < 0x20) std::abort();  // a warning shows what the file holds, never ends at it
    return 0;
}
