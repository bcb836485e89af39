/*
 * Lets a coding agent ask for a review through repeated tool calls that share one card.
 * requestReview checks the arguments, takes an answer already stored, adds or renews the card,
 * posts its banner and waits; if no answer comes in that time, it tells the agent to call again
 * with the same id. Entries in agentsState keyed by card id carry the review between calls: the
 * stored answer, the token of the latest call and whether the banner was posted. A call that timed
 * out also starts a timer, which closes the card unless a newer call has replaced the token.
 */
#include "agents/AgentReviews.h"

#include "agents/AgentAsks.h"
#include "agents/PrepTools.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "ui/Notifier.h"

#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kMaxTitle = 300;
constexpr qsizetype kMaxID = 80;
constexpr qsizetype kMaxChoice = 40;
constexpr qsizetype kMaxDetails = 6000;
constexpr qsizetype kMaxProject = 60;
// Stored in place of an answer when the user sets the review aside. The leading control character
// keeps it apart from ordinary words such as a choice reading "set-aside".
const QString kSetAside = QStringLiteral("\u0001set-aside");

bool breaksLine(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Splits at line breaks, drops the empty pieces and joins the rest with one space: "Ship
// it\r\n\r\nnow" becomes "Ship it now". A title made only of breaks or blanks comes out empty,
// which requestReview refuses.
QString oneLine(const QString& title) {
    QStringList pieces;
    QString piece;
    for (QChar c : title) {
        if (breaksLine(c)) {
            if (!piece.isEmpty()) pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty()) pieces << piece;
    return pieces.join(u' ').trimmed();
}

QString stillWaiting(const QString& reviewID) {
    return QStringLiteral("Still waiting for the user's answer (review id \"") + reviewID +
           QStringLiteral("\"). Call request_review again with the same id to keep waiting; don't act on it before "
                          "they answer.");
}

// The answer stored for the review, taken out.
std::optional<QString> takeAnswer(AppModel& model, const QString& cardID) {
    TextMap<QString>& answers = agentsState(model).reviewAnswers;
    const auto found = answers.find(cardID);
    if (found == answers.end()) return std::nullopt;
    // Copied before the erase, which ends the life of the stored text. Taking it out means that an
    // answer is reported to the agent once.
    QString answer = found->second;
    answers.erase(found);
    return answer;
}

// After a call timed out: the agent has until the review wait and its grace
// to call again; otherwise the review is given up and its card closes.
void startGiveUp(AppModel& model, const QString& cardID, const QString& token, LoopSource agent) {
    // The timer may fire after the model is gone, so it holds a weak pointer and looks everything
    // up again by id.
    ModelPointer weak(&model);
    envOf(model).clock->callAfter(
        agentsState(model).reviewWait + agentsState(model).reviewGrace, modelObject(model),
        [weak, cardID, token, agent] {
            if (!weak) return;
            AppModel& m = *weak;
            const auto last = agentsState(m).reviewLastCall.find(cardID);
            // Each call writes its own token, so a timer acts only if its call is still the
            // latest. If call A times out and call B arrives before A's timer fires, the token is
            // B's and A's timer does nothing. Once an answer has been delivered there is no token
            // left, and the timer ends here too.
            if (last == agentsState(m).reviewLastCall.end() || last->second != token) return;
            agentsState(m).reviewLastCall.erase(cardID);
            agentsState(m).reviewAnswers.erase(cardID);
            agentsState(m).reviewBannerPosted.erase(cardID);
            const Loop* card = findLoop(m, cardID);
            // The card may have been removed or closed during the grace time; only one that is
            // still open is closed here.
            if (card && card->status == LoopStatus::open)
                closeLoop(m, cardID, sourceDisplayName(agent) + QStringLiteral(" stopped asking"),
                          /*undoable=*/false, /*toast=*/false);
        });
}

void postBanner(AppModel& model, const QString& cardID, const QString& title, const QString& project,
                const TextList& choices, LoopSource agent) {
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier) return;
    const Preferences& prefs = coreState(model).prefs();
    QString heading, body;
    // With the simple window, the heading is the card's own text and the body names the project;
    // otherwise the heading names the agent and the body holds the title.
    if (prefs.simpleWindow && !prefs.classicLook) {
        const Loop* card = findLoop(model, cardID);
        heading = card ? Notifier::loopText(*card) : sourceDisplayName(agent);
        body = QStringLiteral("Asks you to review") + (project.isEmpty() ? QString() : QStringLiteral(" in ") + project);
    } else {
        heading = sourceDisplayName(agent) + QStringLiteral(" asks you to review");
        body = title;
    }
    // The choices are registered first because the post needs the category that this returns.
    const QString category = notifier->registerQuestion(std::vector<QString>(choices.begin(), choices.end()));
    notifier->post(cardID, {}, heading, body, Notifier::Weight::needsYou, std::nullopt, std::nullopt, category);
}

} // namespace

// The agent is part of the id, so two agents that use the same review id get separate cards.
// Trimming makes " r1 " and "r1" the same review.
QString agents::reviewCardID(LoopSource agent, const QString& reviewID) {
    return QStringLiteral("agent:review-") + enumText(agent) + u':' + reviewID.trimmed();
}

QString agents::reviewAnswerText(const QString& answer, const QString& reviewID) {
    if (answer == kSetAside)
        return QStringLiteral("The user set this aside without answering (review id \"") + reviewID +
               QStringLiteral("\"). Don't go ahead with it; mention it in your reply instead.");
    return QStringLiteral("The user answered: \u201c") + answer + QStringLiteral("\u201d.");
}

// The arguments are taken by value because the coroutine outlives the call that started it. Bad
// arguments are refused before the stored answer, the card or the token is touched, so the agent
// can correct its call and lose nothing.
QCoro::Task<ToolReply> agents::requestReview(ModelPointer model, AgentReviewRequest request,
                                             LoopSource agent) {
    if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
    const QString title = oneLine(request.title);
    if (title.isEmpty())
        co_return ToolReply{QStringLiteral("Send a title: what the user is to review or decide, in a line."), true};
    if (characterCount(title) > kMaxTitle)
        co_return ToolReply{QStringLiteral("Keep the title to one line, under %1 characters; put the rest in details.")
                                .arg(kMaxTitle),
                            true};
    const QString reviewID = request.id ? request.id->trimmed() : QString();
    if (reviewID.isEmpty() || characterCount(reviewID) > kMaxID)
        co_return ToolReply{QStringLiteral("Send an id for this review (up to 80 characters), and the same id again "
                                           "to keep waiting for its answer."),
                            true};
    TextList choices;
    TextSet seen;
    bool choicesOK = true;
    for (const QString& c : request.choices.value_or(TextList{QStringLiteral("Approve"), QStringLiteral("Request changes")})) {
        const QString t = c.trimmed();
        if (t.isEmpty()) continue;
        // Choices that differ only in case count as the same, so "Approve" and "approve" are
        // refused. Blank ones were skipped above: "Yes", "", "No" leaves two valid choices.
        if (characterCount(t) > kMaxChoice || !seen.insert(lowercased(t)).second) choicesOK = false;
        choices.push_back(t);
    }
    if (!choicesOK || choices.size() < 2 || choices.size() > 4)
        co_return ToolReply{QStringLiteral("Give two to four different choices, each under 40 characters (or leave "
                                           "choices out for Approve and Request changes)."),
                            true};
    const QString cardID = reviewCardID(agent, reviewID);
    // The user may have answered between two calls. Looking here first returns that answer at
    // once, and the cleared token stops the timer left by the earlier call.
    if (const std::optional<QString> answer = takeAnswer(*model, cardID)) {
        agentsState(*model).reviewLastCall.erase(cardID);
        co_return ToolReply{reviewAnswerText(*answer, reviewID), false};
    }
    // A review waits under its card's id, which holds the agent as its
    // session: past the caps on waiting asks, a new one is turned away.
    if (!isAsking(*model, cardID) && !roomForWaitingAsk(*model, QStringLiteral("review-") + enumText(agent)))
        co_return ToolReply{QStringLiteral("Too many requests wait on the user already; ask in the terminal instead."),
                            true};
    QString details = request.details ? request.details->trimmed() : QString();
    // Long details are cut, not refused: 6500 characters become the first 6000, trimmed, with an
    // ellipsis after them.
    if (characterCount(details) > kMaxDetails)
        details = firstCharacters(details, kMaxDetails).trimmed() + QStringLiteral("\u2026");
    const std::optional<QString> detail = details.isEmpty() ? std::nullopt : std::optional<QString>(details);
    const QString project = firstCharacters(request.project ? request.project->trimmed() : QString(), kMaxProject);

    AgentQuestion question;
    question.question = title;
    question.header = QStringLiteral("Review");
    for (const QString& c : choices)
        question.options.push_back(AgentQuestion::Option{c, std::nullopt});
    question.multiSelect = false;

    const Loop* open = findLoop(*model, cardID);
    // An open card means that the agent is calling again, so it is updated in place and keeps its
    // position and its answer controls.
    if (open && open->status == LoopStatus::open) {
        list::renewReviewRequest(*model, cardID, title, detail, question);
    } else {
        // A card that is no longer open may still hold this id from an earlier round. It is
        // removed first, so that the new card does not share its id with an old one.
        if (findLoop(*model, cardID)) {
            std::vector<Loop> loops = coreState(*model).loops();
            std::erase_if(loops, [&](const Loop& l) { return l.id == cardID; });
            coreState(*model).setLoops(std::move(loops));
            refreshPill(*model);
        }
        // Forgets the earlier round's banner, so that the new card can post its own.
        agentsState(*model).reviewBannerPosted.erase(cardID);
        Loop card;
        card.id = cardID;
        card.source = agent;
        card.kind = LoopKind::question;
        card.status = LoopStatus::open;
        card.title = title;
        card.counterpart = sourceDisplayName(agent);
        card.why = project;
        card.rank = 0;
        card.receivedAt = coreState(*model).exactNow;
        AgentRef ref;
        ref.sessionId = QStringLiteral("review-") + reviewID;
        ref.cwd = project;
        ref.tool = QStringLiteral("request_review");
        ref.detail = detail;
        ref.questions = AgentQuestionList{question};
        card.agent = ref;
        card.prepFor = agents::prepRefForCard(*model, request.card, agent);
        addLoop(*model, card);
        // A new review goes to the user's own Slack conversation once the
        // user is away; a later call of the same review changes the card in
        // place and asks nothing more there.
        relayWhenAwayStep(*model, cardID);
    }
    // One banner per card, however often the agent calls again. While things are quiet at the
    // terminal no mark is made, so a later call can still post it.
    if (!agentsState(*model).reviewBannerPosted.contains(cardID) && !quietAtTerminalNow(*model)) {
        agentsState(*model).reviewBannerPosted.insert(cardID);
        postBanner(*model, cardID, title, project, choices, agent);
    }
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Must be set before the wait: from here on, timers of earlier calls find a token that is not
    // theirs and leave the card open.
    agentsState(*model).reviewLastCall[cardID] = token;
    co_await waitForReview(*model, cardID, agentsState(*model).reviewWait);
    // The model can go away while the coroutine is suspended, so the pointer is tested again
    // before use.
    if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
    // The stored answer, not the end of the wait, tells whether the user replied; finding none
    // means that the time ran out.
    if (const std::optional<QString> answer = takeAnswer(*model, cardID)) {
        agentsState(*model).reviewLastCall.erase(cardID);
        co_return ToolReply{reviewAnswerText(*answer, reviewID), false};
    }
    // Started only after the wait has ended, so the agent gets the full review wait plus the grace
    // time to call again.
    startGiveUp(*model, cardID, token, agent);
    co_return ToolReply{stillWaiting(reviewID), false};
}

} // namespace brx
