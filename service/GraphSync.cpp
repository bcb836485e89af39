// The graph sync's two halves: the pull of what the user's other computers
// wrote (the whole download of a computer without a cursor, else the pages
// since the cursor, or from the beginning while this computer is not in
// step) and the push of what changed here. One runs at a time: a second
// caller waits for the one under way. Each starts at most once a minute (a
// pull sooner when an account was connected since the last), and neither
// throws: a failure is noted and starts the back-off.

#include "service/CrossMacSync.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "service/GraphAdoption.h"
#include "service/GraphBatch.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphFacts.h"
#include "service/GraphKeys.h"
#include "service/GraphPullApply.h"
#include "service/GraphReadMarks.h"
#include "service/GraphSyncGate.h"
#include "service/GraphWiring.h"
#include "service/ServiceSession.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

// The pull and the push each start at most this often (seconds).
constexpr double kGraphSyncEvery = 60;

const QString kDraftPrefix = QStringLiteral("draft|");
const QString kCardPrefix = QStringLiteral("loop|");
const QString kEndingPrefix = QStringLiteral("interaction|");
const QString kAboutNoteKey = QStringLiteral("person|about:note");

// The facts of every page of one pull, and the last page's cursor.
struct PulledPages {
    std::vector<GraphFact> facts;
    qint64 next = 0;
};

// The graph sync under way per model (main thread only). An entry whose
// model went (a run dropped with its model) counts as none, so a new model
// at the same address never waits for it.
struct GraphSyncRun {
    ModelPointer model;
    TaskHandle handle;
};
QHash<const AppModel*, GraphSyncRun>& graphSyncRuns() {
    static QHash<const AppModel*, GraphSyncRun> runs;
    return runs;
}

// The run under way for `self`, if any.
std::optional<TaskHandle> graphSyncRunning(const ModelPointer& self) {
    const auto it = graphSyncRuns().constFind(self.data());
    if (it == graphSyncRuns().constEnd())
        return std::nullopt;
    if (it->model != self || !it->handle.isRunning()) {
        graphSyncRuns().erase(it);
        return std::nullopt;
    }
    return it->handle;
}

// Waits until no graph sync of the model runs, then holds the turn until the
// returned handle is given back. None when the model went meanwhile.
QCoro::Task<std::optional<TaskHandle>> takeGraphSyncTurn(ModelPointer self) {
    while (self) {
        const std::optional<TaskHandle> running = graphSyncRunning(self);
        if (!running)
            break;
        co_await running->finished();
    }
    if (!self)
        co_return std::nullopt;
    const TaskHandle mine;
    graphSyncRuns().insert(self.data(), GraphSyncRun{self, mine});
    co_return mine;
}

// Gives the turn back: the next waiting sync goes on.
void giveGraphSyncTurn(const AppModel* key, TaskHandle mine) {
    if (const auto it = graphSyncRuns().constFind(key); it != graphSyncRuns().constEnd() && it->handle == mine)
        graphSyncRuns().erase(it);
    mine.markFinished();
}

// Ends a pull or push on `error`: what earlier steps recorded is saved, and
// the back-off starts.
void failGraphSync(AppModel& model, const RequestError& error) {
    scheduleSave(model);
    service::noteGraphSyncFailed(model, error);
}

TextList sortedAccounts(const TextSet& keys) { return TextList(keys.begin(), keys.end()); }

GraphFact pushMadeFact(const AppModel& model, QString kind, QString id, JSONValue body, std::optional<bool> deleted,
                       Timestamp at) {
    return GraphFact{std::move(kind), std::move(id), std::nullopt, std::move(body), deleted, at,
                     service::graphDevice(model)};
}

// The whole download of a computer without a cursor, with its bookkeeping;
// false when it failed (the failure is noted).
QCoro::Task<bool> pullWhole(ModelPointer self, BrenvixServer client, QString token) {
    const TextSet accounts = service::connectedAccountKeys(*self);
    QCoro::Task<BrenvixServer::Result<bool>> download = service::pullWholeGraph(*self, std::move(client), token);
    BrenvixServer::Result<bool> fresh = co_await std::move(download);
    if (!self)
        co_return false;
    if (!fresh) {
        failGraphSync(*self, fresh.error());
        co_return false;
    }
    GraphSyncState& graph = syncState(*self).graph;
    graph.keepsInStep = *fresh ? std::optional<bool>(true) : std::nullopt;
    graph.cardAccounts = sortedAccounts(accounts);
    co_return true;
}

// Accounts forgotten here, each once, in order: a notice to the other
// computers while the list is `shared`, then the service forgets the
// account's facts. An account the service forgot leaves `forgets` while the
// sync record is still that of `accountID`; one whose notice was refused
// for its time stamp stays. Gives the error that stopped the walk, if any.
QCoro::Task<std::optional<RequestError>> forgetAccounts(ModelPointer self, TextList accounts,
                                                        std::optional<QString> accountID, bool shared,
                                                        BrenvixServer client, QString token) {
    HttpClient& http = service::serviceHttp(*self);
    for (const QString& account : accounts) {
        const bool sameRecord = syncState(*self).graph.accountID == accountID;
        // An account queued twice is forgotten once.
        const TextList& left = syncState(*self).graph.forgets;
        if (sameRecord && std::find(left.begin(), left.end(), account) == left.end())
            continue;
        if (shared) {
            GraphFact notice =
                pushMadeFact(*self, QStringLiteral("scan"), QStringLiteral("forgotten:") + account,
                             JSONValue::object({}), std::nullopt, coreState(*self).exactNow);
            QCoro::Task<BrenvixServer::Result<service::GraphBatchResult>> sent =
                service::sendGraphBatch(*self, {std::move(notice)}, client, token);
            BrenvixServer::Result<service::GraphBatchResult> result = co_await std::move(sent);
            if (!self)
                co_return std::nullopt;
            if (!result)
                co_return result.error();
            if (!result->clockRejected.empty())
                continue;
        }
        QCoro::Task<BrenvixServer::Result<void>> deleting = client.deleteGraph(http, account, token);
        BrenvixServer::Result<void> deleted = co_await std::move(deleting);
        if (!self)
            co_return std::nullopt;
        if (!deleted)
            co_return deleted.error();
        qCInfo(lcTasks).noquote() << "the service forgot an account's facts:" << account;
        if (syncState(*self).graph.accountID == accountID)
            std::erase(syncState(*self).graph.forgets, account);
    }
    co_return std::nullopt;
}

// The push's work between taking and giving back its turn.
QCoro::Task<void> pushChanges(ModelPointer self) {
    const std::optional<QString> token = service::graphSyncSession(*self);
    if (!token)
        co_return;
    SyncState& sync = syncState(*self);
    const Timestamp started = coreState(*self).exactNow;
    if (!intervalHasPassed(sync.graphSyncedAt, started, kGraphSyncEvery))
        co_return;
    sync.graphSyncedAt = started;
    const BrenvixServer client = sourcesState(*self).brenvixServer;

    const std::optional<QString> accountID = sync.graph.accountID;
    QCoro::Task<std::optional<RequestError>> forgetting = forgetAccounts(
        self, sync.graph.forgets, accountID, service::sharesListWithService(*self), client, *token);
    const std::optional<RequestError> forgetFailed = co_await std::move(forgetting);
    if (!self)
        co_return;
    if (forgetFailed) {
        failGraphSync(*self, *forgetFailed);
        co_return;
    }

    if (!syncState(*self).graph.cursor) {
        QCoro::Task<bool> whole = pullWhole(self, client, *token);
        const bool pulled = co_await std::move(whole);
        if (!self || !pulled)
            co_return;
    }

    const Timestamp now = coreState(*self).exactNow;
    std::vector<service::OfferedFact> produced = service::graphFacts(*self, now);
    std::set<QString> producedKeys;
    for (const service::OfferedFact& f : produced)
        producedKeys.insert(service::factKey(f.fact));
    std::set<QString> openIDs;
    for (const Loop& card : coreState(*self).loops())
        if (card.status == LoopStatus::open)
            openIDs.insert(card.id);

    GraphSyncState& graph = syncState(*self).graph;
    std::vector<GraphFact> goneDrafts;
    for (const auto& [key, _] : graph.pushed) // the map's order is ascending
        if (key.startsWith(kDraftPrefix) && !producedKeys.contains(key) &&
            !openIDs.contains(key.mid(kDraftPrefix.size())))
            goneDrafts.push_back(pushMadeFact(*self, QStringLiteral("draft"), key.mid(kDraftPrefix.size()),
                                              JSONValue::null(), true, now));
    std::optional<GraphFact> goneAbout;
    if (graph.pushed.contains(kAboutNoteKey) && !producedKeys.contains(kAboutNoteKey))
        goneAbout = pushMadeFact(*self, QStringLiteral("person"), QStringLiteral("about:note"), JSONValue::null(),
                                 true, now);
    std::erase_if(graph.pushed, [&](const auto& entry) {
        return !producedKeys.contains(entry.first) && !entry.first.startsWith(kDraftPrefix) &&
               entry.first != kAboutNoteKey;
    });

    std::vector<GraphFact> toSend;
    for (service::OfferedFact& f : produced) {
        const auto held = graph.pushed.find(service::factKey(f.fact));
        if (held == graph.pushed.end() || held->second != f.digest)
            toSend.push_back(std::move(f.fact));
    }
    toSend.insert(toSend.end(), std::make_move_iterator(goneDrafts.begin()), std::make_move_iterator(goneDrafts.end()));
    if (goneAbout)
        toSend.push_back(std::move(*goneAbout));

    for (std::vector<GraphFact>& batch : service::graphBatches(std::move(toSend))) {
        QCoro::Task<BrenvixServer::Result<service::GraphBatchResult>> sent =
            service::sendGraphBatch(*self, batch, client, *token);
        BrenvixServer::Result<service::GraphBatchResult> result = co_await std::move(sent);
        if (!self)
            co_return;
        if (!result) {
            failGraphSync(*self, result.error());
            co_return;
        }
        GraphSyncState& kept = syncState(*self).graph;
        if (!result->unlisted) {
            for (const GraphFact& fact : batch) {
                const QString key = service::factKey(fact);
                if (result->rejectedKeys.contains(key))
                    continue;
                if (fact.deleted.value_or(false)) {
                    kept.pushed.erase(key);
                    continue;
                }
                std::expected<QByteArray, EncodeError> bytes = service::canonicalJson(fact.body);
                kept.pushed[key] = service::bodyDigest(bytes ? QByteArrayView(*bytes) : QByteArrayView());
                if (fact.kind == u"preference" && fact.id == u"fixes")
                    kept.sentFixes = true;
            }
        }
        if (const auto& note = service::graphWiring().noteCalendarFacts)
            note(*self, batch);
    }

    if (service::sharesListWithService(*self)) {
        service::ReadMarkFacts reads = service::readMarkFacts(*self, coreState(*self).exactNow);
        qint64 rejected = 0;
        for (std::vector<GraphFact>& batch : service::graphBatches(std::move(reads.facts))) {
            QCoro::Task<BrenvixServer::Result<service::GraphBatchResult>> sent =
                service::sendGraphBatch(*self, std::move(batch), client, *token);
            BrenvixServer::Result<service::GraphBatchResult> result = co_await std::move(sent);
            if (!self)
                co_return;
            if (!result) {
                failGraphSync(*self, result.error());
                co_return;
            }
            rejected += result->rejected;
        }
        if (rejected == 0) {
            syncState(*self).graph.readMarks = std::move(reads.marks);
            sourcesState(*self).mailJudged.clear();
        }
    }
    scheduleSave(*self);
    service::noteGraphSyncWorked(*self);
}

RequestError pullFailure(const QString& why) {
    return RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("The graph pull stopped: ") + why));
}

// Every page from `since` on, until one says no more follows; an error of
// any page, or a cursor that does not move on, fails the whole read.
QCoro::Task<BrenvixServer::Result<PulledPages>> readPages(ModelPointer self, BrenvixServer client,
                                                          QString token, qint64 since) {
    HttpClient& http = service::serviceHttp(*self);
    PulledPages out;
    for (qint64 pages = 1;; ++pages) {
        QCoro::Task<BrenvixServer::Result<BrenvixServer::GraphPage>> asked = client.graphPage(http, since, token);
        BrenvixServer::Result<BrenvixServer::GraphPage> page = co_await std::move(asked);
        if (!self)
            co_return BrenvixServer::Result<PulledPages>(std::unexpected(pullFailure(QStringLiteral("the app closed"))));
        if (!page)
            co_return BrenvixServer::Result<PulledPages>(std::unexpected(std::move(page.error())));
        out.facts.insert(out.facts.end(), std::make_move_iterator(page->facts.begin()),
                         std::make_move_iterator(page->facts.end()));
        if (!page->more) {
            out.next = page->next;
            co_return BrenvixServer::Result<PulledPages>(std::move(out));
        }
        if (page->next <= since)
            co_return BrenvixServer::Result<PulledPages>(std::unexpected(
                pullFailure(QStringLiteral("the service sent cursor %1 again after %2").arg(page->next).arg(since))));
        if (pages >= service::kWholeGraphPages || out.facts.size() > service::kWholeGraphFacts)
            co_return BrenvixServer::Result<PulledPages>(
                std::unexpected(pullFailure(QStringLiteral("more than %1 pages or %2 facts")
                                                .arg(service::kWholeGraphPages)
                                                .arg(service::kWholeGraphFacts))));
        since = page->next;
    }
}

// The pull's work between taking and giving back its turn.
QCoro::Task<void> pullChanges(ModelPointer self) {
    const std::optional<QString> token = service::graphSyncSession(*self);
    if (!token)
        co_return;
    SyncState& sync = syncState(*self);
    const TextSet accounts = service::connectedAccountKeys(*self);
    const TextList& had = sync.graph.cardAccounts.value_or(TextList{});
    const bool covered = std::ranges::all_of(
        accounts, [&](const QString& key) { return std::find(had.begin(), had.end(), key) != had.end(); });
    const Timestamp now = coreState(*self).exactNow;
    if (covered && !intervalHasPassed(sync.graphPulledAt, now, kGraphSyncEvery))
        co_return;
    sync.graphPulledAt = now;
    if (!sync.graph.cursor) {
        QCoro::Task<bool> whole = pullWhole(self, sourcesState(*self).brenvixServer, *token);
        const bool pulled = co_await std::move(whole);
        if (!self || !pulled)
            co_return;
        scheduleSave(*self);
        service::noteGraphSyncWorked(*self);
        co_return;
    }
    // The sync gate lets consent at version 2 through; reading what changed
    // since the cursor needs version 3.
    if (!data::dataSharingAgreed(*self) || coreState(*self).prefs().dataSharingVersion.value_or(0) < 3)
        co_return;
    const bool shared = service::sharesListWithService(*self);
    const bool inStep = covered && sync.graph.keepsInStep.value_or(false);
    const bool fromCursor =
        inStep && (!shared || (sync.graph.readsInTurn.value_or(false) && sync.graph.checkedWhole.value_or(false)));
    const qint64 held = *sync.graph.cursor;
    const bool whole = !fromCursor;
    QCoro::Task<BrenvixServer::Result<PulledPages>> reading =
        readPages(self, sourcesState(*self).brenvixServer, *token, whole ? 0 : held);
    BrenvixServer::Result<PulledPages> pages = co_await std::move(reading);
    if (!self)
        co_return;
    if (!pages) {
        failGraphSync(*self, pages.error());
        co_return;
    }
    std::set<QString> pulledKeys;
    if (whole && shared)
        for (const GraphFact& fact : pages->facts)
            pulledKeys.insert(service::factKey(fact));
    {
        // Taken a slice at a time, the event loop running between slices.
        service::PulledFactsTaking taking(*self, std::move(pages->facts), whole);
        QCoro::Task<bool> stepping = service::stepUntilDone(self, [&taking] { return taking.step(); });
        const bool stepped = co_await std::move(stepping);
        if (!stepped)
            co_return;
    }
    GraphSyncState& graph = syncState(*self).graph;
    if (whole && shared) {
        // Cards and endings the service no longer holds count as not pushed.
        std::erase_if(graph.pushed, [&](const auto& entry) {
            const QString& key = entry.first;
            return (key.startsWith(kCardPrefix) || key.startsWith(kEndingPrefix)) && !pulledKeys.contains(key);
        });
        graph.checkedWhole = true;
    }
    graph.cursor = std::max(pages->next, graph.cursor.value_or(held));
    graph.keepsInStep = true;
    graph.cardAccounts = sortedAccounts(accounts);
    graph.readsInTurn = shared ? std::optional<bool>(true) : std::nullopt;
    scheduleSave(*self);
    service::noteGraphSyncWorked(*self);
}

// Runs `work` once no other graph sync of the model runs, holding the turn
// until it ends.
QCoro::Task<void> inTurn(ModelPointer self, QCoro::Task<void> (*work)(ModelPointer)) {
    const AppModel* key = self.data();
    QCoro::Task<std::optional<TaskHandle>> turn = takeGraphSyncTurn(self);
    const std::optional<TaskHandle> mine = co_await std::move(turn);
    if (!mine)
        co_return;
    const auto giveBack = qScopeGuard([key, mine] { giveGraphSyncTurn(key, *mine); });
    QCoro::Task<void> running = work(self);
    co_await std::move(running);
}

} // namespace

QCoro::Task<void> service::pushGraph(AppModel& model) {
    QCoro::Task<void> run = inTurn(ModelPointer(&model), pushChanges);
    co_await std::move(run);
}

QCoro::Task<void> service::forgetAccountsBeforeSignOut(AppModel& model, QString token, bool shared) {
    const GraphSyncState& graph = syncState(model).graph;
    if (graph.forgets.empty())
        co_return;
    ModelPointer self(&model);
    QCoro::Task<std::optional<RequestError>> forgetting =
        forgetAccounts(self, graph.forgets, graph.accountID, shared, sourcesState(model).brenvixServer, token);
    const std::optional<RequestError> failed = co_await std::move(forgetting);
    if (self && failed)
        qCInfo(lcTasks).noquote() << "couldn't have the service forget every disconnected account before signing out";
    if (self)
        scheduleSave(*self);
}

QCoro::Task<void> service::pullGraph(AppModel& model) {
    QCoro::Task<void> run = inTurn(ModelPointer(&model), pullChanges);
    co_await std::move(run);
}

} // namespace brx
