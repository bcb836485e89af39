#pragma once

// What the proposed-time row of a mail card shows: the time the other
// person picked or proposed with the buttons that book it (also while a
// booking's calendar request runs), the countdown of a queued booking with
// its Undo, or the time booked.

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::day {

enum class PickedTimeAction { move, newInvite, sendInvite, undo };

struct PickedTimeButton {
    PickedTimeAction action = PickedTimeAction::sendInvite;
    QString title;
    QString tooltip;
};

struct PickedTimeRowState {
    enum class Mode { hidden, offer, pending, booked };
    Mode mode = Mode::hidden;
    // The symbol before the label ("calendar", "calendar.badge.checkmark").
    QString symbol;
    QString label;
    // Shown beside the label in the secondary colour: the countdown while
    // pending ("Inviting in 5s").
    QString status;
    std::vector<PickedTimeButton> buttons;
    // While pending: when the booking is carried out, and whether it moves a
    // meeting.
    std::optional<Timestamp> pendingAt;
    bool moving = false;
};

// The row for the card, its countdown read at `now`.
PickedTimeRowState pickedTimeRowState(const AppModel& model, const Loop& loop, Timestamp now);

// "Inviting in 5s" or "Moving it in 5s": the whole seconds from `now` to
// `at`, rounded up, never below 0.
QString bookingCountdownText(Timestamp now, Timestamp at, bool moving);

// The Move button's title: "Move “" + the meeting's title, cut to 24
// characters (trimmed, then "…") when longer, + "”".
QString moveButtonTitle(const QString& meetingTitle);

// Runs the row's button for the card; nothing when the row does not show it
// now.
void pressPickedTimeRow(AppModel& model, const QString& card, PickedTimeAction action);

} // namespace brx::day
