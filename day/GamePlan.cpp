/*
 * Sorts the open cards into the sections of a day plan or an evening plan, and words the evening
 * plan's headline and glance. Both builders start from the cards that are not done and pass one
 * `seen` set from step to step, so a card goes to the first section that claims it and the order
 * of the steps decides where it lands. A late step takes whatever open cards are left over.
 * Sections without cards are dropped, so the wording code reads the mere presence of a section as
 * something to report.
 */
#include "day/GamePlan.h"

#include "model/DayTimeline.h"
#include "model/DayTextFormat.h"

#include <cmath>
#include <set>

namespace brx {

namespace {

using Tone = GamePlan::Tone;
using Section = GamePlan::Section;

// A handoff from one of these sources does not count as an agent waiting, so it passes on to the
// later steps like an ordinary card.
bool gamePlanIsAgentCard(const Loop& loop) {
    using S = Loop::Source;
    return (loop.source == S::claudeCode || loop.source == S::codex || loop.source == S::cursor) &&
           loop.kind != Loop::Kind::handoff;
}

// A card of the reminders connector.
bool gamePlanIsReminder(const Loop& loop) {
    // The connector is tested first because its id can be read only when there is one; a card
    // without a connector is no reminder.
    return loop.connector && loop.connector->id == QLatin1String("reminders");
}

// Done cards are dropped here once, so the later steps that draw on this list need no status check
// of their own. The order of the list is kept.
std::vector<Loop> gamePlanOpenCards(const GamePlan::Inputs& in) {
    std::vector<Loop> open;
    for (const Loop& loop : in.needsYou)
        if (loop.status != Loop::Status::done)
            open.push_back(loop);
    return open;
}

// Filters without touching `seen`, so the result still has to go through takeUnseen before it
// becomes a section.
template <class Pred> std::vector<Loop> gamePlanWhere(const std::vector<Loop>& loops, Pred pred) {
    std::vector<Loop> kept;
    for (const Loop& loop : loops)
        if (pred(loop))
            kept.push_back(loop);
    return kept;
}

// Keeps the rule that no section in the list is empty. gamePlanSection's callers count on it when
// they read the front card.
void gamePlanAdd(std::vector<Section>& sections, Section section) {
    if (!section.loops.empty())
        sections.push_back(std::move(section));
}

// Gives the first section of the tone, which matters for `free`, where there can be several. The
// pointer leads into the vector, so it must not be used after a section is added.
const Section* gamePlanSection(const std::vector<Section>& sections, Tone tone) {
    for (const Section& section : sections)
        if (section.tone == tone)
            return &section;
    return nullptr;
}

} // namespace

std::vector<Loop> GamePlan::takeUnseen(const std::vector<Loop>& loops, QSet<QString>& seen) {
    std::vector<Loop> kept;
    for (const Loop& loop : loops)
        if (!seen.contains(loop.id))
            kept.push_back(loop);
    // The ids join in a second pass, which is why two cards with one id both stay: cards a, a, b
    // with b already seen give a, a. Marking them in the first loop would drop the second a.
    for (const Loop& loop : kept)
        seen.insert(loop.id);
    return kept;
}

bool GamePlan::fitsBeforeMeeting(const std::vector<Loop>& loops, const Meeting& meeting, Timestamp now) {
    // Works in seconds, and an exact fit counts. Cards of 10 and 15 minutes need 1500 seconds:
    // they fit before a meeting 30 minutes away (1800) but not before one 20 minutes away (1200).
    // Once the meeting has begun the difference is negative.
    double seconds = 0;
    for (const Loop& loop : loops)
        seconds += loop.estimatedMinutes() * 60;
    return meeting.start - now >= seconds;
}

GamePlan GamePlan::dayPlan(const Inputs& in) {
    const std::vector<Loop> open = gamePlanOpenCards(in);
    QSet<QString> seen;
    GamePlan plan;
    std::vector<Section>& sections = plan.sections;

    // 1. Agents waiting on an answer.
    {
        Section s{.id = QStringLiteral("agents"), .note = QStringLiteral("answer first"), .tone = Tone::agents};
        s.loops = takeUnseen(gamePlanWhere(open, gamePlanIsAgentCard), seen);
        // Counts distinct counterparts, not cards: three cards from one agent still put its name
        // in the title. With no cards the set is empty and the general title is taken, so begin()
        // is not read; gamePlanAdd then drops the section.
        std::set<QString> counterparts;
        for (const Loop& loop : s.loops)
            counterparts.insert(loop.counterpart);
        s.title = counterparts.size() == 1 ? *counterparts.begin() + QStringLiteral(" is waiting on you")
                                           : QStringLiteral("Your agents are waiting on you");
        gamePlanAdd(sections, std::move(s));
    }

    // 2. The work before the next meeting, within three hours.
    std::optional<Meeting> planMeeting;
    bool fits = true;
    // There is no lower limit, so a meeting that has already started passes too, with a difference
    // below zero.
    if (in.nextMeeting && in.nextMeeting->start - in.now <= 10800) {
        QSet<QString> openIds;
        for (const Loop& loop : open)
            openIds.insert(loop.id);
        // Related cards come as a list of their own, so they are checked against the open ids to
        // leave out done ones. A card the agents section already took is still in `openIds`;
        // takeUnseen below removes it.
        const std::vector<Loop> related = gamePlanWhere(in.related, [&](const Loop& l) {
            return openIds.contains(l.id) && l.kind != Loop::Kind::followUp;
        });
        Section s{.id = QStringLiteral("meeting-") + in.nextMeeting->id,
                  .title = QStringLiteral("Before ") + in.nextMeeting->title,
                  .note = meetingWhen(in.nextMeeting->start, in.now),
                  .tone = Tone::meeting,
                  .loops = takeUnseen(related, seen),
                  .meetingID = in.nextMeeting->id};
        // Added by hand because the meeting and the fit are recorded along with it, and the fit
        // must be worked out before the cards are moved away. Without cards `planMeeting` stays
        // unset, so the plan's words hear of no meeting.
        if (!s.loops.empty()) {
            planMeeting = in.nextMeeting;
            fits = fitsBeforeMeeting(s.loops, *in.nextMeeting, in.now);
            sections.push_back(std::move(s));
        }
    }

    // 3. Reminders wait for after work; no section between takes them.
    std::vector<Loop> reminders;
    // Set aside before the free stretches are filled, or a reminder planned into a stretch would
    // show up there. One that the meeting section took stays with the meeting.
    for (const Loop& loop : open)
        if (gamePlanIsReminder(loop) && !seen.contains(loop.id))
            reminders.push_back(loop);
    for (const Loop& loop : reminders)
        seen.insert(loop.id);

    // 4. Each free stretch with the cards planned into it.
    std::optional<StretchFacts> firstStretch;
    for (std::size_t number = 0; number < in.stretches.size(); ++number) {
        const Stretch& stretch = in.stretches[number];
        const auto planned = in.plan.find(stretch.end);
        // Earlier sections may have used up what was planned here. A stretch left without cards
        // gets no section and does not count as the first one below.
        std::vector<Loop> cards = planned == in.plan.end() ? std::vector<Loop>{} : takeUnseen(planned->second, seen);
        if (cards.empty())
            continue;
        const bool begun = stretch.start <= in.now;
        // What is left, not the full length: at 10:20 a stretch from 10:00 to 11:30 has 4200
        // seconds, 70 minutes. One that has not begun counts in full.
        const double remaining = stretch.end - std::max(in.now, stretch.start);
        const QString endWords =
            stretch.end == in.windDown ? QStringLiteral("wind-down") : shortTimeText(stretch.end);
        // Any earlier section counts, not just a stretch. With agents waiting, even the first
        // stretch reads "Then, free from ...".
        const QString lead = !sections.empty() ? QStringLiteral("Then")
                             : begun           ? QStringLiteral("Now")
                                               : QStringLiteral("First");
        const QString title = begun ? lead + QStringLiteral(", free until ") + endWords
                                    : lead + QStringLiteral(", free from ") + shortTimeText(stretch.start) +
                                          QStringLiteral(" until ") + endWords;
        // The number is the position in `in.stretches`, skipped ones included, so with the same
        // stretches an id stays put when an earlier stretch loses its cards.
        const qint64 endSeconds = qint64(std::trunc(stretch.end.unixSeconds()));
        sections.push_back({.id = QStringLiteral("free-%1-%2").arg(endSeconds).arg(number),
                            .title = title,
                            .note = lengthText(remaining),
                            .tone = Tone::free,
                            .loops = std::move(cards)});
        if (!firstStretch)
            firstStretch = StretchFacts{remaining, stretchOpening(stretch, in)};
    }

    // 5. to 8. What else is due, the reminders, the waiting and the rest.
    gamePlanAdd(sections, {.id = QStringLiteral("due"),
                           .title = QStringLiteral("Also due today"),
                           .tone = Tone::due,
                           .loops = takeUnseen(gamePlanWhere(open, [&](const Loop& l) {
                                                   // Reminders due today are not found here, as their
                                                   // ids were marked seen above; they stay in the
                                                   // section for after work.
                                                   return in.dueToday.contains(l.id);
                                               }),
                                               seen)});
    // The set-aside cards go in directly. Another pass through takeUnseen would drop them all,
    // since their ids are already in `seen`.
    gamePlanAdd(sections, {.id = QStringLiteral("life"),
                           .title = QStringLiteral("For you, after work"),
                           .tone = Tone::life,
                           .loops = std::move(reminders)});
    gamePlanAdd(sections, {.id = QStringLiteral("waiting"),
                           .title = QStringLiteral("Waiting on others"),
                           .tone = Tone::waiting,
                           .loops = takeUnseen(in.waiting, seen)});
    // Takes all that remains of `open`, so a new section drawing on the open cards has to come
    // before this one.
    gamePlanAdd(sections, {.id = QStringLiteral("later"),
                           .title = QStringLiteral("Can wait until ") + in.nextWorkDay,
                           .note = QStringLiteral("nothing urgent"),
                           .tone = Tone::later,
                           .loops = takeUnseen(open, seen)});

    // The glance is made from the glance parts, so these come first.
    plan.headline = dayHeadline(sections, planMeeting, fits, in);
    plan.glanceParts = dayGlanceParts(sections, planMeeting, fits, firstStretch);
    plan.glance = dayGlance(plan.glanceParts, sections, in);
    return plan;
}

// Has no meeting or stretch sections. Unlike in the day plan, the remaining open cards are taken
// before the waiting ones, so a card in both lists lands under "First thing".
GamePlan GamePlan::eveningPlan(const Inputs& in) {
    const std::vector<Loop> open = gamePlanOpenCards(in);
    QSet<QString> seen;
    GamePlan plan;
    std::vector<Section>& sections = plan.sections;

    gamePlanAdd(sections, {.id = QStringLiteral("agents"),
                           .title = QStringLiteral("Your agents are waiting on you"),
                           .note = QStringLiteral("answer before you go"),
                           .tone = Tone::agents,
                           .loops = takeUnseen(gamePlanWhere(open, gamePlanIsAgentCard), seen)});
    gamePlanAdd(sections, {.id = QStringLiteral("due"),
                           .title = QStringLiteral("Before you close the laptop"),
                           .note = QStringLiteral("due today"),
                           .tone = Tone::due,
                           .loops = takeUnseen(gamePlanWhere(open, [&](const Loop& l) {
                                                   // Reminders are excluded by hand because their own
                                                   // step comes after this one; otherwise one due today
                                                   // would be listed among the work to finish.
                                                   return in.dueToday.contains(l.id) && !gamePlanIsReminder(l);
                                               }),
                                               seen)});
    gamePlanAdd(sections, {.id = QStringLiteral("life"),
                           .title = QStringLiteral("For you, tonight"),
                           .tone = Tone::life,
                           .loops = takeUnseen(gamePlanWhere(open, gamePlanIsReminder), seen)});
    {
        Section s{.id = QStringLiteral("later"),
                  .title = QStringLiteral("First thing ") + in.nextWorkDay,
                  .tone = Tone::later,
                  .loops = takeUnseen(open, seen)};
        // Four cards give "4 in all"; three or fewer get no note.
        if (s.loops.size() >= 4)
            s.note = QString::number(s.loops.size()) + QStringLiteral(" in all");
        gamePlanAdd(sections, std::move(s));
    }
    gamePlanAdd(sections, {.id = QStringLiteral("waiting"),
                           .title = QStringLiteral("Waiting on others"),
                           .tone = Tone::waiting,
                           .loops = takeUnseen(in.waiting, seen)});

    plan.headline = eveningHeadline(sections, in);
    plan.glanceParts = eveningGlanceParts(sections, in);
    std::vector<QString> texts;
    for (const GlancePart& part : plan.glanceParts)
        texts.push_back(part.text);
    // glanceLine needs at least one text, so the empty case is answered here. It arises when
    // nothing is left or only the waiting section is.
    plan.glance = texts.empty() ? QStringLiteral("All done · enjoy your evening") : glanceLine(texts);
    return plan;
}

// The first match wins: agents, then due, then later. Reminders and waiting items do not change
// the headline.
QString GamePlan::eveningHeadline(const std::vector<Section>& sections, const Inputs& in) {
    if (const Section* agents = gamePlanSection(sections, Tone::agents))
        return agents->loops.size() == 1
                   ? agents->loops.front().counterpart + QStringLiteral(" needs an answer before you go.")
                   : QString::number(agents->loops.size()) + QStringLiteral(" agents need an answer before you go.");
    if (const Section* due = gamePlanSection(sections, Tone::due))
        return due->loops.size() == 1 ? QStringLiteral("1 thing left for today, then you're free.")
                                      : QString::number(due->loops.size()) +
                                            QStringLiteral(" things left for today, then you're free.");
    if (gamePlanSection(sections, Tone::later))
        return QStringLiteral("Nothing else is due today. The rest is ") + in.nextWorkDay + QStringLiteral("'s.");
    return QStringLiteral("All done. Enjoy your evening.");
}

std::vector<GamePlan::GlancePart> GamePlan::eveningGlanceParts(const std::vector<Section>& sections,
                                                              const Inputs& in) {
    std::vector<GlancePart> parts;
    // Gives nothing for a missing section. As sections are not empty, a number that does come back
    // is at least 1.
    const auto count = [&](Tone tone) -> std::optional<qsizetype> {
        const Section* s = gamePlanSection(sections, tone);
        return s ? std::optional<qsizetype>(qsizetype(s->loops.size())) : std::nullopt;
    };
    if (const auto n = count(Tone::agents))
        parts.push_back({Tone::agents, agentsWaiting(*n)});
    if (const auto n = count(Tone::due))
        parts.push_back({Tone::due, QString::number(*n) + QStringLiteral(" due today")});
    if (const auto n = count(Tone::life))
        parts.push_back({Tone::life, QString::number(*n) + QStringLiteral(" for tonight")});
    if (const auto n = count(Tone::later))
        parts.push_back({Tone::later, QString::number(*n) + QStringLiteral(" for ") + in.nextWorkDay});
    return parts;
}

} // namespace brx
