// A card's next steps and its past.

#include "people/NextSteps.h"
#include "agents/AgentsAtWork.h"
#include "model/records/DueDates.h"

#include "foundation/ZonedDateText.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"
#include "triage/WorkingAgent.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <set>

namespace brx {

namespace agents {

namespace {

// The short word of a step due at `due`: "Today" without a date; "Due
// today", "Overdue" or "Tomorrow" by the due words; the full weekday two to
// six days ahead, the month and day from a week on; else "Today".
QString whenText(const AppModel& model, std::optional<Timestamp> due) {
    if (!due)
        return QStringLiteral("Today");
    // The shared due words go first and pass through unchanged, except that "Due tomorrow" is
    // shortened. The day arithmetic below runs only when they give none.
    if (const std::optional<QString> words = dueWords(model, due))
        return *words == QLatin1String("Due tomorrow") ? QStringLiteral("Tomorrow") : *words;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(model.core().exactNow);
    const qint64 day = calendar.dayNumber(*due);
    // A day number of 0 on either side is treated as unusable, and a due day that is not after
    // today ends here too. Below this line the difference is at least 1.
    if (today == 0 || day == 0 || day - today < 1)
        return QStringLiteral("Today");
    if (day - today == 1)
        return QStringLiteral("Tomorrow");
    // With today as day 100, a step due on day 106 is 6 ahead and gets its weekday; day 107 is 7
    // ahead and gets month and day, since its weekday would be the same as today's.
    return zonedSkeletonText(*due, day - today <= 6 ? QStringLiteral("EEEE") : QStringLiteral("MMMd"), QLocale(),
                             calendar.timeZone);
}

// The step of the agent work the card itself carries, or none.
std::optional<NextStep> ownAgentStep(const AppModel& model, const Loop& card) {
    // A promise may go on without a run, on its workStartedAt or a finished draft; any other kind
    // of card needs an agentRun.
    if (card.kind != Loop::Kind::promise && !card.agentRun)
        return std::nullopt;
    // A draft that still has a step set does not count as ready; the card then shows as started,
    // if a start time is known.
    const bool ready = card.agentDraft && !card.agentDraft->step;
    // The run's own start time wins over the card's workStartedAt.
    const std::optional<Timestamp> since = card.agentRun ? std::optional(card.agentRun->startedAt) : card.workStartedAt;
    if (!ready && !since)
        return std::nullopt;
    // A ready draft names the agent that wrote it; otherwise the name comes from workingAgent.
    const LoopSource source = ready ? card.agentDraft->agent : triage::workingAgent(card);
    const QString name = sourceDisplayName(source);
    NextStep step;
    // The prefix keeps the step's id apart from the card's, while itemID holds the plain id that
    // pastEntries compares with.
    step.id = QStringLiteral("agent:") + card.id;
    step.itemID = card.id;
    const std::optional<Timestamp> due = card.promise ? card.promise->dueDate : std::nullopt;
    step.when = whenText(model, due);
    const std::optional<QString> words = dueWords(model, due);
    // Compares the displayed words exactly, so rewording them in dueWords would stop steps from
    // being marked as pressing without any error.
    step.pressing = words && (*words == QLatin1String("Due today") || *words == QLatin1String("Overdue"));
    step.title = card.displayTitle();
    step.line = name + QStringLiteral(" \u00B7 back here for you to send");
    step.actor = source;
    if (ready) {
        step.state = NextStep::State::done(QStringLiteral("Ready to send"));
        step.help = card.kind == Loop::Kind::promise
                        ? name + QStringLiteral(" wrote it. Open the promise to read it and send it.")
                        : name + QStringLiteral(" wrote it. It's above, ready to read and send.");
    } else {
        // Reading since is valid here: the early return above has already dropped cards that have
        // neither a ready draft nor a start time.
        step.state = NextStep::State::started(*since);
        step.help = QStringLiteral("Started in ") + name + u' ' + elapsedText(*since, model.core().exactNow) +
                    QStringLiteral(" ago. Nothing since says how it's going.");
    }
    return step;
}

} // namespace

// Gives at most one step, the card's own agent work, and nothing for a card that is done.
std::vector<NextStep> nextSteps(const AppModel& model, const Loop& card) {
    std::vector<NextStep> steps;
    if (card.status == Loop::Status::done)
        return steps;
    if (std::optional<NextStep> own = ownAgentStep(model, card))
        steps.push_back(std::move(*own));
    return steps;
}

// Collects the person's other items from four groups of the ledger, then sorts and cuts them.
// Rejecting a limit of 0 or less first also keeps the later cast to an unsigned size from
// wrapping.
std::vector<PastEntry> pastEntries(const AppModel& model, const Loop& card, qsizetype limit) {
    std::vector<PastEntry> lines;
    if (limit <= 0 || card.isFromCodingAgent())
        return lines;
    const std::optional<Person> person = card.person();
    if (!person)
        return lines;
    const people::PersonLedger ledger = people::ledger(model, *person);
    std::set<QString> named;
    // Items already shown as next steps are left out, so one item does not appear in both places
    // on the card.
    for (const NextStep& step : nextSteps(model, card))
        named.insert(step.itemID);
    const QString first = firstName(person->name, person->email.value_or(QString()));
    const Timestamp now = model.core().exactNow;
    for (const std::vector<Loop>* group : {&ledger.owe, &ledger.promised, &ledger.waitingOn, &ledger.toRaise})
        for (const Loop& other : *group)
            if (other.id != card.id && !named.contains(other.id) && !(other.receivedAt > now))
                lines.push_back({other.id, other.receivedAt, people::ledgerLine(other, first), other.id});
    // Newest first. The sort is stable, so items received at the same moment keep the group order
    // above, with owe before promised.
    std::stable_sort(lines.begin(), lines.end(), [](const PastEntry& a, const PastEntry& b) { return a.at > b.at; });
    // Cut only after sorting; cutting earlier would keep the first groups' items and lose newer
    // ones from later groups.
    if (qsizetype(lines.size()) > limit)
        lines.resize(std::size_t(limit));
    return lines;
}

} // namespace agents

} // namespace brx
