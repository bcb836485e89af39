#pragma once

// The fixes handed to a coding agent on their own since the day's plan was
// started (the last 24 hours without a plan): which, by which agents, how
// many are ready to review or still working, told in one sentence; and the
// open ones brought up one by one.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

namespace day {

struct StartedFixes {
    std::vector<QString> ids;    // in the order of their first start, once each
    std::vector<QString> agents; // in the order first met, once each
    qint64 working = 0;          // live, with neither a pull request nor a ready time
    qint64 ready = 0;            // live, with a pull request or a ready time
    Timestamp since;             // the window's start
    bool overnight = false;      // the window starts yesterday or today
    friend bool operator==(const StartedFixes&, const StartedFixes&) = default;
};

// The plan's start, else 24 hours before now.
Timestamp startedFixesWindowStart(const AppModel& model);
// None in demo mode or when no fix started in the window.
std::optional<StartedFixes> startedFixes(const AppModel& model);
// "Started overnight: 3 fixes (Cursor and Codex), 1 ready to review, 2 still
// working"; a window that began earlier says "since" and its weekday.
QString startedFixesText(const StartedFixes& fixes);
// The started fixes whose cards are still open, in their order.
std::vector<QString> startedFixCardIDs(const AppModel& model);
// Focuses the one open card, or starts a deck over several; nothing without.
void showStartedFixCards(AppModel& model);

} // namespace day

} // namespace brx
