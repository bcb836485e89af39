/*
 * Turns a meeting's turns into bubble rows and keeps a Qt list model in step with them. Each call
 * of show builds the full set of new rows, compares it with the rows held, and announces only the
 * removals, changes and insertions that lead from one to the other, falling back to a reset when
 * the two share no starting point.
 */
#include "meetings/TranscriptBubbles.h"

#include <algorithm>

namespace brx::meetings {

std::vector<BubbleRow> bubbleRows(const MeetingTurns& turns) {
    std::vector<BubbleRow> rows;
    rows.reserve(turns.size());
    for (size_t i = 0; i < turns.size(); ++i) {
        const MeetingTurn& turn = turns[i];
        const bool mine = turn.speaker == MeetingSpeaker::you;
        rows.push_back(BubbleRow{mine, turn.text,
                                 (mine ? QStringLiteral("You: ") : QStringLiteral("Them: ")) + turn.text,
                                 i > 0 && turns[i - 1].speaker != turn.speaker});
    }
    return rows;
}

TranscriptTurnList::TranscriptTurnList(QObject* parent) : QAbstractListModel(parent) {}

namespace {

// The same turn, whatever its words have become since.
bool sameTurn(const MeetingTurn& a, const MeetingTurn& b) { return a.speaker == b.speaker && a.start == b.start; }

} // namespace

// Matches the new first turn to an old one by speaker and start, so a turn whose words have grown
// is still found. With A B C held and B C D shown, dropped is 1, kept is 2, and D is inserted at
// row 2.
void TranscriptTurnList::show(const MeetingTurns& turns) {
    std::vector<BubbleRow> rows = bubbleRows(turns);
    const int before = count();
    // The oldest turns that are gone: the new first turn is an old one.
    std::optional<size_t> dropped;
    // An empty list counts as matched, so its first turns arrive as an insertion; going from some
    // turns to none leaves dropped unset and resets.
    if (turns_.empty())
        dropped = 0;
    else if (!turns.empty())
        for (size_t k = 0; k < turns_.size(); ++k)
            if (sameTurn(turns_[k], turns.front())) {
                dropped = k;
                break;
            }
    if (!dropped) {
        beginResetModel();
        turns_ = turns;
        rows_ = std::move(rows);
        endResetModel();
    } else {
        if (*dropped > 0) {
            // The last row is inclusive, hence the - 1. The rows must change between the begin and
            // end calls, or attached views lose step with the model.
            beginRemoveRows({}, 0, int(*dropped) - 1);
            turns_.erase(turns_.begin(), turns_.begin() + qsizetype(*dropped));
            rows_.erase(rows_.begin(), rows_.begin() + qsizetype(*dropped));
            endRemoveRows();
        }
        const size_t kept = std::min(rows_.size(), rows.size());
        if (rows_.size() > rows.size()) {
            beginRemoveRows({}, int(rows.size()), int(rows_.size()) - 1);
            rows_.resize(rows.size());
            endRemoveRows();
        }
        // first equal to kept means nothing changed. If rows 1 and 3 differ, one signal covers 1
        // to 3, including the unchanged row 2. A row that has become the first can differ too, as
        // it loses its gapAbove.
        size_t first = kept;
        size_t last = 0;
        for (size_t i = 0; i < kept; ++i)
            if (!(rows_[i] == rows[i])) {
                first = std::min(first, i);
                last = i;
                rows_[i] = rows[i];
            }
        if (first < kept)
            emit dataChanged(index(int(first)), index(int(last)));
        if (rows.size() > kept) {
            beginInsertRows({}, int(kept), int(rows.size()) - 1);
            rows_.insert(rows_.end(), rows.begin() + qsizetype(kept), rows.end());
            endInsertRows();
        }
        turns_ = turns;
    }
    // Sent once rows_ and turns_ are both up to date; dropping one turn and gaining another leaves
    // the count alone and sends nothing.
    if (count() != before)
        emit countChanged();
}

int TranscriptTurnList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant TranscriptTurnList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const BubbleRow& row = rows_[size_t(index.row())];
    switch (role) {
    case mineRole: return row.mine;
    case textRole: return row.text;
    case spokenRole: return row.spoken;
    case gapAboveRole: return row.gapAbove;
    default: return {};
    }
}

QHash<int, QByteArray> TranscriptTurnList::roleNames() const {
    return {{mineRole, "mine"}, {textRole, "text"}, {spokenRole, "spoken"}, {gapAboveRole, "gapAbove"}};
}

} // namespace brx::meetings
