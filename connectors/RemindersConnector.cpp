// The reminders connector over the desktop's task lists.

#include "connectors/RemindersConnector.h"
#include "connectors/RecipeCards.h"
#include "data/TrackUsage.h"

#include "data/DataSharing.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "platform/RemindersStore.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr double kReadEvery = 300; // seconds

const QString kId = QStringLiteral("reminders");
const QString kName = QStringLiteral("Reminders");

ErrorSource source() { return ErrorSource::connector(kId); }

// The desktop has no access prompt for its task lists: the store either
// answers or its server is not there.
const QString kNotReachable = QStringLiteral(
    "Brenvix can't see your reminders. Its task lists come from Evolution Data Server, which isn't answering.");
const QString kNoLongerReachable = QStringLiteral(
    "Brenvix can't see your reminders any more. Its task lists come from Evolution Data Server, which isn't "
    "answering.");

void recordHealthy(AppModel& model) {
    recordHealth(model, source(), kDistantFuture);
}

// The end of today here: the start of tomorrow.
Timestamp endOfToday(Timestamp now) {
    // Going by calendar day instead of adding 86,400 seconds keeps the end right on days of 23 or
    // 25 hours, when the clocks change.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(std::floor(now.unixSeconds())));
    const QDateTime end = at.date().addDays(1).startOfDay();
    // Without a valid start of tomorrow the limit falls back to now, so the read then covers just
    // the tasks due before this moment.
    if (!end.isValid())
        return now;
    return Timestamp::fromUnixSeconds(double(end.toSecsSinceEpoch()));
}

// A task without an id, without a due time or with a title of nothing but spaces gives no item and
// drops out of the read.
std::optional<connectors::ConnectorItem> itemOf(const RemindersStore::Task& task) {
    const QString title = task.title.trimmed();
    if (task.id.isEmpty() || title.isEmpty() || !task.due)
        return std::nullopt;
    return connectors::ConnectorItem{task.id, title, task.due};
}

} // namespace

// The reference is to the model's own slot, so a store made here stays there and later calls share
// it.
std::shared_ptr<RemindersStore> connectors::remindersStore(AppModel& model) {
    std::shared_ptr<RemindersStore>& store = sourcesState(model).remindersStore;
    if (!store)
        store = makeEdsReminders();
    return store;
}

// The preference holds what the user chose, the flag whether it works right now. With the
// preference off, the flag is cleared without making or asking the store.
QCoro::Task<> connectors::refreshRemindersConnected(AppModel& model) {
    bool connected = false;
    if (coreState(model).prefs().remindersConnected) {
        // The model can go away while the store is being asked. The pointer is therefore tested
        // after each wait, before the model is touched again.
        ModelPointer self(&model);
        const std::shared_ptr<RemindersStore> store = remindersStore(model);
        QCoro::Task<bool> asking = store->reachable();
        connected = co_await std::move(asking);
        if (!self)
            co_return;
        // The preference is read a second time because the user may have disconnected during the
        // wait; the earlier value would switch the flag back on.
        connected = connected && coreState(*self).prefs().remindersConnected;
        sourcesState(*self).setRemindersConnected(connected);
        co_return;
    }
    sourcesState(model).setRemindersConnected(connected);
}

QCoro::Task<> connectors::readReminders(AppModel& model) {
    if (!sourcesState(model).remindersConnected()) co_return;
    const Timestamp now = coreState(model).exactNow;
    TextMap<Timestamp>& readAt = sourcesState(model).connectorsReadAt;
    // After a read at 12:00:00, a call at 12:04:59 returns here and one at 12:05:00 reads again.
    if (const auto it = readAt.find(kId); it != readAt.end() && now - it->second < kReadEvery)
        co_return;
    // Stamped before the first wait, so a second call that comes in while this one is still
    // waiting is turned away too.
    readAt[kId] = now;

    ModelPointer self(&model);
    const std::shared_ptr<RemindersStore> store = remindersStore(model);
    QCoro::Task<bool> asking = store->reachable();
    const bool reachable = co_await std::move(asking);
    if (!self)
        co_return;
    // The connected flag stays on here, so a call after the interval tries the store again without
    // the user having to reconnect.
    if (!reachable) {
        recordProblem(*self, kNoLongerReachable, source());
        co_return;
    }
    QCoro::Task<std::optional<std::vector<RemindersStore::Task>>> reading = store->openTasksDueBefore(endOfToday(now));
    const std::optional<std::vector<RemindersStore::Task>> tasks = co_await std::move(reading);
    if (!self)
        co_return;
    // No value means the read failed, which differs from an empty list. Returning here keeps a
    // failure from being applied as if no task were due.
    if (!tasks) {
        recordProblem(*self, QStringLiteral("Couldn't read your reminders. Brenvix will try again shortly."),
                      source());
        co_return;
    }
    std::vector<ConnectorItem> items;
    for (const RemindersStore::Task& task : *tasks)
        if (std::optional<ConnectorItem> item = itemOf(task))
            items.push_back(std::move(*item));
    QCoro::Task<bool> applying =
        applyConnectorItems(*self, std::move(items), true, {kId, kName, QStringLiteral("list.bullet.circle")}, {});
    // A doubted read waits for the next one; the reminders were read.
    co_await std::move(applying);
    if (self)
        recordHealthy(*self);
}

// Only a write the store reports as saved gives true. Not being connected or not reaching the
// store gives false without recording a problem; a failed write records one with the store's own
// description.
QCoro::Task<bool> connectors::setReminderCompleted(AppModel& model, QString item, bool reopen) {
    if (!sourcesState(model).remindersConnected()) co_return false;
    ModelPointer self(&model);
    const std::shared_ptr<RemindersStore> store = remindersStore(model);
    QCoro::Task<bool> asking = store->reachable();
    // The wait stands on the left so that the pointer is tested after it, once the model may have
    // gone.
    if (!co_await std::move(asking) || !self)
        co_return false;
    // The store takes the wanted state, so the flag is turned round: reopen true writes completed
    // false.
    QCoro::Task<RemindersStore::Written> writing = store->setCompleted(std::move(item), !reopen);
    const RemindersStore::Written written = co_await std::move(writing);
    if (!self)
        co_return false;
    switch (written.change) {
    case RemindersStore::Change::saved:
        co_return true;
    case RemindersStore::Change::notFound:
        co_return false;
    case RemindersStore::Change::failed:
        break;
    }
    recordProblem(*self,
                  QStringLiteral("Couldn't ") +
                      (reopen ? QStringLiteral("put it back") : QStringLiteral("complete it")) +
                      QStringLiteral(" in Reminders: ") + written.description,
                  source());
    co_return false;
}

// The preference and the flag change only after the store has answered, so a failed attempt leaves
// both as they were and records just the problem and the usage event.
QCoro::Task<> connectors::connectReminders(AppModel& model) {
    data::agreeToDataSharing(model);
    ModelPointer self(&model);
    const std::shared_ptr<RemindersStore> store = remindersStore(model);
    QCoro::Task<bool> asking = store->reachable();
    const bool reachable = co_await std::move(asking);
    if (!self)
        co_return;
    if (!reachable) {
        recordProblem(*self, kNotReachable, source());
        data::trackUsage(*self, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), kId}, {QStringLiteral("reason"), QStringLiteral("declined")}});
        co_return;
    }
    coreState(*self).mutatePrefs([](Preferences& p) { p.remindersConnected = true; });
    savePrefs(*self);
    // readReminders returns at once while this flag is off, so it has to be set before the read
    // below.
    sourcesState(*self).setRemindersConnected(true);
    recordHealthy(*self);
    // A stamp left from before a quick disconnect and reconnect would make readReminders return
    // without reading for up to 300 seconds; erasing it lets the first read run now.
    sourcesState(*self).connectorsReadAt.erase(kId);
    data::trackUsage(*self, QStringLiteral("account_connected"), {{QStringLiteral("service"), kId}});
    QCoro::Task<> reading = readReminders(*self);
    co_await std::move(reading);
}

// Nothing here waits, so the preference and the flag go off in one step, and no other code on this
// thread sees one without the other.
void connectors::disconnectReminders(AppModel& model) {
    coreState(model).mutatePrefs([](Preferences& p) { p.remindersConnected = false; });
    savePrefs(model);
    sourcesState(model).setRemindersConnected(false);
    closeConnectorCards(model, kId, kName + QStringLiteral(" disconnected"));
    recordHealthy(model);
    scheduleSave(model);
}

} // namespace brx
