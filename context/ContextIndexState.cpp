/*
 * Keeps the indexer's bookkeeping in step with the store. When the store signals that it started
 * over, the records of earlier writes, the backfill tasks and their cursors are dropped together,
 * so that nothing is taken for written that is gone. The two setters signal only a real change.
 */
#include "context/ContextIndexState.h"

#include "context/ContextBackfill.h"
#include "context/ContextPass.h"
#include "context/ContextStore.h"

#include <QFile>

namespace brx {

ContextIndexState::ContextIndexState(std::shared_ptr<ContextStore> store) : store(std::move(store)) {
    // An index that started over holds nothing of what was written before:
    // the bookkeeping goes too, and the backfill starts again from 90 days.
    if (this->store)
        observers.push_back(QObject::connect(this->store.get(), &ContextStore::startedOver, this, [this] {
            // Cancelled first, since clearing the map drops the handles through which the tasks
            // are reached here.
            for (auto& [account, task] : backfills)
                task.cancel();
            backfills.clear();
            // An empty map, not null: null stands for a cursor file that has not been read yet.
            cursors = std::make_shared<std::map<QString, GmailBackfillCursor>>();
            if (cursorsPath) QFile::remove(*cursorsPath);
            indexed.clear();
            learned.clear();
            meetingLinks.clear();
            lastPass.reset();
        }));
}

ContextIndexState::~ContextIndexState() = default;

void ContextIndexState::setAskQuery(QString query) {
    if (query == askQuery_) return;
    askQuery_ = std::move(query);
    Q_EMIT askQueryChanged();
}

void ContextIndexState::setAskHits(std::vector<ContextHit> hits) {
    if (hits == askHits_) return;
    askHits_ = std::move(hits);
    Q_EMIT askHitsChanged();
}

void ContextIndexState::forgetIndexed(const std::vector<QString>& prefixes) {
    if (prefixes.empty()) return;
    // An empty string among the prefixes would match every key.
    std::erase_if(indexed, [&](const auto& entry) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const QString& p) { return entry.first.startsWith(p); });
    });
}

void ContextIndexState::forgetLearnedSlack() {
    std::erase_if(learned, [](const QString& key) { return key.startsWith(QStringLiteral("slack:")); });
}

} // namespace brx
