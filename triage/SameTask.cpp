/*
 * Finds an already open item that a newly made one repeats. findSameTask gathers the keys of the
 * people on the new item, sameTaskCandidates filters and sorts the model's items by fixed rules,
 * and the survivors are put to a judge one after another, either the caller's `ask` or the
 * decisions client, until an answer reaches the threshold. People are compared by lowercased keys,
 * so both sides have to be built by sameTaskPerson. While a question is out the model can change
 * or go away, so both are checked again after each answer.
 */
#include "triage/SameTask.h"

#include "ai/DecisionsClient.h"
#include "data/DataSharing.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "triage/TodoLine.h"
#include "triage/Triage.h"
#include "triage/TriageEngine.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// Named: the build joins sources, and their private helpers must not meet.
namespace sametask {

// The new item, and a candidate's to-do value when set, must reach this.
constexpr double kLeastTodo = 0.5;
constexpr double kNewestCandidateAge = 7 * 86400.0;
// Exclusive, unlike the limit above: activity exactly three days old is too old, while an item
// received exactly seven days ago still passes.
constexpr double kLatestActivityAge = 3 * 86400.0;
constexpr double kMeetingEndSlack = 6 * 3600.0;
constexpr std::size_t kMostCandidates = 3;
constexpr qsizetype kLongestText = 400;
constexpr double kSameTaskAtLeast = 0.7;

// Floors to whole milliseconds, so times before 1970 also round towards the earlier one.
QDateTime localTime(Timestamp t, const Calendar& calendar) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000)), calendar.timeZone);
}

// The start of the day after `now`'s; `now` itself when it cannot be formed.
Timestamp startOfTomorrow(Timestamp now, const Calendar& calendar) {
    const QDateTime local = localTime(now, calendar);
    if (!local.isValid())
        return now;
    // Goes by the calendar day instead of adding 86400 seconds, because a day on which the clocks
    // change is 23 or 25 hours long.
    const QDateTime start = local.date().addDays(1).startOfDay(calendar.timeZone);
    return start.isValid() ? Timestamp::fromUnixSeconds(double(start.toMSecsSinceEpoch()) / 1000) : now;
}

// Noon of the next calendar day; falls back to the start of that day, and to `now` when not even
// that can be formed.
Timestamp noonTomorrow(Timestamp now, const Calendar& calendar) {
    const QDateTime local = localTime(now, calendar);
    if (!local.isValid())
        return now;
    const QDate tomorrow = local.date().addDays(1);
    const QDateTime noon(tomorrow, QTime(12, 0), calendar.timeZone);
    if (noon.isValid())
        return Timestamp::fromUnixSeconds(double(noon.toMSecsSinceEpoch()) / 1000);
    return startOfTomorrow(now, calendar);
}

// A snooze or due date still ahead counts too. The result may then lie after now, which makes the
// age negative, and the item passes as recent.
Timestamp lastActivity(const Loop& loop) {
    Timestamp latest = loop.receivedAt;
    for (const std::optional<Timestamp>& t :
         {loop.reopenedAt, loop.snoozedUntil, loop.askedBy, loop.promise ? loop.promise->dueDate : std::nullopt})
        if (t && *t > latest)
            latest = *t;
    return latest;
}

// A promise with no date or one due before `cut`.
bool dueBefore(const Loop& loop, Timestamp cut) {
    return !loop.promise || !loop.promise->dueDate || *loop.promise->dueDate < cut;
}

bool matchesAny(const std::vector<people::SameTaskPerson>& mine, const std::vector<people::SameTaskPerson>& theirs) {
    for (const people::SameTaskPerson& a : mine)
        for (const people::SameTaskPerson& b : theirs)
            if (a.matches(b))
                return true;
    return false;
}

// One of the items' text for the AI: blanks as one space, cut at 400.
QString itemText(const Loop& loop) {
    // The first field that is set wins, even when its text is empty.
    QString text = loop.message ? *loop.message : loop.preview ? *loop.preview : loop.gist ? *loop.gist : loop.title;
    text = text.simplified();
    if (text.size() > kLongestText) {
        // Counted in UTF-16 units. If the 400th unit is the first half of a surrogate pair, the
        // cut moves to 399 so that the pair isn't split; the ellipsis comes on top of the limit.
        qsizetype cut = kLongestText;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        text = trimmedText(QStringView(text).left(cut)) + QChar(0x2026);
    }
    return text;
}

QString itemLines(const QString& label, const Loop& loop) {
    // The origin line comes from a hook; while none is set, "From: " stays empty.
    const auto& origin = appWiring().todoOriginLine;
    return label + QStringLiteral(": ") + todoLine(loop) + QStringLiteral("\nFrom: ") +
           (origin ? origin(loop) : QString()) + QStringLiteral("\nText: ") + itemText(loop);
}

// A candidate still open, not grouped and not sampled apart from the item.
bool stillCandidate(const AppModel& model, const QString& id) {
    // Looked up afresh by id, since the candidate in hand is a copy made before the question went
    // out.
    const Loop* now = findLoop(model, id);
    return now && now->status == LoopStatus::open && !now->sameAs;
}

} // namespace sametask

bool people::SameTaskPerson::matches(const SameTaskPerson& other) const {
    // Empty keys must not match, or any two people without an address would be the same person.
    // Equal names are enough even when the addresses differ.
    return (!email.isEmpty() && email == other.email) || (!name.isEmpty() && name == other.name);
}

people::SameTaskPerson people::sameTaskPerson(const QString& name, const std::optional<QString>& address) {
    SameTaskPerson person;
    if (!name.contains(u'@'))
        person.name = lowercased(trimmedText(name));
    // A given address wins over one found in the name. The name key is empty in both cases when
    // the name contains "@".
    const QString email = address ? *address : name.contains(u'@') ? name : QString();
    person.email = lowercased(trimmedText(email));
    return person;
}

std::vector<people::SameTaskPerson> people::sameTaskPeople(const AppModel& model, const Loop& item) {
    std::vector<SameTaskPerson> found;
    if (const SameTaskPerson own = sameTaskPerson(item.counterpart, item.counterpartEmail);
        !own.name.isEmpty() || !own.email.isEmpty())
        found.push_back(own);
    if (item.source != LoopSource::granola || !item.promise || !item.promise->meeting)
        return found;
    const QString title = lowercased(*item.promise->meeting);
    for (const Meeting& meeting : coreState(model).meetings()) {
        // The title alone is not enough, as a recurring meeting repeats it; the end time picks the
        // occurrence.
        if (lowercased(meeting.title) != title ||
            std::abs(meeting.end.seconds - item.promise->meetingEnd.seconds) >= sametask::kMeetingEndSlack)
            continue;
        for (const Meeting::Attendee& attendee : meeting.attendees)
            found.push_back(sameTaskPerson(attendee.name, attendee.email));
        // Only the first fitting meeting counts, so attendees of two meetings are not mixed.
        break;
    }
    return found;
}

std::vector<Loop> people::sameTaskCandidates(const AppModel& model, const Loop& item,
                                             const std::vector<SameTaskPerson>& people, Timestamp now) {
    std::vector<Loop> found;
    if (people.empty())
        return found;
    const Calendar calendar = Calendar::current();
    const Timestamp tomorrow = sametask::startOfTomorrow(now, calendar);
    for (const Loop& k : coreState(model).loops()) {
        // A snooze that ends later today does not exclude an item, one into tomorrow does: at
        // 10:00, snoozed until 15:00 stays and until 08:00 tomorrow goes. An item without a to-do
        // value passes, one with 0.4 does not.
        if (k.id == item.id || k.source == item.source || k.sameAs || k.isDemo != item.isDemo ||
            now.seconds - k.receivedAt.seconds > sametask::kNewestCandidateAge || k.status != LoopStatus::open ||
            (k.snoozedUntil && *k.snoozedUntil > now && !(*k.snoozedUntil < tomorrow)) || k.reminderPending() ||
            (k.isFromCodingAgent() && k.kind != LoopKind::handoff) || (k.todo && *k.todo < sametask::kLeastTodo))
            continue;
        bool recencyExempt = false;
        if (k.source == LoopSource::calendar) {
            // Of the calendar items only preparations can match, and only when undated or due
            // before noon tomorrow, so that one for tomorrow morning's meeting still counts.
            if (!hasIdPrefix(k.id, LoopIdPrefix::prep) || k.kind != LoopKind::promise ||
                !sametask::dueBefore(k, sametask::noonTomorrow(now, calendar)))
                continue;
            // Spared the three-day activity limit below, but not the seven-day limit already
            // applied above.
            recencyExempt = true;
        } else {
            if ((k.gmail && k.gmail->teamInbox) || hasIdPrefix(k.id, LoopIdPrefix::noNotes) ||
                hasIdPrefix(k.id, LoopIdPrefix::quiet) || hasIdPrefix(k.id, LoopIdPrefix::health))
                continue;
            switch (k.kind) {
            case LoopKind::reply:
            case LoopKind::review:
            case LoopKind::handoff:
            case LoopKind::recap:
            case LoopKind::reminder: break;
            case LoopKind::promise:
                // Overdue and undated promises stay; one due tomorrow or later goes.
                if (!sametask::dueBefore(k, tomorrow))
                    continue;
                break;
            default: continue;
            }
        }
        // Items from the `added` source and those with a to-do value of exactly 1.0 are also
        // spared the activity limit. An unset value compares unequal to 1.0 and so gets no
        // exemption.
        if (!recencyExempt && k.source != LoopSource::added && k.todo != 1.0 &&
            !(now.seconds - sametask::lastActivity(k).seconds < sametask::kLatestActivityAge))
            continue;
        // Can walk all the meetings for a single item, so it runs only for those that passed every
        // cheaper test.
        if (!sametask::matchesAny(people, sameTaskPeople(model, k)))
            continue;
        found.push_back(k);
    }
    // Has to come before the cut, so that the newest three are kept; items received at the same
    // moment keep the model's order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Loop& a, const Loop& b) { return a.receivedAt > b.receivedAt; });
    if (found.size() > sametask::kMostCandidates)
        found.resize(sametask::kMostCandidates);
    return found;
}

QString people::sameTaskInput(const AppModel&, const Loop& candidate, const Loop& item) {
    // The candidate is "Item 1" here, whereas `ask` takes the new item first.
    return sametask::itemLines(QStringLiteral("Item 1"), candidate) + QStringLiteral("\n\n") +
           sametask::itemLines(QStringLiteral("Item 2"), item);
}

QCoro::Task<std::optional<QString>> people::findSameTask(AppModel& model, Loop card, Meeting::AttendeeList attendees,
                                                         SameTaskAsk ask) {
    if (!coreState(model).prefs().todoMode || !card.todo || *card.todo < sametask::kLeastTodo)
        co_return std::nullopt;
    std::vector<SameTaskPerson> people;
    for (const Meeting::Attendee& attendee : attendees)
        people.push_back(sameTaskPerson(attendee.name, attendee.email));
    if (const SameTaskPerson own = sameTaskPerson(card.counterpart, card.counterpartEmail);
        !own.name.isEmpty() || !own.email.isEmpty())
        people.push_back(own);
    // These are copies, so changes to the model's items during a question do not disturb the loop
    // below.
    const std::vector<Loop> candidates = sameTaskCandidates(model, card, people, coreState(model).exactNow);
    if (candidates.empty())
        co_return std::nullopt;

    // Nothing leaves without the consent to share data; without a decisions
    // client nothing is asked at all.
    std::optional<Triage> engine;
    // With the caller's own `ask`, `engine` stays empty and is not touched below.
    if (!ask) {
        if (!data::dataSharingAgreed(model))
            co_return std::nullopt;
        engine = ai::makeTriage(model);
        if (!engine->decisions)
            co_return std::nullopt;
    }
    const ModelPointer self(&model);
    for (const Loop& candidate : candidates) {
        std::optional<double> same;
        if (ask) {
            QCoro::Task<std::optional<double>> asking = ask(card, candidate);
            same = co_await std::move(asking);
        } else {
            HttpClient& http = envOf(*self).http ? *envOf(*self).http : HttpClient::shared();
            const QString input = sameTaskInput(*self, candidate, card);
            QCoro::Task<std::optional<double>> asking = engine->sameTask(http, input);
            same = co_await std::move(asking);
        }
        // Has to stand before any further use of `self`, as the model may have gone during the
        // wait.
        if (!self)
            co_return std::nullopt;
        // The first candidate to reach 0.7 wins, not the highest: if the newest gets 0.72, the
        // next is never asked. An unknown answer, or a candidate closed meanwhile, moves on to the
        // next one.
        if (same && *same >= sametask::kSameTaskAtLeast && sametask::stillCandidate(*self, candidate.id))
            co_return candidate.id;
    }
    co_return std::nullopt;
}

} // namespace brx
