#pragma once

// Why a focused card is on the list and what to check before acting on it:
// in the new look a line of reasons and a "Look first" line, in the classic
// look a row of reason chips.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

struct ReasonChip {
    QString text;
    std::optional<QColor> tint;
    friend bool operator==(const ReasonChip&, const ReasonChip&) = default;
};

// The word on when the Linear issue a card names is due ("Due today",
// "Overdue"), none when it names no due issue. Linear's reads live above
// this area: the composition root hands the reader in once; unset, no card
// says it.
using LinearDueLabel = std::function<std::optional<QString>(const AppModel&, const Loop&)>;
void setLinearDueLabel(LinearDueLabel label);

// The item's reason chips, at most `largest` (0: no limit): the item's
// stored reason, its Linear issue's due word, then for an agent's approval or question whose relay to the
// phone failed the Dusk chip phoneUnreachableReason().
// Still missing: the kind chips, the chips of running work, of the person
// and of the relationship.
std::vector<ReasonChip> reasonChips(const Loop& loop, const AppModel& model, int largest);

// The reason of an agent's ask that could not be relayed to the phone.
inline QString phoneUnreachableReason() {
    return QStringLiteral("Couldn't reach your iPhone \u00B7 waiting here");
}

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
    return QStringLiteral("Return alone won't do this one: \u2318\u21A9 or the button does, once it looks right");
}

// The largest count of chips the focused card asks for: 4 in the new look,
// 3 in the classic look.
inline int reasonChipCount(bool classicLook) { return classicLook ? 3 : 4; }

} // namespace list
} // namespace brx
