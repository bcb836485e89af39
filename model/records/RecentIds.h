#pragma once

// A bounded memory of ids already handled (messages processed, messages sent,
// threads and checks done), oldest first, forgetting the oldest in batches.

#include "foundation/Codec.h"

#include <QSet>
#include <QString>

namespace brx {

// Holds at most limit + limit / 10 ids: the insertion that would pass that
// drops the oldest ones down to exactly `limit`. A limit below zero keeps
// nothing, like a limit of zero.
class RecentIDs {
  public:
    explicit RecentIDs(qint64 limit = 0) : limit_(limit) {}
    // Inserts every id of the list in order, with the same trimming.
    RecentIDs(const TextList& ids, qint64 limit);

    // Adds a new id as the newest; an id already held keeps its place.
    void insert(const QString& id);
    // Forgets the id if it is held.
    void remove(const QString& id);

    bool contains(const QString& id) const { return members_.contains(id); }
    qint64 limit() const { return limit_; }
    // The ids, oldest first, each once.
    const TextList& order() const { return order_; }
    const QSet<QString>& members() const { return members_; }
    qsizetype count() const { return qsizetype(order_.size()); }

    // What an owner saves across runs: the newest `limit` ids, oldest first.
    // Rebuilding from it with the same limit gives them back whole.
    TextList savedList() const;

  private:
    qint64 limit_ = 0;
    TextList order_;
    QSet<QString> members_;
};

} // namespace brx
