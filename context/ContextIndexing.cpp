/*
 * Runs the context index while the gate allows it: a watch loop ticks, and each tick starts,
 * stops, withdraws or looks after the run. Queued writes go one after another, started from the
 * event loop; an erase raises the generation, which makes conditional writes queued before it fall
 * away. Arriving mail is gathered into batches, and a pass hands over only items whose hash
 * differs from the one recorded. Forgetting a source drops both its stored items and that record.
 * The model may go away during a wait, so coroutines that use it again afterwards hold a
 * ModelPointer and check it.
 */
#include "context/ContextIndexing.h"

#include "context/ClearChats.h"
#include "context/ContextBackfill.h"
#include "context/ContextIndexState.h"
#include "context/ContextItemBuilders.h"
#include "context/ContextLayer.h"
#include "context/ContextPass.h"
#include "context/ContextStore.h"
#include "data/ContextSearch.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/EmailMessage.h"
#include "model/records/GoogleAccount.h"
#include "platform/SleepDelay.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <sqlite3.h>
#include <vector>

namespace brx::context {

Q_LOGGING_CATEGORY(lcIndexing, "brenvix.context")

namespace {

std::shared_ptr<ContextIndexState> indexOf(const AppModel& model) {
    return agentsState(model).contextIndex;
}
Clock& clockOf(const AppModel& model) {
    return *envOf(model).clock;
}

// Starts a write queue's drain through the event loop, so that a write is
// never run inside the call that queued it.
QCoro::Task<> drainWrites(ModelPointer model, std::shared_ptr<ContextIndexState> index) {
    // The queue is looked at afresh after each write, so one queued while another runs is still
    // taken by this drain.
    while (!index->queue.empty()) {
        // The write must stay in this frame until its body ends: the body is a coroutine that
        // reads its captures from the closure held in `write.body`, and destroying that closure
        // earlier would leave them dangling.
        ContextIndexState::Write write = std::move(index->queue.front());
        index->queue.pop_front();
        // A write queued at generation 3 is skipped once an erase has made it 4. An unconditional
        // one, such as the erase itself or a forget, runs all the same, even with the model gone.
        const bool runs = write.unconditional || (model && index->generation == write.generation);
        if (runs && index->store) {
            // A write that throws is logged and the loop goes on, so one failure does not hold up
            // those behind it.
            try {
                QCoro::Task<> body = write.body(index->store);
                co_await std::move(body);
            } catch (const std::exception& e) {
                qCWarning(lcIndexing).noquote()
                    << QStringLiteral("context index write failed: %1").arg(QString::fromUtf8(e.what()));
            }
        }
        // Marked also when the write was skipped or failed, since callers such as
        // refreshContextIndex wait for this handle.
        write.done.markFinished();
    }
    // Nothing suspends between finding the queue empty and this line, so no write can slip in
    // unseen; the next one queued starts a new drain.
    index->draining = false;
}

void cancel(std::optional<TaskHandle>& timer) {
    if (timer) timer->cancel();
    timer.reset();
}

// The hash of everything an item holds, stable within one run.
std::uint64_t itemHash(const ContextItem& item) {
    return hashOf(item);
}

// Failures that say nothing about the items themselves: the slice is
// written again by the next pass.
bool passingFailure(int code) {
    // The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_NOMEM || primary == SQLITE_BUSY ||
           primary == SQLITE_INTERRUPT;
}

// A run holds back the machine's sleep until the index is saved.
void keepSleepDelay(ContextIndexState& index) {
    if (!index.sleepDelays) return;
    // Can be called at any time: a delay is taken only when a run holds none, and released only
    // when one is held without a run.
    if (index.running && !index.sleepLock) {
        index.sleepLock = index.sleepDelays->take(QStringLiteral("Saving the context index"));
    } else if (!index.running && index.sleepLock) {
        index.sleepDelays->release(*index.sleepLock);
        index.sleepLock.reset();
    }
}

// The sleep begins: the index is saved as on leaving the application (at
// most once a minute), then the delay let go. Waking before the save
// returned takes the delay again once it is let go.
QCoro::Task<> saveForSleep(ModelPointer model, std::shared_ptr<ContextIndexState> index) {
    if (model) {
        if (const std::optional<TaskHandle> saved = saveContextIndexIfDue(*model))
            co_await saved->finished();
    }
    // Let go also when no save was due or the model is gone, since the held delay would otherwise
    // keep the machine from sleeping.
    if (index->sleepLock && index->sleepDelays) index->sleepDelays->release(*index->sleepLock);
    index->sleepLock.reset();
    // If the wake came during the save, its own call of keepSleepDelay found the old delay still
    // held and took none, so a new one is taken here.
    if (!index->sleeping) keepSleepDelay(*index);
}

bool participantsEqual(const ContextParticipant& a, const ContextParticipant& b) {
    return a.name == b.name && a.email == b.email && a.identities == b.identities;
}

} // namespace

// ---- The run.

bool contextIndexGate(const AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (index && index->gateOverride) return *index->gateOverride;
    return data::contextSearchAllowed(model);
}

// Narrower than the gate. With the gate open and this false, as in demo mode without samples, a
// tick stops the run but keeps what is indexed; a closed gate leads to the withdrawal and its
// erase.
bool shouldIndexContext(const AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index || !contextIndexGate(model) || !index->store) return false;
    if (coreState(model).prefs().demoMode) return index->includeSamples;
    return true;
}

QCoro::Task<> tickContextIndex(AppModel& model) {
    ModelPointer self(&model);
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!contextIndexGate(model)) {
        co_await withdrawContextIndex(model);
        co_return;
    }
    index->gateWasOn = true;
    if (index->running && !shouldIndexContext(model)) {
        co_await stopIndexRun(model, false);
        co_return;
    }
    // A tick that starts the run goes on to the pruning and the backfills below, without waiting
    // for the next tick.
    if (!index->running && shouldIndexContext(model)) {
        co_await startIndexRun(model);
        if (!self) co_return;
    }
    // Asked again because the preferences or the gate may have changed while the start was waiting
    // for the store.
    if (!index->running || !shouldIndexContext(model)) co_return;
    const Timestamp now = coreState(model).exactNow;
    if (!index->lastPrune || now - *index->lastPrune >= kPruneInterval) {
        // Noted when the prune is queued, not when it ends, so that later ticks do not queue a
        // second one while the first waits its turn.
        index->lastPrune = now;
        enqueueContextWrite(model, false, [](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
            QCoro::Task<int> pruning = store->prune();
            (void)co_await std::move(pruning);
        });
    }
    startGmailBackfills(model);
}

QCoro::Task<> startIndexRun(AppModel& model) {
    ModelPointer self(&model);
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!shouldIndexContext(model) || index->running || !index->store) co_return;
    // Set before the first wait, so that a second call made meanwhile returns at the check above.
    // Dropping the last pass keeps this run from building on one made before it.
    index->running = true;
    index->lastPass.reset();
    keepSleepDelay(*index);
    const std::shared_ptr<ContextStore> store = index->store;
    // Opens the database (loading the saved image) before anything else.
    QCoro::Task<bool> opening = store->read<bool>(false, [](ContextDatabase&) { return true; });
    (void)co_await std::move(opening);
    if (!self) co_return;
    // No set at all means that the accounts cannot be told, which differs from the empty set of no
    // accounts. One account without an address is enough for that: a partial list would leave it
    // out as if it were disconnected.
    std::optional<QSet<QString>> accounts = QSet<QString>();
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email) {
            accounts.reset();
            break;
        }
        accounts->insert(account.email->toLower());
    }
    const bool slackConnected = secret(model, QString(Keychain::slackUserToken)).has_value();
    const bool meetingNotesConnected = dayState(model).granolaConnected();
    // Awaited before the refresh, so that the first pass comes after the store was told which
    // sources are still connected.
    QCoro::Task<int> forgetting = store->forgetDisconnected(accounts, slackConnected, meetingNotesConnected);
    (void)co_await std::move(forgetting);
    if (!self) co_return;
    co_await refreshContextIndex(model);
}

// Without `erase` the run only halts: the recorded hashes and the cursors stay, so a later run can
// skip what has not changed. With it, the records, the cursors and the store are all emptied.
QCoro::Task<> stopIndexRun(AppModel& model, bool erase) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    index->running = false;
    keepSleepDelay(*index);
    for (auto& [account, task] : index->backfills)
        task.cancel();
    index->backfills.clear();
    cancel(index->mailFlush);
    // Mail gathered but not yet queued is dropped here, not written.
    index->pendingMail.clear();
    cancel(index->refreshSoon);
    if (!erase) co_return;
    // Raised before the erase is queued, so conditional writes still waiting are skipped at their
    // turn, and a writeChangedItems under way stops at its next slice.
    ++index->generation;
    // The hashes must go with the items: left in place, they would make the next run take
    // unchanged items for already written and leave them out of the emptied store.
    index->indexed.clear();
    index->meetingLinks.clear();
    index->learned.clear();
    index->askAsked.reset();
    index->setAskHits({});
    index->cursors = std::make_shared<std::map<QString, GmailBackfillCursor>>();
    if (index->cursorsPath) QFile::remove(*index->cursorsPath);
    // Unconditional, so that the erase runs even if the model goes away before its turn. Without a
    // store the handle comes back finished and the wait below ends at once.
    TaskHandle erased =
        enqueueContextWrite(model, true, [](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
            QCoro::Task<> erasing = store->erase();
            co_await std::move(erasing);
        });
    co_await erased.finished();
}

QCoro::Task<> withdrawContextIndex(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (contextIndexGate(model)) co_return;
    // Every withdrawal clears the chats and the layer, also at each later
    // tick with the gate still off: what a chat or a search put there since
    // the last one answered from an index the user no longer allows.
    index->gateWasOn = false;
    clearChats(model);
    if (const std::shared_ptr<ContextLayer>& layer = agentsState(model).contextLayer) layer->clear();
    // One withdrawal runs at a time; a caller that comes while it runs waits for the same handle
    // instead of queueing a second erase.
    if (index->withdrawal) {
        const TaskHandle running = *index->withdrawal;
        co_await running.finished();
        co_return;
    }
    TaskHandle withdrawal;
    index->withdrawal = withdrawal;
    auto body = [](ModelPointer self, TaskHandle done) -> QCoro::Task<> {
        if (self) {
            // With the gate off this is asked at each tick, so an index already emptied is not
            // erased again and again.
            const bool hasData = co_await contextIndexHasData(*self);
            if (self && hasData) co_await stopIndexRun(*self, true);
        }
        done.markFinished();
    };
    handOff(body(ModelPointer(&model), withdrawal), "context index withdrawal");
    co_await withdrawal.finished();
    // Another tick may have begun a new withdrawal between the finish of this one and its
    // resumption here; that newer handle is left in place.
    if (index->withdrawal == withdrawal) index->withdrawal.reset();
}

QCoro::Task<bool> contextIndexHasData(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    // The answers at hand come first: a run, cursors in memory, the cursor file. The store is
    // asked only when none of these shows data. After an erase the map is empty and the file
    // removed, so the store decides.
    if (index->running) co_return true;
    if (index->cursors && !index->cursors->empty()) co_return true;
    if (index->cursorsPath && QFile::exists(*index->cursorsPath)) co_return true;
    if (!index->store) co_return false;
    const std::shared_ptr<ContextStore> store = index->store;
    QCoro::Task<bool> asking = store->hasContent();
    co_return co_await std::move(asking);
}

// ---- The queue of writes.

TaskHandle enqueueContextWrite(AppModel& model, bool unconditional, ContextWriteBody body) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    TaskHandle done;
    // With no store there is nothing to wait for, so the handle is returned finished and no caller
    // hangs on it.
    if (!index->store) {
        done.markFinished();
        return done;
    }
    // The generation is taken now, not at the write's turn; that is how an erase asked for later
    // outdates this write.
    index->queue.push_back({unconditional, index->generation, std::move(body), done});
    index->writes = done;
    if (!index->draining) {
        // Set here and not in the drain, which starts only on a later turn of the event loop:
        // three writes queued in one call thus start one drain, not three.
        index->draining = true;
        QMetaObject::invokeMethod(
            index.get(),
            [self = ModelPointer(&model), index] {
                handOff(drainWrites(self, index), "context index writes");
            },
            Qt::QueuedConnection);
    }
    return done;
}

std::optional<TaskHandle> flushPendingContextMail(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    // When a full batch calls this, the timer is still waiting. Cancelling and clearing it lets
    // the next message start a full delay of its own.
    cancel(index->mailFlush);
    // The batch is emptied before the checks, so mail gathered for a run that has since stopped is
    // dropped and does not wait for the next one.
    std::vector<ContextItem> items = std::exchange(index->pendingMail, {});
    if (items.empty() || !index->running || !shouldIndexContext(model)) return std::nullopt;
    return enqueueContextWrite(
        model, false, [items = std::move(items)](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
            QCoro::Task<int> writing = store->write(items);
            (void)co_await std::move(writing);
        });
}

QCoro::Task<> refreshContextIndex(AppModel& model) {
    ModelPointer self(&model);
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index->running || !shouldIndexContext(model)) co_return;
    // The meetings are read before the pass is queued, so a slow read holds up no other write. The
    // pass itself takes its turn as a single write, and this waits until it ended or was skipped.
    std::vector<StampedMeetingRecord> records;
    if (index->meetingRecords) {
        QCoro::Task<std::vector<StampedMeetingRecord>> reading = index->meetingRecords();
        records = co_await std::move(reading);
    }
    if (!self) co_return;
    TaskHandle pass = enqueueContextWrite(
        model, false,
        [self, records = std::move(records)](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
            if (self) co_await runContextPass(*self, records, std::move(store));
        });
    co_await pass.finished();
}

std::optional<TaskHandle> saveContextIndexIfDue(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index->running || !index->store) return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    if (index->lastFlush && now - *index->lastFlush < kSaveInterval) return std::nullopt;
    // Noted before the save is done, so that leaving the application and a sleep announced right
    // after it cause one save, not two.
    index->lastFlush = now;
    TaskHandle saved;
    // Takes what it needs as parameters, which a coroutine keeps in its own frame. Captures would
    // live in the lambda object, which is gone when this function returns while the save still
    // runs.
    auto save = [](std::shared_ptr<ContextStore> store, TaskHandle done) -> QCoro::Task<> {
        QCoro::Task<> saving = store->saveNow();
        co_await std::move(saving);
        done.markFinished();
    };
    handOff(save(index->store, saved), "context index save");
    return saved;
}

// ---- Writing.

std::vector<ContextItem> mergeItemsByKey(const std::vector<ContextItem>& items) {
    // Items of one key become one, at the place of the first. For A at time 10, B at 5 and A at 12
    // the result is A, B, where A has the fields of time 12 and the participants and relations of
    // both. At equal times the fields of the earlier one in the list stay.
    std::vector<ContextItem> out;
    // Holds positions in `out`, not pointers, since a later push_back may move the elements.
    std::map<QString, std::size_t> place;
    for (const ContextItem& item : items) {
        auto [at, added] = place.try_emplace(item.key, out.size());
        if (added) {
            out.push_back(item);
            continue;
        }
        ContextItem& held = out[at->second];
        std::vector<ContextParticipant> participants = held.participants;
        for (const ContextParticipant& p : item.participants)
            if (std::none_of(held.participants.begin(), held.participants.end(),
                             [&](const ContextParticipant& q) { return participantsEqual(p, q); }))
                participants.push_back(p);
        std::vector<ContextItem::Relation> relations = held.relations;
        for (const ContextItem::Relation& r : item.relations)
            if (std::none_of(
                    held.relations.begin(), held.relations.end(),
                    [&](const ContextItem::Relation& q) { return q.kind == r.kind && q.key == r.key; }))
                relations.push_back(r);
        // This assignment overwrites the participants and relations too, so their unions were
        // built in copies and are put back after it.
        if (item.at > held.at) held = item;
        held.participants = std::move(participants);
        held.relations = std::move(relations);
    }
    return out;
}

QCoro::Task<> nextTurn() {
    // Even a wait of zero milliseconds goes through the event loop, which gives other pending
    // events their turn.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

QCoro::Task<> writeChangedItems(AppModel& model, std::vector<ContextItem> items,
                                std::shared_ptr<ContextStore> store) {
    ModelPointer self(&model);
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    const qint64 generation = index->generation;
    std::vector<ContextItem> changed;
    std::vector<std::uint64_t> hashes;
    std::size_t seen = 0;
    for (ContextItem& item : mergeItemsByKey(items)) {
        // Hashing a long list in one go would block the main thread, so it pauses after every
        // kItemsPerTurn items. The model may be gone after the pause.
        if (++seen % kItemsPerTurn == 0) {
            co_await nextTurn();
            if (!self) co_return;
        }
        const std::uint64_t hash = itemHash(item);
        // Looked up after the possible pause, never kept across it, because a forget or an erase
        // may change the map meanwhile.
        auto known = index->indexed.find(item.key);
        if (known != index->indexed.end() && known->second == hash) continue;
        changed.push_back(std::move(item));
        hashes.push_back(hash);
    }
    // The run may have stopped or the gate closed during the pauses above; then nothing is written
    // or recorded.
    if (changed.empty() || !index->running || !shouldIndexContext(model) || !store) co_return;
    // Which slices went (or failed for good) and so count as written.
    std::vector<bool> recorded(changed.size(), false);
    for (std::size_t from = 0; from < changed.size(); from += kSliceSize) {
        // An erase between slices ends the writing: what is left would go
        // into an index about to be emptied.
        if (!self || index->generation != generation) co_return;
        // The last slice may be shorter: were kSliceSize 100, 250 items would go as 0 to 100, 100
        // to 200 and 200 to 250.
        const std::size_t to = std::min(changed.size(), from + kSliceSize);
        // Copied, not moved, because the keys in `changed` are needed again when the hashes are
        // recorded.
        std::vector<ContextItem> slice(changed.begin() + std::ptrdiff_t(from),
                                       changed.begin() + std::ptrdiff_t(to));
        QCoro::Task<int> writing = store->writeSlice(std::move(slice));
        const int code = co_await std::move(writing);
        // Any other failure counts as written, so that an item the store refuses is not tried
        // again at each pass, only once its hash changes. After a passing failure the later slices
        // are still tried.
        if (code != 0 && passingFailure(code)) {
            qCWarning(lcIndexing).noquote()
                << QStringLiteral("context index: %1 items not written, tried again at the next pass")
                       .arg(to - from);
            continue;
        }
        std::fill(recorded.begin() + std::ptrdiff_t(from), recorded.begin() + std::ptrdiff_t(to), true);
    }
    // After an erase the hashes must not be recorded: `indexed` was cleared with the store, and
    // filling it again would hide these items from the next run.
    if (!self || index->generation != generation) co_return;
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (recorded[i]) index->indexed[changed[i].key] = hashes[i];
}

// Goes straight to the store: no turn in the queue, no hash compared and none recorded, so a later
// pass may write the same items again.
QCoro::Task<> writeItemsNow(std::shared_ptr<ContextStore> store, std::vector<ContextItem> items) {
    QCoro::Task<int> writing = store->write(std::move(items));
    (void)co_await std::move(writing);
}

// ---- The hooks.

void startContextIndexing(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    // A watch already set means the loop exists, so a repeated call adds neither a second loop nor
    // a second set of connections.
    if (!index || !index->store || index->watch) return;
    TaskHandle watch;
    index->watch = watch;
    auto loop = [](ModelPointer self, TaskHandle handle, Clock* clock) -> QCoro::Task<> {
        while (!handle.isCancelled()) {
            if (!self) break;
            // Awaited, so the interval is counted from the end of a tick and this loop never has
            // two ticks under way.
            co_await tickContextIndex(*self);
            co_await sleepFor(*clock, kWatchInterval, handle.token());
        }
        handle.markFinished();
    };
    handOff(loop(ModelPointer(&model), watch, &clockOf(model)), "context index watch");
    if (index->sleepDelays)
        index->observers.push_back(QObject::connect(
            index->sleepDelays, &SleepDelays::prepareForSleep, index.get(),
            [self = ModelPointer(&model), index](bool sleeping) {
                // Stored before the save starts, since saveForSleep reads it after its wait to
                // learn whether the machine has woken meanwhile.
                index->sleeping = sleeping;
                if (sleeping)
                    handOff(saveForSleep(self, index), "context index sleep save");
                else
                    keepSleepDelay(*index);
            }));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        index->observers.push_back(
            QObject::connect(app, &QGuiApplication::applicationStateChanged, index.get(),
                             [self = ModelPointer(&model)](Qt::ApplicationState state) {
                                 // Any state but active counts, so merely losing the focus asks
                                 // for a save as well; the interval in saveContextIndexIfDue keeps
                                 // that from happening at each switch of windows.
                                 if (self && state != Qt::ApplicationActive) saveContextIndexIfDue(*self);
                             }));
    }
}

void applyContextIndexGate(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index) return;
    const bool gate = contextIndexGate(model);
    // Acts only on a change. With no gate applied yet the call goes on, so a gate found closed the
    // first time also clears and withdraws.
    if (index->gateWasOn && *index->gateWasOn == gate) return;
    index->gateWasOn = gate;
    // Opening the gate needs no more here: the next tick finds it open and starts the run.
    if (gate) return;
    clearChats(model);
    if (const std::shared_ptr<ContextLayer>& layer = agentsState(model).contextLayer) layer->clear();
    auto withdraw = [](ModelPointer self) -> QCoro::Task<> {
        if (self) co_await withdrawContextIndex(*self);
    };
    // The chats and the layer are cleared within this call, the erase follows from the event loop.
    // withdrawContextIndex asks the gate again, so one opened before then withdraws nothing.
    QMetaObject::invokeMethod(
        index.get(),
        [self = ModelPointer(&model), withdraw] { handOff(withdraw(self), "context index gate"); },
        Qt::QueuedConnection);
}

void refreshContextSoon(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    // Calls made while a timer waits are covered by it and do not push it back, so a steady stream
    // of changes cannot put the refresh off for ever.
    if (!index || !index->running || !shouldIndexContext(model) || index->refreshSoon) return;
    TaskHandle timer;
    index->refreshSoon = timer;
    auto wait = [](ModelPointer self, TaskHandle handle, Clock* clock) -> QCoro::Task<> {
        const bool passed = co_await sleepFor(*clock, kRefreshDelay, handle.token());
        if (passed && self) {
            const std::shared_ptr<ContextIndexState> index = indexOf(*self);
            // Cleared before the refresh, so that a change arriving while the pass runs can start
            // a new timer. The comparison leaves a newer timer alone.
            if (index->refreshSoon == handle) index->refreshSoon.reset();
            co_await refreshContextIndex(*self);
        }
        handle.markFinished();
    };
    handOff(wait(ModelPointer(&model), timer, &clockOf(model)), "context index refresh");
}

void indexMailForContext(AppModel& model, const EmailMessage& message, const QString& account) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index || !index->running || !shouldIndexContext(model)) return;
    std::optional<ContextItem> item = mailItem(message, account);
    if (!item) return;
    index->pendingMail.push_back(std::move(*item));
    // A full batch goes at once. A smaller one waits for the timer, which starts with its first
    // message and is not restarted by later ones.
    if (index->pendingMail.size() >= kMailFlushCount) {
        flushPendingContextMail(model);
        return;
    }
    if (index->mailFlush) return;
    TaskHandle timer;
    index->mailFlush = timer;
    auto wait = [](ModelPointer self, TaskHandle handle, Clock* clock) -> QCoro::Task<> {
        const bool passed = co_await sleepFor(*clock, kMailFlushDelay, handle.token());
        // A full batch may have cancelled this timer after its wait had passed but before it
        // resumed here; flushing then would cut the next batch short.
        if (passed && !handle.isCancelled() && self) flushPendingContextMail(*self);
        handle.markFinished();
    };
    handOff(wait(ModelPointer(&model), timer, &clockOf(model)), "context mail flush");
}

namespace {

// Forgets what was written under `prefixes`: the record of it at once, the
// store's items at the forget's turn in the queue. A pass already under way
// records its keys only as it ends, after the forget was asked for and
// before its turn came; they are dropped again at that turn, so that the
// next pass writes those items anew.
void queueForget(AppModel& model, std::vector<QString> prefixes, bool slackMembers,
                 ContextWriteBody drop) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    const auto forgetWritten = [prefixes, slackMembers](ContextIndexState& state) {
        state.forgetIndexed(prefixes);
        if (slackMembers) state.forgetLearnedSlack();
    };
    forgetWritten(*index);
    // Unconditional, so the items are dropped even after an erase raised the generation or the
    // model went away. The closure sits in the index's own queue, so it holds the index weakly: a
    // shared pointer would make the two keep each other alive.
    enqueueContextWrite(model, true,
                        [weak = std::weak_ptr<ContextIndexState>(index), forgetWritten,
                         drop = std::move(drop)](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
                            QCoro::Task<> dropping = drop(std::move(store));
                            co_await std::move(dropping);
                            if (const std::shared_ptr<ContextIndexState> state = weak.lock())
                                forgetWritten(*state);
                        });
}

} // namespace

void forgetSlackInContext(AppModel& model) {
    if (!indexOf(model)) return;
    // The learned members are dropped as well, since they are known by keys with the same prefix
    // and would otherwise pass for entities already made.
    queueForget(model, {QStringLiteral("slack:")}, true, [](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
        QCoro::Task<int> forgetting = store->forget(ContextItem::Source::slack);
        (void)co_await std::move(forgetting);
    });
}

void forgetMeetingNotesInContext(AppModel& model) {
    if (!indexOf(model)) return;
    queueForget(model, {QStringLiteral("granola:")}, false, [](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
        QCoro::Task<int> forgetting = store->forget(ContextItem::Source::granola);
        (void)co_await std::move(forgetting);
    });
}

void forgetGoogleAccountInContext(AppModel& model, const QString& address) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index) return;
    const QString account = address.toLower();
    // The sources of new writes are shut first: the backfill, the gathered mail and the cursor.
    // The forget is queued last, behind writes of this account that already wait, so it also takes
    // out what they add.
    if (auto task = index->backfills.find(account); task != index->backfills.end()) {
        task->second.cancel();
        index->backfills.erase(task);
    }
    // The closing colon ends the address: without it, one ending in .co would also match the same
    // one ending in .com.
    const QString mailPrefix = QStringLiteral("gmail:") + account + QLatin1Char(':');
    std::erase_if(index->pendingMail,
                  [&](const ContextItem& item) { return item.key.startsWith(mailPrefix); });
    if (backfillCursor(model, account)) setBackfillCursor(model, std::nullopt, account);
    queueForget(model,
                {mailPrefix, QStringLiteral("cal:") + account + QLatin1Char(':'),
                 QStringLiteral("drive:") + account + QLatin1Char(':')},
                false, [account](std::shared_ptr<ContextStore> store) -> QCoro::Task<> {
                    QCoro::Task<int> mail = store->forget(ContextItem::Source::gmail, account);
                    (void)co_await std::move(mail);
                    QCoro::Task<int> calendar = store->forget(ContextItem::Source::calendar, account);
                    (void)co_await std::move(calendar);
                    // The files live searches found in the account's Drive.
                    QCoro::Task<int> files = store->forget(ContextItem::Source::drive, account);
                    (void)co_await std::move(files);
                });
}

QCoro::Task<> flushContextIndex(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = indexOf(model);
    if (!index || !index->store) co_return;
    const std::shared_ptr<ContextStore> store = index->store;
    // Saves whether or not a run is on and however recent the last save, and leaves `lastFlush` as
    // it was, unlike saveContextIndexIfDue.
    QCoro::Task<> saving = store->saveNow();
    co_await std::move(saving);
}

} // namespace brx::context
