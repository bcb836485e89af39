#pragma once

// The one table of the words that name this system's places: texts first
// written for another system name its places ("this Mac", "System Settings",
// "another Mac"), and are shown here in the Linux words of the table.

#include <QString>

namespace brx {

// `text` with every phrase of the table in its Linux words; a bare name of
// the other system ("Mac") only when it is the whole text.
QString inLinuxWords(QString text);

} // namespace brx
