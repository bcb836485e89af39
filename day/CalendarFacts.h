#pragma once

// The calendar facts of the graph shared with the service: keeping one
// recent calendar read per account while its details are shared, turning it
// into the account's day facts and its stamp fact at each push, retiring the
// facts that stopped being current, and the list of calendar fact ids this
// computer knows of.
//
// Nothing here retires the facts already pushed when the user withdraws the
// consent to share data: withdrawing stops the sharing of the list first, and
// while the list is not shared nothing is retired.

#include "day/CalendarDay.h"
#include "foundation/Timestamp.h"
#include "model/records/GraphFact.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace brx {
class AppModel;
class CalendarClient;
} // namespace brx

namespace brx::day {

// One calendar fact before it is a graph fact: the account key (the address
// lowercased), the fact id and its record.
struct CalendarFact {
    QString account;
    QString id;
    std::variant<CalendarDay, CalendarChecked> record;
    friend bool operator==(const CalendarFact&, const CalendarFact&) = default;
};

// A read younger than this (seconds) is not read again.
inline constexpr double kCalendarDetailsRefresh = 900;
// A read older than this gives no facts.
inline constexpr double kCalendarFactsFresh = 1800;
// The lowest consent version under which the details are shared.
inline constexpr qint64 kCalendarDetailsConsentVersion = 7;

// Whether the calendar details of the account `address` are shared now: the
// list is shared with the service, no other computer holds the account's
// Google lease, and the user agreed to share data under consent version 7 or
// later.
bool sharesCalendarDetails(const AppModel& model, const QString& address);

// Refreshes the stored calendar read of the account `address` through
// `client`, at most every 900 s: drops it while the details are not shared,
// keeps the stored one when the read fails, and keeps a new one only while
// the account is still connected. A read dated after now counts as old.
QCoro::Task<void> readCalendarDetails(AppModel& model, std::shared_ptr<const CalendarClient> client, QString address);

// The facts of a push at `now`, account by account in the order of the
// accounts: the day facts of each shared account's stored read (when at most
// 1800 s old, and not dated after `now`), then its stamp fact.
std::vector<CalendarFact> calendarFacts(const AppModel& model, Timestamp now);

// The graph fact of `fact` pushed at `now` by `device`: kind "calendar", the
// record as its body with dates as seconds since 2001. None when the record
// cannot be encoded.
std::optional<GraphFact> calendarGraphFact(const CalendarFact& fact, Timestamp now, const QString& device);

// The retired versions (null body, `deleted` true, stamped `now` and with
// this computer's device id) of the calendar facts this computer knows of
// that `facts` (every fact built for the push) no longer holds, per account
// this computer reads: the day facts up to the account's latest current
// day, or all of its facts once the consent lapsed. None while the list is
// not shared.
std::vector<GraphFact> retiredCalendarFacts(const AppModel& model, const std::vector<GraphFact>& facts, Timestamp now);

// Takes into the known calendar fact ids the calendar facts pushed or pulled
// (retired ones leave), and drops the day ids of days more than three days
// before now.
void noteCalendarFacts(AppModel& model, const std::vector<GraphFact>& facts);

// The calendar's share of a push at `now`: the facts of calendarFacts that
// fit a push, then the retired facts, found from every fact built (those too
// long to push included).
std::vector<GraphFact> calendarPushFacts(const AppModel& model, Timestamp now);

} // namespace brx::day
