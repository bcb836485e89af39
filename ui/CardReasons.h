#pragma once

// Why a focused card is on the list and what to check before acting on it:
// in the new look a line of reasons and a "Look first" line, in the classic
// look a row of reason chips.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// One short reason under an item: its words and its tint, the name of a
// colour token of the kit (duskTint() or seaTint()) that the views turn into
// the colour; none for a plain chip.
struct ReasonChip {
    QString text;
    std::optional<QString> tint;
    friend bool operator==(const ReasonChip&, const ReasonChip&) = default;
};

// The attention tint (something went wrong, someone waits, a deadline is
// near): "duskColor".
QString duskTint();
// The neutral status tint, the blue accent: "paperAliasColorA".
QString seaTint();

// How an item's chips are worked out: list/ReasonChips.cpp reads the
// areas above this one, so the composition root hands it in once; unset,
// an item has no chips. `limit` none: no limit.
using ReasonChipsSource = std::function<std::vector<ReasonChip>(const Loop&, const AppModel&, std::optional<int>)>;
void setReasonChipsSource(ReasonChipsSource source);

// The item's reason chips, at most `largest` (0: no limit), in display
// order (list::loopReasonChips).
std::vector<ReasonChip> reasonChips(const Loop& loop, const AppModel& model, int largest);

// The chips' texts joined with " · "; none without chips.
std::optional<QString> reasonsLineText(const std::vector<ReasonChip>& chips);

// A look-first reason as it stands after "Look first: ": its first
// character lower-cased unless the second is upper-case ("URL").
QString lookFirstWord(const QString& reason);

// "Look first: " and the reasons joined with ", "; none for an empty list
// or a loop that is not open.
std::optional<QString> lookFirstLine(const Loop& loop, const std::vector<QString>& reasons);

// The look-first line's help.
inline QString lookFirstHelp() {
    return QStringLiteral("Return alone won't do this one: Ctrl+\u21A9 or the button does, once it looks right");
}

// The largest count of chips the focused card asks for: 4 in the new look,
// 3 in the classic look.
inline int reasonChipCount(bool classicLook) { return classicLook ? 3 : 4; }

} // namespace list
} // namespace brx
