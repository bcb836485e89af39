#include "foundation/Text.h"
#include "model/Loop.h"

namespace brx {

QString Loop::summaryLine() const {
    if (gist && !trimmedText(*gist).isEmpty()) return *gist;
    if (!trimmedText(title).isEmpty()) return displayTitle();
    return QStringLiteral("A message in ") + (slack ? slack->place : sourceLabel());
}

bool Loop::waitingLastOrder(const Loop& a, const Loop& b) {
    const bool aWaits = a.kind == LoopKind::waiting;
    const bool bWaits = b.kind == LoopKind::waiting;
    if (aWaits != bWaits) return !aWaits;
    // Newest first.
    return a.receivedAt > b.receivedAt;
}

} // namespace brx
