/*
 * Turns a list of items into row descriptions for the panel: per item, whether a press opens it,
 * whether it looks selected or focused, and the space around it. The three stack builders are pure
 * functions of their arguments and keep the order of the items, one row each. The focused id is
 * passed in; focusedListedId gives one that is still on the shown list. In all three a row is
 * never both selected and focused.
 */
#include "list/CardStacks.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

std::optional<QString> list::focusedListedId(AppModel& model) {
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    if (!focused)
        return std::nullopt;
    // The focused id can name an item the shown list doesn't hold, so it is looked up there before
    // it is handed on.
    const std::vector<const Loop*> listed = shownLoops(model);
    const bool there = std::any_of(listed.begin(), listed.end(), [&](const Loop* l) { return l->id == *focused; });
    return there ? focused : std::nullopt;
}

std::vector<list::StackRow> list::cardStack(const std::vector<Loop>& items, bool planDue,
                                            const std::optional<QString>& focused, const StackPlace& place) {
    // Dropping the focus here covers both uses below: no card is split off its neighbours for it,
    // and no row is marked.
    const std::optional<QString> shown = planDue ? std::nullopt : focused;
    QStringList ids;
    QSet<QString> sending;
    for (const Loop& item : items) {
        ids.push_back(item.id);
        if (item.status == Loop::Status::sending)
            sending.insert(item.id);
    }
    // Positions are worked out for the whole run before any row is made, because how a row joins
    // depends on the rows before and after it.
    const QHash<QString, RowPosition> positions = rowPositions(ids, shown, sending);
    std::vector<StackRow> rows;
    rows.reserve(items.size());
    for (const Loop& item : items) {
        StackRow row;
        row.id = item.id;
        row.position = positions.value(item.id, RowPosition::alone);
        row.opens = place.compact && !item.isCodingAgentTurn();
        const bool isFocused = shown && *shown == item.id;
        // In the compact list a focused coding agent's turn doesn't open, so without a detail
        // beside it gets the focus look instead of the selected one.
        row.selected = isFocused && (row.opens || place.detailBeside);
        row.focused = isFocused && !row.selected;
        // Two panes win over joining: there even a middle row gets 2. Otherwise a run of first,
        // middle, last, alone gets 0, 0, 0, 8.
        if (!rows.empty())
            row.spaceAbove = place.twoPanes ? 2
                             : row.position == RowPosition::middle || row.position == RowPosition::last ? 0
                                                                                                       : 8;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<list::StackRow> list::glassStack(const std::vector<Loop>& items, const std::optional<QString>& focused) {
    std::vector<StackRow> rows;
    rows.reserve(items.size());
    for (const Loop& item : items) {
        StackRow row;
        row.id = item.id;
        row.opens = !item.isCodingAgentTurn();
        const bool isFocused = focused && *focused == item.id;
        row.selected = isFocused && row.opens;
        row.focused = isFocused && !row.selected;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<list::StackRow> list::simpleStack(const std::vector<Loop>& items, const std::optional<QString>& focused,
                                              const QHash<QString, QString>& names, bool hasChoice) {
    std::vector<StackRow> rows;
    rows.reserve(items.size());
    for (const Loop& item : items) {
        StackRow row;
        row.id = item.id;
        const bool isFocused = focused && *focused == item.id;
        // A focused coding agent's turn that is open stays a one-line row until hasChoice is true,
        // then becomes a card; any other open item stays a line.
        const bool asCard = item.status != Loop::Status::open || (item.isCodingAgentTurn() && isFocused && hasChoice);
        row.opens = !item.isCodingAgentTurn();
        if (asCard) {
            row.selected = isFocused && row.opens;
            row.focused = isFocused && !row.selected;
            // Two card rows in succession stand 4 + 4 = 8 apart, since stackSpacing adds 0 for
            // this kind.
            row.spaceAbove = row.spaceBelow = 4;
        } else {
            row.simple = true;
            row.name = names.value(item.id, item.counterpartLabel());
            row.selected = isFocused;
            row.chosen = hasChoice;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

double list::stackSpacing(StackKind kind) { return kind == StackKind::glass ? 2 : 0; }

std::vector<Loop> list::glanceItems(const std::vector<Loop>& items) {
    const auto agents = std::count_if(items.begin(), items.end(), [](const Loop& l) { return l.isCodingAgentTurn(); });
    // The result is a prefix of the list in its own order: 5 agents among 7 items give the first 5
    // items, 3 agents give the first 3. The min keeps a shorter list from being read past its end.
    const std::size_t n = std::min(items.size(), agents >= 4 ? std::size_t(agents) : std::size_t(3));
    return {items.begin(), items.begin() + std::ptrdiff_t(n)};
}

} // namespace brx
