#include "agents/AgentReviews.h"

#include "agents/AgentAsks.h"
#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "agents/PrepTools.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopProperties.h"
#include "ui/Notifier.h"

#include <QUuid>

namespace brx {

namespace {

constexpr qsizetype kMaxTitle = 300;
constexpr qsizetype kMaxID = 80;
constexpr qsizetype kMaxChoice = 40;
constexpr qsizetype kMaxDetails = 6000;
constexpr qsizetype kMaxProject = 60;
const QString kSetAside = QStringLiteral("\u0001set-aside");

bool breaksLine(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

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
    TextMap<QString>& answers = model.agents().reviewAnswers;
    const auto found = answers.find(cardID);
    if (found == answers.end()) return std::nullopt;
    QString answer = found->second;
    answers.erase(found);
    return answer;
}

// After a call timed out: the agent has until the review wait and its grace
// to call again; otherwise the review is given up and its card closes.
void startGiveUp(AppModel& model, const QString& cardID, const QString& token, LoopSource agent) {
    QPointer<AppModel> weak(&model);
    model.env().clock->callAfter(model.agents().reviewWait + model.agents().reviewGrace, &model,
                                 [weak, cardID, token, agent] {
                                     if (!weak) return;
                                     AppModel& m = *weak;
                                     const auto last = m.agents().reviewLastCall.find(cardID);
                                     if (last == m.agents().reviewLastCall.end() || last->second != token) return;
                                     m.agents().reviewLastCall.erase(cardID);
                                     m.agents().reviewAnswers.erase(cardID);
                                     m.agents().reviewBannerPosted.erase(cardID);
                                     const Loop* card = m.findLoop(cardID);
                                     if (card && card->status == LoopStatus::open)
                                         m.closeLoop(cardID, sourceDisplayName(agent) + QStringLiteral(" stopped asking"),
                                                     /*undoable=*/false, /*toast=*/false);
                                 });
}

void postBanner(AppModel& model, const QString& cardID, const QString& title, const QString& project,
                const TextList& choices, LoopSource agent) {
    const std::shared_ptr<Notifier>& notifier = model.list().notifier;
    if (!notifier) return;
    const Preferences& prefs = model.core().prefs();
    QString heading, body;
    if (prefs.simpleWindow && !prefs.classicLook) {
        const Loop* card = model.findLoop(cardID);
        heading = card ? Notifier::loopText(*card) : sourceDisplayName(agent);
        body = QStringLiteral("Asks you to review") + (project.isEmpty() ? QString() : QStringLiteral(" in ") + project);
    } else {
        heading = sourceDisplayName(agent) + QStringLiteral(" asks you to review");
        body = title;
    }
    const QString category = notifier->registerQuestion(std::vector<QString>(choices.begin(), choices.end()));
    notifier->post(cardID, {}, heading, body, Notifier::Weight::needsYou, std::nullopt, std::nullopt, category);
}

} // namespace

QString agents::reviewCardID(LoopSource agent, const QString& reviewID) {
    return QStringLiteral("agent:review-") + enumText(agent) + u':' + reviewID.trimmed();
}

QString agents::reviewAnswerText(const QString& answer, const QString& reviewID) {
    if (answer == kSetAside)
        return QStringLiteral("The user set this aside without answering (review id \"") + reviewID +
               QStringLiteral("\"). Don't go ahead with it; mention it in your reply instead.");
    return QStringLiteral("The user answered: \u201c") + answer + QStringLiteral("\u201d.");
}

QCoro::Task<ToolReply> agents::requestReview(QPointer<AppModel> model, AgentReviewRequest request, LoopSource agent) {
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
        if (characterCount(t) > kMaxChoice || !seen.insert(lowercased(t)).second) choicesOK = false;
        choices.push_back(t);
    }
    if (!choicesOK || choices.size() < 2 || choices.size() > 4)
        co_return ToolReply{QStringLiteral("Give two to four different choices, each under 40 characters (or leave "
                                           "choices out for Approve and Request changes)."),
                            true};
    const QString cardID = reviewCardID(agent, reviewID);
    if (const std::optional<QString> answer = takeAnswer(*model, cardID)) {
        model->agents().reviewLastCall.erase(cardID);
        co_return ToolReply{reviewAnswerText(*answer, reviewID), false};
    }
    // A review waits under its card's id, which holds the agent as its
    // session: past the caps on waiting asks, a new one is turned away.
    if (!isAsking(*model, cardID) && !roomForWaitingAsk(*model, QStringLiteral("review-") + enumText(agent)))
        co_return ToolReply{QStringLiteral("Too many requests wait on the user already; ask in the terminal instead."),
                            true};
    QString details = request.details ? request.details->trimmed() : QString();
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

    const Loop* open = model->findLoop(cardID);
    if (open && open->status == LoopStatus::open) {
        model->changeLoop(cardID, [&](Loop& l) {
            l.title = title;
            if (l.agent) {
                l.agent->detail = detail;
                l.agent->questions = AgentQuestionList{question};
            }
        });
    } else {
        if (model->findLoop(cardID)) {
            std::vector<Loop> loops = model->core().loops();
            std::erase_if(loops, [&](const Loop& l) { return l.id == cardID; });
            model->core().setLoops(std::move(loops));
            model->refreshPill();
        }
        model->agents().reviewBannerPosted.erase(cardID);
        Loop card;
        card.id = cardID;
        card.source = agent;
        card.kind = LoopKind::question;
        card.status = LoopStatus::open;
        card.title = title;
        card.counterpart = sourceDisplayName(agent);
        card.why = project;
        card.rank = 0;
        card.receivedAt = model->core().exactNow;
        AgentRef ref;
        ref.sessionId = QStringLiteral("review-") + reviewID;
        ref.cwd = project;
        ref.tool = QStringLiteral("request_review");
        ref.detail = detail;
        ref.questions = AgentQuestionList{question};
        card.agent = ref;
        card.prepFor = agents::prepRefForCard(*model, request.card, agent);
        model->addLoop(card);
        // A new review goes to the user's own Slack conversation once the
        // user is away; a later call of the same review changes the card in
        // place and asks nothing more there.
        relayWhenAwayStep(*model, cardID);
    }
    if (!model->agents().reviewBannerPosted.contains(cardID) && !quietAtTerminalNow(*model)) {
        model->agents().reviewBannerPosted.insert(cardID);
        postBanner(*model, cardID, title, project, choices, agent);
    }
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    model->agents().reviewLastCall[cardID] = token;
    co_await waitForReview(*model, cardID, model->agents().reviewWait);
    if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
    if (const std::optional<QString> answer = takeAnswer(*model, cardID)) {
        model->agents().reviewLastCall.erase(cardID);
        co_return ToolReply{reviewAnswerText(*answer, reviewID), false};
    }
    startGiveUp(*model, cardID, token, agent);
    co_return ToolReply{stillWaiting(reviewID), false};
}

} // namespace brx
