#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/SortOrders.h"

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
    // Newest first; a time that is no number stands last, so a sort by this
    // order stays well defined.
    return numberAfter(a.receivedAt.seconds, b.receivedAt.seconds);
}

} // namespace brx
