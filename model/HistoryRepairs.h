#pragma once

// The history entry a closed card gets when the history has none for it
// (the start-up pass of model/AppModelHistoryPasses.cpp).

#include "model/Activity.h"

namespace brx {

class AppModel;
struct Loop;

// A "closed on its own" entry for the card at its closing (now when it has
// none): its source, counterpart, title, resolution as text, references
// (the mail's account filled in from its Google account), whether it was
// judged, a copy of the card, and its Slack place or else its mailbox.
Activity entryForClosedLoop(const AppModel& model, const Loop& card);

} // namespace brx
