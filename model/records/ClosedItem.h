#pragma once

// An item closed today, as a row of the day and week reviews.

#include <optional>

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

namespace brx {

// `line`: the sentence shown for the item; `detail`: the card's title;
// `onItsOwn`: the system closed it on seeing the matter settled elsewhere,
// rather than the user through the system.
struct ClosedItem {
#define BRX_CLOSEDITEM_FIELDS(F)                                                                             \
    F(QString, id) F(QString, line) F(QString, detail) F(bool, onItsOwn) F(Timestamp, closedAt)
    BRX_FIELDS(BRX_CLOSEDITEM_FIELDS)
};
BRX_RECORD(ClosedItem)

// The items closed today as the model keeps them until the cards, the
// preferences or the shown time change, with the time zone and the moment
// they were gathered for (neither is an observed field).
struct KeptClosedToday {
    QByteArray zone;
    Timestamp now;
    std::vector<ClosedItem> items;
};

} // namespace brx

namespace brx::day {

// The closed card as a row of the day's reviews; none for cards not closed,
// samples unless `includeDemo`, coding agents' turns and closings that make
// no row (day/ClosedItemOfLoop.cpp). Reads nothing but the card.
std::optional<ClosedItem> closedItem(const Loop& loop, bool includeDemo);

} // namespace brx::day
