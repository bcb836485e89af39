/*
 * Keeps ids in a set for lookup and in a list for age, changing both together so that they hold
 * the same ids. Letting the list run a tenth over the limit spares a trim on each insertion.
 */
#include "model/records/RecentIds.h"

#include <algorithm>

namespace brx {

RecentIDs::RecentIDs(const TextList& ids, qint64 limit) : limit_(limit) {
    for (const QString& id : ids)
        insert(id);
}

void RecentIDs::insert(const QString& id) {
    const qsizetype before = members_.size();
    members_.insert(id);
    if (members_.size() == before) return; // already held: keeps its place
    order_.push_back(id);
    const qint64 ceiling = limit_ + limit_ / 10;
    // With a limit of 20 the ceiling is 22: the 23rd id triggers the trim, which drops the three
    // oldest.
    if (qint64(before) < ceiling) return;
    // Drop the oldest so that exactly `limit` remain (none for a limit below 1).
    const qint64 drop = qint64(order_.size()) - std::max<qint64>(limit_, 0);
    for (qint64 i = 0; i < drop; ++i)
        members_.remove(order_[std::size_t(i)]);
    order_.erase(order_.begin(), order_.begin() + drop);
}

void RecentIDs::remove(const QString& id) {
    if (!members_.remove(id)) return;
    order_.erase(std::remove(order_.begin(), order_.end(), id), order_.end());
}

TextList RecentIDs::savedList() const {
    // Clamped because fewer ids than the limit may be held, or the limit may be negative.
    const qint64 keep = std::clamp<qint64>(limit_, 0, qint64(order_.size()));
    return TextList(order_.end() - keep, order_.end());
}

} // namespace brx
