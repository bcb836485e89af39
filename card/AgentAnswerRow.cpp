/*
 * Builds the rows under an agent's card as plain AgentAnswerRow values and carries a pressed
 * button back into the model. The loop's kind picks one of three builders, and AgentAnswerRowView
 * keeps the result in row_, rebuilds it in refresh() on model signals and hands it out as maps. A
 * press comes back as a word or a title, is matched against row_.buttons and ends in
 * performAgentAnswer. The view holds only the loop's id and looks the loop up at each refresh, so
 * a card whose loop is gone gets an empty row.
 */
#include "card/AgentAnswerRow.h"

#include "agents/AgentAsks.h"
#include "agents/AgentRules.h"
#include "agents/NextAgent.h"
#include "agents/NextPromptComposer.h"
#include "agents/PermissionRequests.h"
#include "card/CardDetail.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "list/ActionRow.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "triage/Answers.h"
#include "ui/CardLabels.h"
#include "ui/CardSources.h"

#include <QVariantMap>
#include <optional>

namespace brx {

namespace list {

namespace {

// The agent's name as the help texts give it.
QString agentName(const Loop& loop) { return cardText(loop.counterpart, 500); }

// Shared by approvals and ordinary questions. The fields are positional (action, look, title,
// shortcut, symbol, help), so the empty braces stand for the shortcut.
AgentButton answerInTerminal() {
    return {AgentAnswer::leaveToTerminal, AgentButtonLook::extra, QStringLiteral("Answer in terminal"), {},
            QStringLiteral("terminal"), QStringLiteral("Hand this back to the terminal to answer there")};
}

const QString kClearsCard = QStringLiteral("Clear this card; the session waits for you in the terminal");

// The order of push_back is the order on the card: the primary and quiet buttons, then the extra,
// then the link if there is one.
void approvalRow(AgentAnswerRow& row, const Loop& loop, const AppModel& model) {
    row.risk = approvalRisk(loop);
    const bool classic = coreState(model).prefs().classicLook;
    row.buttons.push_back({AgentAnswer::allow, AgentButtonLook::primary,
                           classic ? QStringLiteral("Allow") : QStringLiteral("Allow once"), sendKeyHint(loop, model),
                           {}, QStringLiteral("Let ") + agentName(loop) + QStringLiteral(" go ahead (Return)")});
    row.buttons.push_back({AgentAnswer::deny, AgentButtonLook::quiet, QStringLiteral("Don't allow"), {}, {},
                           QStringLiteral("Tell ") + agentName(loop) + QStringLiteral(" not to do this")});
    row.buttons.push_back(answerInTerminal());
    // alwaysAllowRule gives a value only when loop.agent is set, so loop.agent->cwd is read below
    // without another check.
    if (const std::optional<QString> rule = alwaysAllowRule(loop))
        row.buttons.push_back({AgentAnswer::allowAlways, AgentButtonLook::link,
                               QStringLiteral("Always allow ") + *rule + QStringLiteral(" here"), {}, {},
                               QStringLiteral("Allow this, and from now on in ") +
                                   cardText(ui::lastComponent(loop.agent->cwd), 500) +
                                   QStringLiteral(" without asking (saved in its .claude/settings.local.json)")});
}

void questionRow(AgentAnswerRow& row, const Loop& loop) {
    // Set even when the agent sent no questions; refresh() then makes no questions view, but the
    // row still counts as a question row.
    row.asks = true;
    if (loop.agent && loop.agent->questions)
        row.questions = *loop.agent->questions;
    // A review request gets "Not now" in place of the terminal button, never both.
    if (agents::isReviewRequest(loop))
        row.buttons.push_back({AgentAnswer::setAside, AgentButtonLook::extra, QStringLiteral("Not now"), {},
                               QStringLiteral("xmark"),
                               QStringLiteral("Put it away without answering: ") + agentName(loop) +
                                   QStringLiteral(" hears it was set aside")});
    else
        row.buttons.push_back(answerInTerminal());
}

// Three outcomes: a held session gets the composer and a quiet "Got it"; one that is not held but
// at its prompt limit gets the note and a primary "Got it"; any other gets the primary "Got it"
// alone.
void waitingRow(AgentAnswerRow& row, const Loop& loop, const AppModel& model) {
    const bool held = agentsState(model).heldForPrompt().contains(loop.id);
    // Being held is tested first, so a held session that already took 8 prompts in a row still
    // shows the composer and no note.
    if (held)
        row.composes = true;
    else if (tooManyPromptsInARow(loop, model))
        row.note = agentName(loop) + QStringLiteral(" takes ") + QString::number(kPromptsInARow) +
                   QStringLiteral(" prompts in a row from Brenvix; send the next one in the terminal.");
    if (held) {
        row.buttons.push_back({AgentAnswer::gotIt, AgentButtonLook::quiet, QStringLiteral("Got it"), {}, {}, kClearsCard});
    } else {
        // returnKeyLabel gives the title and the key hint apart; without a hint the shortcut is
        // left empty. The quiet button above names no Return key in its title or help.
        const PrimaryLabelText label = returnKeyLabel(QStringLiteral("Got it"));
        row.buttons.push_back({AgentAnswer::gotIt, AgentButtonLook::primary, label.title,
                               label.shortcut.value_or(QString()), {}, kClearsCard + QStringLiteral(" (Return)")});
    }
    // performAgentAnswer copies loop.agent->cwd, so without an agent there would be nothing to
    // copy.
    if (loop.agent)
        row.buttons.push_back({AgentAnswer::copyFolder, AgentButtonLook::extra, QStringLiteral("Copy folder path"), {},
                               QStringLiteral("doc.on.doc"),
                               QStringLiteral("Copy the session's folder, to find it in Terminal")});
}

} // namespace

// Any other kind returns the row as constructed: no buttons, and asks and composes false.
AgentAnswerRow agentAnswerRow(const Loop& loop, const AppModel& model) {
    AgentAnswerRow row;
    switch (loop.kind) {
    case Loop::Kind::approval: approvalRow(row, loop, model); break;
    case Loop::Kind::question: questionRow(row, loop); break;
    case Loop::Kind::waiting: waitingRow(row, loop, model); break;
    default: break;
    }
    return row;
}

// The kind is tested before the category, and a reason from LookFirst wins over this line, so the
// card never names the risk twice.
std::optional<QString> approvalRisk(const Loop& loop) {
    if (loop.kind != Loop::Kind::approval || agents::approvalCategory(loop) != QStringLiteral("agent-approval-risky"))
        return std::nullopt;
    // The card's "Look first" line names the risk a pattern or a message
    // finds; a dangerous command without one gets its line here.
    if (LookFirst::commandReason(loop.agent->detail.value_or(QString())))
        return std::nullopt;
    return QStringLiteral("Risky command: allowed only at this computer");
}

bool tooManyPromptsInARow(const Loop& loop, const AppModel& model) { return agents::reachedPromptsInARow(model, loop); }

std::optional<QString> alwaysAllowRule(const Loop& loop) {
    if (!loop.agent || !loop.agent->always)
        return std::nullopt;
    // The link names exactly what allowing always grants: no link for a
    // suggestion without a readable rule, nor for one too long to show whole.
    const QString rule = ClaudeHooks::rulesText(*loop.agent->always);
    // The length is measured on the full rule, before cardText. A rule of exactly kCardTextLimit
    // characters still gets its link; one character more and the link is not offered.
    if (rule.isEmpty() || rule.size() > kCardTextLimit)
        return std::nullopt;
    return cardText(rule);
}

void performAgentAnswer(AppModel& model, const QString& id, AgentAnswer action) {
    // The actions below can change the list of loops. The copy keeps the id usable even if the
    // string behind the reference goes away with its card.
    const QString card = id;
    switch (action) {
    case AgentAnswer::allow: agents::answerAgentAsk(model, card, AgentDecision::allow()); return;
    case AgentAnswer::allowAlways: agents::answerAgentAsk(model, card, AgentDecision::allowAlways()); return;
    case AgentAnswer::deny: agents::answerAgentAsk(model, card, AgentDecision::deny()); return;
    case AgentAnswer::leaveToTerminal: agents::leaveToTerminal(model, card); return;
    case AgentAnswer::setAside: agents::setAsideReview(model, card); return;
    case AgentAnswer::gotIt: markDone(model, card); return;
    case AgentAnswer::copyFolder: {
        // Does nothing when the loop is gone, has no agent, or no copyPrompt is set.
        const Loop* loop = findLoop(model, card);
        if (loop && loop->agent && agentsState(model).copyPrompt)
            agentsState(model).copyPrompt(loop->agent->cwd);
        return;
    }
    }
}

void answerAgentQuestions(AppModel& model, const QString& id, const TextMap<QString>& answers) {
    // Takes the same way to the agent as allow and deny; only the decision differs.
    agents::answerAgentAsk(model, id, AgentDecision::answers(answers));
}

} // namespace list

namespace {

// buttons() hands these words out and press() compares against them, so no two actions may share
// one: press() would run whichever button came first. Without a default label the compiler can
// warn of an action that has no word.
QString answerName(list::AgentAnswer action) {
    using A = list::AgentAnswer;
    switch (action) {
    case A::allow: return QStringLiteral("allow");
    case A::allowAlways: return QStringLiteral("allowAlways");
    case A::deny: return QStringLiteral("deny");
    case A::leaveToTerminal: return QStringLiteral("leaveToTerminal");
    case A::setAside: return QStringLiteral("setAside");
    case A::gotIt: return QStringLiteral("gotIt");
    case A::copyFolder: return QStringLiteral("copyFolder");
    }
    return {};
}

// These words are the values the buttons property promises for "look".
QString lookName(list::AgentButtonLook look) {
    using L = list::AgentButtonLook;
    switch (look) {
    case L::primary: return QStringLiteral("primary");
    case L::quiet: return QStringLiteral("quiet");
    case L::extra: return QStringLiteral("extra");
    case L::link: return QStringLiteral("link");
    }
    return {};
}

} // namespace

AgentAnswerRowView::AgentAnswerRowView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    // Each of the four signals can alter the row: the loop itself, the look (it changes "Allow
    // once" to "Allow"), the held sessions (composer or not) and the prompts in a row (the note).
    auto again = [this] { refresh(); };
    connect(&coreState(model_), &CoreState::loopsChanged, this, again);
    connect(&coreState(model_), &CoreState::prefsChanged, this, again);
    connect(&agentsState(model_), &AgentsState::heldForPromptChanged, this, again);
    connect(&agentsState(model_), &AgentsState::promptsInARowChanged, this, again);
    // Fills row_ before the first read; otherwise the card would stay empty until some signal
    // came.
    refresh();
}

ItemAgentParts makeItemAgentParts(AppModel& model, const Loop& item, QObject* parent) {
    ItemAgentParts parts;
    // The callback below runs later, when `item` may be gone, so it keeps a copy of the id and the
    // model's address. The model has to outlive `parent`.
    const QString id = item.id;
    AppModel* answering = &model;
    // Unlike refresh(), this makes the questions model for an empty list too.
    if (item.kind == Loop::Kind::question)
        parts.questions = new AgentQuestionsModel(
            item.agent && item.agent->questions ? *item.agent->questions : AgentQuestionList(), /*titled=*/true,
            [answering, id](const TextMap<QString>& answers) { list::answerAgentQuestions(*answering, id, answers); },
            parent);
    if (item.kind == Loop::Kind::waiting)
        parts.promptComposer = new NextPromptComposerModel(model, id, parent);
    return parts;
}

void AgentAnswerRowView::refresh() {
    const Loop* loop = findLoop(model_, loopId_);
    list::AgentAnswerRow row = loop ? list::agentAnswerRow(*loop, model_) : list::AgentAnswerRow{};
    // What the user picked or typed so far stays while the questions stay
    // the same.
    if (row.questions != row_.questions || row.asks != row_.asks) {
        // Answering runs a callback of this very view and may lead back here through loopsChanged,
        // so the view is deleted later and not under its own call.
        if (questionsView_)
            questionsView_->deleteLater();
        questionsView_ = nullptr;
        if (row.asks && !row.questions.empty())
            questionsView_ = new AgentQuestionsModel(row.questions, /*titled=*/false,
                                                     [this](const TextMap<QString>& answers) {
                                                         // Comes before the answer, because afterwards the
                                                         // card may already have left the list.
                                                         emit acting();
                                                         list::answerAgentQuestions(model_, loopId_, answers);
                                                     },
                                                     this);
    }
    // Only now, since the comparison above needs the old row. changed goes out on every refresh,
    // whether or not the row differs.
    row_ = std::move(row);
    emit changed();
}

QVariantList AgentAnswerRowView::buttons() const {
    QVariantList out;
    for (const list::AgentButton& b : row_.buttons)
        out.append(QVariantMap{{QStringLiteral("action"), answerName(b.action)},
                               {QStringLiteral("look"), lookName(b.look)},
                               {QStringLiteral("title"), b.title},
                               {QStringLiteral("shortcut"), b.shortcut},
                               {QStringLiteral("symbol"), b.symbol},
                               {QStringLiteral("help"), b.help}});
    return out;
}

// The same extras also stand in buttons(), told apart by their look. Their choices stay empty:
// pressing one needs its title alone.
QVariantList AgentAnswerRowView::extras() const {
    QVariantList out;
    for (const list::AgentButton& b : row_.buttons)
        if (b.look == list::AgentButtonLook::extra)
            out.append(QVariantMap{{QStringLiteral("title"), b.title},
                                   {QStringLiteral("symbol"), b.symbol},
                                   {QStringLiteral("help"), b.help},
                                   {QStringLiteral("choices"), QStringList()}});
    return out;
}

// Made at the first read and then kept as long as the view, which is what lets the property be
// CONSTANT. Its sending signal is passed on as acting.
NextPromptComposerModel* AgentAnswerRowView::composer() {
    if (!composer_) {
        composer_ = new NextPromptComposerModel(model_, loopId_, this);
        connect(composer_, &NextPromptComposerModel::sending, this, &AgentAnswerRowView::acting);
    }
    return composer_;
}



// Only a button of the current row can run: "setAside" arriving after the row became an ordinary
// question's matches nothing and is dropped.
void AgentAnswerRowView::press(const QString& action) {
    for (const list::AgentButton& b : row_.buttons) {
        if (answerName(b.action) != action)
            continue;
        // Copying the folder leaves the card in place, so there is no motion to pick.
        if (b.action != list::AgentAnswer::copyFolder)
            emit acting();
        // The action can lead to refresh(), which replaces row_.buttons and leaves `b` dangling.
        // The action is passed by value, and the return ends the loop before `b` is touched again.
        list::performAgentAnswer(model_, loopId_, b.action);
        return;
    }
}

// Goes through press(), so acting is emitted by the same rule. Extras of one row need different
// titles, or the first would answer for both.
void AgentAnswerRowView::pressExtra(const QString& title) {
    for (const list::AgentButton& b : row_.buttons)
        if (b.look == list::AgentButtonLook::extra && b.title == title)
            return press(answerName(b.action));
}

} // namespace brx
