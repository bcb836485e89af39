#pragma once

// The short action rows of the kinds whose main step happens elsewhere or
// closes the card at once: a review (open it where it lives), a calendar
// invitation (Accept, Maybe, Decline), a reminder (Done once raised), and a
// hand-off's steps (tick off the next one). Each row reads left to right:
// its buttons, the Later menu, a spacer of at least 4 points and its
// extras. Nothing here keeps state; each row is made anew from the loop and
// the model.

#include "list/CardExtraChoices.h"
#include "ui/CardLabels.h"
#include "list/WaitsRow.h"

#include <QString>
#include <functional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// A button of one of these rows with what it does; `animated` when the
// change it makes to the list runs inside the card's motion.
struct KindButton {
    RowButton look;
    std::function<void()> action;
    bool animated = false;
};

// A row: its buttons in order (the primary one first), whether they keep
// their full width in a narrow card, and its extras in order.
struct KindRow {
    std::vector<KindButton> lead;
    bool leadKeepsSize = false;
    std::vector<CardExtra> extras;
};

// "Open in GitHub" for a GitHub item, else "Open in " and the source's
// name, with the Return hint.
PrimaryLabelText reviewOpenLabel(const Loop& loop);

// A review (not from the calendar): open it where it lives; extras the
// hold, the coding agent's, Done and Dismiss.
KindRow reviewActions(AppModel& model, const Loop& loop);
// A calendar invitation: Accept, Maybe and Decline, each sent with 8
// seconds to undo; extras "Open in Calendar" and Dismiss.
KindRow invitationActions(AppModel& model, const Loop& loop);
// A reminder: Done; extras Dismiss alone.
KindRow reminderActions(AppModel& model, const Loop& loop);
// A hand-off: Done ticks off the next step; extras the hold, "Copy steps",
// "Mark all done" and "Remove" (no Dismiss).
KindRow stepsActions(AppModel& model, const Loop& loop);

// Presses the button `id` of `row`: nothing (false) when the row has no
// such button or it is disabled; `motion` runs first for an animated one.
bool pressKindButton(const KindRow& row, const QString& id, const std::function<void()>& motion = {});

// The ids of the rows' buttons.
namespace KindButtonId {
inline constexpr char open[] = "open";
inline constexpr char accept[] = "accept";
inline constexpr char maybe[] = "maybe";
inline constexpr char decline[] = "decline";
inline constexpr char done[] = "done";
} // namespace KindButtonId

} // namespace list
} // namespace brx
