#pragma once

// What a card tells about the customer fix it carries.

#include "model/Loop.h"

#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// A promise card that carries customer fixes and whose pull request is not
// merged.
bool isUnmergedFix(const Loop& loop);

// An open fix card, not a sample, not filed yet, when a fix tracker is
// chosen in the settings and that tracker's account is connected (a Linear
// key or a GitHub token).
bool offersFiling(const AppModel& model, const Loop& loop);

// An open reply whose judgment carries a customer report and that can be
// answered where it came from (it holds a Gmail or Slack reference).
bool isCustomerReport(const Loop& loop);

// The fix's reporters that can still be told: neither told nor left out.
// Still missing: the card's own first reporter and the reporters kept on
// the user's other computer; until they exist the promise's reporters are
// read.
std::vector<const FixReporter*> reportersToTell(const Loop& loop);

} // namespace brx::trackers
