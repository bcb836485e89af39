/*
 * Works out how a coding agent stands with a card and puts it into words for rows and next steps.
 * currentWork decides from the card, its agent session and the sessions heard from; promiseWork
 * and agentStep turn its answer into a label or a step, and cloudRunLabel does the like for a run
 * in the cloud. What the open cards tell of each session is gathered once and kept in the core
 * state, so asking for many cards does not walk the list each time. Due dates get their words from
 * whenText and isPressing, which both lean on dueWords.
 */
#include "list/PromiseWork.h"

#include "agents/AgentLaunch.h"
#include "agents/CloudRunStop.h"
#include "agents/AgentsAtWork.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/Toast.h"
#include "model/records/AgentSessionCards.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/DueDates.h"
#include "model/records/SimpleAction.h"
#include "trackers/StartDecision.h"
#include "triage/WorkingAgent.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The coding agent that goes by the source's name; none for other sources.
std::optional<CodingAgent> codingAgentOf(LoopSource source) {
    switch (source) {
    case LoopSource::claudeCode: return CodingAgent::claudeCode;
    case LoopSource::codex: return CodingAgent::codex;
    case LoopSource::cursor: return CodingAgent::cursor;
    default: return std::nullopt;
    }
}

// The source a step is carried out by when `agent` is offered and nothing
// works yet: the agent itself for the three local agents, else Claude Code.
LoopSource actorSourceOf(CodingAgent agent) {
    switch (agent) {
    case CodingAgent::codex: return LoopSource::codex;
    case CodingAgent::cursor: return LoopSource::cursor;
    default: return LoopSource::claudeCode;
    }
}

// What the open cards say of each session, gathered once and kept by the
// model until the cards change.
const AgentSessionCards& sessionCards(const AppModel& model) {
    // The const is cast away so that the kept value can be filled on first need; the cards
    // themselves are only read.
    CoreState& core = const_cast<CoreState&>(coreState(model));
    return core.keptAgentSessionCards.valueOrCompute([&core] {
        AgentSessionCards cards;
        for (const Loop& other : core.loops()) {
            if (other.status != LoopStatus::open || !other.agent)
                continue;
            // A coding agent's open card that is neither waiting nor a hand-off puts something
            // before the user, so its session waits on them. Both flags are only ever set to true
            // here, so the order of the cards makes no difference.
            if (isCodingAgent(other.source) && other.kind != LoopKind::waiting && other.kind != LoopKind::handoff)
                cards.sessions[other.agent->sessionId].waitsOnUser = true;
            if (other.kind == LoopKind::waiting && other.agent->work && other.agent->work->tests == false)
                cards.sessions[other.agent->sessionId].testsFailed = true;
        }
        return cards;
    });
}

} // namespace

std::optional<QString> dueDayWords(const AppModel& model, Timestamp date) {
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(coreState(model).exactNow);
    const qint64 day = calendar.dayNumber(date);
    // A day number of 0 is taken as a day that cannot be told. Today and past days get no words
    // either, and whenText then falls back to "Today".
    if (today == 0 || day == 0 || day - today < 1)
        return std::nullopt;
    if (day - today == 1)
        return QStringLiteral("Tomorrow");
    // Six days ahead is the last day whose weekday name is not today's own: on a Monday, 6 days on
    // gives "Sunday" while 7 would give "Monday" again, so the date takes over there.
    return zonedSkeletonText(date, day - today <= 6 ? QStringLiteral("EEEE") : QStringLiteral("MMMd"), QLocale(),
                             calendar.timeZone);
}

QString whenText(const AppModel& model, std::optional<Timestamp> due) {
    if (!due)
        return QStringLiteral("Today");
    // dueWords wins where it has words, with "Due tomorrow" shortened; a date it has none for goes
    // on to dueDayWords.
    if (const std::optional<QString> words = dueWords(model, due))
        return *words == QLatin1String("Due tomorrow") ? QStringLiteral("Tomorrow") : *words;
    return dueDayWords(model, *due).value_or(QStringLiteral("Today"));
}

bool isPressing(const AppModel& model, std::optional<Timestamp> due) {
    const std::optional<QString> words = dueWords(model, due);
    // Compares with the very words dueWords gives, so a change of wording there has to be made
    // here too, else nothing would be pressing.
    return words && (*words == QLatin1String("Due today") || *words == QLatin1String("Overdue"));
}

std::optional<PromiseWork> currentWork(const AppModel& model, const Loop& loop) {
    if (loop.kind != LoopKind::promise && !loop.agentRun)
        return std::nullopt;
    if (loop.status == LoopStatus::done)
        return std::nullopt;
    // Comes before the look at the session, so a finished message shows as ready even while its
    // session is still heard from.
    if (loop.agentDraft && !loop.agentDraft->step)
        return PromiseWork{PromiseWork::State::ready, loop.agentDraft->agent, {}, std::nullopt};
    const LoopSource agent = triage::workingAgent(loop);
    if (const std::optional<AgentSessionRef> session = triage::agentSession(loop)) {
        const auto& sessions = sessionCards(model).sessions;
        const auto told = sessions.find(session->sessionId);
        // A session that waits on the user is not running, however lately it was heard from; it
        // can still come out as stopped or started below.
        const bool waitingOnYou = told != sessions.end() && told->second.waitsOnUser;
        const auto& working = coreState(model).agentsWorking();
        const auto heard = working.find(session->sessionId);
        if (!waitingOnYou && heard != working.end() &&
            coreState(model).exactNow - heard->second.heardAt < agents::kAtWorkHeardWithinSeconds)
            return PromiseWork{PromiseWork::State::running, agent, heard->second.since, std::nullopt};
        // Failed tests are looked at after the running check, so a session that is at work again
        // reads as running, not stopped.
        if (told != sessions.end() && told->second.testsFailed) {
            // Retry is kept when the source maps to a coding agent that can start on this card
            // now; otherwise the work is stopped with no agent to retry with.
            std::optional<CodingAgent> retry = codingAgentOf(agent);
            if (retry && !agents::canStart(model, loop, *retry))
                retry.reset();
            return PromiseWork{PromiseWork::State::stopped, agent, {}, retry};
        }
    }
    // The run's own start goes before the time the card was handed over. With neither there is no
    // work, even for a card with a session.
    const std::optional<Timestamp> since = loop.agentRun ? std::optional(loop.agentRun->startedAt) : loop.workStartedAt;
    if (!since)
        return std::nullopt;
    return PromiseWork{PromiseWork::State::started, agent, *since, std::nullopt};
}

std::optional<PromiseWorkLine> cloudRunLabel(const AppModel& model, const Loop& loop) {
    // A card that is not open shows no run, whatever it still holds.
    const std::optional<CardWork::Run> run = loop.status == LoopStatus::open ? agents::shownRun(loop) : std::nullopt;
    if (!run)
        return std::nullopt;
    const QString name = agents::runAgentName(*run);
    // The agent by its own name, else the agent its name mentions; Claude
    // Code for any other.
    LoopSource source = LoopSource::claudeCode;
    if (const std::optional<LoopSource> raw = enumFromText<LoopSource>(run->agent); raw && isCodingAgent(*raw))
        source = *raw;
    else if (const std::optional<CodingAgent> named = trackers::codingAgentNamed(run->agent))
        source = *named == CodingAgent::codex ? LoopSource::codex
                 : *named == CodingAgent::cursor ? LoopSource::cursor
                                                 : LoopSource::claudeCode;
    // A run that needs the user or has just started also reads as running here, timed from the
    // run's start, and a failed one reads as stopped. None of these carries an agent to retry
    // with.
    switch (run->state) {
    case CardWork::State::running:
    case CardWork::State::needsYou:
    case CardWork::State::started:
        return PromiseWorkLine{
            name + QStringLiteral(" in the cloud \u00B7 ") + elapsedText(run->startedAt, coreState(model).exactNow),
            PromiseWork{PromiseWork::State::running, source, run->startedAt, std::nullopt}};
    case CardWork::State::stopped:
    case CardWork::State::failed:
        return PromiseWorkLine{name + QStringLiteral(" stopped, in the cloud"),
                               PromiseWork{PromiseWork::State::stopped, source, {}, std::nullopt}};
    case CardWork::State::ready:
        return PromiseWorkLine{QStringLiteral("Ready for review \u00B7 from ") + name,
                               PromiseWork{PromiseWork::State::ready, source, {}, std::nullopt}};
    }
    return std::nullopt;
}

std::optional<PromiseWorkLine> promiseWork(const AppModel& model, const Loop& loop) {
    // A run at work in the cloud speaks for the card first.
    if (trackers::hasLiveAgentRun(loop))
        return cloudRunLabel(model, loop);
    // With no live run in the cloud, local work is asked for first; another run the card shows
    // gets its label only when there is no local work.
    const std::optional<PromiseWork> work = currentWork(model, loop);
    if (!work)
        return cloudRunLabel(model, loop);
    const QString name = sourceDisplayName(work->source);
    switch (work->state) {
    case PromiseWork::State::ready: return PromiseWorkLine{QStringLiteral("Ready to send \u00B7 written by ") + name, *work};
    case PromiseWork::State::stopped:
        return PromiseWorkLine{name + QStringLiteral(" stopped") + (work->retry ? QStringLiteral(" \u00B7 Retry") : QString()),
                               *work};
    // Work that has merely started gives no label, and does not fall back to the cloud run either.
    case PromiseWork::State::started: return std::nullopt;
    case PromiseWork::State::running:
        return PromiseWorkLine{
            name + QStringLiteral(" \u00B7 ") + elapsedText(work->since, coreState(model).exactNow), *work};
    }
    return std::nullopt;
}

std::optional<NextStep> agentStep(const AppModel& model, const Loop& loop, bool canOffer) {
    const std::optional<PromiseWork> work = currentWork(model, loop);
    const std::vector<CodingAgent> offered = agents::codingAgents(model, loop);
    const std::optional<CodingAgent> first = offered.empty() ? std::nullopt : std::optional(offered.front());
    // canOffer holds back the offer alone; work already there gets its step without it.
    if (!work && (!first || !canOffer))
        return std::nullopt;
    // first holds a value here whenever work does not, because of the return above.
    const LoopSource source = work ? work->source : actorSourceOf(*first);
    const QString name = sourceDisplayName(source);
    std::optional<QString> project;
    if (const std::optional<AgentSessionRef> session = triage::agentSession(loop)) {
        // cleanPath drops a trailing slash first, as fileName would be empty after one:
        // "/src/app/" gives "app". A root or empty path leaves the project out of the help text.
        const QString last = QFileInfo(QDir::cleanPath(session->cwd)).fileName();
        if (!last.isEmpty())
            project = last;
    }
    const Timestamp now = coreState(model).exactNow;

    NextStep step;
    if (!work) {
        const QString agentName = codingAgentButtonName(*first);
        step.state = NextStep::State::offer(QStringLiteral("Start in ") + agentName,
                                            PanelTouch::startStep(loop.id, *first), true);
        step.help = QStringLiteral("Opens ") + agentName +
                    QStringLiteral(" on it, the prompt typed, not sent.\nWhat it writes comes back here for you to send.");
    } else {
        // since is read for started and running alone, the two states for which currentWork fills
        // it.
        switch (work->state) {
        case PromiseWork::State::ready:
            step.state = NextStep::State::done(QStringLiteral("Ready to send"));
            step.help = loop.kind == LoopKind::promise
                            ? name + QStringLiteral(" wrote it. Open the promise to read it and send it.")
                            : name + QStringLiteral(" wrote it. It's above, ready to read and send.");
            break;
        case PromiseWork::State::stopped:
            // Without an agent to retry with, the step shows the failure and carries no touch, and
            // the sentence about Retry is left out below.
            step.state = NextStep::State::failed(
                QStringLiteral("Stopped"),
                work->retry ? std::optional(PanelTouch::startStep(loop.id, *work->retry)) : std::nullopt);
            step.help = name + QStringLiteral("'s last turn ended with failing tests.");
            if (work->retry)
                step.help += QStringLiteral("\nRetry opens ") + codingAgentButtonName(*work->retry) +
                             QStringLiteral(" on it again, the prompt typed, not sent.");
            break;
        case PromiseWork::State::started:
            step.state = NextStep::State::started(work->since);
            step.help = QStringLiteral("Started in ") + name + u' ' + elapsedText(work->since, now) +
                        QStringLiteral(" ago. Nothing since says how it's going.");
            break;
        case PromiseWork::State::running:
            step.state = NextStep::State::running(work->since);
            step.help = QStringLiteral("At work") + (project ? QStringLiteral(" in ") + *project : QString()) +
                        QStringLiteral(" for ") + elapsedText(work->since, now) +
                        QStringLiteral(".\nWhat it writes comes back here for you to send.");
            break;
        }
    }
    // Built from the card's id, so asking again for the same card gives the same step id.
    step.id = QStringLiteral("agent:") + loop.id;
    step.itemID = loop.id;
    // A card without a promise has no due date here, so whenText gives "Today" for it.
    const std::optional<Timestamp> due = loop.promise ? loop.promise->dueDate : std::nullopt;
    step.when = whenText(model, due);
    step.pressing = isPressing(model, due);
    step.title = loop.displayTitle();
    step.line = name + QStringLiteral(" \u00B7 back here for you to send");
    step.actor = source;
    step.afterSend = false;
    return step;
}

} // namespace brx
