#pragma once

// The one table of the words that name this system's places: texts first
// written for another system name its places ("this Mac", "System Settings",
// "another Mac"), and are shown here in the Linux words of the table.

#include <QString>

namespace brx {

// `text` with every phrase of the table in its Linux words; a bare name of
// the other system ("Mac") only when it is the whole text.
QString inLinuxWords(QString text);

// True when `text` names a place or key of the other system (its computers,
// its secret store, its file browser, its task bar, its command key) as a
// word of its own: no text a person reads here may (for the gallery, which
// checks every text it draws).
bool namesAnotherSystem(QStringView text);

} // namespace brx
