/*
 * Gives an empty writing memory for any folder, without opening a file.
 */
#include "ai/WritingMemoryFile.h"

namespace brx::WritingMemoryFile {

WritingMemory load(const QString&) {
    return WritingMemory{};
}

} // namespace brx::WritingMemoryFile
