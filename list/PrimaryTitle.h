#pragma once

// The title of a card's most prominent button (what sending it does, and to
// whom), and whether the times its draft offers are gone.

#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The title of the card's send button, the first rule that gives one
// winning: for an introduction "Send to " and the people it puts together
// ("Send" when `named` is false); the title of an owed introduction; "Open
// in Gmail" for an investor update; for notes to the customers who reported
// a fix "Send to " and the number of people they reach, the card's own
// person counted in ("Send to all 3" when every reporter gets one); else the
// reply's title: "Send", "Nudge", "Reply all", or one that names the person
// when `named` allows ("Send to Ana", "Reply to Ana", "Nudge Ana").
QString primaryTitle(const AppModel& model, const Loop& card, bool named);

// Whether the card's draft should be written again with new times: never
// for a reply to a no-reply address, a promise or a recap; yes once the
// moment the offered times were good for has come; else yes when one of the
// times the draft offers is now taken on the calendar.
bool offeredTimesGone(const AppModel& model, const Loop& card);

} // namespace brx::list
