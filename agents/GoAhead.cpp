/*
 * Tells the agent session behind a card that the steps it handed over are done, and carries out
 * the actions on single steps. goAheadRoute picks how the session can be reached and sendGoAhead
 * acts on that choice. tellAgent sends at once when the steps are done and otherwise notes a wish,
 * which goAheadIfWanted later uses up. The wishes, the queued texts and the record of what was
 * sent live in the agents state.
 */
#include "agents/GoAhead.h"

#include "agents/AgentAsks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/TextCharacters.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/PanelTouch.h"
#include "model/Toast.h"

#include <QLoggingCategory>
#include <QUrl>
#include <optional>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcGoAhead, "brenvix.agents")

constexpr double kAtWorkSeconds = 7200;

// Marking the plan may change the model's cards, so a pointer from findLoop is not used after this
// call: callers copy what they need first or look the card up again.
void startPlanBeforeStepAction(AppModel& model) {
    if (isPlanDue(model)) markPlanStarted(model);
}

// The lookup is a hook that may be unset. The card then has no session, and so no route.
std::optional<AgentSessionRef> goAheadSession(const Loop& card) {
    const auto& of = appWiring().agentSessionOf;
    return of ? of(card) : std::nullopt;
}

bool cardHasSteps(const Loop& card) { return card.steps && !card.steps->empty(); }

// Reads card.steps without a test, so the caller must know that the card has steps.
bool everyStepDone(const Loop& card) {
    return std::all_of(card.steps->begin(), card.steps->end(), [](const HandoffStep& s) { return s.doneAt.has_value(); });
}

// Unicode letters, marks and digits, "-" and "_": none of them means
// anything to the shell the resume command runs in.
bool isResumeIdCharacter(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'-' || c == U'_';
}

void goAheadNotice(AppModel& model, const QString& text, bool needsAttention = false) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.needsAttention = needsAttention;
    showToast(model, std::move(toast));
}

// Null for a missing card, a card without steps or an index out of range. The pointer leads into
// the card's own list, so it is good only while that card stays unchanged.
const HandoffStep* handedStepAt(const Loop* card, qsizetype index) {
    if (!card || !card->steps || index < 0 || index >= qsizetype(card->steps->size()))
        return nullptr;
    return &(*card->steps)[std::size_t(index)];
}

} // namespace

// The order of the tests decides: a session that is both held and recently heard from is answered
// as held, and copying is what remains when nothing more direct applies.
std::optional<agents::GoAheadRoute> agents::goAheadRoute(const AppModel& model, const Loop& card) {
    if (!cardHasSteps(card))
        return std::nullopt;
    const std::optional<AgentSessionRef> session = goAheadSession(card);
    if (!session)
        return std::nullopt;
    // sendGoAhead answers the ask under this same key, so the two spellings must stay alike.
    if (agentsState(model).heldForPrompt().contains(QStringLiteral("agent-wait:") + session->sessionId))
        return GoAheadRoute::held;
    // Stands before the at-work test, so a Cursor session gets a copy even when it was heard from
    // a minute ago.
    if (session->agent == LoopSource::cursor)
        return GoAheadRoute::copy;
    const TextMap<AgentWork>& working = coreState(model).agentsWorking();
    // Heard from 7,199 s ago is still at work; 7,200 s ago is not, and the tests below decide.
    if (const auto work = working.find(session->sessionId);
        work != working.end() && coreState(model).exactNow - work->second.heardAt < kAtWorkSeconds)
        return GoAheadRoute::atWork;
    // Reopening is offered only when the resume command can be built; an unfit id or folder falls
    // back to copying.
    if (session->agent == LoopSource::claudeCode &&
        agentsState(model).sessionsClosed.contains(session->sessionId))
        return claudeResumeCommand(session->sessionId, session->cwd) ? GoAheadRoute::reopen : GoAheadRoute::copy;
    return GoAheadRoute::copy;
}

// Ticks each step without looking at doneAt, so the text is true only for a card whose steps are
// all done.
QString agents::checkedStepLines(const Loop& card) {
    QStringList lines;
    if (card.steps)
        for (const HandoffStep& step : *card.steps)
            lines.append(QStringLiteral("\u2713 ") + step.title);
    return lines.join(QLatin1Char('\n'));
}

QString agents::goAheadText(const Loop& card) {
    return QStringLiteral("The steps you handed me are done:\n") + checkedStepLines(card) +
           QStringLiteral("\nCarry on from there.");
}

std::optional<QString> agents::claudeResumeCommand(const QString& session, const QString& folder) {
    const QList<uint> id = session.toUcs4();
    // The id goes into the command without quotes, so one character outside the permitted set
    // refuses the whole command.
    if (id.isEmpty() || !std::all_of(id.begin(), id.end(), isResumeIdCharacter))
        return std::nullopt;
    if (!folder.startsWith(QLatin1Char('/')) || folder.contains(QLatin1Char('\n')) || folder.contains(QChar(0)))
        return std::nullopt;
    // Compared by component: /a/../b is refused, while /a..b passes.
    const QStringList components = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.contains(QStringLiteral("..")))
        return std::nullopt;
    QString quoted = folder;
    // Inside single quotes the shell gives no character a meaning but the closing quote. Each
    // quote in the folder therefore ends the quoting, adds an escaped quote and starts again:
    // /it's becomes '/it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    // The && keeps claude from starting in the wrong folder when cd fails, and exec puts it in the
    // shell's place.
    return QStringLiteral("cd '") + quoted + QStringLiteral("' && exec claude --resume ") + session;
}

void agents::sendGoAhead(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    if (!found)
        return;
    // A copy, because the steps below change the model while the card is still needed.
    const Loop card = *found;
    const std::optional<AgentSessionRef> session = goAheadSession(card);
    const std::optional<GoAheadRoute> route = goAheadRoute(model, card);
    if (!session || !route)
        return;
    const QString text = goAheadText(card);
    const QString name = sourceDisplayName(session->agent);
    QString said;
    switch (*route) {
    case GoAheadRoute::held:
        answerAgentAsk(model, QStringLiteral("agent-wait:") + session->sessionId, AgentDecision::next(text));
        said = QStringLiteral("Told ") + name + QStringLiteral(" the steps are done");
        break;
    case GoAheadRoute::atWork:
        // One text is kept per session, so a later go-ahead replaces one still queued.
        agentsState(model).mutateGoAheadsQueued(
            [&](TextMap<QString>& queued) { queued[session->sessionId] = text; });
        said = name + QStringLiteral(" hears the steps are done when its turn ends");
        break;
    case GoAheadRoute::reopen: {
        // Copied before the terminal is tried, so the text is ready to paste whether or not it
        // opens.
        agentsState(model).copyPrompt(text);
        const QString command = claudeResumeCommand(session->sessionId, session->cwd).value_or(QString());
        const bool opened = agentsState(model).runInTerminal(command, QStringLiteral("Brenvix ") +
                                                                          session->sessionId.left(8));
        if (opened) {
            // Cleared only on success. After a failure the session still counts as closed, and
            // another try can take the reopen route again.
            agentsState(model).sessionsClosed.erase(session->sessionId);
            said = name + QStringLiteral("'s session opens again in Terminal. The go-ahead is copied: paste it there "
                                         "and press Return.");
        } else {
            said = QStringLiteral("Couldn't open ") + name +
                   QStringLiteral("'s session again, so the go-ahead is copied. Paste it there.");
        }
        break;
    }
    case GoAheadRoute::copy:
        agentsState(model).copyPrompt(text);
        said = name + QStringLiteral("'s session isn't waiting on Brenvix, so the go-ahead is copied. Paste it there.");
        break;
    }
    goAheadNotice(model, said);
    // Recorded on every route, also where the user still has to paste the text.
    agentsState(model).mutateGoAheadSent([&](TextSet& sent) { sent.insert(id); });
}

void agents::tellAgent(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || card->status != Loop::Status::open || !cardHasSteps(*card))
        return;
    startPlanBeforeStepAction(model);
    card = findLoop(model, id);
    if (!card)
        return;
    if (everyStepDone(*card)) {
        sendGoAhead(model, id);
        return;
    }
    // Works as a switch: a second call before the steps are done takes the wish back.
    agentsState(model).mutateGoAheadWanted([&](TextSet& wanted) {
        if (!wanted.erase(id))
            wanted.insert(id);
    });
}

// Does not check the steps itself, though the text it sends says they are done, so it belongs
// after the last step is ticked. The wish is erased before sending and is used up even when
// sendGoAhead finds no route.
void agents::goAheadIfWanted(AppModel& model, const QString& id) {
    if (!agentsState(model).goAheadWanted().contains(id)) return;
    agentsState(model).mutateGoAheadWanted([&](TextSet& wanted) { wanted.erase(id); });
    sendGoAhead(model, id);
}

void agents::openStepLink(AppModel& model, const QString& id, qsizetype index) {
    const HandoffStep* step = handedStepAt(findLoop(model, id), index);
    if (!step || !step->link)
        return;
    const Url link = *step->link;
    // An agent writes these steps, maybe from mail it read: only a web page
    // is opened, never a file, a script or a link that starts an agent.
    if (!isWebLinkWithHost(link.text)) {
        qCWarning(lcGoAhead) << "refused a hand-off step link that is not a web page";
        return;
    }
    // Comes after the link test, so a refused link does not start the plan.
    startPlanBeforeStepAction(model);
    agentsState(model).openStepPage(link);
}

void agents::copyStep(AppModel& model, const QString& id, qsizetype index) {
    const HandoffStep* step = handedStepAt(findLoop(model, id), index);
    if (!step || !step->copy)
        return;
    const QString text = shownCommand(*step->copy);
    startPlanBeforeStepAction(model);
    agentsState(model).copyPrompt(text);
    goAheadNotice(model, QStringLiteral("Copied"));
}

bool agents::openInTerminal(AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card)
        return false;
    // An agent's own card names its folder itself, and without one there is no second try through
    // the session. Hand-offs and cards from other sources ask for the session's folder.
    const bool agentsOwnCard = (card->source == LoopSource::claudeCode || card->source == LoopSource::codex ||
                                card->source == LoopSource::cursor) &&
                               card->kind != Loop::Kind::handoff;
    std::optional<QString> folder;
    if (agentsOwnCard) {
        if (card->agent)
            folder = card->agent->cwd;
    } else if (const std::optional<AgentSessionRef> session = goAheadSession(*card)) {
        folder = session->cwd;
    }
    // No folder, or a relative one, ends quietly; only a terminal that fails to open raises a
    // notice.
    if (!folder || !folder->startsWith(QLatin1Char('/')))
        return false;
    startPlanBeforeStepAction(model);
    if (agentsState(model).openFolderInTerminal(Url(QUrl::fromLocalFile(*folder).toString()))) return true;
    goAheadNotice(model, QStringLiteral("Couldn't open ") + hookProject(*folder) + QStringLiteral(" in your terminal"), true);
    return false;
}

QString agents::shownCommand(const QString& command) {
    QString text = strippingInvisibles(command);
    // The directional marks and joiners that the general stripping keeps.
    text.remove(QChar(0x200E));
    text.remove(QChar(0x200F));
    text.remove(QChar(0x061C));
    text.remove(QChar(0x200C));
    // An emoji joined by U+200D falls apart into its single signs here.
    text.remove(QChar(0x200D));
    return text;
}

} // namespace brx
