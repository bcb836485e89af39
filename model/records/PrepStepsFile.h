#pragma once

// prep-steps.json: the preparation steps by meeting (or person) on disk,
// beside the state file.

#include "model/records/PrepSteps.h"

#include <QString>

namespace brx::PrepStepsFile {

inline constexpr char kFileName[] = "prep-steps.json";

// The stored steps by meeting; empty when there are none.
//
// Still missing: meeting preparation does not keep its steps on disk yet
// (nothing writes prep-steps.json), so loading gives no steps, as for a
// missing file, and leaves any file there untouched.
TextMap<PrepSteps> load(const QString& folder);

} // namespace brx::PrepStepsFile
