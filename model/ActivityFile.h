#pragma once

// activity.json: the activity log on disk, sealed, beside the state file.

#include "model/Activity.h"

#include <QString>
#include <vector>

namespace brx::ActivityFile {

// The file's name in the app folder.
inline constexpr char kFileName[] = "activity.json";

// "activity.json" in `folder` (the folder of the state file).
QString location(const QString& folder);

// The entries of the file in file order, leaving out entries that do not
// decode (an unknown kind, a missing required key). A missing file, or one the
// store cannot open, gives none; a file that is not a list at all is moved
// aside and gives none. Never fails.
std::vector<Activity> load(const QString& location);

// Writes the entries to the file at `location`; true when they are on disk.
// An entry that cannot be encoded leaves the file as it was.
bool save(const std::vector<Activity>& entries, const QString& location);

} // namespace brx::ActivityFile
