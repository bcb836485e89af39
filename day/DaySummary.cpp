/*
 * Builds the summary paragraph as one growing string out of the app model's cards, meetings, free
 * stretches and problems, along with the single lines and services it draws on. daySummary gathers
 * counts and minutes first, picks an opening from them, then joins on a sentence for whatever else
 * has something to say. The line functions return no value when there is nothing to report, and
 * the caller adds the joining space itself, so a silent topic leaves no gap. Times are judged
 * against exactNow, and due dates by the words dueWords gives for them.
 */
#include "day/DaySummary.h"
#include "day/ConnectionTrouble.h"
#include "model/records/DueDates.h"

#include "ai/DraftingBlocks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingMoves.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "trackers/LinearSync.h"

#include "model/records/CalendarDayNumber.h"
#include "day/DaySummaryText.h"
#include "day/FreeTimePlan.h"
#include "day/WhileAway.h"
#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "model/records/MorningLead.h"
#include "model/records/NeedsYou.h"
#include "model/DayTextFormat.h"
#include "model/records/LocalTime.h"
#include "model/records/FirstName.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The words as shown in a short list: all of them below four, else the
// first two and how many more.
QStringList shortened(const QStringList& words) {
    // Three words are shown in full and four become two plus a count: Ann, Bo, Cy, Di gives "Ann",
    // "Bo", "2 more". The early return also guarantees that the two indexes below exist.
    if (words.size() < 4)
        return words;
    return {words[0], words[1], QString::number(words.size() - 2) + QStringLiteral(" more")};
}

// Keeps the order of first appearance. The comparison is on the exact text, so two people with the
// same first name become one entry.
void collectOnce(QStringList& words, const QString& word) {
    if (!words.contains(word))
        words.push_back(word);
}

// The sentence that opens the summary when the list is short.
QString firstSentence(qsizetype meetings, qsizetype total, qint64 minutes) {
    // Stays empty when nothing needs the user, and both returns below choose their wording by
    // that. With 2 meetings, 3 things and 12 minutes the result is "2 meetings, and 3 things need
    // you (about 12 min)."
    QString things;
    if (total > 0)
        things = (total == 1 ? QStringLiteral("1 thing needs you")
                             : QString::number(total) + QStringLiteral(" things need you")) +
                 QStringLiteral(" (about ") + QString::number(minutes) + QStringLiteral(" min)");
    if (meetings == 0)
        return things.isEmpty() ? QStringLiteral("A clear day.") : things + QLatin1Char('.');
    const QString head = meetings == 1 ? QStringLiteral("1 meeting") : QString::number(meetings) + QStringLiteral(" meetings");
    return things.isEmpty() ? head + QStringLiteral(", and nothing needs you.")
                            : head + QStringLiteral(", and ") + things + QLatin1Char('.');
}

// The opening of a busy morning: what matters and how much can wait.
QString busyOpening(qsizetype meetings, const std::vector<Loop>& lead, qsizetype rest) {
    // With 2 meetings, 3 leading cards worth 15 minutes and 9 others this reads "2 meetings. 3
    // things matter today (about 15 min); 9 more can wait." No meetings means no meeting sentence
    // at all.
    QString text;
    if (meetings == 1)
        text = QStringLiteral("1 meeting. ");
    else if (meetings > 1)
        text = QString::number(meetings) + QStringLiteral(" meetings. ");
    // Here the rest is the whole needs-you list, which morningLeadSplit only splits from 11 cards
    // up, so the plural "things" fits.
    if (lead.empty())
        return text + QStringLiteral("Nothing pressing; ") + QString::number(rest) + QStringLiteral(" things can wait.");
    text += lead.size() == 1 ? QStringLiteral("1 thing matters")
                             : QString::number(lead.size()) + QStringLiteral(" things matter");
    return text + QStringLiteral(" today (about ") + QString::number(roundedMinutes(lead)) + QStringLiteral(" min); ") +
           QString::number(rest) + QStringLiteral(" more can wait.");
}

} // namespace

std::optional<Timestamp> day::morningToday(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    const Preferences& p = coreState(model).prefs();
    // Settings outside a real clock time give no morning, and daySummary then counts no returning
    // cards. The check also keeps the narrowing to int below within range.
    if (p.morningHour < 0 || p.morningHour > 23 || p.morningMinute < 0 || p.morningMinute > 59)
        return std::nullopt;
    const QTimeZone zone = Calendar::current().timeZone;
    // The date is taken in the same zone that localMoment uses below. With two different zones the
    // morning could land on the neighbouring day around midnight.
    const QDate day = localDate(coreState(model).exactNow, zone);
    if (!day.isValid())
        return std::nullopt;
    return localMoment(day, QTime(int(p.morningHour), int(p.morningMinute), 0), zone);
}

bool day::isBackByMorning(const AppModel& model, const Loop& loop, Timestamp morning) {
    (void)coreState(model).shownNow(); // a read of now
    // The window excludes now and includes the morning itself: at 7:00 with a morning of 8:00, a
    // card snoozed until 8:00 counts and one until 8:01 does not. Once the morning has passed, no
    // snooze time can meet both limits, so the answer is false for every card.
    return loop.status != Loop::Status::done && loop.kind != Loop::Kind::followUp && !loop.isDemo &&
           loop.snoozedUntil && *loop.snoozedUntil > coreState(model).exactNow &&
           *loop.snoozedUntil <= morning;
}

// The order of the steps is the order of the text, with two exceptions: step 7 replaces the
// opening outright, so it must run before anything is appended, and step 13 puts its sentences in
// front. Later steps start with their own space because the opening is never empty.
QString day::daySummary(AppModel& model) {
    // 1. What comes back from a snooze by the morning time.
    std::vector<Loop> backSoon;
    if (const std::optional<Timestamp> morning = day::morningToday(model))
        for (const Loop& loop : coreState(model).loops())
            if (day::isBackByMorning(model, loop, *morning))
                backSoon.push_back(loop);

    // 2. and 3. Counts and minutes.
    const std::vector<Loop> needs = needsYou(model);
    // Cards about to return from a snooze count as needing the user, here and in the minutes. They
    // don't go into the busy-morning split, which sees only the needs-you list.
    const qsizetype total = qsizetype(needs.size() + backSoon.size());
    const std::vector<Meeting> meetings = list::meetingsLeftToday(model);
    const qsizetype m = qsizetype(meetings.size());
    // The two lists are joined before the minutes are worked out, so rounding happens once over
    // the whole sum and not once for each list.
    std::vector<Loop> counted = needs;
    counted.insert(counted.end(), backSoon.begin(), backSoon.end());
    const qint64 minutes = roundedMinutes(counted);

    // 4. to 6. The opening: the short form, or what matters on a busy morning.
    QString text;
    if (const auto split = day::morningLeadSplit(model, needs))
        text = busyOpening(m, split->first, split->second);
    else
        text = firstSentence(m, total, minutes);

    // 7. With Google connected, an unread calendar is said rather than a
    // day that only looks free.
    const bool demo = coreState(model).prefs().demoMode;
    // This applies only with no meetings known. If some are listed, the opening stands even when
    // the calendar isn't marked as read. The replacement carries the count but no minutes, and it
    // also overrides a busy opening.
    if (!sourcesState(model).googleAccounts().empty() && !dayState(model).calendarRead() && !demo &&
        meetings.empty())
        text = (total == 0   ? QStringLiteral("Nothing needs you.")
                : total == 1 ? QStringLiteral("1 thing needs you.")
                             : QString::number(total) + QStringLiteral(" things need you.")) +
               QStringLiteral(" Your calendar couldn't be read.");

    // 8. The first meeting.
    if (!meetings.empty()) {
        // "First up" relies on meetingsLeftToday giving the earliest meeting first; nothing is
        // sorted here.
        const Meeting& first = meetings.front();
        QString moved;
        // Both the recent move and a note about it are needed. Otherwise the text stays empty, and
        // as the helper supplies its own leading space, the sentence closes up without it.
        if (meetings::wasMovedRecently(model, first))
            if (const std::optional<QString> from = meetings::movedNote(model, first))
                moved = lowercasedFirstInParentheses(*from);
        text += QStringLiteral(" First up: ") + first.title + QStringLiteral(" at ") + shortTimeText(first.start) + moved +
                QLatin1Char('.');
    }

    // 9. Whose answers are due today.
    QStringList names;
    for (const Loop& loop : needs) {
        if (loop.kind != Loop::Kind::reply)
            continue;
        // The match is on the exact words from dueWords, so a change of wording there has to be
        // made here and in the other due checks too. A card without due words matches neither and
        // is left out; an overdue answer is listed as needed today.
        const std::optional<QString> words = dueWords(model, loop.askedBy);
        if (words == QStringLiteral("Due today") || words == QStringLiteral("Overdue"))
            collectOnce(names, firstName(loop.counterpart, QString()));
    }
    // The verb follows the full number of names, not the shortened list. Five names show as two
    // and "3 more", with "need".
    if (!names.isEmpty())
        text += QLatin1Char(' ') + localeAndList(shortened(names)) +
                (names.size() == 1 ? QStringLiteral(" needs") : QStringLiteral(" need")) +
                QStringLiteral(" an answer today.");

    // 10. Meetings still to wrap up.
    if (const std::optional<QString> wrapUp = day::wrapUpLine(model))
        text += QLatin1Char(' ') + *wrapUp;

    // 11. The next free stretch.
    if (!demo)
        if (const std::optional<day::PlannedStretch> stretch = day::nextPlannedStretch(model)) {
            // A stretch that runs up to the end of the working day names the wind-down instead of
            // a clock time. This needs the two moments to be exactly equal.
            const QString endText = stretch->end == list::shutdownToday(model) ? QStringLiteral("wind-down")
                                                                               : shortTimeText(stretch->end);
            // A stretch already under way has no useful start time, so only its end is given. One
            // from 14:00 to 15:30 reads "Free until" at 14:10 and "Free from ... to ..." at 13:00.
            const QString head = stretch->start <= coreState(model).exactNow
                                     ? QStringLiteral("Free until ") + endText
                                     : QStringLiteral("Free from ") + shortTimeText(stretch->start) +
                                           QStringLiteral(" to ") + endText;
            text += QLatin1Char(' ') + head + QStringLiteral(": ") + freeStretchLine(stretch->cards) + QLatin1Char('.');
        }

    // 12. The first thing the user chose (or took from the suggestion).
    if (const std::optional<Loop> first = day::firstThingLoop(model)) {
        text += day::firstThingWasSuggested(model)
                    ? QStringLiteral(" Starting with “") + first->title +
                          QStringLiteral("”, as suggested last night.")
                    : QStringLiteral(" You picked “") + first->title + QStringLiteral("” to start with.");
        // The note is quoted as it stands, after the sentence that names the card, so it never
        // appears without that card.
        if (const std::optional<QString> note = day::firstThingNote(model)) {
            text += QStringLiteral(" Your note: “") + *note + QStringLiteral("”");
            // The note's own closing mark ends the sentence: "Call Ann!" gets no further full
            // stop, while "Call Ann" gets one after the closing quote. An empty note counts as not
            // ended.
            const bool ends = !note->isEmpty() && (note->endsWith(QLatin1Char('.')) || note->endsWith(QLatin1Char('!')) ||
                                                   note->endsWith(QLatin1Char('?')));
            if (!ends)
                text += QLatin1Char('.');
        }
    }

    // 13. Connection trouble opens the summary, then what closed meanwhile.
    if (const std::optional<QString> closed = day::closedWhileAwayLine(model))
        text = *closed + QLatin1Char(' ') + text;
    // Goes in front after the closed line has, and so ends up first. Swapping the two blocks would
    // swap them in the text.
    if (const std::optional<QString> trouble = day::connectionTroubleLine(model))
        text = *trouble + QLatin1Char(' ') + text;

    // 14. Promises due.
    qsizetype dueToday = 0;
    qsizetype overdue = 0;
    for (const Loop& loop : list::promisesNeedingYou(model)) {
        // A card without a promise is passed on with no date. Each card adds to one of the two
        // counts at most, and promises due later add to neither.
        const std::optional<QString> words =
            dueWords(model, loop.promise ? loop.promise->dueDate : std::nullopt);
        if (words == QStringLiteral("Due today"))
            ++dueToday;
        else if (words == QStringLiteral("Overdue"))
            ++overdue;
    }
    QStringList parts;
    if (dueToday > 0)
        parts.push_back(QString::number(dueToday) + QStringLiteral(" due today"));
    if (overdue > 0)
        parts.push_back(QString::number(overdue) + QStringLiteral(" overdue"));
    // With 2 due today and 1 overdue this adds " Promises: 2 due today, 1 overdue." A zero count
    // leaves out its part, and two zeros the whole sentence.
    if (!parts.isEmpty())
        text += QStringLiteral(" Promises: ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');

    // 15. The lines at the end.
    for (const std::optional<QString>& line :
         {day::dueToYouTodayLine(model), meetings::movedLaterTodayLine(model), day::linearDueLine(model),
          day::waitingOnYourNextStepLine(model)})
        if (line)
            text += QLatin1Char(' ') + *line;

    // 16.
    return text;
}

std::optional<QString> day::wrapUpLine(AppModel& model) {
    // Names are not merged here, unlike in the other lines: each recap card stands for one
    // meeting, and the size of the list is the number of meetings reported.
    QStringList names;
    for (const Loop& loop : needsYou(model))
        if (loop.kind == Loop::Kind::recap)
            names.push_back(loop.counterpart);
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() == 1)
        return names.front() + QStringLiteral(" still needs wrapping up.");
    // At least two names are left at this point, so both indexes exist. Four meetings give the
    // count 4, the first two names and "and more"; exactly two give just the names.
    return QString::number(names.size()) + QStringLiteral(" meetings still need wrapping up: ") +
           localeAndList(QStringList{names[0], names[1]}) + (names.size() >= 3 ? QStringLiteral(" and more") : QString()) +
           QLatin1Char('.');
}

std::optional<QString> day::dueToYouTodayLine(const AppModel& model) {
    QStringList entries;
    // Goes through all loops and not the needs-you list, since these are things others owe the
    // user.
    for (const Loop& loop : coreState(model).loops()) {
        if (!loop.isBareFollowUp() || loop.status != Loop::Status::open || loop.isDemo)
            continue;
        // Only "Due today" passes. An overdue promise, or a follow-up with no promise or date, is
        // left out.
        if (dueWords(model, loop.promise ? loop.promise->dueDate : std::nullopt) !=
            QStringLiteral("Due today"))
            continue;
        // Repeats are judged on the name and title together, so two different promises from Ann
        // both show, while the same one on two cards shows once.
        collectOnce(entries, firstName(loop.counterpart, QString()) + QStringLiteral(" to ") + lowerFirst(loop.title));
    }
    if (entries.isEmpty())
        return std::nullopt;
    return QStringLiteral("Due to you today: ") + localeAndList(shortened(entries)) + QLatin1Char('.');
}

std::optional<QString> day::waitingOnYourNextStepLine(const AppModel& model) {
    QStringList entries;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.kind != Loop::Kind::waiting || loop.status != Loop::Status::open || loop.isDemo)
            continue;
        // The card's reason serves as the place unless an agent is attached; then it is the last
        // part of the agent's working folder, so /work/shop gives "shop".
        QString place = loop.why;
        QString tests;
        if (loop.agent) {
            place = QDir(loop.agent->cwd).dirName();
            // The remark needs recorded work whose tests are false. An agent without any work
            // record gets no remark.
            if (loop.agent->work && loop.agent->work->tests == false)
                tests = QStringLiteral(" (tests failed)");
        }
        // The test remark is part of the compared text, so the same counterpart and place can
        // appear twice, once with failed tests and once without.
        collectOnce(entries, loop.counterpart + QStringLiteral(" in ") + place + tests);
    }
    if (entries.isEmpty())
        return std::nullopt;
    return QStringLiteral("Waiting on your next step: ") + localeAndList(shortened(entries)) + QLatin1Char('.');
}

// ---- Services of other areas.

std::optional<std::pair<std::vector<Loop>, qsizetype>> day::morningLeadSplit(const AppModel& model,
                                                                             const std::vector<Loop>& needs) {
    if (needs.size() < 11)
        return std::nullopt;
    (void)coreState(model).shownNow(); // a read of now
    const Calendar calendar = Calendar::current();
    // Now is turned into a day number once, so that the whole list is judged against the same day.
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    std::vector<Loop> lead;
    for (const Loop& loop : needs) {
        if (day::isRecapOfToday(loop, coreState(model).exactNow, today, calendar) ||
            day::leadsTheMorningOn(model, loop, today, calendar))
            lead.push_back(loop);
    }
    // Must be worked out before lead is moved into the result, as a moved-from list no longer has
    // a dependable size. With 14 cards of which 3 lead, the rest is 11.
    const qsizetype rest = qsizetype(needs.size() - lead.size());
    return std::make_pair(std::move(lead), rest);
}

std::optional<QString> day::firstThingNote(const AppModel& model) {
    // Guards the dereference below, which relies on a stored first thing being there whenever
    // firstThingLoop gives a card.
    if (!day::firstThingLoop(model))
        return std::nullopt;
    return dayState(model).firstThing()->note;
}

bool day::firstThingWasSuggested(const AppModel& model) {
    // The order matters: the stored first thing is dereferenced only after firstThingLoop has
    // given a card.
    return day::firstThingLoop(model) && dayState(model).firstThing()->suggested == true;
}

std::optional<day::PlannedStretch> day::nextPlannedStretch(const AppModel& model, const std::vector<Loop>& cards) {
    const FreeTimePlan plan = freeTimePlan(model, cards);
    if (plan.empty())
        return std::nullopt;
    // The plan is looked up by a stretch's end time, and the stretches are walked in the order
    // given, so the first match wins. With free time 10:00 to 11:00 and 14:00 to 15:00 and a plan
    // entry only for 15:00, the second is returned.
    for (const DayTimeline::Free& stretch : freeStretches(model))
        if (const auto planned = plan.find(stretch.end); planned != plan.end())
            return PlannedStretch{stretch.start, stretch.end, planned->second};
    return std::nullopt;
}

std::optional<day::PlannedStretch> day::nextPlannedStretch(AppModel& model) {
    return nextPlannedStretch(model, needsYou(model));
}

std::optional<QString> day::connectionTroubleLine(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return std::nullopt;
    std::vector<Problem> shown;
    for (const auto& [source, problem] : day::failingSources(model))
        if (day::showsConnectionTrouble(model, source, problem))
            shown.push_back(problem);
    // Stable, so problems reported at the same second keep the order in which failingSources gave
    // them.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Problem& a, const Problem& b) { return a.at.seconds < b.at.seconds; });
    TextList texts;
    // Dropping repeats after the sort keeps a sentence at the place of its oldest report. This
    // matters when several sources fail with the same words.
    for (const Problem& problem : shown)
        if (std::ranges::find(texts, problem.text) == texts.end())
            texts.push_back(problem.text);
    if (texts.empty())
        return std::nullopt;
    return QStringList(texts.begin(), texts.end()).join(QLatin1Char(' '));
}

std::optional<QString> day::linearDueLine(const AppModel& model) {
    const std::vector<LinearDueIssue>& due = agentsState(model).linearDue();
    if (due.empty())
        return std::nullopt;
    // Due dates are compared with this as values of the same form, so both must sort in date
    // order, as year-month-day does. An issue due today is not less than today and gets no
    // "(overdue)".
    const QString today = trackers::linearDay(coreState(model).exactNow);
    TextList parts;
    // The first three are taken in the stored order, and the minimum keeps a shorter list within
    // bounds.
    for (size_t i = 0; i < std::min<size_t>(3, due.size()); ++i)
        parts.push_back(due[i].identifier + QLatin1Char(' ') + due[i].title +
                        (due[i].dueDate < today ? QStringLiteral(" (overdue)") : QString()));
    // The cut differs from shortened(): four issues show as three and "1 more", five as three and
    // "2 more". The check also keeps the unsigned subtraction from wrapping.
    if (due.size() >= 4)
        parts.push_back(QString::number(due.size() - 3) + QStringLiteral(" more"));
    return QStringLiteral("Due in Linear: ") + drafting::andList(parts, QLocale()) + QLatin1Char('.');
}

} // namespace brx
