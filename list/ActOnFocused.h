#pragma once

// The main action on an entry (list/AppModelActOnFocused.cpp).

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// The main action on an entry (send, approve, answer, open, hand on, send the
// recap), titled `title`. Unless `confirmed`, an open entry that needs a look
// first gets the look-first toast instead; with the classic look a reply with
// a draft and reasons about its recipients is opened for editing instead,
// confirmed or not. Without an entry, the focused one is meant; with nothing
// focused, the first item is focused. A press while the day's plan is due
// only starts the day.
void actOnFocused(AppModel& model, bool confirmed, std::optional<Loop> loop, QString title);

} // namespace brx::list
