#pragma once

// What the hold preview and the move preview under a card show in each
// state: the found time with its words, the line of a failure or of no free
// time, the spinner's words while the calendar is read or written, and the
// buttons with their tooltips. The views only draw these rows.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/HoldPreview.h"
#include "model/records/MoveOffer.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::day {

// The numbers of both previews, in points.
struct PreviewLayout {
    static constexpr double rowSpacing = 8;
    static constexpr double buttonSpacing = 4;
    static constexpr double busySpacing = 6;
    static constexpr double titleSpacing = 2;
    static constexpr double labelSpacing = 6;
    static constexpr double insetX = 11;
    static constexpr double insetY = 9;
    static constexpr double radius = 10;
    static constexpr double spinnerSize = 14;
};

// What a preview's button does.
enum class PreviewAction { hold, anotherTime, tryAgain, cancelHold, move, cancelMove };

struct PreviewButton {
    QString title;
    QString tooltip;
    // The soft style, else the quiet one.
    bool soft = false;
    // Tinted in the sea blue.
    bool sea = false;
    PreviewAction action = PreviewAction::cancelHold;
    friend bool operator==(const PreviewButton&, const PreviewButton&) = default;
};

struct PreviewRows {
    // While the calendar is read or written: a small spinner beside
    // `message`.
    bool busy = false;
    // A found time: the symbol, the time's label and the words under it.
    std::optional<QString> symbol;
    QString when;
    QString detail;
    // A failure (in coral), no free time, or the spinner's words.
    QString message;
    bool coral = false;
    std::vector<PreviewButton> buttons;
    friend bool operator==(const PreviewRows&, const PreviewRows&) = default;
};

// The minutes a hold asks for, from the card's estimate: a whole number of
// quarter hours, at least one and at most four.
int holdMinutes(double estimatedMinutes);

// The hold preview of `loop` in `state`.
PreviewRows previewRows(const Loop& loop, const HoldPreview::State& state, Timestamp now, const Calendar& calendar);

// The move preview of `offer`.
PreviewRows moveRows(const MoveOffer& offer, Timestamp now, const Calendar& calendar);

} // namespace brx::day
