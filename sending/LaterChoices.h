#pragma once

// The later choices of a card (what putting it off offers), the moment each
// brings the card back, and the reads of today's free time they and the
// command palette use.

#include "foundation/Timestamp.h"
#include "model/PanelTouch.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "triage/SnoozeOption.h"

#include <QString>

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// A free stretch of today.
struct FreeStretch {
    Timestamp start;
    Timestamp end;
    friend bool operator==(const FreeStretch&, const FreeStretch&) = default;
};

// One later choice of a card: its title and what it does.
struct LaterChoiceEntry {
    QString title;
    LaterChoice choice;
    friend bool operator==(const LaterChoiceEntry&, const LaterChoiceEntry&) = default;
};

// What the put-off times of every card share at one moment: the clock, the
// day's settings and meetings and the next free start. Made once for many
// cards read at that moment.
struct SnoozeSetting {
    SnoozeOption::Inputs shared;
};
SnoozeSetting snoozeSetting(const AppModel& model);

// The put-off times of `card`, built from the clock, the day's settings and
// meetings, a meeting with the card's person (matched by its address, any
// case), its due date and the next free start. No side effects.
std::vector<SnoozeOption> snoozeOptions(const AppModel& model, const Loop& card);
std::vector<SnoozeOption> snoozeOptions(const AppModel& model, const Loop& card, const SnoozeSetting& setting);

// The later choices of `card`, in order: "When <name> next writes" when the
// card can wait for its person's next message; "Before your meeting with
// <name>" for the meeting in which it can be raised, unless 15 minutes
// before its start has already come; then its put-off times, each skipped
// when its title is already in the list. <name> is the first name of the
// person's display name (else of the counterpart), empty when none.
std::vector<LaterChoiceEntry> laterChoices(const AppModel& model, const Loop& card);
std::vector<LaterChoiceEntry> laterChoices(const AppModel& model, const Loop& card, const SnoozeSetting& setting);

// The meeting whose id is `id` (compared exactly): the first among today's
// meetings, then among the week's; none when neither has it.
std::optional<Meeting> meetingWithId(const AppModel& model, const QString& id);

// When `choice` brings the card back: its date for `until`; 15 minutes
// before the meeting's start for `beforeMeeting` (none when the meeting is
// no longer on the calendar); none for `whenTheyWrite`, which waits for a
// message rather than a time.
std::optional<Timestamp> returnDate(const AppModel& model, const LaterChoice& choice);

// When the user is next free today: the start of the first free row of
// today's timeline that begins after now; none when there is none.
std::optional<Timestamp> nextFreeStart(const AppModel& model);

// The first stretch of at least 45 minutes left today, between the later of
// now and the morning time and the wind-down: overlapping meetings, holds
// and blocks leave no gap between them. None when nothing that long is left.
std::optional<FreeStretch> freeStretchToday(const AppModel& model);

} // namespace brx::sending
