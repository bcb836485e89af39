/*
 * Reads one account's day and joins it with what the other accounts last gave. `readCalendarDay`
 * waits for the client, checks that the model and the account are still there, and passes a good
 * read to `storeDayRead`, which replaces that account's lists and rebuilds the joined ones from
 * all accounts. Moving clashing holds comes last, because it works from the lists just stored.
 */
#include "day/CalendarDayRead.h"
#include "model/OwnAddresses.h"

#include "day/HeldTimes.h"
#include "day/HoldClashes.h"
#include "foundation/APIError.h"
#include "google/GoogleAccounts.h"
#include "google/MergedMeetings.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"

#include <QLoggingCategory>
#include <QPointer>
#include <memory>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcDayRead, "brenvix.calendar")
} // namespace

void storeDayRead(AppModel& model, const QString& address, DayRead read) {
    DayState& day = dayState(model);
    // The account's entry is replaced before the rebuild, which would otherwise work from its
    // previous held times.
    day.heldByAccount[address] = std::move(read.heldTimes);
    day::rebuildHeldTimes(model);
    day.blocksByAccount[address] = std::move(read.busyBlocks);
    day.setBusyBlocks(joinedByStart(day.blocksByAccount));
    day.meetingsByAccount[address] = std::move(read.meetings);
    coreState(model).setMeetings(google::mergedMeetings(day.meetingsByAccount, allOwnAddresses(model)));
    const auto& accounts = sourcesState(model).googleAccounts();
    // With no accounts at all this is true. An account without an address keeps it false.
    day.setCalendarRead(std::ranges::all_of(accounts, [&](const GoogleAccount& a) {
        return a.email && day.meetingsByAccount.contains(*a.email);
    }));
}

QCoro::Task<bool> readCalendarDay(AppModel& model, std::shared_ptr<CalendarClient> client, QString address) {
    const ModelPointer alive(&model);
    std::expected<DayRead, RequestError> read =
        co_await client->readDay(coreState(model).exactNow, Calendar::current());
    // Both may have gone during the wait. `alive` is tested first, since `model` dangles once it
    // is null; a removed account's result is neither stored nor recorded as a problem.
    if (!alive || !google::hasGoogleAccount(model, address))
        co_return read.has_value();
    if (!read) {
        qCInfo(lcDayRead).noquote() << "the day's calendar read failed:" << describeForLog(read.error());
        recordProblem(model, describe(read.error()), ErrorSource::google(address));
        co_return false;
    }
    storeDayRead(model, address, std::move(*read));
    // The holds a meeting now lands on move, or one of them is asked about,
    // before the account's read goes on.
    if (day::movesHolds(model, address))
        co_await day::moveHolds(alive);
    // Tells of the read alone, whatever the pass over the holds did. `model` is not used after
    // that wait, as it may be gone by then.
    co_return true;
}

} // namespace brx
