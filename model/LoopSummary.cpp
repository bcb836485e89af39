#include "foundation/Text.h"
#include "model/Loop.h"

namespace brx {

QString Loop::summaryLine() const {
    if (gist && !trimmedText(*gist).isEmpty()) return *gist;
    if (!trimmedText(title).isEmpty()) return displayTitle();
    return QStringLiteral("A message in ") + (slack ? slack->place : sourceLabel());
}

} // namespace brx
