#pragma once

// The pills of the item panel's work row: for every panel button its label
// and symbol, when it shows as chosen, when it is off beyond the item not
// being open, and how a press reaches the item; the tooltip every closing
// word and pill shares; and the titles of the "Fix" and "Start" menu
// buttons.

#include "list/CardOffers.h"
#include "model/PanelTouch.h"
#include "model/records/CardWork.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// How a press of a pill reaches the item: after keeping the typed reply
// (wrapped), at once without motion (direct), by flipping the Later picker
// (toggle), or by opening a menu of ways to do it (menu).
enum class PillPress { wrapped, direct, toggle, menu };

// What a pill reads of the model beyond the item.
struct PillFacts {
    // The item is the one being handed off.
    bool handingOff = false;
    // The item's draft is being written again.
    bool rewriting = false;
    // A note for the item is being drafted.
    bool drafting = false;
    // The offer to move a clashing meeting is for the item.
    bool moveOffered = false;
    // The title of the calendar entry the item's invitation clashes with.
    std::optional<QString> clashTitle;
    friend bool operator==(const PillFacts&, const PillFacts&) = default;
};

// Reads the facts of `card` from the model.
PillFacts pillFacts(const AppModel& model, const Loop& card);

struct WorkPill {
    QString label;
    // A symbol name; none for a text-only label.
    std::optional<QString> symbol;
    bool chosen = false;
    // Off for a reason of its own (the item not being open comes on top).
    bool off = false;
    PillPress press = PillPress::direct;
    friend bool operator==(const WorkPill&, const WorkPill&) = default;
};

// The pill of `button` on `card`. For `fix` and `startAgent` the label is
// the menu button's fallback title ("Fix", "Start"); menuButtonTitle gives
// the one shown.
WorkPill workPill(const PanelButton& button, const Loop& card, const PillFacts& facts);

// The last path component of the item's coding agent's folder (trailing
// slashes aside); "this project" without an agent or when that component is
// empty.
QString projectName(const Loop& card);

// Where the run's link opens, by its host (the host itself or one of its
// subdomains): "Open on GitHub", "Open in Cursor", "Open in Linear", "Open"
// for any other host; none without a link.
std::optional<QString> runLinkTitle(const CardWork::Run& run);

// The title of the "Fix" or "Start" menu button: the first choice's title
// cut at its first ", in " (all of it when it has none); `fallback` when
// there are no choices.
QString menuButtonTitle(const std::vector<OfferEntry>& choices, const QString& fallback);

// The tooltip of a closing word or a pill: while the item is not open
// "Waits until it's sent or undone"; else the button's help, and its key
// letter after the key gap when it has one.
QString buttonTooltip(const AppModel& model, const PanelButton& button, const Loop& card);
QString waitsUntilSentText();

} // namespace brx::list
