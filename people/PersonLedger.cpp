// What is open with one person.

#include "people/PersonLedger.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/ListPointers.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/TitleVoice.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace brx::people {

namespace {

constexpr qint64 kRecentLimit = 8;
const QString kDot = QStringLiteral(" · ");

// For a company an attendee's address must end in "@" and the domain, so a longer domain with the
// same ending does not match. Without a domain the person's address is read unchecked: the caller
// must make sure that one of the two is there. Only the attendee's side is folded here.
bool attends(const Meeting& meeting, const Person& person) {
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        const QString email = keyFold(attendee.email);
        if (person.domain ? email.endsWith(u'@' + *person.domain) : email == *person.email)
            return true;
    }
    return false;
}

// The sort is stable, so loops of equal rank keep the order of the list they came from.
void sortByRank(std::vector<Loop>& loops) {
    std::stable_sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return a.rank > b.rank; });
}

void sortByReceived(std::vector<Loop>& loops) {
    std::stable_sort(loops.begin(), loops.end(),
                     [](const Loop& a, const Loop& b) { return a.receivedAt < b.receivedAt; });
}

// The texts of dates in the ledger's lines, in the user's locale and the
// calendar's zone.
QString timeText(Timestamp t, const Calendar& calendar) { return timeOfDayText(t, QLocale(), calendar.timeZone); }
QString weekdayText(Timestamp t, const Calendar& calendar) {
    return zonedDateText(t, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
}
QString dayText(Timestamp t, const Calendar& calendar) {
    return zonedSkeletonText(t, QStringLiteral("MMMd"), QLocale(), calendar.timeZone);
}

// The loop's title as a task: without reply prefixes, and with its pronouns rewritten when the
// title has a voice. A title made of prefixes alone would leave nothing, so it is then used whole.
QString taskOf(const Loop& loop) {
    QString task = stripReplyPrefixes(loop.title);
    if (task.isEmpty())
        task = loop.title;
    if (const std::optional<TitleVoice> voice = titleVoice(loop))
        task = rewritePronouns(task, *voice);
    return task;
}

// When something owed is due, by calendar days: before today (-1), today
// (0), later or never (1).
int dueDay(const Loop& loop, qint64 today, const Calendar& calendar) {
    const std::optional<Timestamp> due = owedDueDate(loop);
    if (!due)
        return 1;
    const qint64 day = calendar.dayNumber(*due);
    // Day number 0 stands for a day that cannot be told; such a loop counts as later, so it is
    // tagged neither overdue nor due today.
    if (day == 0 || today == 0)
        return 1;
    return day < today ? -1 : day == today ? 0 : 1;
}

// Builds up to five wordings from the same parts, from the fullest to the bare counts. `first`
// must be one of the ledger's owed loops, since the "+n more" part counts the others by taking one
// from the total.
QStringList owedLines(const PersonLedger& ledger, const Loop& first, const std::optional<Meeting>& coming,
                      Timestamp now, const Calendar& calendar) {
    const QString name = ledger.person.firstName();
    const qint64 today = calendar.dayNumber(now);
    const QString lead = QStringLiteral("You owe ") + name + QStringLiteral(": ") + taskOf(first);

    std::optional<QString> tag;
    // A due state wins over age, and age is told only after a full day. A loop due next week and
    // received three days ago gets "3 days"; one received an hour ago gets no tag.
    if (const int day = dueDay(first, today, calendar); day < 0)
        tag = QStringLiteral("overdue");
    else if (day == 0)
        tag = QStringLiteral("due today");
    else if (now - first.receivedAt >= Timestamp::kDaySeconds)
        tag = ageWords(first.receivedAt, now);

    std::optional<QString> meetingTag;
    // A coming meeting is one that has not ended, so it may already have begun; the test on its
    // start leaves that case out, as "before" would no longer hold.
    if (coming && coming->start > now && coming->start - now < 7 * Timestamp::kDaySeconds)
        meetingTag = calendar.dayNumber(coming->start) == today
                         ? QStringLiteral("before the ") + timeText(coming->start, calendar) + QStringLiteral(" call")
                         : QStringLiteral("before ") + weekdayText(coming->start, calendar) + QStringLiteral("'s call");

    const std::vector<const Loop*> owed = ledger.youOwePlaces();
    std::optional<QString> moreTag;
    if (owed.size() >= 2)
        moreTag = QStringLiteral("+") + QString::number(qsizetype(owed.size()) - 1) + QStringLiteral(" more");

    // Counted over all owed loops, the first included. Three loops, one overdue and one due today,
    // end in "3 things · 1 overdue · 1 due today"; a count of zero is left out.
    qsizetype overdue = 0, dueToday = 0;
    for (const Loop* loop : owed) {
        const int day = dueDay(*loop, today, calendar);
        overdue += day < 0;
        dueToday += day == 0;
    }
    const QString counts = joinedParts(
        {QStringLiteral("You owe ") + name + u' ' + QString::number(qsizetype(owed.size())) + u' ' +
             (owed.size() == 1 ? QStringLiteral("thing") : QStringLiteral("things")),
         overdue ? std::optional(QString::number(overdue) + QStringLiteral(" overdue")) : std::nullopt,
         dueToday ? std::optional(QString::number(dueToday) + QStringLiteral(" due today")) : std::nullopt});

    QStringList lines;
    // Absent tags make wordings coincide, and repeats are dropped. With one owed loop, no tag and
    // no meeting, the first three are all the lead and the last two the counts, so two lines
    // remain.
    for (const QString& line : {joinedParts({lead, tag, meetingTag, moreTag}), joinedParts({lead, tag, meetingTag}),
                                joinedParts({lead, tag}), joinedParts({counts, meetingTag}), counts})
        if (!lines.contains(line))
            lines.push_back(line);
    return lines;
}

// Used when nothing is owed. The first case that applies returns, so the order of the blocks is
// their priority: near meeting, long wait, reply phrase, last contact, plain wait, square.
QStringList squareLines(const PersonLedger& ledger, const std::optional<Meeting>& coming,
                        const std::optional<Relationship>& relationship, Timestamp now, const Calendar& calendar) {
    const QString name = ledger.person.firstName();
    const qint64 today = calendar.dayNumber(now);
    // There is no lower bound, so a meeting under way also counts. Thirty-six hours can reach past
    // tomorrow: on Monday at 20:00 a meeting on Wednesday at 07:00 is 35 hours off, and is named
    // by its weekday.
    if (coming && coming->start - now < 36 * 3600.0) {
        const qint64 day = calendar.dayNumber(coming->start);
        const QString when = (day == today       ? QStringLiteral("today")
                              : day == today + 1 ? QStringLiteral("tomorrow")
                                                 : weekdayText(coming->start, calendar)) +
                             QStringLiteral(" at ") + timeText(coming->start, calendar);
        return {coming->title + u' ' + when, QStringLiteral("A meeting ") + when};
    }
    if (relationship) {
        // Promises they made are left out here; only waits without one are measured against their
        // usual reply time.
        const std::vector<Loop> waits = ledger.plainWaits();
        if (!waits.empty()) {
            const Loop& oldest = *std::ranges::min_element(
                waits, [](const Loop& a, const Loop& b) { return a.receivedAt < b.receivedAt; });
            // A wait is long when it passes twice their usual time, and that time counts only
            // after two answers or more. With a usual time of one day, a wait of two days and an
            // hour is told as "2 days", followed by the usual time if it has a phrase.
            if (relationship->theyAnswered >= 2 && relationship->theirReplyTime &&
                now - oldest.receivedAt > 2 * *relationship->theirReplyTime) {
                QString line = QStringLiteral("Waiting on ") + name + kDot + ageWords(oldest.receivedAt, now);
                if (const std::optional<QString> usual = replyTimePhrase(*relationship->theirReplyTime))
                    line += QStringLiteral(", usually ") + *usual;
                return {line};
            }
        }
        // Asks for no waits at all, their promises included; with something still awaited, the
        // cases below speak instead.
        if (const std::optional<QString> phrase = relationship->theirReplyPhrase(); phrase && ledger.waitingOn.empty())
            return {*phrase};
    }
    if (!ledger.recent.empty()) {
        // `recent` is newest first, so its front is the last contact.
        const Timestamp at = ledger.recent.front().at;
        const qint64 day = calendar.dayNumber(at);
        const QString when = day == today       ? QStringLiteral("today")
                             : day == today - 1 ? QStringLiteral("yesterday")
                                                : dayText(at, calendar);
        // An open wait means the two are not square, so only the last contact is told.
        if (!ledger.waitingOn.empty())
            return {QStringLiteral("Last talked ") + when};
        return {QStringLiteral("You're square with ") + name + QStringLiteral(" · last talked ") + when};
    }
    if (!ledger.waitingOn.empty())
        return {QStringLiteral("Waiting on ") + name};
    return {QStringLiteral("You're square with ") + name};
}

} // namespace

// Only absent parts are skipped; a part that is present but empty would still get its dot.
QString joinedParts(std::initializer_list<std::optional<QString>> parts) {
    QStringList present;
    for (const std::optional<QString>& part : parts)
        if (part)
            present.push_back(*part);
    return present.join(kDot);
}

// Stores pointers to the model's loops, meetings and history and copies none of them. `now` is
// read once, so all ledgers made from these sources judge meetings against the same moment.
LedgerSources::LedgerSources(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    now = coreState(model).exactNow;
    for (const Loop* loop : list::activePointers(model))
        if (!loop->isFromCodingAgent())
            active.add(loop);
    // Taken from all loops rather than the open list, so reminders still waiting for their moment
    // are included.
    for (const Loop& loop : coreState(model).loops())
        if (loop.kind == Loop::Kind::reminder && loop.status != Loop::Status::done)
            reminders.add(&loop);
    // Reminders are already in their own index; keeping them here too would put one loop in both
    // toRaise and snoozed.
    for (const Loop* loop : list::snoozedPointers(model))
        if (loop->kind != Loop::Kind::reminder)
            snoozed.add(loop);
    meetings = &coreState(model).meetings();
    history = &listState(model).activity();
    // The index is a cache the model keeps for exactly this: a plain write
    // that no view observes.
    index = &historyByPerson(const_cast<AppModel&>(model));
}

// Places are positions in `loops`, so the size is read before the push. Loops are only appended,
// which keeps each list of places ascending. A loop without an address can be found by name alone.
// byDomain is derived from byEmail and would miss the new loop, so it is dropped and made again on
// demand.
void LedgerSources::Indexed::add(const Loop* loop) {
    const std::size_t at = loops.size();
    loops.push_back(loop);
    if (loop->counterpartEmail)
        byEmail[keyFold(*loop->counterpartEmail)].push_back(at);
    byName[keyFold(loop->counterpart)].push_back(at);
    byDomain.reset();
}

// Gathers candidate places from the maps, puts them in list order, and lets Person::matches
// decide. The person's address and domain are looked up as they stand, while the name is folded
// first, so those two must already be in the folded form of the keys.
std::vector<const Loop*> LedgerSources::Indexed::placesWith(const Person& person) const {
    std::vector<const Loop*> out;
    // Every loop with the person has the person's address or name, or (a
    // company) ends in its domain; the places found so are only candidates
    // for the one rule.
    std::vector<std::size_t> places;
    const auto take = [&places](const TextMap<std::vector<std::size_t>>& map, const QString& key) {
        if (const auto hit = map.find(key); hit != map.end())
            places.insert(places.end(), hit->second.begin(), hit->second.end());
    };
    if (person.domain) {
        // The keys of byDomain are what follows an address's last "@", so a domain that itself
        // holds an "@" can never be one of them. Each loop is tested instead.
        if (person.domain->contains(u'@')) {
            for (const Loop* loop : loops)
                if (person.matches(*loop))
                    out.push_back(loop);
            return out;
        }
        if (!byDomain) {
            // Made from the addresses on the first company asked for.
            byDomain.emplace();
            for (const auto& [address, at] : byEmail)
                if (const qsizetype sign = address.lastIndexOf(u'@'); sign >= 0) {
                    // This inner `places` is the domain's own list in the map and hides the list
                    // of candidates declared above.
                    std::vector<std::size_t>& places = (*byDomain)[address.sliced(sign + 1)];
                    places.insert(places.end(), at.begin(), at.end());
                }
            // Places of different addresses were appended one address after another. If one
            // address has places 0 and 5 and the next has 2, the list reads 0, 5, 2 until sorting
            // restores the loops' order. Each loop has at most one address, so none appears twice.
            for (auto& [domain, at] : *byDomain)
                std::ranges::sort(at);
        }
        take(*byDomain, *person.domain);
    } else {
        if (person.email)
            take(byEmail, *person.email);
        take(byName, keyFold(person.name));
        // A loop can be found by both address and name. Places 1, 4 and 4, 6 become 1, 4, 4, 6 and
        // then 1, 4, 6; std::unique removes only neighbours, so the sort must come first.
        std::ranges::sort(places);
        places.erase(std::unique(places.begin(), places.end()), places.end());
    }
    for (const std::size_t at : places)
        if (person.matches(*loops[at]))
            out.push_back(loops[at]);
    return out;
}

// Returns copies, which the caller may move from without touching the model.
std::vector<Loop> LedgerSources::Indexed::with(const Person& person) const {
    return list::copiesOf(placesWith(person));
}

// Sorts kinds into parts just as ledger() does, so a kind moved in one switch must be moved in the
// other, or the counts will no longer agree with the ledger's lists. Set-aside loops are not
// counted.
LedgerCounts ledgerCounts(const LedgerSources& sources, const Person& person) {
    LedgerCounts counts;
    for (const Loop* loop : sources.active.placesWith(person)) {
        switch (loop->kind) {
        case Loop::Kind::reply:
        case Loop::Kind::review:
            ++counts.owe;
            break;
        case Loop::Kind::promise:
            ++counts.promised;
            break;
        case Loop::Kind::followUp:
            ++counts.waitingOn;
            break;
        default:
            break;
        }
    }
    counts.toRaise = qsizetype(sources.reminders.placesWith(person).size());
    return counts;
}

PersonLedger ledger(const AppModel& model, const Person& person) { return ledger(LedgerSources(model), person); }

// Fills the parts from the three indexes, then sorts them, and last adds the next meeting and the
// history. The loops are copies, so the result stays valid after the model changes.
PersonLedger ledger(const LedgerSources& sources, const Person& person) {
    PersonLedger out;
    out.person = person;
    for (Loop& loop : sources.active.with(person)) {
        switch (loop.kind) {
        case Loop::Kind::reply:
        case Loop::Kind::review:
            out.owe.push_back(std::move(loop));
            break;
        case Loop::Kind::promise:
            out.promised.push_back(std::move(loop));
            break;
        case Loop::Kind::followUp:
            out.waitingOn.push_back(std::move(loop));
            break;
        // Open loops of other kinds belong to no part here. A reminder on the open list is dropped
        // too, since toRaise takes it from the reminders' index.
        default:
            break;
        }
    }
    out.toRaise = sources.reminders.with(person);
    // Not sorted below: it keeps the order of its source list, soonest back first.
    out.snoozed = sources.snoozed.with(person);
    sortByRank(out.owe);
    sortByRank(out.promised);
    sortByReceived(out.waitingOn);
    sortByReceived(out.toRaise);
    // attends reads the address unchecked when there is no domain, so a person known by name alone
    // must not get there, and has no next meeting.
    if (person.domain || person.email) {
        for (const Meeting& meeting : *sources.meetings)
            if (meeting.end > sources.now && attends(meeting, person)) {
                out.nextMeeting = meeting;
                break;
            }
    }
    // The index gives positions in the history. One past the end is skipped, so `recent` may hold
    // fewer entries than were asked for.
    for (const qint64 at : sources.index->recentEntries(person, kRecentLimit))
        if (at < qint64(sources.history->size()))
            out.recent.push_back((*sources.history)[std::size_t(at)]);
    return out;
}

// The pointers lead into this ledger's own vectors and are good only while it lives and those stay
// unchanged. Ranks 9 and 4 in `owe` with 9 and 6 in `promised` give 9, 9, 6, 4, the owed 9 ahead
// of the promised one.
std::vector<const Loop*> PersonLedger::youOwePlaces() const {
    std::vector<const Loop*> out;
    out.reserve(owe.size() + promised.size());
    for (const std::vector<Loop>* list : {&owe, &promised})
        for (const Loop& loop : *list)
            out.push_back(&loop);
    std::stable_sort(out.begin(), out.end(), [](const Loop* a, const Loop* b) { return a->rank > b->rank; });
    return out;
}

std::vector<Loop> PersonLedger::youOwe() const {
    std::vector<Loop> out;
    for (const Loop* loop : youOwePlaces())
        out.push_back(*loop);
    return out;
}

// Rank, not the earliest date, picks among the loops that are due. With rank 9 undated, rank 7 due
// today and rank 5 overdue, the rank 7 loop is returned. The pointer leads into this ledger, as
// with youOwePlaces.
const Loop* PersonLedger::firstOwedPlace(Timestamp now, const Calendar& calendar) const {
    const std::vector<const Loop*> owed = youOwePlaces();
    const qint64 today = calendar.dayNumber(now);
    for (const Loop* loop : owed) {
        const std::optional<Timestamp> due = owedDueDate(*loop);
        if (!due)
            continue;
        // Before the end of today: on a day up to today (or, when the day
        // cannot be told, before now).
        const qint64 day = calendar.dayNumber(*due);
        if (day != 0 && today != 0 ? day <= today : *due < now)
            return loop;
    }
    return owed.empty() ? nullptr : owed.front();
}

// Returns a copy, so the result may outlive the ledger.
std::optional<Loop> PersonLedger::firstOwed(Timestamp now, const Calendar& calendar) const {
    if (const Loop* first = firstOwedPlace(now, calendar))
        return *first;
    return std::nullopt;
}

std::vector<Loop> PersonLedger::theyPromised() const {
    std::vector<Loop> out;
    std::ranges::copy_if(waitingOn, std::back_inserter(out), [](const Loop& loop) { return loop.promise.has_value(); });
    return out;
}

// With theyPromised this splits waitingOn in two: each wait is in exactly one of them.
std::vector<Loop> PersonLedger::plainWaits() const {
    std::vector<Loop> out;
    std::ranges::copy_if(waitingOn, std::back_inserter(out), [](const Loop& loop) { return !loop.promise.has_value(); });
    return out;
}

std::optional<Url> PersonLedger::photo() const {
    for (const std::vector<Loop>* list : {&owe, &promised, &waitingOn, &toRaise, &snoozed})
        for (const Loop& loop : *list)
            if (loop.photo)
                return loop.photo;
    return std::nullopt;
}

// A coming meeting or a single history entry is enough to make the ledger not empty, even with no
// loops.
bool PersonLedger::isEmpty() const {
    return owe.empty() && promised.empty() && waitingOn.empty() && toRaise.empty() && snoozed.empty() &&
           !nextMeeting && recent.empty();
}

// The meeting comes from the list passed in, not from nextMeeting. Anything owed decides the
// wording alone; `relationship` is read only when nothing is owed.
QStringList PersonLedger::whereThingsStand(const std::vector<Meeting>& meetings,
                                           const std::optional<Relationship>& relationship, Timestamp now,
                                           const Calendar& calendar) const {
    std::optional<Meeting> coming;
    for (const Meeting& meeting : meetings)
        if (meeting.end > now) {
            coming = meeting;
            break;
        }
    if (const std::optional<Loop> first = firstOwed(now, calendar))
        return owedLines(*this, *first, coming, now, calendar);
    return squareLines(*this, coming, relationship, now, calendar);
}

// A reply without askedBy has no date, even if it carries a promise.
std::optional<Timestamp> owedDueDate(const Loop& loop) {
    if (loop.kind == Loop::Kind::reply)
        return loop.askedBy;
    return loop.promise ? loop.promise->dueDate : std::nullopt;
}

// Counts spans of 24 hours, not calendar days, so 23 hours ago is "today" even across midnight.
// Weeks are rounded down: 20 days gives "2 weeks". They start at 14 days, so the plural is always
// right.
QString ageWords(Timestamp date, Timestamp now) {
    const double days = std::trunc((now - date) / Timestamp::kDaySeconds);
    if (!(days >= 1))
        return QStringLiteral("today");
    const qint64 d = qint64(days);
    if (d == 1)
        return QStringLiteral("1 day");
    if (d < 14)
        return QString::number(d) + QStringLiteral(" days");
    return QString::number(d / 7) + QStringLiteral(" weeks");
}

std::optional<QString> promiseQuote(const Loop& loop) {
    if (!loop.promise || (loop.kind != Loop::Kind::promise && loop.kind != Loop::Kind::followUp))
        return std::nullopt;
    // The length is measured before the outer quote marks come off, so they count towards the 400.
    const QString said = trimmedText(loop.message.value_or(QString()));
    // 400 characters as a person counts them.
    if (said.isEmpty() || characterCount(said) > 400)
        return std::nullopt;
    // Curly and straight marks at both ends are removed so that they do not double the pair added
    // below; marks inside the text stay.
    const auto isQuote = [](QChar c) { return c == u'\u201C' || c == u'\u201D' || c == u'"'; };
    qsizetype begin = 0, end = said.size();
    while (begin < end && isQuote(said[begin]))
        ++begin;
    // Stops at `begin`, so a text of nothing but quote marks cannot give a negative length.
    while (end > begin && isQuote(said[end - 1]))
        --end;
    return QString(QChar(0x201C)) + said.mid(begin, end - begin) + QChar(0x201D);
}

// Only the follow-up wording uses `name`; the others speak of the user's side. Kinds without a
// case of their own, replies among them, get the last wording.
QString personContextLine(const Loop& loop, const QString& name) {
    switch (loop.kind) {
    case Loop::Kind::followUp:
        return QStringLiteral("Waiting on ") + name + QStringLiteral(": ") + loop.displayTitle();
    case Loop::Kind::review:
        // A review whose id has this prefix shows its title alone, without the lead words.
        if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
            return loop.title;
        return QStringLiteral("Waiting for your review: ") + loop.title;
    case Loop::Kind::promise:
        return QStringLiteral("You promised: ") + loop.displayTitle();
    case Loop::Kind::reminder:
        return QStringLiteral("To bring up: ") + loop.title;
    default:
        return QStringLiteral("Also waiting on you: ") + loop.title;
    }
}

} // namespace brx::people
