// The context store, layer and index a model holds from its start.

#include "context/ContextServices.h"

#include "context/ContextBackfill.h"
#include "context/ContextIndexState.h"
#include "context/ContextLayer.h"
#include "context/ContextMeetingRecords.h"
#include "context/ContextServices.h"
#include "context/ContextStore.h"
#include "foundation/AppFolder.h"
#include "foundation/Clock.h"
#include "meetings/MeetingFiles.h"
#include "model/AgentsState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// The one context store of a model, which its layer and its index share:
// made when the first of them is made (while the model itself is still being
// made, so from the process's app folder and clock, not the model's), saved
// as "context-index" in the app folder, or only kept in memory without one.
static std::shared_ptr<ContextStore> sharedContextStore(AppModel& model) {
    // Followed, not only compared: a model made where an ended one stood is
    // another model, though the ended one's store may still be held.
    static ModelPointer owner;
    static std::weak_ptr<ContextStore> shared;
    if (std::shared_ptr<ContextStore> store = shared.lock(); store && owner == &model)
        return store;
    const std::optional<QString> folder = appSupportFolder();
    auto store = std::make_shared<ContextStore>(
        folder ? std::optional(*folder + QLatin1Char('/') + QLatin1String(ContextStore::kFileName)) : std::nullopt,
        ContextStore::kSaveDelay, Clock::system());
    owner = &model;
    shared = store;
    return store;
}

// The records of the cache's folder, read on a pool thread.
static QCoro::Task<std::vector<StampedMeetingRecord>> readMeetingRecords(
    std::shared_ptr<context::MeetingRecordCache> cache) {
    if (!cache) co_return {};
    auto answer = std::make_shared<std::vector<StampedMeetingRecord>>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([cache, answer, promise] {
        *answer = cache->read();
        promise->finish();
    });
    co_await done;
    co_return std::move(*answer);
}

std::shared_ptr<ContextLayer> context::firstContextLayer(AppModel& model) {
    return std::make_shared<ContextLayer>(sharedContextStore(model));
}
std::shared_ptr<ContextIndexState> context::firstContextIndex(AppModel& model) {
    auto index = std::make_shared<ContextIndexState>(sharedContextStore(model));
    if (const std::optional<QString> folder = appSupportFolder())
        index->cursorsPath = *folder + QLatin1Char('/') + QLatin1String(context::kBackfillFileName);
    // The recorded meetings, read and unsealed on a pool thread; a file
    // whose name and stamp are unchanged is not unsealed again.
    index->meetingRecords = [cache = std::shared_ptr<context::MeetingRecordCache>()]() mutable {
        if (!cache)
            if (std::shared_ptr<meetings::MeetingFiles> files = meetings::appMeetingFiles())
                cache = std::make_shared<context::MeetingRecordCache>(std::move(files));
        return readMeetingRecords(cache);
    };
    return index;
}

} // namespace brx
