// The game plan's words: its headline, its glance line and parts, the
// meeting's time words and the reason line under each card.

#include "day/CardText.h"
#include "foundation/MarkdownText.h"
#include "day/GamePlan.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "model/DayTextFormat.h"
#include "model/records/AgentDraft.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/LocalTime.h"
#include "model/records/RecipientLine.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace brx {

namespace {

using Tone = GamePlan::Tone;
using Section = GamePlan::Section;

// "1 thing", else the number and " things" (also for none).
QString gamePlanCountWords(qsizetype n) {
    return n == 1 ? QStringLiteral("1 thing") : QString::number(n) + QStringLiteral(" things");
}

// Runs of spaces count as one gap, so doubled or trailing spaces don't push a name over a word
// limit.
qsizetype gamePlanWordCount(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts).size();
}

// The meeting as the plan names it: "your meeting" without one, the first
// name of its one attendee, else its title. The short form has at most
// three words.
QString gamePlanMeetingName(const std::optional<Meeting>& meeting, bool shortForm) {
    if (!meeting)
        return QStringLiteral("your meeting");
    // With one attendee the person stands for the meeting; with none or several the title does. In
    // the short form a four-word title such as "Quarterly budget planning review" becomes "your
    // meeting", while three words are kept.
    const QString name = meeting->attendees.size() == 1
                             ? firstName(meeting->attendees.front().name, meeting->attendees.front().email)
                             : meeting->title;
    return shortForm && gamePlanWordCount(name) > 3 ? QStringLiteral("your meeting") : name;
}

QString gamePlanStepsLeft(qsizetype n) {
    return n == 1 ? QStringLiteral("1 step only you can do") : QString::number(n) + QStringLiteral(" steps only you can do");
}

// A card without a step list gives 0, just like one with every step done, so callers treat both as
// nothing left to do.
qsizetype gamePlanUnfinishedSteps(const Loop& loop) {
    qsizetype n = 0;
    if (loop.steps)
        for (const HandoffStep& step : *loop.steps)
            if (!step.doneAt)
                ++n;
    return n;
}

} // namespace

// Only the first two texts are considered, and the second is dropped when both together reach
// seven words. The first is returned whole, however long it is.
QString GamePlan::glanceLine(const std::vector<QString>& texts) {
    if (texts.empty())
        return {};
    const QString joined = texts.size() >= 2 ? texts[0] + QStringLiteral(" · ") + texts[1] : texts[0];
    qsizetype words = 0;
    // The separating dot stands between spaces and would count as a word, so it is skipped. "2
    // agents waiting · 30 min free" counts six words and stays joined.
    for (const QString& part : joined.split(u' ', Qt::SkipEmptyParts))
        if (part != QStringLiteral("·"))
            ++words;
    return words < 7 ? joined : texts[0];
}

QString GamePlan::meetingWhen(Timestamp start, Timestamp now) {
    // Rounding up to whole seconds means a meeting 0.3 seconds away is still "in 1 min", and one
    // 3599.5 seconds away already gets its clock time.
    const double s = std::ceil(start - now);
    if (s >= 3600)
        return QStringLiteral("at ") + shortTimeText(start);
    // Minutes are cut, not rounded: 150 seconds gives "in 2 min" and 3599 gives "in 59 min". Under
    // a minute it says 1, so "in 0 min" never appears.
    if (s >= 1)
        return QStringLiteral("in %1 min").arg(s < 60 ? 1 : qint64(s / 60));
    // From the start until 59 seconds after it the meeting is "now"; from 60 seconds on it is "on
    // now". meetingGlance compares against these exact words, so a change of wording here has to
    // be made there too.
    if (s >= -59)
        return QStringLiteral("now");
    return QStringLiteral("on now");
}

// Puts the count, the meeting and its time into one phrase, such as "2 things before Ana in 20
// min" when the work fits, or "2 things for Ana in 20 min" when it doesn't.
QString GamePlan::meetingGlance(const QString& countWords, const QString& meetingName,
                                const std::optional<QString>& when, bool fits) {
    const QString link = fits ? QStringLiteral("before") : QStringLiteral("for");
    if (!when || when->isEmpty())
        return countWords + u' ' + link + u' ' + meetingName;
    // The two special times fix the link word whatever `fits` says: a meeting just starting takes
    // "before", one already going takes "for". They also follow a comma, since they don't read on
    // from the name as "in 20 min" does.
    if (*when == QLatin1String("now"))
        return countWords + QStringLiteral(" before ") + meetingName + QStringLiteral(", starting now");
    if (*when == QLatin1String("on now"))
        return countWords + QStringLiteral(" for ") + meetingName + QStringLiteral(", on now");
    return countWords + u' ' + link + u' ' + meetingName + u' ' + *when;
}

// Says when a free stretch begins, for use after its length. A stretch that has already begun has
// no opening, so freeGlance then gives the length alone, such as "45 min free".
std::optional<QString> GamePlan::stretchOpening(const Stretch& stretch, const Inputs& in) {
    if (stretch.start <= in.now)
        return std::nullopt;
    // A stretch starting less than a minute before or after the meeting's end counts as following
    // it: with an end at 14:00, a start at 14:00:30 reads "after" and the name. A name of more
    // than three words falls through to the clock time, to keep the line short.
    if (in.nextMeeting && std::abs(stretch.start - in.nextMeeting->end) < 60) {
        const QString name = gamePlanMeetingName(in.nextMeeting, false);
        if (gamePlanWordCount(name) <= 3)
            return QStringLiteral("after ") + name;
    }
    return QStringLiteral("from ") + shortTimeText(stretch.start);
}

QString GamePlan::freeGlance(double seconds, const std::optional<QString>& opening) {
    QString text = shortLength(seconds) + QStringLiteral(" free");
    if (opening)
        text += u' ' + *opening;
    return text;
}

QString GamePlan::shortLength(double seconds) {
    // Converting an infinite or NaN value to an integer is undefined in C++, so such a length is
    // taken as 0 minutes.
    const qint64 m = std::isfinite(seconds) ? qint64(seconds / 60) : 0;
    // Both units are cut to whole numbers: 3540 seconds is "59 min", while 5400 seconds is 90
    // minutes and reads "1 h".
    return m > 59 ? QString::number(m / 60) + QStringLiteral(" h") : QString::number(m) + QStringLiteral(" min");
}

QString GamePlan::agentsWaiting(qsizetype count) {
    return count == 1 ? QStringLiteral("1 agent waiting") : QString::number(count) + QStringLiteral(" agents waiting");
}

// Words one section as a clause of the headline. It starts in lower case where it has words of its
// own, because dayHeadline also places it after ", then " and raises the first letter itself when
// it opens the sentence.
QString GamePlan::sectionSummary(const Section& section, const std::optional<Meeting>& planMeeting,
                                 const Inputs& in, bool fits) {
    const qsizetype n = qsizetype(section.loops.size());
    switch (section.tone) {
    case Tone::agents:
        // The section's title decides the wording here, not the count: the shared title gives a
        // number of agents, and any other has its " is waiting on you" replaced by " needs an
        // answer". Titles must keep these exact phrases, or the replacement leaves them unchanged.
        if (section.title == QLatin1String("Your agents are waiting on you"))
            return QString::number(n) + QStringLiteral(" agents need an answer");
        return QString(section.title).replace(QStringLiteral(" is waiting on you"), QStringLiteral(" needs an answer"));
    case Tone::meeting:
        // The time is worked out afresh from the meeting's start and in.now, whereas
        // dayGlanceParts takes it from the section's note.
        return meetingGlance(gamePlanCountWords(n), gamePlanMeetingName(planMeeting, false),
                             planMeeting ? std::optional<QString>(meetingWhen(planMeeting->start, in.now))
                                         : std::nullopt,
                             fits);
    case Tone::free:
        return section.note.value_or(QStringLiteral("time")) + QStringLiteral(" free for ") + gamePlanCountWords(n);
    case Tone::due: return gamePlanCountWords(n) + QStringLiteral(" due today");
    case Tone::life: return gamePlanCountWords(n) + QStringLiteral(" for you after work");
    // dayHeadline keeps both of these out of its main list, so they need no clause.
    case Tone::waiting:
    case Tone::later: return {};
    }
    return {};
}

// Builds the headline from at most the first two sections that are neither waiting nor later, in
// the order given, for example "2 things before Ana in 20 min, then 1 thing due today." Only when
// there are none does it turn to what can wait, and after that to the next meeting.
QString GamePlan::dayHeadline(const std::vector<Section>& sections, const std::optional<Meeting>& planMeeting,
                              bool fits, const Inputs& in) {
    // These point into `sections`, so they hold only while that vector is left unchanged.
    std::vector<const Section*> main;
    const Section* later = nullptr;
    for (const Section& section : sections) {
        if (section.tone == Tone::later)
            later = &section;
        else if (section.tone != Tone::waiting)
            main.push_back(&section);
    }
    if (!main.empty()) {
        const QString first = upperFirst(sectionSummary(*main[0], planMeeting, in, fits));
        if (main.size() == 1)
            return first + u'.';
        return first + QStringLiteral(", then ") + sectionSummary(*main[1], planMeeting, in, fits) + u'.';
    }
    if (later)
        return QStringLiteral("Nothing urgent. ") + gamePlanCountWords(qsizetype(later->loops.size())) +
               QStringLiteral(" can wait until ") + in.nextWorkDay + u'.';
    if (!in.nextMeeting)
        return QStringLiteral("Nothing needs you right now.");
    return QStringLiteral("Nothing needs you. Next up: ") + in.nextMeeting->title + QStringLiteral(" at ") +
           shortTimeText(in.nextMeeting->start) + u'.';
}

// Gives the short parts of the glance line, one for each tone at most and in section order.
// dayGlance joins their texts through glanceLine, so the order decides which survive the word
// limit.
std::vector<GamePlan::GlancePart> GamePlan::dayGlanceParts(const std::vector<Section>& sections,
                                                          const std::optional<Meeting>& planMeeting, bool fits,
                                                          const std::optional<StretchFacts>& firstStretch) {
    std::vector<GlancePart> parts;
    QSet<int> used;
    for (const Section& section : sections) {
        // A later section with a tone already seen is passed over, so two free stretches give one
        // part, and the count shown is the first section's own, not a total.
        if (used.contains(int(section.tone)))
            continue;
        used.insert(int(section.tone));
        const qsizetype n = qsizetype(section.loops.size());
        switch (section.tone) {
        case Tone::agents: parts.push_back({section.tone, agentsWaiting(n)}); break;
        case Tone::meeting:
            parts.push_back({section.tone, meetingGlance(gamePlanCountWords(n), gamePlanMeetingName(planMeeting, true),
                                                         section.note, fits)});
            break;
        case Tone::free:
            // Without facts about the first stretch the free part is left out altogether, as there
            // is no length to show.
            if (firstStretch)
                parts.push_back({section.tone, freeGlance(firstStretch->seconds, firstStretch->opening)});
            break;
        case Tone::due: parts.push_back({section.tone, QString::number(n) + QStringLiteral(" due today")}); break;
        case Tone::life: parts.push_back({section.tone, QString::number(n) + QStringLiteral(" after work")}); break;
        case Tone::waiting:
        case Tone::later: break;
        }
    }
    return parts;
}

// Parts win whenever there are any. Otherwise it mentions the first later section that holds
// cards, such as "Nothing urgent · 5 can wait", and failing that the next meeting's time.
QString GamePlan::dayGlance(const std::vector<GlancePart>& parts, const std::vector<Section>& sections,
                            const Inputs& in) {
    if (!parts.empty()) {
        std::vector<QString> texts;
        for (const GlancePart& part : parts)
            texts.push_back(part.text);
        return glanceLine(texts);
    }
    for (const Section& section : sections)
        if (section.tone == Tone::later && !section.loops.empty())
            return QStringLiteral("Nothing urgent · %1 can wait").arg(section.loops.size());
    if (!in.nextMeeting)
        return QStringLiteral("Nothing needs you");
    return QStringLiteral("Nothing needs you · next at ") + shortTimeText(in.nextMeeting->start);
}

QString GamePlan::whenWords(Timestamp date, Timestamp now) {
    // Both moments are turned into dates in the same zone, since today and yesterday are calendar
    // days here and not spans of 24 hours: something from 23:50 read at 00:10 is already
    // "yesterday".
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate day = localDate(date, zone);
    const QDate today = localDate(now, zone);
    if (day.isValid() && day == today) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(date.unixSeconds() * 1000), zone);
        // The hour is that of the date itself, not of now, so a message from 8:30 still says "this
        // morning" when read at 17:00.
        return local.time().hour() < 12 ? QStringLiteral("this morning") : QStringLiteral("today");
    }
    if (day.isValid() && today.isValid() && day == today.addDays(-1))
        return QStringLiteral("yesterday");
    // 518400 seconds is six days. Below that a weekday name can't be mistaken for the same weekday
    // a week earlier; from six days on the month and day are shown instead.
    if (now - date < 518400)
        return zonedSkeletonText(date, QStringLiteral("EEEE"), QLocale(), zone);
    return zonedSkeletonText(date, QStringLiteral("MMMd"), QLocale(), zone);
}

// Picks the one line under a card from its kind. Cards from coding agents are settled first, so
// the switch below handles those kinds only for everybody else. dueWords and meetingTitle are
// chosen by day::reasonLine, and a kind that doesn't use them ignores them.
QString GamePlan::reasonLine(const Loop& loop, Timestamp now, const std::optional<QString>& dueWords,
                             const std::optional<QString>& meetingTitle) {
    using K = Loop::Kind;
    QString name = firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
    // When no first name can be made, the counterpart is used as it stands, so that the sentences
    // below don't lose their subject.
    if (name.isEmpty())
        name = loop.counterpart;
    const QString when = whenWords(loop.receivedAt, now);
    const QString dueTail = dueWords ? QStringLiteral(" · ") + lowercased(*dueWords) : QString();

    if (loop.isFromCodingAgent()) {
        if (loop.kind == K::approval)
            return QStringLiteral("It's paused until you say yes or no.");
        if (loop.kind == K::question)
            return QStringLiteral("It's paused until you pick an answer.");
        // A draft comes before the steps, so an agent card with both asks for the draft to be
        // read. Any route other than email is worded as a Slack message.
        if (loop.agentDraft)
            return QStringLiteral("Wrote ") +
                   (loop.agentDraft->via == AgentDraft::Via::email ? QStringLiteral("an email")
                                                                   : QStringLiteral("a Slack message")) +
                   QStringLiteral(" to ") + recipientLine(*loop.agentDraft) +
                   QStringLiteral(". Read it, then send.");
        const qsizetype steps = gamePlanUnfinishedSteps(loop);
        return steps == 0 ? QStringLiteral("Finished. Look over what it did.") : gamePlanStepsLeft(steps);
    }

    switch (loop.kind) {
    case K::reply: {
        // Markdown is taken out before looking for questions, so the quoted one shows no
        // formatting marks. Without a snippet the text is empty.
        const QString text = loop.snippet() ? plainTextOfMarkdown(*loop.snippet()) : QString();
        // The count is mentioned from the second time on; a first request adds nothing.
        const QString askedTail = loop.timesAsked && *loop.timesAsked >= 2
                                      ? QStringLiteral(" · asked %1 times").arg(*loop.timesAsked)
                                      : QString();
        const std::vector<QString> questions = day::questionsIn(text);
        // The first question found is quoted, cut at 90, and followed by who and when, for example
        // “Can you send the deck?” Ana, yesterday · asked 2 times.
        if (!questions.empty())
            return QStringLiteral("“") + cutText(questions.front(), 90) + QStringLiteral("” ") + name +
                   QStringLiteral(", ") + when + askedTail + dueTail;
        // The deadline is already in this sentence, so the due tail isn't added; the number of
        // times asked is left out as well.
        if (loop.askedByWords)
            return name + QStringLiteral(" needs an answer by ") + *loop.askedByWords +
                   QStringLiteral(". You haven't replied yet.");
        return name + QStringLiteral(" wrote ") + when + QStringLiteral(". You haven't replied yet") + askedTail +
               dueTail + u'.';
    }
    case K::followUp: {
        const QString askTail = meetingTitle ? QStringLiteral(" Ask at ") + *meetingTitle + u'.' : QString();
        // Here the other person said they would do something, so the line names the meeting it was
        // said in. Other follow-ups are questions the user sent, and receivedAt tells when.
        if (loop.isBareFollowUp()) {
            const QString meeting =
                loop.promise && loop.promise->meeting ? *loop.promise->meeting : QStringLiteral("your meeting");
            return name + QStringLiteral(" said they would, in ") + meeting + QStringLiteral(". Nothing yet.") + askTail;
        }
        return QStringLiteral("You asked ") + when + QStringLiteral(". No reply yet.") + askTail;
    }
    case K::review: return name + QStringLiteral(" asked for your review ") + when + u'.';
    case K::promise: {
        const PromiseRef* promise = loop.promise ? &*loop.promise : nullptr;
        // A promise by the user is worded as their own, with the spoken deadline and then the due
        // tail if there are any.
        if (loop.promiseForMe())
            return QStringLiteral("You said you'd do this") +
                   (promise && promise->due ? QStringLiteral(" by ") + *promise->due : QString()) + dueTail + u'.';
        // With a promise record the day comes from meetingEnd, and otherwise from when the card
        // arrived. The result reads like "Said in Standup, yesterday. Due Friday."
        const Timestamp date = promise ? promise->meetingEnd : loop.receivedAt;
        const QString opening = promise && promise->meeting ? QStringLiteral("Said in ") + *promise->meeting + QStringLiteral(", ")
                                                            : QStringLiteral("Said by email, ");
        // The promise's own due words win over the computed ones. When only those are there, their
        // leading dot becomes a comma so they read on within the sentence.
        const QString tail = promise && promise->due ? QStringLiteral(". Due ") + *promise->due
                                                     : QString(dueTail).replace(QStringLiteral(" · "), QStringLiteral(", "));
        return opening + whenWords(date, now) + tail + u'.';
    }
    case K::handoff: {
        // A hand-off with every step done says what it is about, as the
        // cards of other agents' asks do.
        const qsizetype steps = gamePlanUnfinishedSteps(loop);
        return steps == 0 ? loop.why : gamePlanStepsLeft(steps);
    }
    case K::recap: return QStringLiteral("Send everyone the recap: who's doing what.");
    case K::reminder: return QStringLiteral("You wanted to bring this up with ") + name + u'.';
    // Approvals and questions from coding agents have returned above, so only those from elsewhere
    // get here and show the card's own reason.
    case K::approval:
    case K::question:
    case K::waiting: return loop.why;
    }
    return loop.why;
}

namespace list {

// Reminders and follow-ups have their own verbs, and every other kind reads as something the user
// owes. The title's first letter is lowered because it follows a colon, as in "waiting on Ana:
// send the deck".
QString glassWaitLine(const Loop& card) {
    const QString verb = card.kind == LoopKind::reminder   ? QStringLiteral("bring up with")
                         : card.kind == LoopKind::followUp ? QStringLiteral("waiting on")
                                                           : QStringLiteral("you owe");
    return verb + u' ' + firstName(card.counterpart) + QStringLiteral(": ") + lowercaseFirstLetter(card.displayTitle());
}

// meetingWhen gives words for the middle of a sentence, so the first letter is raised here. With a
// card the line reads like "In 20 min · waiting on Ana: send the deck".
QString glassMeetingLine(Timestamp start, Timestamp now, const std::optional<Loop>& card) {
    const QString when = upperFirst(GamePlan::meetingWhen(start, now));
    if (!card)
        return when;
    return when + QStringLiteral(" · ") + glassWaitLine(*card);
}

} // namespace list

} // namespace brx
