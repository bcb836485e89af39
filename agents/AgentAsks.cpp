#include "agents/AgentAsks.h"

#include "agents/AgentQuestions.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Moment.h"

#include "agents/AgentRules.h"
#include "agents/AgentWaits.h"
#include "model/LoopChanges.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcAgentAsks, "brenvix.agents")

using Resume = std::function<void(std::optional<AgentDecision>)>;

// The longest shown instruction and logged request detail, in user-perceived
// characters, before the ellipsis.
constexpr qsizetype kShownInstructionCharacters = 60;
constexpr qsizetype kLoggedDetailCharacters = 1200;
// A user idle this long at the terminal counts as away when the Slack relay
// is set up.
constexpr double kAwayIdleSeconds = 90;

// Calls `resume` with `decision` from the event loop. Queued on the
// application object, not on the model, so that a wait given up while the
// model goes away still ends. Without an application nothing can run it any
// more and it is dropped.
void resumeFromEventLoop(Resume resume, std::optional<AgentDecision> decision) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !resume)
        return;
    QMetaObject::invokeMethod(
        app, [resume = std::move(resume), decision = std::move(decision)] { resume(decision); },
        Qt::QueuedConnection);
}

// What a suspended wait and the callback that ends it share.
struct WaitState {
    std::coroutine_handle<> handle;
    std::optional<AgentDecision> result;
    bool resumed = false;
};

// Suspends until the wait's callback runs; ready at once when it already ran.
struct WaitForDecision {
    std::shared_ptr<WaitState> state;

    bool await_ready() const noexcept { return state->resumed; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { state->handle = handle; }
    std::optional<AgentDecision> await_resume() const noexcept {
        state->handle = nullptr;
        return std::move(state->result);
    }
};

// Kept in the waiting coroutine's frame: a frame destroyed while suspended can
// no longer be resumed.
struct ForgetHandleOnExit {
    std::shared_ptr<WaitState> state;
    ~ForgetHandleOnExit() { state->handle = nullptr; }
};

// The callback stored in `pending` for a wait: the first call ends it. Its
// state tells this wait apart from a later one under the same key.
struct EndingWait {
    std::shared_ptr<WaitState> state;
    void operator()(std::optional<AgentDecision> decision) const {
        if (state->resumed)
            return;
        state->resumed = true;
        state->result = std::move(decision);
        if (std::coroutine_handle<> handle = std::exchange(state->handle, nullptr))
            handle.resume();
    }
};

// Stores a new wait under `id`: a wait already stored there ends first, with
// no decision, so that no agent is left waiting for ever.
std::shared_ptr<WaitState> registerWait(AppModel& model, const QString& id) {
    agents::resumeAgentWait(model, id, std::nullopt);
    auto state = std::make_shared<WaitState>();
    agentsState(model).pending[id] = EndingWait{state};
    return state;
}

// True while `pending` still holds the wait `wait` under `id` (and not a
// newer one, nor nothing because it has ended).
bool stillWaits(const AppModel& model, const QString& id, const std::weak_ptr<WaitState>& wait) {
    const auto it = agentsState(model).pending.find(id);
    if (it == agentsState(model).pending.end()) return false;
    const EndingWait* stored = it->second.target<EndingWait>();
    const std::shared_ptr<WaitState> state = wait.lock();
    return stored && state && stored->state == state;
}

// What a wait's timers run on: a child of the model, so that they end with
// the model, deleted as the wait ends, so that they end with the wait (an
// ask answered or withdrawn holds no timer for the rest of its hold).
class WaitTimers {
public:
  explicit WaitTimers(AppModel& model) : context_(new QObject(modelObject(model))) {}
  ~WaitTimers() { delete context_.data(); }
  WaitTimers(const WaitTimers&) = delete;
  WaitTimers& operator=(const WaitTimers&) = delete;
  QObject* context() const { return context_.data(); }

private:
    QPointer<QObject> context_;
};

// The shortest wait in all for an ask that was relayed to Slack.
constexpr double kRelayedHoldSeconds = 300;

// Ends the wait `wait` under `id` as run out, when it still waits then.
void expireWait(AppModel& model, const QString& id, const std::weak_ptr<WaitState>& wait, bool closesOnExpiry) {
    if (stillWaits(model, id, wait))
        agents::handBackToTerminal(model, id, closesOnExpiry);
}

// The first loop with `id` for which `pick` holds, or none.
template <class Pick> const Loop* firstLoop(const std::vector<Loop>& loops, const QString& id, Pick pick) {
    for (const Loop& loop : loops)
        if (loop.id == id && pick(loop))
            return &loop;
    return nullptr;
}


QString closingText(const AgentDecision& decision, const Loop* card) {
    switch (decision.kind()) {
    case AgentDecision::Case::answers: {
        const TextMap<QString>& answers = decision.as<AgentDecision::Answers>()->byQuestion;
        if (answers.size() == 1)
            return QStringLiteral("Answered “") + answers.begin()->second + QStringLiteral("”");
        return QStringLiteral("Answered ") + QString::number(answers.size()) + QStringLiteral(" questions");
    }
    case AgentDecision::Case::next:
        return QStringLiteral("Sent “") +
               cutText(decision.as<AgentDecision::Next>()->prompt, kShownInstructionCharacters) +
               QStringLiteral("”");
    case AgentDecision::Case::allow:
        return QStringLiteral("Allowed");
    case AgentDecision::Case::allowAlways: {
        const QString rules = card && card->agent && card->agent->always ? ClaudeHooks::rulesText(*card->agent->always)
                                                                         : QStringLiteral("this");
        return QStringLiteral("Allowed. From now on here: ") + rules;
    }
    case AgentDecision::Case::deny:
        return QStringLiteral("Denied");
    }
    return {};
}

// The request's detail as logged: cut at 1200 characters.
std::optional<QString> loggedDetail(const Loop& card) {
    if (!card.agent || !card.agent->detail)
        return std::nullopt;
    return cutText(*card.agent->detail, kLoggedDetailCharacters);
}

// The logged text of answers: the one answer, or "question answer" lines in
// the order the agent asked them.
QString answersText(const TextMap<QString>& answers, const Loop& card) {
    if (answers.size() == 1)
        return answers.begin()->second;
    QStringList lines;
    const bool asked = card.agent && card.agent->questions && !card.agent->questions->empty();
    if (asked) {
        for (const AgentQuestion& q : *card.agent->questions)
            if (const auto it = answers.find(q.question); it != answers.end())
                lines.append(q.question + QLatin1Char(' ') + it->second);
    } else {
        for (const auto& [question, answer] : answers)
            lines.append(question + QLatin1Char(' ') + answer);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool agents::resumeAgentWait(AppModel& model, const QString& key, std::optional<AgentDecision> decision) {
    const auto it = agentsState(model).pending.find(key);
    if (it == agentsState(model).pending.end()) return false;
    Resume resume = std::move(it->second);
    agentsState(model).pending.erase(it);
    resumeFromEventLoop(std::move(resume), std::move(decision));
    return true;
}

bool agents::isAsking(const AppModel& model, const QString& id) {
    return agentsState(model).pending.contains(id);
}

bool agents::roomForWaitingAsk(const AppModel& model, const QString& sessionId) {
    const TextMap<Resume>& pending = agentsState(model).pending;
    bool room = pending.size() < std::size_t(kMostWaitingAsks);
    if (room) {
        // The session's asks are kept under "agent:" and its id, its held
        // stop under "agent-wait:" and its id.
        const QString asks = QStringLiteral("agent:") + sessionId + QLatin1Char(':');
        const QString held = QLatin1String(LoopIdPrefix::agentWait) + sessionId;
        const auto ofSession = [&](const auto& entry) { return entry.first.startsWith(asks) || entry.first == held; };
        room = std::ranges::count_if(pending, ofSession) < kMostWaitingAsksPerSession;
    }
    if (room)
        return true;
    // A flood is logged as it grows (the 1st, 10th, 100th... ask turned
    // away), not line by line.
    static quint64 turnedAway = 0;
    const quint64 count = ++turnedAway;
    quint64 step = 1;
    while (step * 10 <= count)
        step *= 10;
    if (count == step)
        qCWarning(lcAgentAsks).noquote() << QStringLiteral(
            "Brenvix: %1 asks left for the terminal so far: too many wait on you already (%2 in all, at most %3 "
            "per session and %4 in all)")
                                                 .arg(count)
                                                 .arg(pending.size())
                                                 .arg(kMostWaitingAsksPerSession)
                                                 .arg(kMostWaitingAsks);
    return false;
}

void agents::giveUpAgentWaits(AppModel& model) {
    TextMap<Resume> waits;
    waits.swap(agentsState(model).pending);
    for (auto& [key, resume] : waits)
        resumeFromEventLoop(std::move(resume), std::nullopt);
}

QCoro::Task<std::optional<AgentDecision>> agents::waitForReview(AppModel& model, const QString& requestId,
                                                                double waitSeconds) {
    // The caller's text may not outlive the suspension: keep a copy.
    const QString id = requestId;
    // An older wait for the same request is given up.
    const std::shared_ptr<WaitState> state = registerWait(model, id);
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    agentsState(model).reviewTurns[id] = token;
    // The time-out gives up this wait only while no newer wait took the
    // request over and this one has not ended otherwise. It ends with the
    // wait, or with the model.
    std::weak_ptr<WaitState> weak = state;
    const WaitTimers timers(model);
    envOf(model).clock->callAfter(waitSeconds, timers.context(), [&model, id, token, weak] {
        const auto turn = agentsState(model).reviewTurns.find(id);
        if (turn == agentsState(model).reviewTurns.end() || turn->second != token) return;
        const std::shared_ptr<WaitState> wait = weak.lock();
        if (!wait || wait->resumed)
            return;
        agents::resumeAgentWait(model, id, std::nullopt);
    });
    // Nothing below touches the model: the wait may end after it is gone.
    const ForgetHandleOnExit forget{state};
    // A named awaiter: GCC 12 can destroy a temporary awaiter twice.
    WaitForDecision awaiter{state};
    std::optional<AgentDecision> decision = co_await awaiter;
    co_return decision;
}

QCoro::Task<std::optional<AgentDecision>> agents::waitForDecision(AppModel& model, const QString& requestId,
                                                                  bool closesOnExpiry, CancelToken hungUp) {
    const QString id = requestId;
    // The hold is read once; a negative one counts as none.
    const double hold = double(std::max<qint64>(0, coreState(model).prefs().agentHoldSeconds));
    const std::shared_ptr<WaitState> state = registerWait(model, id);
    const std::weak_ptr<WaitState> weak = state;

    // The hold's end acts only on this wait. An ask relayed to Slack stays
    // at least kRelayedHoldSeconds in all. The timers end with the wait, or
    // with the model.
    Clock& clock = *envOf(model).clock;
    const WaitTimers timers(model);
    QObject* context = timers.context();
    clock.callAfter(hold, context, [&model, &clock, context, id, weak, hold, closesOnExpiry] {
        if (!stillWaits(model, id, weak))
            return;
        if (hold < kRelayedHoldSeconds && coreState(model).agentRelays.contains(id)) {
            clock.callAfter(kRelayedHoldSeconds - hold, context, [&model, id, weak, closesOnExpiry] {
                expireWait(model, id, weak, closesOnExpiry);
            });
            return;
        }
        expireWait(model, id, weak, closesOnExpiry);
    });
    // The agent that hangs up withdraws this ask (not a newer one).
    const ModelPointer guard(&model);
    const quint64 watch = hungUp.onCancel([guard, id, weak] {
        if (guard && stillWaits(*guard, id, weak))
            agents::agentStoppedAsking(*guard, id);
    });

    // Nothing below touches the model: the wait may end after it is gone.
    const ForgetHandleOnExit forget{state};
    WaitForDecision awaiter{state};
    std::optional<AgentDecision> decision = co_await awaiter;
    hungUp.forget(watch);
    co_return decision;
}

void agents::rememberTerminalAsk(AppModel& model, const QString& id) {
    const Loop* card = firstLoop(coreState(model).loops(), id, [](const Loop&) { return true; });
    if (!card || card->kind != LoopKind::question || !card->agent || !card->agent->questions)
        return;
    // The same set asked again by the same session goes to the terminal.
    agentsState(model).askingInTerminal.insert(
        terminalAskKey(card->agent->sessionId, *card->agent->questions));
}

void agents::handBackToTerminal(AppModel& model, const QString& requestId, bool closesOnExpiry) {
    const QString id = requestId;
    if (!agentsState(model).pending.contains(id)) return;
    agents::rememberTerminalAsk(model, id);
    agents::resumeAgentWait(model, id, std::nullopt);
    if (!closesOnExpiry) {
        agents::settleAgentRelay(model, id, QStringLiteral("It's waiting in the terminal now"));
        return;
    }
    std::optional<Loop> copy;
    if (const Loop* card = firstLoop(coreState(model).loops(), id, [](const Loop&) { return true; }))
        copy = *card;
    closeLoop(model, id, QStringLiteral("Left for the terminal"), /*undoable=*/false, /*toast=*/false);
    if (copy)
        agents::showAskedInTerminal(model, *copy);
}

void agents::showAskedInTerminal(AppModel& model, const Loop& ask) {
    if (!ask.agent || (ask.kind != LoopKind::approval && ask.kind != LoopKind::question))
        return;
    // The agent asks in its terminal now: a card says so until it goes on.
    Loop terminal;
    terminal.id = QLatin1String(LoopIdPrefix::agentWait) + ask.agent->sessionId;
    terminal.source = ask.source;
    terminal.kind = LoopKind::waiting;
    terminal.status = LoopStatus::open;
    terminal.title = QStringLiteral("Asked you in the terminal");
    terminal.counterpart = ask.counterpart;
    terminal.why = ask.why;
    AgentRef agent;
    agent.sessionId = ask.agent->sessionId;
    agent.cwd = ask.agent->cwd;
    agent.tool = QStringLiteral("terminal");
    agent.detail = ask.kind == LoopKind::approval && ask.agent->detail ? *ask.agent->detail : ask.title;
    terminal.agent = agent;
    terminal.receivedAt = coreState(model).exactNow;
    takeIncomingLoop(model, std::move(terminal));
}

void agents::agentStoppedAsking(AppModel& model, const QString& requestId) {
    const QString id = requestId;
    if (!agents::resumeAgentWait(model, id, std::nullopt))
        return;
    const Loop* card =
        firstLoop(coreState(model).loops(), id, [](const Loop& l) { return l.status == LoopStatus::open; });
    if (card && card->kind != LoopKind::waiting)
        closeLoop(model, id, card->counterpart + QStringLiteral(" stopped asking"), /*undoable=*/false,
                  /*toast=*/false);
}

void agents::settleAgentAsks(AppModel& model, const QString& sessionId, std::optional<LoopKind> kind,
                             const QString& text) {
    const QString prefix = QStringLiteral("agent:") + sessionId + QLatin1Char(':');
    QStringList ids;
    for (const auto& [id, resume] : agentsState(model).pending)
        if (id.startsWith(prefix))
            ids.append(id);
    for (const QString& id : ids) {
        if (kind && !firstLoop(coreState(model).loops(), id, [&](const Loop& l) { return l.kind == *kind; }))
            continue;
        agents::resumeAgentWait(model, id, std::nullopt);
        closeLoop(model, id, text, /*undoable=*/false, /*toast=*/false);
    }
}

void agents::answerAgentAsk(AppModel& model, const QString& requestId, const AgentDecision& decision) {
    const QString id = requestId;
    const auto anyStatus = [](const Loop&) { return true; };
    const auto notDone = [](const Loop& l) { return l.status != Loop::Status::done; };
    // A review whose agent is between two calls still takes the answer: the
    // next call hands it over.
    const bool waiting = agentsState(model).pending.contains(id) ||
                         (agentsState(model).reviewLastCall.contains(id) &&
                          firstLoop(coreState(model).loops(), id, agents::isReviewRequest));

    // 1. An answer nobody waits for any more cannot be delivered: it is
    // neither shown nor logged as given. An instruction leaves the card as it
    // is; any other answer closes a card that is still open with the same
    // sentence.
    if (!waiting) {
        const Loop* card = firstLoop(coreState(model).loops(), id, anyStatus);
        const QString text = (card ? card->counterpart : QStringLiteral("The agent")) +
                             QStringLiteral(" stopped waiting here; answer it in the terminal");
        if (decision.kind() == AgentDecision::Case::next)
            showToast(model, Toast::plain(text, coreState(model).exactNow));
        else if (firstLoop(coreState(model).loops(), id, notDone))
            closeLoop(model, id, text, /*undoable=*/false, /*toast=*/true);
        return;
    }

    // 3. The answer to a review request is kept for the review flow.
    if (const AgentDecision::Answers* answers = decision.as<AgentDecision::Answers>()) {
        const Loop* review = firstLoop(coreState(model).loops(), id, agents::isReviewRequest);
        if (review)
            agentsState(model).reviewAnswers[id] =
                answers->byQuestion.empty() ? QString() : answers->byQuestion.begin()->second;
    }

    // 4. The waiting request takes the decision.
    agents::resumeAgentWait(model, id, decision);

    // 5-6. The closing sentence, and the card as it was before closing.
    const QString text = closingText(decision, firstLoop(coreState(model).loops(), id, anyStatus));
    std::optional<Loop> noted;
    if (const Loop* card = firstLoop(coreState(model).loops(), id, notDone)) noted = *card;

    // 7. Closed, with the sentence as a toast without undo.
    closeLoop(model, id, text, /*undoable=*/false, /*toast=*/true);

    // 8. The log.
    if (!noted)
        return;
    const Loop& card = *noted;
    switch (decision.kind()) {
    case AgentDecision::Case::next:
        data::recordActivity(model, Activity::Kind::answered, card,
                             decision.as<AgentDecision::Next>()->prompt);
        return;
    case AgentDecision::Case::allow:
        data::recordActivity(model, Activity::Kind::allowed, card, loggedDetail(card));
        return;
    case AgentDecision::Case::deny:
        data::recordActivity(model, Activity::Kind::denied, card, loggedDetail(card));
        return;
    case AgentDecision::Case::answers:
        data::recordActivity(model, Activity::Kind::answered, card,
                             answersText(decision.as<AgentDecision::Answers>()->byQuestion, card));
        return;
    case AgentDecision::Case::allowAlways: {
        const std::optional<JSONValue> always = card.agent ? card.agent->always : std::nullopt;
        const TextList rules = always ? ClaudeHooks::ruleTexts(*always) : TextList();
        QStringList lines;
        if (std::optional<QString> detail = loggedDetail(card))
            lines.append(*detail);
        const QString project = card.agent ? agents::hookProject(card.agent->cwd) : QStringLiteral("this project");
        lines.append(QStringLiteral("From now on in ") + project + QStringLiteral(": ") +
                     (always ? ClaudeHooks::rulesText(*always) : QString()) +
                     QStringLiteral(" (in .claude/settings.local.json)"));
        const std::optional<QString> entry =
            data::recordActivity(model, Activity::Kind::allowed, card, lines.join(QLatin1Char('\n')));
        // One rule written for one project can be taken back from the history.
        const JSONValue* list = always ? always->find(QStringLiteral("rules")) : nullptr;
        const bool oneRule = list && list->asArray() && list->asArray()->size() == 1 && rules.size() == 1;
        if (entry && card.agent && !card.agent->cwd.isEmpty() && oneRule)
            data::attachAllowedRule(model, *entry, rules.front(), card.agent->cwd);
        return;
    }
    }
}

QString agents::hookProject(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    const QString trimmed = path.left(end);
    if (trimmed == QStringLiteral("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

bool agents::isReviewRequest(const Loop& loop) {
    return loop.kind == Loop::Kind::question && loop.agent && loop.agent->tool == QStringLiteral("request_review");
}

void agents::leaveToTerminal(AppModel& model, const QString& requestId) {
    const QString id = requestId;
    const Loop* card =
        firstLoop(coreState(model).loops(), id, [](const Loop& l) { return l.status != Loop::Status::done; });
    if (!card)
        return;
    agents::rememberTerminalAsk(model, id);
    agents::resumeAgentWait(model, id, std::nullopt);
    closeLoop(model, id, QStringLiteral("Left for the terminal"), /*undoable=*/false, /*toast=*/true);
}

void agents::setAsideReview(AppModel& model, const QString& requestId) {
    const QString id = requestId;
    const Loop* found = firstLoop(coreState(model).loops(), id, [](const Loop& l) {
        return l.status != Loop::Status::done && agents::isReviewRequest(l);
    });
    if (!found)
        return;
    const Loop card = *found;
    agentsState(model).reviewAnswers[id] = QStringLiteral("\u0001set-aside");
    agents::resumeAgentWait(model, id, AgentDecision::deny());
    closeLoop(model, id, QStringLiteral("Set aside without an answer"), /*undoable=*/false, /*toast=*/true);
    // Put away, not refused: the agent hears a denial, the history a dismissal.
    data::recordActivity(model, Activity::Kind::dismissed, card, loggedDetail(card));
}

bool agents::quietAtTerminalNow(const AppModel& model) {
    if (!coreState(model).prefs().quietAtTerminal) return false;
    if (!agentsState(model).isAtAgent || !agentsState(model).isAtAgent()) return false;
    const std::optional<QString> token = list::slackUserToken(model);
    const bool relaySetUp = coreState(model).prefs().slackWhenAway && token && !token->isEmpty() &&
                            sourcesState(model).slackIdentity.has_value();
    if (!relaySetUp)
        return true;
    return agentsState(model).secondsIdle && agentsState(model).secondsIdle() < kAwayIdleSeconds;
}

} // namespace brx
