#pragma once

// The runs of item cards in the panel's list: the cards that need the user,
// the prep cards of the meeting of the moment and the items the user waits
// on are each one card stack; in the tray's newer looks the list is a short
// glass stack or simple stack instead. A stack says which of its rows is
// focused and where each row stands in its run, so that neighbours join
// into one block.

#include "model/Loop.h"
#include "ui/CardLook.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

enum class StackKind : std::uint8_t { cards, glass, simple };

// One row of a stack: its item, where it stands, and whether it is the
// focused one.
struct StackRow {
    QString id;
    RowPosition position = RowPosition::alone;
    bool focused = false;
    friend bool operator==(const StackRow&, const StackRow&) = default;
};

// The focused item's id while that item is on the shown list (the model's
// `listLoops`); none otherwise.
std::optional<QString> focusedListedId(AppModel& model);

// The card stack: no card is focused while the day's plan is due; the
// focused card and every card being sent stand alone, the others join their
// neighbours.
std::vector<StackRow> cardStack(const std::vector<Loop>& items, bool planDue, const std::optional<QString>& focused);
// The glass and simple stacks of the newer tray looks: one row per item,
// each standing alone, the focused one marked.
std::vector<StackRow> glassStack(const std::vector<Loop>& items, const std::optional<QString>& focused);
std::vector<StackRow> simpleStack(const std::vector<Loop>& items, const std::optional<QString>& focused);

// The space between the rows of a stack.
double stackSpacing(StackKind kind);

// The first three items, or every coding-agent item (not hand-offs) when
// there are four or more of them: the rows the newer tray looks show.
std::vector<Loop> simpleFirstRows(const std::vector<Loop>& items);

} // namespace brx::list
