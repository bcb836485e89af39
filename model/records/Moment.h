#pragma once

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Preferences;
} // namespace brx

namespace brx::list {

// ---- Lists and views of the moment (model/records/Moment.cpp). They read
// the model as it is, with `exactNow` as the clock, and change nothing;
// only advanceClock writes.

// The open follow-ups, earliest received first.
std::vector<Loop> followUpsNeedingYou(const AppModel& model);
// The loops not done that are snoozed past now or are reminders whose
// moment has not come, soonest snooze end first (loops without one last).
std::vector<Loop> snoozedLoops(const AppModel& model);
// Today's wind-down time (the settings' hour and minute on the day of now).
Timestamp shutdownToday(const AppModel& model);
// The meetings that start today and have not ended, in stored order.
std::vector<Meeting> meetingsLeftToday(const AppModel& model);
// The needs-you list, then the open promises folded under a recap card
// there (which that list leaves out), in list order; a card may come twice.
std::vector<const Loop*> needsYouWithRecapPromises(AppModel& model);
// One sentence of what is due today and what is overdue, or none. With
// links each phrase carries "[[card:<id>]]" references for the agents.
std::optional<QString> dueNotice(AppModel& model, bool withLinks);
// The stored Slack user token, or none.
std::optional<QString> slackUserToken(const AppModel& model);

// The clock step of the one-second tick: stores `now` as the exact time and
// moves the shown time and minute only when something visible changes (a
// new minute, a notice put up or run out, a snooze ended, the clock set
// back). A meeting about to start refreshes only the pill.
void advanceClock(AppModel& model, Timestamp now);
// True when a meeting starts within 61 seconds either side of `t`.
bool meetingStartsNear(const AppModel& model, Timestamp t);
// The meeting of the moment: the first meeting that began under 10 minutes
// ago or begins within 15, or begins in 15 to 30 minutes and has someone
// to brief on (outside demo mode and demo meetings).
std::optional<Meeting> meetingNow(const AppModel& model);
// True when a page or sheet covers the list.
bool pageIsOpen(const AppModel& model);
// Whether the list counts as clear now; `flag` decides when nothing else
// does (callers other than the panel window pass false).
bool listIsClearNow(AppModel& model, bool flag);
// The open coding-agent cards of the moment (no hand-offs, none that
// prepare the meeting of the moment): those that need the user first, then
// the waiting ones; the latest received first within each.
std::vector<Loop> agentCardsNow(const AppModel& model);
// The copy of a loop that came in while the loop was being edited, if any.
std::optional<Loop> deferredLoop(const AppModel& model, const QString& id);

// ---- Meeting recaps and the cards that go with them.
// Whether `card` (a promise or a bare follow-up) belongs to the recap card
// `recap`: by its id ("promise:" or "owed:" + the recap's key + ":"), or,
// for a card read from a recap e-mail or a recorded call ("promise:recap:",
// "owed:recap:"), by a meeting of the same title that ended within 6 hours
// of the recap's.
bool belongsToRecap(const Loop& card, const Loop& recap);
// The open, not snoozed recap card an open promise card (not one for the
// user) belongs with, while its meeting ended less than a day ago; the
// first in the list's order.
std::optional<Loop> recapCard(const AppModel& model, const Loop& promise);
// The same for many promises of one list: the recap cards that can hold a
// promise now are gathered once, at the first promise recent enough to
// have one. Places in the model's loops, good until the list changes.
class RecapCards {
  public:
    explicit RecapCards(const AppModel& model);
    const Loop* of(const Loop& promise) const;

  private:
    const AppModel& model_;
    Timestamp now_;
    mutable std::optional<std::vector<const Loop*>> recaps_;
};

// ---- Services of other areas the views of the moment call
// (model/records/Moment.cpp until their areas take them over).
// The attendees a pre-meeting brief covers, in the meeting's order: the
// first three that are neither the user (their addresses and aliases), nor
// a room or equipment (isResourceAddress), nor at
// one of the user's own company domains.
inline constexpr qsizetype kOutsideAttendeesShown = 3;
std::vector<Meeting::Attendee> outsideAttendees(const AppModel& model, const Meeting& meeting);
// True when the glass look is in force: by the model's settings, or by
// `prefs` (read before the model is made).
bool usesGlassSea(const AppModel& model);
bool usesGlassSea(const Preferences& prefs);
// The names of the connected sources, in their fixed order.
TextList connectedSourceNames(const AppModel& model);
// The user's wind-down override when it was set today, else none.
std::optional<bool> shutdownOverrideForToday(const AppModel& model);

} // namespace brx::list
