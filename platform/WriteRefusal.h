#pragma once

// Refusing, for the rest of the process, every write in the app's own
// folders once its data is deleted: whatever still runs until the process
// ends (a save on its way, the widget's file, the usage queue, a store of
// the model) then brings none of it back. The atomic write and the making of
// folders (platform/AtomicFile.h) ask before they touch the disk.

#include <QString>
#include <vector>

namespace brx {

// From now on nothing is written or made in or under `folders`: a write
// there, and making a folder there, fail with the reason. Writes elsewhere
// go on.
void refuseWritesUnder(const std::vector<QString>& folders);
// Whether a write to `path` is refused.
bool writesRefused(const QString& path);

} // namespace brx
