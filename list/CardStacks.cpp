#include "list/CardStacks.h"

#include "model/AppModel.h"
#include "model/CoreState.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace brx {

std::optional<QString> list::focusedListedId(AppModel& model) {
    const std::optional<QString>& focused = model.core().focusedLoopID();
    if (!focused)
        return std::nullopt;
    const std::vector<Loop> listed = model.listLoops();
    const bool there = std::any_of(listed.begin(), listed.end(), [&](const Loop& l) { return l.id == *focused; });
    return there ? focused : std::nullopt;
}

std::vector<list::StackRow> list::cardStack(const std::vector<Loop>& items, bool planDue,
                                            const std::optional<QString>& focused) {
    const std::optional<QString> shown = planDue ? std::nullopt : focused;
    QStringList ids;
    QSet<QString> sending;
    for (const Loop& item : items) {
        ids.push_back(item.id);
        if (item.status == Loop::Status::sending)
            sending.insert(item.id);
    }
    const QHash<QString, RowPosition> positions = rowPositions(ids, shown, sending);
    std::vector<StackRow> rows;
    rows.reserve(items.size());
    for (const Loop& item : items)
        rows.push_back({item.id, positions.value(item.id, RowPosition::alone), shown && *shown == item.id});
    return rows;
}

namespace {

std::vector<list::StackRow> loneRows(const std::vector<Loop>& items, const std::optional<QString>& focused) {
    std::vector<list::StackRow> rows;
    rows.reserve(items.size());
    for (const Loop& item : items)
        rows.push_back({item.id, RowPosition::alone, focused && *focused == item.id});
    return rows;
}

} // namespace

std::vector<list::StackRow> list::glassStack(const std::vector<Loop>& items, const std::optional<QString>& focused) {
    return loneRows(items, focused);
}

// Still missing: the simple rows' names (the simple look's name table); the
// rows show their cards' own counterparts.
std::vector<list::StackRow> list::simpleStack(const std::vector<Loop>& items, const std::optional<QString>& focused) {
    return loneRows(items, focused);
}

double list::stackSpacing(StackKind kind) { return kind == StackKind::glass ? 2 : 0; }

std::vector<Loop> list::simpleFirstRows(const std::vector<Loop>& items) {
    const auto agents = std::count_if(items.begin(), items.end(), [](const Loop& l) { return l.isCodingAgentTurn(); });
    const std::size_t n = std::min(items.size(), agents >= 4 ? std::size_t(agents) : std::size_t(3));
    return {items.begin(), items.begin() + std::ptrdiff_t(n)};
}

} // namespace brx
