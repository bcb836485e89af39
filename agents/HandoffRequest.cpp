/*
 * Turns the steps a coding agent leaves for the user into a hand-off card. handleHandoff vets the
 * HTTP request and decodes its body, receiveHandoff checks it and builds the steps' message
 * drafts, and takeHandoff then writes the card in one go, without suspending. The card id comes
 * from the agent and the request's own id, so sending the same id again refreshes the same card
 * instead of adding one. Building drafts suspends, so the model pointer has to be tested again
 * after each await. The AppWiring hooks are optional, and each is tested before it is called.
 */
#include "agents/HandoffRequest.h"
#include "agents/PrepTools.h"

#include "agents/AgentDrafts.h"
#include "agents/DraftConversation.h"
#include "agents/HandoffSteps.h"
#include "agents/HookToken.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/AgentDraft.h"
#include "model/records/SendReport.h"
#include "ui/Notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

BRX_RECORD_IMPL(HandoffRequest::Step, BRX_HANDOFFREQUEST_STEP_FIELDS)
BRX_RECORD_IMPL(HandoffRequest, BRX_HANDOFFREQUEST_FIELDS)

namespace {

// The limits are inclusive: a title of 100 characters passes and one of 101 is refused. The
// refusal sentences in problem() print these constants, so a changed limit also changes what the
// agent reads.
constexpr qsizetype kTitleLimit = 100;
constexpr qsizetype kStepLimit = 12;
constexpr qsizetype kStepTitleLimit = 140;
constexpr qsizetype kDetailLimit = 1500;
constexpr qsizetype kCopyLimit = 500;
// Part of how a card is found again: with another value, a request id longer than the cut would
// give a different card id, and a resend would miss the card it made before.
constexpr qsizetype kSlugLimit = 64;

const QByteArray kHandoffContentType = "application/json";

HTTPResponse handoffAnswer(int status, QByteArray body = {}) {
    return HTTPResponse{status, kHandoffContentType, std::move(body)};
}

// The message goes through QJsonObject, which escapes quotes and line breaks, so a sentence that
// quotes the agent's own text still gives valid JSON.
HTTPResponse handoffRefusal(const QString& message) {
    return handoffAnswer(400, QJsonDocument(QJsonObject{{"error", message}}).toJson(QJsonDocument::Compact));
}

const QString& undecodableText() {
    static const QString text = QStringLiteral("Send JSON with a title and a list of steps, each with a title.");
    return text;
}

// A step's text trimmed; none when nothing is left.
std::optional<QString> stepTextTrimmed(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString trimmed = trimmedText(*text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// False for an empty list, which is why problem() tests for missing steps separately.
template <class Test> bool anyHandoffStep(const HandoffRequest& r, Test test) {
    return std::any_of(r.steps.begin(), r.steps.end(), test);
}

// Posts the notification for a new or reopened card; without a notifier nothing happens. It reads
// the count from card.steps, so the steps must be on the card by then. One step reads "a step",
// three read "3 steps".
void announceHandoff(AppModel& model, const Loop& card, LoopSource agent) {
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier)
        return;
    const qsizetype count = card.steps ? qsizetype(card.steps->size()) : 0;
    const QString steps = count == 1 ? QStringLiteral("a step") : QString::number(count) + QStringLiteral(" steps");
    const Preferences& prefs = coreState(model).prefs();
    // In the simple window the card's own text leads and "Handed you 3 steps" follows; otherwise
    // the agent's name leads and the card's title becomes the body. The classic look overrides the
    // simple setting.
    const bool simple = prefs.simpleWindow && !prefs.classicLook;
    const QString title =
        simple ? Notifier::loopText(card) : sourceDisplayName(agent) + QStringLiteral(" handed you ") + steps;
    const QString body = simple ? QStringLiteral("Handed you ") + steps : card.title;
    // The notifier escapes the texts for the notification server, and asks
    // passively while the user is in a meeting.
    notifier->post(card.id, {}, title, body, Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

} // namespace

std::optional<Url> HandoffRequest::Step::linkURL() const {
    if (!link)
        return std::nullopt;
    const QString text = trimmedText(*link);
    if (text.isEmpty() || !isWebLinkWithHost(text))
        return std::nullopt;
    return Url(text);
}

// The order decides which sentence the agent gets when several checks fail: the title, the number
// of steps, then the steps' parts, with proposed messages last. Each check runs over all steps
// before the next begins, so a missing title in step 5 is reported before a long detail in step 1.
std::optional<QString> HandoffRequest::problem() const {
    const QString trimmedTitle = trimmedText(title);
    if (trimmedTitle.isEmpty())
        return QStringLiteral("Give the list a title: what the steps achieve.");
    if (characterCount(trimmedTitle) > kTitleLimit)
        return QStringLiteral("Keep the title under ") + QString::number(kTitleLimit) + QStringLiteral(" characters.");
    if (steps.empty())
        return QStringLiteral("Add at least one step.");
    if (qsizetype(steps.size()) > kStepLimit)
        return QStringLiteral("Keep it ") + QString::number(kStepLimit) +
               QStringLiteral(" steps or fewer; hand off the rest later.");
    if (anyHandoffStep(*this, [](const Step& s) { return trimmedText(s.title).isEmpty(); }))
        return QStringLiteral("Every step needs a title.");
    if (anyHandoffStep(*this, [](const Step& s) { return characterCount(trimmedText(s.title)) > kStepTitleLimit; }))
        return QStringLiteral("Keep each step's title under ") + QString::number(kStepTitleLimit) +
               QStringLiteral(" characters; put the rest in its detail.");
    if (anyHandoffStep(*this, [](const Step& s) { return s.detail && characterCount(*s.detail) > kDetailLimit; }))
        return QStringLiteral("Keep each step's detail under ") + QString::number(kDetailLimit) +
               QStringLiteral(" characters.");
    if (anyHandoffStep(*this, [](const Step& s) {
            return s.link && !trimmedText(*s.link).isEmpty() && !s.linkURL();
        }))
        return QStringLiteral("A step's link has to be a web page's, starting https://.");
    if (anyHandoffStep(*this, [](const Step& s) { return s.copy && characterCount(*s.copy) > kCopyLimit; }))
        return QStringLiteral("Keep each step's copy text under ") + QString::number(kCopyLimit) +
               QStringLiteral(" characters.");
    for (const Step& s : steps)
        if (s.message)
            if (const std::optional<QString> problem = s.message->problem())
                return QStringLiteral("A step's message: ") + *problem;
    return std::nullopt;
}

// Reads the record first, then fills in the messages from a second parse of the same bytes. Both
// follow the order of the "steps" array, so position i means the same step in each.
std::optional<HandoffRequest> decodeHandoffRequest(QByteArrayView json) {
    std::expected<HandoffRequest, DecodeError> request = decodeJson<HandoffRequest>(json);
    if (!request)
        return std::nullopt;
    // The record reads past keys it does not know; a step's message is read
    // on its own.
    if (json.contains(QByteArrayView("\"message\""))) {
        // The text test above merely saves the second parse for bodies without messages. A body
        // that holds "message" elsewhere, say as a value, gets here too, but its steps have no
        // such key and are passed over.
        const QJsonArray steps =
            QJsonDocument::fromJson(json.toByteArray()).object().value(QLatin1StringView("steps")).toArray();
        for (qsizetype i = 0; i < steps.size() && i < qsizetype(request->steps.size()); ++i) {
            const QJsonValue message = steps[i].toObject().value(QLatin1StringView("message"));
            if (message.isUndefined() || message.isNull())
                continue;
            // One unreadable message refuses the whole request: a step with "message": "hi" gives
            // none, and the route answers 400, rather than a card that silently lacks the message.
            if (!message.isObject())
                return std::nullopt;
            std::optional<agents::AgentDraftRequest> read = agents::readAgentDraftRequest(message.toObject());
            if (!read)
                return std::nullopt;
            request->steps[std::size_t(i)].message = std::move(read);
        }
    }
    return std::move(*request);
}

// Builds the slug in one pass. A gap is only remembered, and its "-" is written when the next
// letter or digit comes, so none lands at the start or, before the cut, at the end: "  Deploy: API
// v2!" becomes "deploy-api-v2". The agent's name in the prefix keeps equal ids from two agents on
// separate cards.
QString handoffLoopID(const std::optional<QString>& id, LoopSource agent) {
    const QString lower = lowercased(id.value_or(QString()));
    QString slug;
    slug.reserve(lower.size());
    bool gap = false;
    for (qsizetype i = 0; i < lower.size();) {
        qsizetype width = 1;
        // Steps by code point, since a letter outside the basic plane takes two QChars; testing
        // each half alone would treat it as a gap.
        const char32_t c = codePointAt(lower, i, &width);
        if (QChar::isLetterOrNumber(c)) {
            if (gap && !slug.isEmpty())
                slug.append(QLatin1Char('-'));
            gap = false;
            slug.append(QStringView(lower).mid(i, width));
        } else {
            gap = true;
        }
        i += width;
    }
    slug = firstCharacters(slug, kSlugLimit);
    const QString prefix = QStringLiteral("handoff:") + enumText(agent) + QLatin1Char(':');
    // A request without a usable id gets a fresh card each time, so sending it again adds another
    // card instead of refreshing the first.
    if (slug.isEmpty())
        return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return prefix + slug;
}

QCoro::Task<HTTPResponse> agents::handleHandoff(ModelPointer model, HTTPRequest request) {
    if (request.method != QLatin1StringView("POST"))
        co_return handoffAnswer(405);
    if (request.headers.isEmpty())
        co_return handoffAnswer(401);
    // Browsers add this header to cross-origin POSTs, so a request sent from a web page is turned
    // away here, whatever token it carries.
    if (request.header("origin"))
        co_return handoffAnswer(403);
    // Has to come before the token check, which reads the expected token from the model.
    if (!model)
        co_return handoffAnswer(503);
    if (!hookTokenMatches(agentsState(*model).hookToken,
                          request.header("x-brenvix-token").value_or(QString())))
        co_return handoffAnswer(401);
    std::optional<HandoffRequest> decoded = decodeHandoffRequest(request.body);
    if (!decoded)
        co_return handoffRefusal(undecodableText());
    // Worked out before the call, because the request is moved into it and C++ leaves the order in
    // which arguments are evaluated open.
    const bool codex = decoded->agent && lowercased(*decoded->agent).contains(QLatin1StringView("codex"));
    const HandoffOutcome outcome =
        co_await receiveHandoff(model, std::move(*decoded), codex ? LoopSource::codex : LoopSource::claudeCode);
    if (!outcome)
        co_return handoffRefusal(outcome.error().message);
    // Counted on the card that came back, not on the request, as the steps may have gone onto a
    // card that already existed.
    const qsizetype steps = outcome->steps ? qsizetype(outcome->steps->size()) : 0;
    co_return handoffAnswer(200, QJsonDocument(QJsonObject{{"id", outcome->id}, {"steps", double(steps)}})
                              .toJson(QJsonDocument::Compact));
}

// The parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller goes on during an await.
QCoro::Task<HandoffOutcome> agents::receiveHandoff(ModelPointer model, HandoffRequest request,
                                                   LoopSource agent) {
    if (!model)
        co_return std::unexpected(HandoffProblem{QStringLiteral("Brenvix is quitting.")});
    // Nothing lands on a list that is not read yet.
    if (!dataOpen(*model))
        co_return std::unexpected(HandoffProblem{dataClosedForAgents(dataAccess(*model))});
    if (const std::optional<QString> problem = request.problem())
        co_return std::unexpected(HandoffProblem{*problem});
    // Drafts are gathered here first, so a message refused at step 3 returns before takeHandoff
    // puts any step on a card. The key is the step's position from 0, and steps without a message
    // have no entry.
    std::map<qsizetype, AgentDraft> drafts;
    for (qsizetype i = 0; i < qsizetype(request.steps.size()); ++i) {
        std::optional<agents::AgentDraftRequest> message = request.steps[std::size_t(i)].message;
        if (!message)
            continue;
        if (!message->project)
            message->project = request.project;
        std::expected<AgentDraft, QString> built = co_await makeAgentDraft(model, std::move(*message), agent);
        // The model may have gone while the draft was being built, and the code below dereferences
        // it.
        if (!model)
            co_return std::unexpected(HandoffProblem{QStringLiteral("Brenvix is quitting.")});
        if (!built)
            co_return std::unexpected(
                HandoffProblem{QStringLiteral("Step ") + QString::number(i + 1) + QStringLiteral("'s message: ") + built.error()});
        AgentDraft draft = std::move(*built);
        const AppWiring& wiring = appWiring();
        // Looked up anew for each draft, as the model can change during the await. The thread is
        // adopted before addresses are preferred, so that hook sees the draft with its
        // conversation set.
        const std::optional<Loop> worked = wiring.agentWorkLoop ? wiring.agentWorkLoop(*model, request.card) : std::nullopt;
        if (worked && worked->agentRun)
            adoptThread(draft, *worked);
        if (draft.via == AgentDraft::Via::email && wiring.preferKnownAddresses)
            draft = wiring.preferKnownAddresses(*model, std::move(draft), worked ? worked->person() : std::nullopt);
        // Set last, because the address hook may have replaced the draft with the one it returns.
        draft.step = i;
        drafts.emplace(i, std::move(draft));
    }
    co_return takeHandoff(*model, request, agent, drafts);
}

// Repeats the request check because it can be called without receiveHandoff. When the agent works
// on a card, attachHandoff takes over completely and nothing below runs: no hand-off card, no demo
// mode change, no announcement from here.
HandoffOutcome agents::takeHandoff(AppModel& model, const HandoffRequest& request, LoopSource agent,
                                   const std::map<qsizetype, AgentDraft>& drafts) {
    if (const std::optional<QString> problem = request.problem())
        return std::unexpected(HandoffProblem{*problem});
    const AppWiring& wiring = appWiring();
    if (wiring.agentWorkLoop && wiring.attachHandoff)
        if (const std::optional<Loop> worked = wiring.agentWorkLoop(model, request.card))
            return wiring.attachHandoff(model, request, agent, *worked, drafts);

    const QString id = handoffLoopID(request.id, agent);
    const Loop* found = findLoop(model, id);
    // A copy, since the calls below may change the list and leave `found` dangling, while the old
    // card's time and prep are still needed.
    const std::optional<Loop> existing = found ? std::optional<Loop>(*found) : std::nullopt;
    const bool existingOpen = existing && existing->status == Loop::Status::open;

    // Keyed by title, trimmed and lower-cased, so a tick survives reordered steps: "Add key" done
    // at position 0 stays done as "add key" at position 2. A reworded title comes back open. Of
    // old steps with equal titles, the first done one gives the time.
    std::map<QString, Timestamp> doneByTitle;
    if (existing && existing->steps)
        for (const HandoffStep& old : *existing->steps)
            if (old.doneAt)
                doneByTitle.emplace(lowercased(trimmedText(old.title)), *old.doneAt);

    HandoffStepList steps;
    steps.reserve(request.steps.size());
    for (qsizetype i = 0; i < qsizetype(request.steps.size()); ++i) {
        const HandoffRequest::Step& given = request.steps[std::size_t(i)];
        HandoffStep step;
        step.title = trimmedText(given.title);
        step.detail = stepTextTrimmed(given.detail);
        // A closed card's ticks are not carried over: sending its id again reopens it with its
        // steps to do.
        if (existingOpen)
            if (const auto done = doneByTitle.find(lowercased(step.title)); done != doneByTitle.end())
                step.doneAt = done->second;
        step.link = given.linkURL();
        step.copy = stepTextTrimmed(given.copy);
        if (const auto draft = drafts.find(i); draft != drafts.end())
            step.draft = draft->second;
        steps.push_back(std::move(step));
    }
    const std::optional<QString> project = stepTextTrimmed(request.project);

    // Before the card is taken, so that the agent's real card is added with demo mode already off.
    if (coreState(model).prefs().demoMode && wiring.setDemoMode) wiring.setDemoMode(model, false);

    Loop card;
    card.id = id;
    card.source = agent;
    card.kind = Loop::Kind::handoff;
    card.status = Loop::Status::open;
    card.isDemo = false;
    card.title = trimmedText(request.title);
    card.counterpart = sourceDisplayName(agent);
    card.why = project.value_or(QString());
    card.rank = 2;
    // A refresh keeps the time the card first came; a new or reopened card counts as received now.
    card.receivedAt = existingOpen ? existing->receivedAt : coreState(model).exactNow;
    AgentRef ref;
    ref.cwd = project.value_or(QString());
    card.agent = std::move(ref);
    card.steps = std::move(steps);
    // The prep the card value names, else the one the card had.
    if (std::optional<PrepRef> prep = agents::prepRefForCard(model, request.card, agent))
        card.prepFor = std::move(prep);
    else if (existing)
        card.prepFor = existing->prepFor;
    takeIncomingLoop(model, card);
    // Refreshing an open card stays silent, so an agent that resends its list doesn't notify the
    // user again.
    if (!existingOpen)
        announceHandoff(model, card, agent);
    // Prefers the card as the list now holds it, which may differ from the one built here.
    const Loop* stored = findLoop(model, id);
    return stored ? *stored : card;
}

// Worded by the card's kind, because the steps may have landed on an existing promise instead of a
// card of their own.
QString agents::handoffToolText(const Loop& card) {
    const qsizetype n = card.steps ? qsizetype(card.steps->size()) : 0;
    const QString count = n == 1 ? QStringLiteral("1 step") : QString::number(n) + QStringLiteral(" steps");
    if (card.kind == Loop::Kind::promise)
        return QStringLiteral("On the user's promise \u201C") + card.title + QStringLiteral("\u201D in Brenvix: ") +
               count + QStringLiteral(". They'll tick each off there.");
    return QStringLiteral("On the user's Brenvix list: \u201C") + card.title + QStringLiteral("\u201D, ") + count +
           QStringLiteral(". They'll see one at a time and tick each off there.");
}

} // namespace brx
