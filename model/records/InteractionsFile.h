#pragma once

// interactions.json: the interactions list on disk, sealed, beside the state
// file (written by the model whenever an outcome is recorded).

#include "model/records/Interaction.h"

#include <QString>
#include <vector>

namespace brx::InteractionsFile {

inline constexpr char kFileName[] = "interactions.json";

// "interactions.json" in `folder`.
QString location(const QString& folder);

// The entries of the file in file order, each one that does not decode
// left out (a copy of the file kept beside it); none when the file is
// missing or cannot be opened, and none (the file moved aside) when it is
// not a JSON array. Never fails.
std::vector<Interaction> load(const QString& location);

} // namespace brx::InteractionsFile
