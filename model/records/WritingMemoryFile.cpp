/*
 * Loads and saves the writing memory through the shared JSON store; both directions build the same
 * path and pass the same label, so what save writes is what the next load looks for.
 */
#include "model/records/WritingMemoryFile.h"

#include "state/JSONFileStore.h"
#include "model/SaveJSONFile.h"

namespace brx::WritingMemoryFile {

namespace {

const QString& label() {
    static const QString text = QStringLiteral("writing");
    return text;
}

} // namespace

QString location(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kFileName);
}

WritingMemory load(const QString& folder) {
    return JSONFileStore::load<WritingMemory>(location(folder), label()).value_or(WritingMemory{});
}

bool save(const WritingMemory& memory, const QString& folder) {
    return saveJSONFile(memory, location(folder), label());
}

} // namespace brx::WritingMemoryFile
