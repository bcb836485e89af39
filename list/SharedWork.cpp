/*
 * Derives the work record of an item from the agent's work on it and its next steps, and words one
 * line about a run. sharedWork picks between the record the item already carries and a new one;
 * freshSharedWork makes the new one by joining sharedRun and sharedSteps. Nothing is kept between
 * calls: the functions read the model and the item and return values, so a change in the list
 * shows at the next call. runLine needs only a finished record and the time.
 */
#include "list/SharedWork.h"

#include "agents/AgentLaunch.h"
#include "agents/AgentsAtWork.h"
#include "data/DataSharing.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "list/NextSteps.h"
#include "list/PromiseWork.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourceFreshness.h"
#include "model/records/AgentDraft.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"
#include "trackers/StartDecision.h"
#include "triage/WorkingAgent.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace brx {

namespace {

// The preparation step is shared from this consent version on.
constexpr qint64 kPrepConsentAbove = 6;

// Tested in both sharedWork and freshSharedWork, because the latter can also be called directly.
bool sharesNothing(const Loop& loop) {
    return loop.status == LoopStatus::done || loop.isDemo || loop.isFromCodingAgent();
}

// The last part of the path: "/home/ana/api" gives "api". A path that ends in a slash has an empty
// file name and so gives none.
std::optional<QString> projectOf(const QString& folder) {
    if (folder.isEmpty())
        return std::nullopt;
    const QString last = QFileInfo(folder).fileName();
    if (last.isEmpty() || last == u"/")
        return std::nullopt;
    return last;
}

} // namespace

// currentWork decides whether there is a run at all; the session, the recorded run, the draft and
// the other cards only fill in its details and refine its state.
std::optional<CardWork::Run> work::sharedRun(const AppModel& model, const Loop& loop) {
    const std::optional<PromiseWork> promiseWork = currentWork(model, loop);
    if (!promiseWork)
        return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    const std::optional<AgentSessionRef> session = triage::agentSession(loop);
    // The session's folder wins over the recorded run's. With neither, the empty string makes
    // projectOf return none, and the draft's project can step in below.
    const QString folder = session ? session->cwd : loop.agentRun ? loop.agentRun->cwd : QString();

    CardWork::Run run;
    run.agent = enumText(promiseWork->source);
    run.project = projectOf(folder);
    if (!run.project && loop.agentDraft)
        run.project = loop.agentDraft->project;
    // May still be empty when neither the run nor the item has a start; each use below therefore
    // has a fallback.
    const std::optional<Timestamp> start = loop.agentRun ? std::optional(loop.agentRun->startedAt) : loop.workStartedAt;

    // The open cards the session put in front of the user.
    const Loop* waiting = nullptr;
    const Loop* asking = nullptr;
    if (session)
        for (const Loop& other : coreState(model).loops()) {
            // Only open cards raised by the same session count. Handoff cards are passed over, so
            // they never make a run look as if it needs the user.
            if (other.status != LoopStatus::open || !other.isFromCodingAgent() || other.kind == LoopKind::handoff ||
                !other.agent || other.agent->sessionId != session->sessionId)
                continue;
            // Waiting cards are kept apart from the others because an asking card outranks them
            // below. The first of each sort in list order is the one used.
            if (other.kind == LoopKind::waiting) {
                if (!waiting) waiting = &other;
            } else if (!asking) {
                asking = &other;
            }
        }

    switch (promiseWork->state) {
    case PromiseWork::State::running:
        run.state = CardWork::State::running;
        run.since = promiseWork->since;
        break;
    case PromiseWork::State::ready:
        run.state = CardWork::State::ready;
        run.since = loop.agentDraft ? loop.agentDraft->writtenAt : start.value_or(now);
        break;
    // The names differ here: a stopped PromiseWork is shared as failed, while the shared state
    // "stopped" is used for a started session that has a waiting card.
    case PromiseWork::State::stopped:
        run.state = CardWork::State::failed;
        run.since = waiting ? waiting->receivedAt : start.value_or(now);
        break;
    // Only a started session is refined by its cards: with both an asking and a waiting card the
    // result is needsYou, dated from the asking card.
    case PromiseWork::State::started:
        if (asking) {
            run.state = CardWork::State::needsYou;
            run.since = asking->receivedAt;
        } else if (waiting) {
            run.state = CardWork::State::stopped;
            run.since = waiting->receivedAt;
        } else {
            run.state = CardWork::State::started;
            run.since = promiseWork->since;
        }
        break;
    }
    // Without a known start the run counts as begun when its present state did, so startedAt is
    // filled in either way.
    run.startedAt = start.value_or(run.since);
    return run;
}

std::optional<CardWork::Row> work::sharedStep(const AppModel& model, const NextStep& step, const Loop& loop) {
    if (step.id == u"promise" && (!sharesListWithService(model) || loop.source == LoopSource::slack))
        return std::nullopt;
    // Needs both the agreement and a recorded version: no version or version 6 holds the step
    // back, version 7 lets it through.
    if (step.id == u"prep") {
        const std::optional<qint64>& version = coreState(model).prefs().dataSharingVersion;
        if (!data::dataSharingAgreed(model) || !version || *version <= kPrepConsentAbove)
            return std::nullopt;
    }
    CardWork::Row row;
    row.id = step.id;
    row.when = step.when;
    row.title = step.title;
    row.line = step.line;
    if (step.pressing) row.pressing = true;
    if (step.actor) row.agent = enumText(*step.actor);
    if (step.afterSend) row.afterSend = true;
    using Case = NextStep::State::Case;
    using RowState = CardWork::Row::State;
    // A row gets a label or a time, not both: running and started carry since, the other states
    // carry the step's text.
    switch (step.state.which) {
    case Case::offer: row.state = RowState::offer; row.label = step.state.text; break;
    case Case::running: row.state = RowState::running; row.since = step.state.since; break;
    case Case::done: row.state = RowState::done; row.label = step.state.text; break;
    case Case::automatic: row.state = RowState::automatic; row.label = step.state.text; break;
    case Case::started: row.state = RowState::started; row.since = step.state.since; break;
    case Case::failed: row.state = RowState::failed; row.label = step.state.text; break;
    }
    return row;
}

CardWork::RowList work::sharedSteps(const AppModel& model, const Loop& loop) {
    CardWork::RowList rows;
    for (const NextStep& step : agents::nextSteps(model, loop))
        if (std::optional<CardWork::Row> row = sharedStep(model, step, loop))
            rows.push_back(std::move(*row));
    return rows;
}

std::optional<CardWork> work::freshSharedWork(const AppModel& model, const Loop& loop) {
    if (sharesNothing(loop))
        return std::nullopt;
    std::optional<CardWork::Run> run = sharedRun(model, loop);
    CardWork::RowList rows = sharedSteps(model, loop);
    if (!run && rows.empty())
        return std::nullopt;
    CardWork shared;
    shared.v = 1;
    shared.run = std::move(run);
    // Without rows the list stays unset, so a run alone does not carry an empty list.
    if (!rows.empty())
        shared.then = std::move(rows);
    // Rounded down so that calls within one step give the same value: at 1000 seconds, floor(1000
    // / 120) is 8 and the stamp is 960; it stays so until 1080.
    if (shared.isWorking()) {
        const double seconds = coreState(model).exactNow.seconds;
        shared.updatedAt = Timestamp{std::floor(seconds / kUpdatedAtStepSeconds) * kUpdatedAtStepSeconds};
    }
    return shared;
}

std::optional<CardWork> work::sharedWork(const AppModel& model, const Loop& loop) {
    if (sharesNothing(loop))
        return std::nullopt;
    // A copy of the record the item carries, or none.
    const auto own = [&loop]() -> std::optional<CardWork> {
        if (loop.work)
            return *loop.work;
        return std::nullopt;
    };
    // With a run shown on the item, a new record is made only once that run is no longer live and
    // there is agent work to derive it from.
    if (agents::shownRun(loop)) {
        if (trackers::hasLiveAgentRun(loop) || !hasAgentWork(loop))
            return own();
        return freshSharedWork(model, loop);
    }
    // With no run shown, a carried record that has a run is replaced only if there is agent work
    // here; otherwise deriving anew would lose that run.
    if (hasAgentWork(loop) || !loop.work || !loop.work->run)
        return freshSharedWork(model, loop);
    return own();
}

std::optional<QString> work::runLine(const std::optional<CardWork>& work, Timestamp now) {
    if (!work || !work->run)
        return std::nullopt;
    const CardWork::Run& run = *work->run;
    QString name;
    // An agent text that names a LoopSource gets its display name. Other text is shown as it is
    // only when the run has a link, else the name falls back to Claude Code.
    if (const std::optional<LoopSource> source = enumFromText<LoopSource>(run.agent))
        name = sourceDisplayName(*source);
    else
        name = run.link ? run.agent : QStringLiteral("Claude Code");
    const QString place = run.project ? QStringLiteral(" in ") + *run.project : QString();
    switch (run.state) {
    case CardWork::State::running:
        // Exactly 900 seconds is not yet stale, 901 is. The stamp is rounded down, so one of 960
        // made at 1000 turns stale after 1860, which is 860 seconds after it was made. Without a
        // stamp the run reads as at work.
        if (work->isWorking() && work->updatedAt && now.seconds - work->updatedAt->seconds > kStaleAfterSeconds)
            return name + QStringLiteral(" last seen at work") + place + u' ' + elapsedText(*work->updatedAt, now) +
                   QStringLiteral(" ago");
        return name + QStringLiteral(" at work") + place + QStringLiteral(", ") + elapsedText(run.since, now);
    case CardWork::State::needsYou: return name + QStringLiteral(" waiting on the user") + place;
    case CardWork::State::ready: return QStringLiteral("ready to send, written by ") + name;
    case CardWork::State::stopped: return name + QStringLiteral("'s turn ended") + place;
    case CardWork::State::failed: return name + QStringLiteral(" stopped") + place + QStringLiteral(": tests failed");
    case CardWork::State::started: return QStringLiteral("started in ") + name + place;
    }
    return std::nullopt;
}

} // namespace brx
