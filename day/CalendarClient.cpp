/*
 * Hands out calendar clients, from the maker when one is set and otherwise as a plain
 * CalendarClient for the account. Each request of the plain client adds to one shared count,
 * writes a log line and ends in a notConnected error, whatever its arguments.
 */
#include "day/CalendarClient.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCalendarClient, "brenvix.calendar")

int standIns = 0;

// Built at its first use, so setting a maker does not depend on the order in which files
// initialise their globals. An empty function counts as no maker.
CalendarClientMaker& maker() {
    static CalendarClientMaker made;
    return made;
}

} // namespace

CalendarClient::CalendarClient(GoogleAccount account) : account_(std::move(account)) {}

QCoro::Task<std::expected<CalendarClient::Week, RequestError>> CalendarClient::readWeek(Timestamp) const {
    ++standIns;
    qCInfo(lcCalendarClient) << "the calendar read is not built yet: nothing is read";
    // An error rather than an empty Week, so that a caller cannot take an unread calendar for one
    // without meetings.
    co_return std::unexpected(
        RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Reading the calendar isn't ready yet."))});
}

QCoro::Task<std::expected<std::vector<Meeting>, RequestError>> CalendarClient::meetings(Timestamp, Timestamp) const {
    ++standIns;
    qCInfo(lcCalendarClient) << "the calendar read is not built yet: no meetings are read";
    co_return std::unexpected(
        RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Reading the calendar isn't ready yet."))});
}

QCoro::Task<std::expected<void, RequestError>> CalendarClient::respond(QString, RSVP) const {
    ++standIns;
    qCInfo(lcCalendarClient) << "answering an invitation is not built yet: nothing was sent";
    co_return std::unexpected(RequestError{
        APIError::of(APIError::Kind::notConnected, QStringLiteral("Answering from here isn't ready yet."))});
}

QCoro::Task<std::expected<CalendarRead, RequestError>> CalendarClient::readCalendar(Timestamp, Calendar) const {
    ++standIns;
    qCInfo(lcCalendarClient) << "the calendar details read is not built yet: nothing is read";
    co_return std::unexpected(
        RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Reading the calendar isn't ready yet."))});
}

// One count for all client objects, never set back to zero: compare it before and after a step. A
// subclass that overrides a request without calling the base adds nothing.
int CalendarClient::standInCalls() { return standIns; }

std::shared_ptr<CalendarClient> calendarClient(AppModel&, const GoogleAccount& account) {
    if (maker())
        return maker()(account);
    return std::make_shared<CalendarClient>(account);
}

void setCalendarClientMaker(CalendarClientMaker made) { maker() = std::move(made); }

} // namespace brx
