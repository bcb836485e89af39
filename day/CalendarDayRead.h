#pragma once

// The calendar step of each Google account's read: today and tomorrow of
// the account's calendar, kept per account and joined into the day's
// meetings, held times and busy blocks.

#include "google/CalendarClient.h"
#include "foundation/Codec.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace brx {

class AppModel;

// The lists of every account joined, earliest start first (ties keep the
// accounts' order), each id once: an event two accounts see stays as the
// first of them has it.
template <class T> std::vector<T> joinedByStart(const TextMap<std::vector<T>>& byAccount) {
    std::vector<T> all;
    for (const auto& [_, list] : byAccount)
        all.insert(all.end(), list.begin(), list.end());
    std::ranges::stable_sort(all, [](const T& a, const T& b) { return a.start < b.start; });
    std::set<QString> seen;
    std::erase_if(all, [&](const T& entry) { return !seen.insert(entry.id).second; });
    return all;
}

// Keeps what the day read of `address` found and joins it into the model's
// lists; the calendar counts as read once every account has an address and
// its meetings.
void storeDayRead(AppModel& model, const QString& address, DayRead read);

// Reads the day of the client's account and, while the account is still connected,
// stores it; then, when this computer moves the account's holds, waits for
// a pass over the holds that now clash with a meeting. A failure is recorded
// as the account's problem and nothing is stored. Gives whether the read
// succeeded.
QCoro::Task<bool> readCalendarDay(AppModel& model, std::shared_ptr<CalendarClient> client, QString address);

} // namespace brx
