/*
 * Joins the command palette's rows to the list items they point at and serves them to QML as one
 * flat, ordered list with a highlight. A new text goes from setQuery to the palette, whose
 * rowsRebuilt signal leads to rebuild; that refills results_ and hands the matching rows to the
 * base class. The highlight is stored as a row id and turned into an index on demand, so it
 * follows its row when the order changes. Keys and clicks end in perform, which runs the row's
 * command and closes the search.
 */
#include "capture/SimpleSearch.h"

#include "capture/PaletteQuery.h"
#include "capture/PaletteRun.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/PromiseLens.h"
#include "panel/SimpleRow.h"

#include <QSet>
#include <optional>
#include <vector>

namespace brx::capture {

namespace {

// The list item a row's command points at, for focus and bring-back.
std::optional<QString> pointedId(const PaletteItem::Command& command) {
    if (const auto* focus = std::get_if<palette::Focus>(&command))
        return focus->id;
    if (const auto* back = std::get_if<palette::BringBack>(&command))
        return back->id;
    return std::nullopt;
}

bool topicShown(PaletteItem::Group group) {
    using G = PaletteItem::Group;
    return group == G::today || group == G::calendar || group == G::remember || group == G::closed;
}

QVariantMap rowMap(const AppModel& model, const SimpleSearchResult& r) {
    list::SimpleRowContent row;
    if (r.loop) {
        row = list::simpleRowContent(model, *r.loop, r.name, false, false, r.muted);
    } else {
        // A row without an item is built from its name and topic alone. The label leaves out empty
        // parts, so a row with no topic reads as its name without a trailing comma.
        row.line = list::simpleLineText(r.name, r.topic);
        QStringList said;
        for (const QString& part : {r.name, r.topic})
            if (!part.isEmpty())
                said << part;
        row.label = said.join(QStringLiteral(", "));
        // The face is the person's when the palette row has one; otherwise the name stands in and
        // the row's symbol goes with it.
        row.faceName = r.item.person.value_or(r.name);
        row.faceSymbol = r.item.person ? QString() : r.item.symbol;
    }
    // Both kinds of row carry the result's id, the same one the selection is compared with.
    row.id = r.id;
    QVariantMap map = list::simpleRowMap(row);
    map.insert(QStringLiteral("hasLoop"), r.loop.has_value());
    return map;
}

} // namespace

std::vector<SimpleSearchResult> simpleSearchResults(const AppModel& model, const std::vector<PaletteItem>& rows,
                                                    bool blank) {
    const std::vector<Loop>& loops = coreState(model).loops();
    QSet<QString> used;
    // Points into rows and the model's loops, neither of which is changed here; the results below
    // take copies, so they outlive both.
    std::vector<std::pair<const PaletteItem*, const Loop*>> kept;
    for (const PaletteItem& item : rows) {
        if (blank && item.group == PaletteItem::Group::open)
            continue;
        const Loop* loop = nullptr;
        if (const std::optional<QString> id = pointedId(item.command)) {
            const auto found = std::ranges::find_if(loops, [&](const Loop& l) { return l.id == *id; });
            if (found != loops.end()) {
                // The first palette row for an item wins, and later ones for the same item are
                // dropped. A row whose id is not in the list is kept as a row without an item.
                if (used.contains(found->id))
                    continue;
                used.insert(found->id);
                loop = &*found;
            }
        }
        kept.emplace_back(&item, loop);
    }
    // Two stable passes: leading rows move to the front, then the rest is split into rows with an
    // item and rows without. For A (no item), B (leading), C (item) the order becomes B, C, A.
    // Leading rows are not split by item, so they keep the palette's order among themselves.
    std::stable_partition(kept.begin(), kept.end(), [](const auto& k) { return k.first->leads; });
    const auto leading = std::ranges::find_if(kept, [](const auto& k) { return !k.first->leads; });
    std::stable_partition(leading, kept.end(), [](const auto& k) { return k.second != nullptr; });

    // The headings are worked out from the shown items together, not from the whole list.
    std::vector<Loop> shownLoops;
    for (const auto& [item, loop] : kept)
        if (loop)
            shownLoops.push_back(*loop);
    const TextMap<QString> names = groupHeadings(shownLoops);

    std::vector<SimpleSearchResult> results;
    results.reserve(kept.size());
    for (const auto& [item, loop] : kept) {
        SimpleSearchResult r;
        // Built from the group and key rather than the position, so the same row has the same id
        // after a rebuild and a chosen highlight can find it again.
        r.id = groupLabel(item->group) + u':' + item->key.value_or(item->title);
        r.item = *item;
        if (loop) {
            r.loop = *loop;
            const auto named = names.find(loop->id);
            r.name = named != names.end() ? named->second : loop->counterpartLabel();
            r.muted = std::holds_alternative<palette::BringBack>(item->command) || loop->kind == LoopKind::followUp;
        } else {
            r.name = item->title;
        }
        // rowMap reads the topic only for rows without an item; the others take their content from
        // the loop.
        if (topicShown(item->group))
            r.topic = item->subtitle.value_or(QString());
        results.push_back(std::move(r));
    }
    return results;
}

std::optional<int> simpleSearchSelection(const std::vector<SimpleSearchResult>& results,
                                         const std::optional<QString>& selectedID, bool blank) {
    if (selectedID) {
        const auto found = std::ranges::find_if(results, [&](const SimpleSearchResult& r) { return r.id == *selectedID; });
        // A chosen row that has gone leaves no highlight instead of falling back to the first row,
        // so Return does not run a row the user did not pick.
        if (found == results.end())
            return std::nullopt;
        return int(found - results.begin());
    }
    if (!blank && !results.empty())
        return 0;
    return std::nullopt;
}

SimpleSearchModel::SimpleSearchModel(AppModel& model, QObject* parent)
    : FollowingRows(parent), model_(model), palette_(new PaletteQuery(model, nullptr, this)) {
    // The palette query is a child of this object and is deleted with it. The rebuild that follows
    // fills the rows for the blank text without waiting for a signal.
    connect(palette_, &PaletteQuery::rowsRebuilt, this, &SimpleSearchModel::rebuild);
    rebuild();
}

SimpleSearchModel::~SimpleSearchModel() = default;

QVariantMap SimpleSearchModel::texts() {
    return {{QStringLiteral("prompt"), QStringLiteral("Search or ask")},
            {QStringLiteral("nothingFound"), QStringLiteral("Nothing found")},
            {QStringLiteral("search"), QStringLiteral("Search")},
            {QStringLiteral("fieldSize"), 17}};
}

bool SimpleSearchModel::blank() const { return query_.trimmed().isEmpty(); }

void SimpleSearchModel::setQuery(const QString& query) {
    if (query == query_)
        return;
    // Stored before the palette hears of it, because rebuild reads blank() from query_. Dropping
    // the chosen id puts the highlight back on the first row for the new text.
    query_ = query;
    selectedID_.reset();
    emit queryChanged();
    emit selectionChanged();
    palette_->setQuery(query);
}

std::optional<int> SimpleSearchModel::selectedIndex() const {
    return simpleSearchSelection(results_, selectedID_, blank());
}

bool SimpleSearchModel::nothingFound() const { return results_.empty() && !blank(); }

void SimpleSearchModel::settle() { palette_->settle(); }

void SimpleSearchModel::rebuild() {
    results_ = simpleSearchResults(model_, palette_->items(), blank());
    std::vector<SimpleSearchRow> rows;
    rows.reserve(results_.size());
    // Rows are made in the order of results_, so the index QML passes to perform picks the entry
    // that was drawn there.
    for (const SimpleSearchResult& r : results_)
        rows.push_back({r.id, rowMap(model_, r)});
    follow(std::move(rows));
    emit resultsChanged();
    // Sent even when the chosen id is unchanged, since its row may now stand at another index.
    emit selectionChanged();
}

bool SimpleSearchModel::key(int key) {
    // Brings the rows up to date with the typed text first; last and selected are read after it
    // because it can replace results_.
    settle();
    const int last = int(results_.size()) - 1;
    const std::optional<int> selected = selectedIndex();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no highlight nothing runs, yet the key still counts as handled.
        if (selected)
            perform(*selected);
        return true;
    case Qt::Key_Down:
        if (last >= 0) {
            // With no highlight the step starts from -1, so Down lands on row 0; on the last row
            // min keeps it there.
            selectedID_ = results_[std::size_t(std::min(last, selected.value_or(-1) + 1))].id;
            emit selectionChanged();
        }
        return true;
    case Qt::Key_Up:
        if (last >= 0) {
            // From row 0, or with no highlight, the step gives -1 and max turns it into 0.
            selectedID_ = results_[std::size_t(std::max(0, selected.value_or(0) - 1))].id;
            emit selectionChanged();
        }
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void SimpleSearchModel::perform(int index) {
    if (index < 0 || index >= int(results_.size()))
        return;
    // A copy, since a rebuild while the command runs would replace results_ and the entry with it.
    const PaletteItem::Command command = results_[std::size_t(index)].item.command;
    const bool done = runPaletteCommand(model_, command);
    // openWindow may be unset, and calling an empty std::function throws. The search closes
    // afterwards whether or not the command succeeded.
    if (const std::optional<QString> window = windowAfterRun(command, done); window && openWindow)
        openWindow(*window);
    close();
}

void SimpleSearchModel::close() {
    if (listState(model_).paletteOpen()) listState(model_).setPaletteOpen(false);
}

QVariant SimpleSearchModel::data(const QModelIndex& index, int role) const {
    // Rows are served whole under the single role, named rowData for QML; other roles and rows
    // past the end give an invalid QVariant.
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != RowRole)
        return {};
    return rows_[std::size_t(index.row())].row;
}

QHash<int, QByteArray> SimpleSearchModel::roleNames() const { return {{RowRole, "rowData"}}; }

} // namespace brx::capture
