#include "google/BusyTimes.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "google/EventTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Busy times read at most this long ago are used again without a read.
constexpr double kBusyFreshFor = 600;
// How far ahead a calendar is read, and how much of it.
constexpr double kBusyHorizon = 1'296'000;
constexpr int kBusyPageSize = 250;

BusyTimesLoader& loader() {
    static BusyTimesLoader set;
    return set;
}

QCoro::Task<std::optional<std::vector<DateInterval>>> readBusyTimes(AppModel& model) {
    const ModelPointer alive(&model);
    std::vector<DateInterval> merged;
    // The accounts as they are now; one removed during a read is still read.
    const std::vector<GoogleAccount> accounts = sourcesState(model).googleAccounts();
    for (const GoogleAccount& account : accounts) {
        const QString key = busyTimesKey(account);
        {
            const auto& kept = dayState(model).busyTimes;
            const auto it = kept.find(key);
            if (it != kept.end() && coreState(model).exactNow - it->second.fetched < kBusyFreshFor) {
                merged.insert(merged.end(), it->second.busy.begin(), it->second.busy.end());
                continue;
            }
        }
        const Timestamp from = coreState(model).exactNow;
        const Timestamp until = from + kBusyHorizon;
        const std::shared_ptr<CalendarClient> client = calendarClient(model, account);
        std::expected<EventsPage, RequestError> listed = co_await client->events(from, until, kBusyPageSize, 1);
        if (!alive || !listed)
            co_return std::nullopt;
        std::vector<DateInterval> busy = busyIntervals(listed->events, Calendar::current());
        // A page that did not reach the end of the window says nothing of the
        // time after its last event's start: that time counts as busy.
        if (!listed->complete && !listed->events.empty()) {
            const std::optional<DateInterval> last = busyInterval(listed->events.back(), Calendar::current());
            const Timestamp unknown = last ? last->start : from;
            busy.push_back({unknown, until - unknown});
        } else if (!listed->complete) {
            busy.push_back({from, until - from});
        }
        dayState(model).busyTimes[key] = FetchedBusyTimes{coreState(model).exactNow, busy};
        merged.insert(merged.end(), busy.begin(), busy.end());
    }
    co_return merged;
}

} // namespace

QString busyTimesKey(const GoogleAccount& account) {
    if (account.email)
        return *account.email;
    return QStringLiteral("account-without-address:") + QString::number(quintptr(account.auth.get()), 16);
}

QCoro::Task<std::optional<std::vector<DateInterval>>> loadBusyTimes(AppModel& model) {
    if (loader())
        co_return co_await loader()(model);
    co_return co_await readBusyTimes(model);
}

void setBusyTimesLoader(BusyTimesLoader set) { loader() = std::move(set); }

} // namespace brx
