#pragma once

// The app's own folder, where every file the system keeps for the user lives.

#include <QString>
#include <optional>

namespace brx {

// "$XDG_DATA_HOME/Brenvix" (by default ~/.local/share/Brenvix), made 0700 if
// missing. Worked out once per process; none when the system gives no data
// folder, which is logged once, and then nothing is saved.
std::optional<QString> appSupportFolder();

// What a feature that keeps files says while there is no data folder: what
// is wrong and how to mend it.
QString noAppFolderLine(const QString& what);

// Tests only: forget the folder worked out, so the next call looks again.
void resetAppSupportFolderForTests();

} // namespace brx
