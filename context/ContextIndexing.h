#pragma once

// Keeping the context index in step with what the model holds. Indexing
// runs only while the index gate is on (the context-search setting, or the
// state's override); a watch task ticks every 30 seconds and starts or stops
// the run; every write into the store goes through one queue, which an
// erase cuts off. Everything here runs on the main thread; the store works
// on its own worker.

#include "context/ContextRecords.h"
#include "foundation/TaskHandle.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class ContextStore;
struct EmailMessage;
} // namespace brx

namespace brx::context {

// Pending mail written at once, and the waits of the timers.
inline constexpr std::size_t kMailFlushCount = 50;
inline constexpr double kMailFlushDelay = 3;
inline constexpr double kRefreshDelay = 5;
inline constexpr double kWatchInterval = 30;
inline constexpr double kSaveInterval = 60;
inline constexpr double kPruneInterval = 86400;
// Items written in one transaction.
inline constexpr std::size_t kSliceSize = 500;

// ---- The model's hooks.
// Starts the watch task (a tick now, then every 30 s) and the observers
// that save the index when the user leaves the application; once.
void startContextIndexing(AppModel& model);
// Applies the gate after a change of the settings: when it went off (or is
// off at the first application), the chats and the context layer are
// cleared at once and the index is withdrawn.
void applyContextIndexGate(AppModel& model);
// Asks for one pass 5 s from now (a burst of saves makes one pass).
void refreshContextSoon(AppModel& model);
// Hands a newly read message of `account` to the index: written with the
// others waiting within 3 s, at once when 50 wait.
void indexMailForContext(AppModel& model, const EmailMessage& message, const QString& account);
// Each forget below also takes back what a pass under way records of the
// forgotten items, so that the next pass writes them again.
// Slack was disconnected: its items leave the store.
void forgetSlackInContext(AppModel& model);
// The meeting notes were disconnected: their items leave the store.
void forgetMeetingNotesInContext(AppModel& model);
// A Google account was removed: its backfill stops, its cursor goes and
// its mail, calendar and Drive items leave the store.
void forgetGoogleAccountInContext(AppModel& model, const QString& account);
// Quitting: cancels the store's delayed save and saves at once.
QCoro::Task<> flushContextIndex(AppModel& model);

// ---- The run.
// The gate: the state's override, else whether context search is allowed.
bool contextIndexGate(const AppModel& model);
// Gate on, a store, and in demo mode only with samples included.
bool shouldIndexContext(const AppModel& model);
QCoro::Task<> tickContextIndex(AppModel& model);
QCoro::Task<> startIndexRun(AppModel& model);
// Stops the run; with `erase`, also empties the index, the cursors and
// every record of what was written.
QCoro::Task<> stopIndexRun(AppModel& model, bool erase);
// The gate is off: erases what the index holds (one withdrawal at a time).
QCoro::Task<> withdrawContextIndex(AppModel& model);
QCoro::Task<bool> contextIndexHasData(AppModel& model);

// ---- The queue of writes.
using ContextWriteBody = std::function<QCoro::Task<>(std::shared_ptr<ContextStore>)>;
// Queues `body` after every write queued before; a conditional write is
// dropped when the model went away or an erase came between. The handle
// finishes once the write ran or was dropped.
TaskHandle enqueueContextWrite(AppModel& model, bool unconditional, ContextWriteBody body);
// Writes the waiting mail; the write's handle, or none when nothing went.
std::optional<TaskHandle> flushPendingContextMail(AppModel& model);
// Reads the recorded meetings off the main thread and runs one pass
// through the queue; ends once it ran.
QCoro::Task<> refreshContextIndex(AppModel& model);
// Saves the index now, at most once a minute, while indexing runs; the
// handle finishes once the save returned.
std::optional<TaskHandle> saveContextIndexIfDue(AppModel& model);

// Lets the event loop run before going on: long work of a pass on the main
// thread gives way this often.
QCoro::Task<> nextTurn();
inline constexpr std::size_t kItemsPerTurn = 500;

// ---- Writing.
// One item per key, in the order keys first appear: people and relations
// are joined, and the later item gives the other fields.
std::vector<ContextItem> mergeItemsByKey(const std::vector<ContextItem>& items);
// Writes the items whose content changed since they were last handed to the
// store, 500 to a transaction; stops when an erase comes between slices.
QCoro::Task<> writeChangedItems(AppModel& model, std::vector<ContextItem> items,
                                std::shared_ptr<ContextStore> store);
// Writes the items in one transaction, changed or not.
QCoro::Task<> writeItemsNow(std::shared_ptr<ContextStore> store, std::vector<ContextItem> items);

} // namespace brx::context
