#pragma once

// An item closed today, as a row of the day and week reviews.

#include <optional>

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

namespace brx {

// `line`: the item's line in the review; `detail`: what closed it;
// `onItsOwn`: closed by the system rather than the user. Turning a loop into
// a closed item comes with the day and week reviews.
struct ClosedItem {
#define BRX_CLOSEDITEM_FIELDS(F)                                                                             \
    F(QString, id) F(QString, line) F(QString, detail) F(bool, onItsOwn) F(Timestamp, closedAt)
    BRX_FIELDS(BRX_CLOSEDITEM_FIELDS)
};
BRX_RECORD(ClosedItem)

} // namespace brx

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The closed card as a row of the day's reviews; none for cards not closed,
// samples outside demo mode and closings that make no row
// (day/ClosedItemOfLoop.cpp).
std::optional<ClosedItem> closedItem(const AppModel& model, const Loop& loop, bool demoMode);

} // namespace brx::day
