#pragma once

// A short duration for small places: "now", "45 sec", "10 min".

#include <QString>
#include <QtGlobal>

namespace brx {

// Whole seconds `seconds`: "now" below 1; the seconds and " sec" below 60;
// else the minutes rounded up and " min".
QString shortDuration(qint64 seconds);

} // namespace brx
