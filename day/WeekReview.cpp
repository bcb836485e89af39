// The week review: the look back on the week at the end of its last work
// day, and its texts.

#include "day/WeekReview.h"

#include "foundation/ZonedDateText.h"

#include "day/DayBookPages.h"
#include "day/DayTally.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/records/DueDates.h"
#include "model/records/FirstName.h"
#include "model/records/Interaction.h"
#include "model/records/LocalTime.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The start of the local day `date`; none when it cannot be formed.
std::optional<Timestamp> weekReviewDayStart(QDate date, const Calendar& calendar) {
    return localMoment(date, QTime(0, 0), calendar.timeZone);
}

bool weekReviewInWindow(Timestamp t, Timestamp start, Timestamp now) { return !(t < start) && !(t > now); }

// The singular text holds its own number and the plural starts with a space: "1 reply" is used as
// it is, while 3 and " replies" give "3 replies".
QString weekReviewCounted(qint64 n, const char* one, const char* many) {
    return n == 1 ? QString::fromUtf8(one) : QString::number(n) + QString::fromUtf8(many);
}

} // namespace

int day::WeekCalendar::firstWeekdayOf(const QLocale& locale) { return brx::firstWeekday(locale); }

day::WeekCalendar day::WeekCalendar::current() { return WeekCalendar{Calendar::current(), firstWeekdayOf(QLocale())}; }

std::optional<DateInterval> day::WeekCalendar::weekOf(Timestamp t) const {
    const QDate date = localDate(t, calendar.timeZone);
    if (!date.isValid())
        return std::nullopt;
    // The remainder moves Sunday from 7 to 1, Monday from 1 to 2 and Saturday from 6 to 7, the
    // numbering firstWeekday uses.
    const int weekday = date.dayOfWeek() % 7 + 1; // Qt counts Monday 1 to Sunday 7
    // Adding 7 keeps the remainder from going negative. With weeks beginning on Monday (2), a
    // Sunday (1) gives (1 - 2 + 7) % 7 = 6 days back, and a Wednesday (4) gives 2.
    const QDate first = date.addDays(-((weekday - firstWeekday + 7) % 7));
    const std::optional<Timestamp> start = weekReviewDayStart(first, calendar);
    // The end is found by calendar days, not by adding 604,800 seconds, so a week in which the
    // clocks change still ends at a local midnight and its length differs accordingly.
    const std::optional<Timestamp> end = weekReviewDayStart(first.addDays(7), calendar);
    if (!start || !end)
        return std::nullopt;
    return DateInterval{*start, *end - *start};
}

// Looks ahead day by day from the day after `date` until it meets a work day or the week's end.
// With Monday to Friday as work days and weeks beginning on Monday, Thursday finds Friday and
// gives false; Friday passes Saturday and Sunday, reaches the end and gives true. An empty set of
// work days gives false at once.
bool day::isLastWorkDayOfWeek(Timestamp date, const std::set<int>& workDays, const WeekCalendar& calendar) {
    if (!workDays.contains(weekdayNumber(date, calendar.calendar)))
        return false;
    const std::optional<DateInterval> week = calendar.weekOf(date);
    if (!week)
        return false;
    QDate next = localDate(date, calendar.calendar.timeZone).addDays(1);
    for (;;) {
        const std::optional<Timestamp> start = weekReviewDayStart(next, calendar.calendar);
        if (!start || !(*start < week->end()))
            return true;
        if (workDays.contains(weekdayNumber(*start, calendar.calendar)))
            return false;
        next = next.addDays(1);
    }
}

// Groups by person key, not by name, so two people who share a name both appear. Each key's name
// is the one on its last interaction in the order given, which need not be the latest closed.
TextList day::WeekReview::peopleNames(const std::vector<Interaction>& interactions) {
    struct Person {
        qint64 count = 0;
        std::optional<Timestamp> latest;
        QString name;
    };
    QHash<QString, Person> people;
    for (const Interaction& i : interactions) {
        Person& p = people[i.person];
        ++p.count;
        if (!p.latest || *p.latest < i.closedAt)
            p.latest = i.closedAt;
        p.name = i.name;
    }
    const QList<QString> known = people.keys();
    std::vector<QString> keys(known.begin(), known.end());
    // QHash has no dependable order, so the keys are sorted in full. The key itself settles the
    // last ties, and with that the same input gives the same list on each read; otherwise two
    // equal reviews could compare as different.
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        const Person& pa = *people.constFind(a);
        const Person& pb = *people.constFind(b);
        if (pa.count != pb.count)
            return pa.count > pb.count;
        if (pa.latest != pb.latest)
            return pb.latest < pa.latest; // none sorts as the distant past
        return a < b;
    });
    TextList names;
    for (const QString& key : keys)
        names.push_back(people.constFind(key)->name);
    return names;
}

// Sorts the week's interactions into counts first, since the median, the name lists and the strip
// are all made from what that pass keeps. `longestWaiting` is the exception to the week's window:
// it looks at open replies however old they are.
day::WeekReview day::WeekReview::compute(const std::vector<Interaction>& interactions,
                                         const std::vector<Activity>& activity, const std::vector<Loop>& active,
                                         const std::vector<qint64>& allClearDays, const std::set<int>& workDays,
                                         const QHash<QString, Timestamp>& broughtBackDates, Timestamp now,
                                         const WeekCalendar& calendar) {
    const std::optional<DateInterval> week = calendar.weekOf(now);
    const Timestamp start = week ? week->start : now - 604800;
    WeekReview review;

    std::vector<Interaction> replied;
    std::vector<Interaction> kept;
    // Points into `interactions`, which must stay unchanged until the strip is counted below.
    std::vector<const Interaction*> inWeek;
    for (const Interaction& i : interactions) {
        if (!weekReviewInWindow(i.closedAt, start, now))
            continue;
        inWeek.push_back(&i);
        // An answered item that is neither a reply nor a promise adds to no count here, but it
        // stays in `inWeek` and so still counts as gone out on its day in the strip.
        if (i.outcome == Interaction::Outcome::answered && i.kind == Loop::Kind::reply)
            replied.push_back(i);
        else if (i.outcome == Interaction::Outcome::answered && i.kind == Loop::Kind::promise)
            kept.push_back(i);
        else if (i.outcome == Interaction::Outcome::theyAnswered)
            ++review.heardBack;
    }
    review.replies = qint64(replied.size());
    review.promisesKept = qint64(kept.size());

    if (!replied.empty()) {
        std::vector<double> times;
        times.reserve(replied.size());
        for (const Interaction& i : replied) {
            const double seconds = i.closedAt - i.receivedAt;
            // A reply closed before it was received counts as immediate. A NaN has to go as well,
            // because std::sort needs values that can be ordered.
            times.push_back(std::isnan(seconds) || seconds < 0 ? 0 : seconds);
        }
        std::sort(times.begin(), times.end());
        // For 60, 300, 900 and 7200 seconds the index is 4 / 2 = 2, giving 900; for three times it
        // is 1, the middle one. The list is not empty here, so the index is valid.
        review.typicalReply = times[times.size() / 2];
    }

    const Loop* waiting = nullptr;
    // Samples are passed over, and of two replies received at the same moment the first in the
    // list is kept.
    for (const Loop& loop : active)
        if (loop.kind == Loop::Kind::reply && !loop.isDemo && (!waiting || loop.receivedAt < waiting->receivedAt))
            waiting = &loop;
    if (waiting)
        review.longestWaiting = Waiting{firstName(waiting->counterpart, QString()), waiting->receivedAt};

    review.repliedTo = peopleNames(replied);
    review.keptFor = peopleNames(kept);

    for (const Activity& entry : activity) {
        if (!weekReviewInWindow(entry.at, start, now))
            continue;
        if (entry.kind == Activity::Kind::answered && entry.source == Loop::Source::calendar)
            ++review.invitations;
        if (entry.kind != Activity::Kind::closedOnItsOwn)
            continue;
        ++review.caught;
        // An entry without a card has been counted as caught but cannot be matched to a bring-back
        // date, which is looked up by the card's id.
        if (!entry.card)
            continue;
        const auto back = broughtBackDates.constFind(entry.card->id);
        // Only a closing earlier than the bring-back counts. An item closed on Tuesday and brought
        // back on Wednesday counts once; if it closes by itself again on Thursday, that entry adds
        // to `caught` but not to `broughtBack`.
        if (back != broughtBackDates.constEnd() && entry.at < *back)
            ++review.broughtBack;
    }

    // One entry per work day from the week's first day up to today.
    const std::set<qint64> allClear(allClearDays.begin(), allClearDays.end());
    QHash<qint64, qint64> wentOutByDay;
    for (const Interaction* i : inWeek)
        if (i->outcome == Interaction::Outcome::answered || i->outcome == Interaction::Outcome::theyAnswered)
            ++wentOutByDay[calendar.calendar.dayNumber(i->closedAt)];
    QDate date = localDate(start, calendar.calendar.timeZone);
    // Steps by calendar date and forms each day's start anew, so a clock change cannot shift the
    // days. On a Friday afternoon, with Monday to Friday as work days and weeks beginning on
    // Sunday, Sunday is skipped and five entries result. Saturday starts after `now` and ends the
    // loop.
    for (;;) {
        const std::optional<Timestamp> day = weekReviewDayStart(date, calendar.calendar);
        if (!day || *day > now)
            break;
        if (workDays.contains(weekdayNumber(*day, calendar.calendar))) {
            const qint64 number = calendar.calendar.dayNumber(*day);
            // A work day on which nothing closed still gets its entry, with a count of 0.
            review.vesk.push_back(VeskDay{*day, wentOutByDay.value(number), allClear.contains(number)});
        }
        date = date.addDays(1);
    }
    return review;
}

std::optional<QString> day::WeekReview::caughtLine() const {
    if (caught < 1)
        return std::nullopt;
    QString line = QString::number(caught) + QStringLiteral(" caught for you this week");
    if (broughtBack != 0)
        line += QStringLiteral(" · ") + QString::number(broughtBack) + QStringLiteral(" brought back");
    return line;
}

std::optional<QString> day::WeekReview::habitsLine(Timestamp now) const {
    TextList sentences;
    // No sentence is added when replyTimePhrase has no words for the time, so the waiting sentence
    // may stand alone.
    if (typicalReply)
        if (const std::optional<QString> words = replyTimePhrase(*typicalReply))
            sentences.push_back(QStringLiteral("You usually replied ") + *words + QStringLiteral("."));
    if (longestWaiting)
        sentences.push_back(longestWaiting->name + QStringLiteral(" has waited longest, since ") +
                            dayWord(longestWaiting->since, now) + QStringLiteral("."));
    if (sentences.empty())
        return std::nullopt;
    return sentences.size() == 1 ? sentences[0] : sentences[0] + QStringLiteral(" ") + sentences[1];
}

// The heading is there even when all counts are zero. compute fills each name list from the same
// interactions it counts, so a count above zero comes with at least one name.
QString day::WeekReview::copyText() const {
    QString text = QStringLiteral("What I closed this week:");
    const QString bullet = QStringLiteral("\n• ");
    if (replies > 0)
        text += bullet + weekReviewCounted(replies, "1 reply", " replies") + QStringLiteral(", to ") +
                listOfNames(repliedTo);
    if (promisesKept > 0)
        text += bullet + weekReviewCounted(promisesKept, "1 promise", " promises") + QStringLiteral(" kept, to ") +
                listOfNames(keptFor);
    if (invitations > 0)
        text += bullet + weekReviewCounted(invitations, "1 invitation", " invitations") +
                QStringLiteral(" answered");
    if (heardBack > 0)
        text += bullet + QStringLiteral("Heard back on ") + weekReviewCounted(heardBack, "1 thing", " things") +
                QStringLiteral(" I was waiting on");
    return text;
}

// compute compares closings with these dates, so keeping the later one lets every closing before
// the last bring-back count as brought back.
QHash<QString, Timestamp> day::broughtBackDates(const AppModel& model) {
    QHash<QString, Timestamp> dates;
    for (const Loop& loop : coreState(model).loops()) {
        if (!loop.broughtBackAt)
            continue;
        const auto known = dates.constFind(loop.id);
        if (known == dates.constEnd() || *known < *loop.broughtBackAt)
            dates.insert(loop.id, *loop.broughtBackAt);
    }
    return dates;
}

// Before the day has wound down the review is not computed at all; after that, bookWeekReview
// decides whether there is one.
std::optional<day::WeekReview> day::weekReview(AppModel& model) {
    if (!list::dayHasWoundDown(model))
        return std::nullopt;
    return bookWeekReview(model);
}

} // namespace brx
