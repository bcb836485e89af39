#pragma once

// Menus read "&" as the mark of a key letter: a title made of outside text
// (a name, a subject) doubles it so that it shows as written.

#include <QString>

namespace brx {

inline QString menuTitle(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace brx
