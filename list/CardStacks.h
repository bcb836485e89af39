#pragma once

// The runs of item cards in the panel's list: the cards that need the user,
// the prep cards of the meeting of the moment and the items the user waits
// on are each one card stack; in the tray's newer looks the list is a short
// glass stack or simple stack instead. A stack says which of its rows is
// focused and where each row stands in its run, so that neighbours join
// into one block.

#include "model/Loop.h"
#include "ui/CardLook.h"

#include <QHash>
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
    bool focused = false;   // drawn with the keyboard-focus look
    bool selected = false;  // drawn selected (the focused card that opens, or has its detail beside)
    bool opens = false;     // a press opens the card in the main window
    double spaceAbove = 0;
    // A simple row: drawn as the compact list's one line with `name`;
    // `chosen` while a card other than the shown one is focused.
    bool simple = false;
    QString name;
    bool chosen = false;
    double spaceBelow = 0;
    friend bool operator==(const StackRow&, const StackRow&) = default;
};

// The focused item's id while that item is on the shown list (the model's
// `listLoops`); none otherwise.
std::optional<QString> focusedListedId(AppModel& model);

// Where a stack is drawn, for its rows' looks and spaces.
struct StackPlace {
    bool twoPanes = false;     // the list is one of two panes
    bool compact = false;      // the compact list: cards open in the main window
    bool detailBeside = false; // an item's detail stands beside the list
};

// The card stack: no card is focused while the day's plan is due; the
// focused card and every card being sent stand alone, the others join their
// neighbours. In the compact list a card that is not a coding agent's turn
// opens in the main window. The focused card is selected when it opens or
// its detail shows beside, else it has the focus look. Space above a row:
// none for the first, 2 in two panes, none within a joined block, else 8.
std::vector<StackRow> cardStack(const std::vector<Loop>& items, bool planDue, const std::optional<QString>& focused,
                                const StackPlace& place = {});
// The compact list with the glass sea: plain card rows, each alone and
// without extra space, opening as the compact list's cards do.
std::vector<StackRow> glassStack(const std::vector<Loop>& items, const std::optional<QString>& focused);
// The compact list's simple rows: an open card is one line named from
// `names` (its counterpart when not there), selected when focused, chosen
// while `hasChoice`. A card that is not open, and a coding agent's turn that
// is focused while `hasChoice`, is a card row standing alone, padded 4 above
// and below.
std::vector<StackRow> simpleStack(const std::vector<Loop>& items, const std::optional<QString>& focused,
                                  const QHash<QString, QString>& names = {}, bool hasChoice = false);

// The space between the rows of a stack.
double stackSpacing(StackKind kind);

// The first three items, or every coding-agent item (not hand-offs) when
// there are four or more of them: the rows the newer tray looks show.
std::vector<Loop> glanceItems(const std::vector<Loop>& items);

} // namespace brx::list
