// The people book.

#include "people/PeopleBook.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/DueDates.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "people/FindPeople.h"
#include "people/PersonLedger.h"
#include "ui/SourceLogos.h"

#include <QLocale>
#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unicode/coll.h>
#include <vector>

namespace brx::people {

// The active list is read first, then the snoozed loops, then the reminders. uniquePeople keeps
// the first person of a key, so the name seen in the active list wins over the one in a snoozed
// loop.
std::vector<Person> peopleWithSomethingOpen(const AppModel& model) {
    std::vector<Person> found;
    const auto take = [&found](const Loop& loop) {
        if (loop.isFromCodingAgent())
            return;
        if (std::optional<Person> person = loop.person())
            found.push_back(std::move(*person));
    };
    for (const Loop* loop : list::activePointers(model))
        take(*loop);
    for (const Loop& loop : list::snoozedLoops(model))
        take(loop);
    // Reminders come from all the loops, so one may have been met above already; uniquePeople
    // drops the repeat.
    for (const Loop& loop : coreState(model).loops())
        if (loop.kind == Loop::Kind::reminder && loop.status != Loop::Status::done)
            take(loop);
    return uniquePeople(found);
}

// The addresses are gathered in a pass of their own, so that a person known only by a name gives
// way even when they come before the person who has that address. Someone with a domain but no
// address is never dropped by this test, only as a repeat of a key.
std::vector<Person> uniquePeople(const std::vector<Person>& people) {
    TextSet addresses;
    for (const Person& person : people)
        if (person.email)
            addresses.insert(keyFold(*person.email));
    TextSet kept;
    std::vector<Person> out;
    for (const Person& person : people) {
        if (!person.email && !person.domain && addresses.contains(keyFold(person.name)))
            continue;
        if (kept.insert(person.key()).second)
            out.push_back(person);
    }
    return out;
}

PeopleBook::Entry bookEntry(const AppModel& model, const Person& person) {
    return bookEntry(model, LedgerSources(model), person);
}

PeopleBook::Entry bookEntry(const AppModel& model, const LedgerSources& sources, const Person& person) {
    const PersonLedger open = ledger(sources, person);
    const std::vector<const Loop*> owed = open.youOwePlaces();
    PeopleBook::Entry entry;
    entry.person = person;
    entry.youOwe = qint64(owed.size());
    // An overdue loop adds to late only when it is a reply or a promise. An overdue reply, an
    // overdue review and a reply due today give youOwe 3, late 1 and dueToday 1.
    for (const Loop* loop : owed) {
        // The counts hang on the exact words dueWords returns: a change of wording there must be
        // made here too, or late and dueToday stay at 0.
        const std::optional<QString> due = dueWords(model, owedDueDate(*loop));
        if (due == QStringLiteral("Overdue") && (loop->kind == Loop::Kind::reply || loop->kind == Loop::Kind::promise))
            ++entry.late;
        if (due == QStringLiteral("Due today"))
            ++entry.dueToday;
    }
    entry.theyOwe = qint64(open.waitingOn.size());
    entry.later = qint64(open.toRaise.size() + open.snoozed.size());
    if (open.nextMeeting)
        entry.nextMeeting = open.nextMeeting->start;
    if (const Loop* first = open.firstOwedPlace(sources.now, Calendar::current()))
        entry.firstOwed = *first;
    if (!open.waitingOn.empty())
        entry.firstWaiting = open.waitingOn.front();
    // The loop received earliest in the two lists together. The strict comparison keeps the first
    // one met on a tie, so toRaise wins over snoozed. The pointer leads into the lists of `open`,
    // which live until the function returns.
    const Loop* firstLater = nullptr;
    for (const std::vector<Loop>* list : {&open.toRaise, &open.snoozed})
        for (const Loop& loop : *list)
            if (!firstLater || loop.receivedAt < firstLater->receivedAt)
                firstLater = &loop;
    if (firstLater)
        entry.firstLater = *firstLater;
    entry.photo = open.photo();
    // The logo comes from the first loop that has one, looking at what is owed, then waited on,
    // then to raise, then snoozed. Asset and ink are taken from the same loop so that they belong
    // together.
    std::vector<const Loop*> faces = owed;
    for (const std::vector<Loop>* list : {&open.waitingOn, &open.toRaise, &open.snoozed})
        for (const Loop& loop : *list)
            faces.push_back(&loop);
    for (const Loop* loop : faces)
        if (const std::optional<LogoAsset> logo = logoAsset(*loop)) {
            entry.logo = logo->asset;
            entry.logoInk = logo->ink;
            break;
        }
    return entry;
}

std::vector<PeopleBook::Row> peopleRows(AppModel& model) {
    const std::vector<PeopleBook::Entry>& entries = peopleEntries(model);
    (void)coreState(model).shownNow(); // a read of now
    // Only the entries are kept. The arrangement is worked out on each call, because a person can
    // move into the tier of near meetings as the clock advances while their entry stays the same.
    return peopleBook::rows(entries, coreState(model).exactNow, ownMailDomains(model));
}

} // namespace brx::people

namespace brx {

// The entries of everyone with something open. The model keeps them until
// something they were read from changes; the ledgers read the clock through
// `shownNow`, which moves by the minute, so they are made at most once a
// minute, not every second.
std::vector<PeopleBook::Entry> people::computePeopleEntries(AppModel& model) {
    // One gathering serves all the ledgers, so everyone is counted against the same sources and
    // the same now.
    const people::LedgerSources sources(model);
    const std::vector<Person> people = people::peopleWithSomethingOpen(model);
    std::vector<PeopleBook::Entry> out;
    out.reserve(people.size());
    for (const Person& person : people)
        out.push_back(people::bookEntry(model, sources, person));
    return out;
}

} // namespace brx

namespace brx::peopleBook {

namespace {

const QString kBookDot = QStringLiteral(" · ");

// late and dueToday are left out because those loops are already in youOwe. A meeting doesn't
// count either, so someone with a meeting and nothing else gets no row.
qint64 openCount(const PeopleBook::Entry& e) { return e.youOwe + e.theyOwe + e.later; }

// The lower tier comes first. The meeting limit is 48 hours in seconds and is exclusive: a meeting
// exactly 172800 away falls in tier 3. One that has already started gives a negative difference
// and stays in tier 2.
int tier(const PeopleBook::Entry& e, Timestamp now) {
    if (e.late > 0)
        return 0;
    if (e.youOwe > 0)
        return 1;
    if (e.nextMeeting && *e.nextMeeting - now < 172800)
        return 2;
    return 3;
}

// The user's locale's collator at secondary strength: letter case plays no
// part, accents do. Made once per locale; none when ICU has none, and then
// names compare ignoring case.
const icu::Collator* userCollator() {
    // The lock guards the map, not the use of the collator after the return. The pointer handed
    // out stays valid because entries are never erased or replaced once made, and each collator
    // lives on the heap behind its own pointer.
    static QMutex lock;
    static std::map<QString, std::unique_ptr<icu::Collator>> collators;
    const QString name = QLocale().bcp47Name();
    const QMutexLocker locked(&lock);
    auto [at, made] = collators.try_emplace(name);
    // The map entry exists, empty, before the collator is made. When making it fails the empty
    // entry stays, so later calls for that locale get null at once instead of trying again.
    if (made) {
        UErrorCode status = U_ZERO_ERROR;
        at->second.reset(icu::Collator::createInstance(icu::Locale::forLanguageTag(name.toStdString(), status), status));
        if (U_FAILURE(status))
            at->second.reset();
        if (at->second)
            at->second->setStrength(icu::Collator::SECONDARY);
    }
    return at->second.get();
}

// Returns below, at or above 0, like QString::compare. Names that differ only in letter case give
// 0, which leaves the decision to the caller's next rule. ICU reads the strings' own UTF-16 units
// with an explicit length, so nothing is copied.
int compareNames(const QString& a, const QString& b, const icu::Collator* collator) {
    if (!collator)
        return QString::compare(a, b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compare(reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                          reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()), status);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// Each rule decides only when the two entries differ in it, so the order of the rules is the order
// of their weight. One late reply puts a person (tier 0) ahead of someone owed five replies that
// aren't late (tier 1). The key comes last, to give people of the same name a fixed order.
bool comesBeforeBy(const PeopleBook::Entry& a, const PeopleBook::Entry& b, Timestamp now,
                   const icu::Collator* collator) {
    if (const int ta = tier(a, now), tb = tier(b, now); ta != tb)
        return ta < tb;
    // This holds in every tier, not just the one for near meetings. Of two late people, one with a
    // meeting next month and 1 late comes before one with no meeting and 3 late.
    if (a.nextMeeting != b.nextMeeting) {
        if (!a.nextMeeting || !b.nextMeeting)
            return a.nextMeeting.has_value();
        return *a.nextMeeting < *b.nextMeeting;
    }
    if (a.late != b.late)
        return a.late > b.late;
    if (a.youOwe != b.youOwe)
        return a.youOwe > b.youOwe;
    if (openCount(a) != openCount(b))
        return openCount(a) > openCount(b);
    if (const int byName = compareNames(a.person.name, b.person.name, collator); byName != 0)
        return byName < 0;
    return a.person.key() < b.person.key();
}

// The entries with something counted, in book order, as places in
// `entries`.
std::vector<const PeopleBook::Entry*> orderedPlaces(const std::vector<PeopleBook::Entry>& entries, Timestamp now) {
    // The pointers lead into the caller's vector, which must outlive them and must not grow or be
    // reordered meanwhile.
    std::vector<const PeopleBook::Entry*> out;
    for (const PeopleBook::Entry& e : entries)
        if (openCount(e) > 0)
            out.push_back(&e);
    // Fetched once for the whole sort, so the lock and the locale lookup aren't paid for at each
    // comparison.
    const icu::Collator* collator = userCollator();
    std::stable_sort(out.begin(), out.end(), [now, collator](const PeopleBook::Entry* a, const PeopleBook::Entry* b) {
        return comesBeforeBy(*a, *b, now, collator);
    });
    return out;
}

// None means the person gets a row of their own. ownDomains must hold folded domains, as `rows`
// fills it. The company's domain is read without a test here and as the group key in `rows`, so
// companyFromEmail has to set it on each company it returns.
std::optional<Person> companyOf(const PeopleBook::Entry& entry, const TextSet& ownDomains) {
    if (!entry.person.email)
        return std::nullopt;
    std::optional<Person> company = companyFromEmail(*entry.person.email);
    if (company && ownDomains.contains(*company->domain))
        return std::nullopt;
    return company;
}

// A name with no words in it is returned as it is.
QString firstWord(const QString& name) {
    // Any blank parts the name, a no-break space as much as a space.
    const QStringList words = whiteSpaceWords(name);
    return words.isEmpty() ? name : words.first();
}

// Whole calendar days from the day of `from` to the day of `to`; none when
// the calendar cannot tell.
std::optional<qint64> daysBetween(Timestamp from, Timestamp to, const Calendar& calendar) {
    const qint64 a = calendar.dayNumber(from), b = calendar.dayNumber(to);
    // A day number of 0 stands for no answer, so it must not enter the subtraction, where it would
    // give a huge distance.
    if (a == 0 || b == 0)
        return std::nullopt;
    return b - a;
}

} // namespace

// Works in two passes, because whether a person stands alone depends on colleagues who may come
// later in the order. With Ann (company A), Bob (no company) and Cid (company A) in book order,
// the first pass finds two people for A. The second puts A with Ann and Cid at Ann's place, then
// Bob, and skips Cid as already placed.
std::vector<PeopleBook::Row> rows(const std::vector<PeopleBook::Entry>& entries, Timestamp now,
                                  const TextList& ownDomains) {
    const std::vector<const PeopleBook::Entry*> inOrder = orderedPlaces(entries, now);
    TextSet own;
    for (const QString& domain : ownDomains)
        own.insert(keyFold(domain));
    struct Group {
        Person company;
        std::vector<const PeopleBook::Entry*> people;
    };
    // Runs parallel to inOrder: companies[i] belongs to inOrder[i], so a none is pushed too for
    // people without a company.
    std::vector<std::optional<Person>> companies;
    companies.reserve(inOrder.size());
    std::map<QString, Group> groups;
    for (const PeopleBook::Entry* entry : inOrder) {
        companies.push_back(companyOf(*entry, own));
        // try_emplace leaves an existing group alone, so the company of its most urgent person is
        // the one shown. As entries arrive in book order, the people inside a group are in book
        // order too.
        if (const std::optional<Person>& company = companies.back())
            groups.try_emplace(*company->domain, Group{*company, {}}).first->second.people.push_back(entry);
    }
    TextSet placed;
    std::vector<PeopleBook::Row> out;
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        const PeopleBook::Entry& entry = *inOrder[i];
        if (placed.contains(entry.person.key()))
            continue;
        if (const std::optional<Person>& company = companies[i]) {
            const Group& group = groups.at(*company->domain);
            // A group of one falls through to the plain row below.
            if (group.people.size() > 1) {
                PeopleBook::Company row{group.company, {}};
                for (const PeopleBook::Entry* member : group.people) {
                    row.people.push_back(*member);
                    placed.insert(member->person.key());
                }
                out.push_back({std::move(row)});
                continue;
            }
        }
        out.push_back({entry});
        placed.insert(entry.person.key());
    }
    return out;
}

std::vector<PeopleBook::Entry> ordered(const std::vector<PeopleBook::Entry>& entries, Timestamp now) {
    std::vector<PeopleBook::Entry> out;
    for (const PeopleBook::Entry* entry : orderedPlaces(entries, now))
        out.push_back(*entry);
    return out;
}

bool comesBefore(const PeopleBook::Entry& a, const PeopleBook::Entry& b, Timestamp now) {
    return comesBeforeBy(a, b, now, userCollator());
}

// Meetings are told apart by their start alone, so two different ones starting at the same moment
// count as one. If 4 of 6 people with a meeting share a start, 2 * 4 > 6 holds and it is returned;
// with 4 of 8, 8 > 8 fails and there is none.
std::optional<Timestamp> sharedMeeting(const std::vector<PeopleBook::Entry>& entries) {
    std::map<Timestamp, qint64> counts;
    qint64 n = 0;
    for (const PeopleBook::Entry& e : entries)
        if (openCount(e) > 0 && e.nextMeeting) {
            ++counts[*e.nextMeeting];
            ++n;
        }
    std::optional<Timestamp> best;
    qint64 bestCount = 0;
    for (const auto& [date, count] : counts) // earliest first, so ties keep the earliest
        if (count > bestCount) {
            best = date;
            bestCount = count;
        }
    if (best && bestCount >= 4 && 2 * bestCount > n)
        return best;
    return std::nullopt;
}

// The lead is the first thing owed, else the first waited on, else the first set aside. With 3
// owed, 2 waited on and an unshared meeting tomorrow the line reads "You owe a reply: ... (+2
// more) · waiting on 2 · meeting tomorrow". It is empty when the entry has none of these.
QString line(const PeopleBook::Entry& entry, Timestamp now, const Calendar& calendar,
             const std::optional<Timestamp>& shared) {
    QStringList parts;
    if (entry.firstOwed) {
        QString lead = owedHeading(*entry.firstOwed) + QStringLiteral(": ") + itemText(*entry.firstOwed);
        if (entry.youOwe >= 2)
            lead += QStringLiteral(" (+") + QString::number(entry.youOwe - 1) + QStringLiteral(" more)");
        parts.push_back(lead);
    } else if (entry.firstWaiting) {
        parts.push_back(QStringLiteral("Waiting on ") + firstWord(entry.person.name) + u' ' +
                        sinceWords(entry.firstWaiting->receivedAt, now, calendar) + QStringLiteral(": ") +
                        itemText(*entry.firstWaiting));
    } else if (entry.firstLater) {
        parts.push_back(QStringLiteral("Set aside for later: ") + itemText(*entry.firstLater));
    }
    // The count is added only behind an owed lead; otherwise the lead already says what is waited
    // on.
    if (entry.firstOwed && entry.theyOwe > 0)
        parts.push_back(QStringLiteral("waiting on ") + QString::number(entry.theyOwe));
    // When no meeting is shared, `shared` is none and can't equal a set meeting, so the meeting is
    // shown.
    if (entry.nextMeeting && entry.nextMeeting != shared)
        parts.push_back(QStringLiteral("meeting ") + dayWords(*entry.nextMeeting, now, calendar));
    return parts.join(kBookDot);
}

// Late loops are part of the owed ones: "You owe 3 · 1 late" means one of the three. What is set
// aside shows only when nothing is owed or waited on, and the meeting is the earliest among the
// people. The parts start in lower case since any of them may come first; upperFirst then raises
// the first letter of the whole line.
QString companyLine(const std::vector<PeopleBook::Entry>& entries, Timestamp now, const Calendar& calendar) {
    qint64 owed = 0, late = 0, waited = 0, later = 0;
    std::optional<Timestamp> meeting;
    for (const PeopleBook::Entry& e : entries) {
        owed += e.youOwe;
        late += e.late;
        waited += e.theyOwe;
        later += e.later;
        if (e.nextMeeting && (!meeting || *e.nextMeeting < *meeting))
            meeting = e.nextMeeting;
    }
    QStringList parts;
    if (owed >= 1)
        parts.push_back(QStringLiteral("you owe ") + QString::number(owed));
    if (late >= 1)
        parts.push_back(QString::number(late) + QStringLiteral(" late"));
    if (waited >= 1)
        parts.push_back(QStringLiteral("waiting on ") + QString::number(waited));
    if (later >= 1 && owed == 0 && waited == 0)
        parts.push_back(QString::number(later) + QStringLiteral(" for later"));
    if (meeting)
        parts.push_back(QStringLiteral("next meeting ") + dayWords(*meeting, now, calendar));
    return upperFirst(parts.join(kBookDot));
}

// Kinds other than promise and review all get the reply heading. For a review the source is tested
// before the id prefix.
QString owedHeading(const Loop& loop) {
    if (loop.kind == Loop::Kind::promise)
        return QStringLiteral("You promised");
    if (loop.kind == Loop::Kind::review) {
        if (loop.source == Loop::Source::linear)
            return QStringLiteral("In Linear");
        if (loop.source == Loop::Source::calendar)
            return QStringLiteral("Invitation");
        if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
            return QStringLiteral("Changes requested");
        return QStringLiteral("You owe a review");
    }
    return QStringLiteral("You owe a reply");
}

QString itemText(const Loop& loop) {
    if (!trimmedText(loop.title).isEmpty())
        return loop.displayTitle();
    return loop.summaryLine();
}

// Counts midnights crossed, not hours: something received at 23:00 and read at 01:00 is "since
// yesterday". An unknown distance and a date still to come both read "since today".
QString sinceWords(Timestamp date, Timestamp now, const Calendar& calendar) {
    const qint64 d = daysBetween(date, now, calendar).value_or(0);
    if (d < 1)
        return QStringLiteral("since today");
    if (d == 1)
        return QStringLiteral("since yesterday");
    return QStringLiteral("for ") + QString::number(d) + QStringLiteral(" days");
}

QString dayWords(Timestamp date, Timestamp now, const Calendar& calendar) {
    const QLocale locale;
    const std::optional<qint64> d = daysBetween(now, date, calendar);
    // An unknown distance is none, which doesn't equal 0 or 1, so it falls to the month and day at
    // the end. Past days go there as well.
    if (d == 0)
        return QStringLiteral("at ") + timeOfDayText(date, locale, calendar.timeZone);
    if (d == 1)
        return QStringLiteral("tomorrow");
    // Stops at 6 because a date 7 days ahead has the same weekday name as today.
    if (d && *d >= 2 && *d <= 6)
        return zonedDateText(date, QStringLiteral("EEE"), locale, calendar.timeZone);
    return zonedSkeletonText(date, QStringLiteral("MMMd"), locale, calendar.timeZone);
}

} // namespace brx::peopleBook
