#pragma once

// writing.json: the writing memory on disk, beside the state file, sealed
// through the JSON file store under the label "writing". Read strictly: a
// file with a key missing or of the wrong type (only "taught" and an edit's
// "account" may be absent), or an unknown channel, is set aside whole and
// the memory starts empty.

#include "model/records/WritingMemory.h"

#include <QString>

namespace brx::WritingMemoryFile {

inline constexpr char kFileName[] = "writing.json";

// "writing.json" in `folder`.
QString location(const QString& folder);

// The stored writing memory; empty when the file is missing, cannot be
// opened or does not decode (it is then set aside, never written over).
WritingMemory load(const QString& folder);

// Writes the memory whole; a failure is logged ("Brenvix: failed to save
// writing: ...") and gives false.
bool save(const WritingMemory& memory, const QString& folder);

} // namespace brx::WritingMemoryFile
