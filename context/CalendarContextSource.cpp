/*
 * Answers context queries from the calendar events already held in events_, without fetching
 * anything. items filters, orders and cuts the list, and search passes its result on. Each item
 * carries a ref with the event's id, which read takes to find the event again and give its text
 * through meetingText. Which events survive the limit depends on now_, as the nearest come first.
 */
#include "context/CalendarContextSource.h"

#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// Empty names and addresses are left unset instead of becoming empty texts. An attendee with
// neither still gives an entry, so the result has one participant per attendee.
std::vector<ContextParticipant> participantsOf(const Meeting& meeting) {
    std::vector<ContextParticipant> participants;
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        ContextParticipant p;
        if (!attendee.name.isEmpty()) p.name = attendee.name;
        if (!attendee.email.isEmpty()) p.email = lowercased(attendee.email);
        participants.push_back(std::move(p));
    }
    return participants;
}

} // namespace

std::vector<ContextItem> CalendarContextSource::items(const ContextQuery& query) const {
    // Points into events_ to avoid copying events that may be cut later; the pointers hold because
    // events_ doesn't change during the call.
    struct Kept {
        const Event* event;
        std::vector<ContextParticipant> participants;
    };
    std::vector<Kept> kept;
    QSet<QString> seen;
    for (const Event& event : events_) {
        const Meeting& m = event.meeting;
        // Copies of a meeting that share a uid count once, and the first in the list is taken.
        // Without a uid the event's own id stands in.
        const QString identity = m.uid ? *m.uid : m.id;
        if (seen.contains(identity)) continue;
        seen.insert(identity);
        // The range includes its start and excludes its end: with 9:00 to 10:00, a meeting
        // starting at 9:00 stays and one at 10:00 goes. Only the start time is compared.
        if (query.after && m.start < *query.after) continue;
        if (query.before && !(m.start < *query.before)) continue;
        std::vector<ContextParticipant> participants = participantsOf(m);
        if (query.scope && !query.scope->matches(participants)) continue;
        QStringList haystack{m.title};
        for (const Meeting::Attendee& a : m.attendees)
            haystack << a.name << a.email;
        if (!query.matchesText(haystack.join(u' '))) continue;
        kept.push_back({&event, std::move(participants)});
    }
    // Past and future count alike: at 12:00, a meeting from 11:30 comes before one at 13:00. Equal
    // distances keep the list's order.
    std::stable_sort(kept.begin(), kept.end(), [this](const Kept& a, const Kept& b) {
        return std::abs(a.event->meeting.start.seconds - now_.seconds) <
               std::abs(b.event->meeting.start.seconds - now_.seconds);
    });
    // Cutting after the sort keeps the nearest meetings. A negative limit is raised to 0 first,
    // since the cast would turn it into a huge size.
    if (kept.size() > std::size_t(std::max(query.limit, 0))) kept.resize(std::size_t(std::max(query.limit, 0)));
    std::vector<ContextItem> items;
    for (Kept& k : kept) {
        const Meeting& m = k.event->meeting;
        const QString account = lowercased(k.event->account);
        ContextRef ref;
        ref.account = account;
        // This is the id and not the uid used for spotting copies, because read looks the event up
        // by id.
        ref.event = m.id;
        ContextItem item;
        item.key = QStringLiteral("cal:") + account + u':' + m.id;
        item.source = ContextItem::Source::calendar;
        item.ref = ref.json();
        item.at = m.start;
        item.end = m.end;
        item.title = m.title;
        item.participants = std::move(k.participants);
        items.push_back(std::move(item));
    }
    return items;
}

ContextSource::Result<std::vector<ContextItem>> CalendarContextSource::search(ContextQuery query, CancelToken) const {
    co_return items(query);
}

// A guest without a name appears as the bare address, and a meeting without guests says "only you"
// so that the line is never blank.
QString CalendarContextSource::meetingText(const Meeting& meeting, const QLocale& locale, const QTimeZone& zone) {
    QStringList lines{meeting.title};
    lines << QStringLiteral("When: ") + fullDateShortTimeText(meeting.start, locale, zone) + QStringLiteral(" to ") +
                 timeOfDayText(meeting.end, locale, zone);
    QStringList guests;
    for (const Meeting::Attendee& a : meeting.attendees)
        guests << (a.name.isEmpty() ? a.email : a.name + QStringLiteral(" <") + a.email + u'>');
    lines << QStringLiteral("Guests: ") + (guests.isEmpty() ? QStringLiteral("only you") : guests.join(QStringLiteral(", ")));
    if (meeting.joinURL) lines << QStringLiteral("Join: ") + meeting.joinURL->text;
    if (meeting.isTentative) lines << QStringLiteral("Not answered yet, or marked free.");
    return lines.join(u'\n');
}

// A ref without an event and an event that is not in the list both end as not found. The full text
// is built anew on each call, and limit and offset go to bodyWindow along with it.
ContextSource::Result<ContextBody> CalendarContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                               CancelToken) const {
    if (!ref.event) co_return std::unexpected(ContextSourceProblem::notFound());
    const auto found = std::find_if(events_.begin(), events_.end(),
                                    [&](const Event& e) { return e.meeting.id == *ref.event; });
    if (found == events_.end()) co_return std::unexpected(ContextSourceProblem::notFound());
    const Meeting& m = found->meeting;
    co_return context::bodyWindow(ContextItem::Source::calendar, m.title, m.start,
                                  meetingText(m, QLocale(), systemZone()), limit, offset);
}

} // namespace brx
