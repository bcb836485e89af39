/*
 * Folds the meetings of several calendars into one list. Both mergedMeetings overloads copy their
 * input into one vector and hand it to mergeJoined, which takes out the user's own addresses,
 * sorts, drops meetings without guests, folds copies by key and sorts by start. That order
 * matters: guests must be cleaned before emptiness is tested, and the first sort decides which
 * copy survives.
 */
#include "google/MergedMeetings.h"

#include "foundation/Text.h"

#include "model/LoopChanges.h"
#include "model/SortOrders.h"

#include <QHash>
#include <QSet>

namespace brx::google {

namespace {

// The key two copies of one meeting share: the event's shared identifier (or
// its id) and its start.
QString meetingCopyKey(const Meeting& meeting) {
    return meeting.uid.value_or(meeting.id) + QLatin1Char('@') + LoopChanges::shortestNumberText(meeting.start.unixSeconds());
}

std::vector<Meeting> mergeJoined(std::vector<Meeting> joined, const TextList& ownAddresses) {
    leaveOutOwnGuests(joined, ownAddresses);
    // The copy with a call link comes first, so it is the one kept.
    sortStably(joined, joinLinkFirstOrder);
    std::vector<Meeting> kept;
    QHash<QString, qsizetype> keptAt;
    for (Meeting& meeting : joined) {
        // Guestless copies go before their key is recorded, so one cannot stand in for a copy that
        // still has guests.
        if (meeting.attendees.empty())
            continue;
        const QString key = meetingCopyKey(meeting);
        if (const auto at = keptAt.constFind(key); at != keptAt.cend()) {
            // A dropped copy still passes on its confirmation: when copy A is kept and the later
            // copy B was confirmed, A becomes confirmed.
            if (meeting.confirmedByMe)
                kept[size_t(*at)].confirmedByMe = true;
            continue;
        }
        keptAt.insert(key, qsizetype(kept.size()));
        kept.push_back(std::move(meeting));
    }
    sortStably(kept, startOrder);
    return kept;
}

} // namespace

void leaveOutOwnGuests(std::vector<Meeting>& meetings, const TextList& ownAddresses) {
    const QSet<QString> own(ownAddresses.begin(), ownAddresses.end());
    for (Meeting& meeting : meetings)
        std::erase_if(meeting.attendees,
                      [&](const Meeting::Attendee& a) { return own.contains(lowercased(a.email)); });
}

std::vector<Meeting> mergedMeetings(const TextMap<std::vector<Meeting>>& byAccount, const TextList& ownAddresses) {
    std::vector<Meeting> joined;
    for (const auto& [account, meetings] : byAccount)
        joined.insert(joined.end(), meetings.begin(), meetings.end());
    return mergeJoined(std::move(joined), ownAddresses);
}

std::vector<Meeting> mergedMeetings(const std::vector<std::vector<Meeting>>& lists, const TextList& ownAddresses) {
    std::vector<Meeting> joined;
    for (const auto& meetings : lists)
        joined.insert(joined.end(), meetings.begin(), meetings.end());
    return mergeJoined(std::move(joined), ownAddresses);
}

} // namespace brx::google
