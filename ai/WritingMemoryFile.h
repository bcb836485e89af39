#pragma once

// writing.json: the writing memory on disk, beside the state file.

#include "ai/WritingMemory.h"

#include <QString>

namespace brx::WritingMemoryFile {

inline constexpr char kFileName[] = "writing.json";

// The stored writing memory; empty when there is none.
//
// Still missing: the writing memory is not kept on disk yet (nothing writes
// writing.json), so loading gives the empty memory, as for a missing file,
// and leaves any file there untouched.
WritingMemory load(const QString& folder);

} // namespace brx::WritingMemoryFile
