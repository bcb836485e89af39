#pragma once

// prep-steps.json: the user's prep steps by owner key, beside the state
// file, sealed through the JSON file store under the label "prep steps".
// One object of owner key to {"text", "updatedAt"}; both are required, so a
// file with an entry missing either is set aside whole and the map starts
// empty.

#include "model/records/PrepSteps.h"

#include <QString>

namespace brx::PrepStepsFile {

inline constexpr char kFileName[] = "prep-steps.json";

// "prep-steps.json" in `folder`.
QString location(const QString& folder);

// The stored steps by owner key; empty when the file is missing, cannot be
// opened or does not decode (it is then set aside, never written over).
TextMap<PrepSteps> load(const QString& folder);

// Writes the whole map; a failure is logged ("Brenvix: failed to save prep
// steps: ...") and gives false, and the map is written with the next change.
bool save(const TextMap<PrepSteps>& steps, const QString& folder);

} // namespace brx::PrepStepsFile
