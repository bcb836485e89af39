/*
 * Builds the buttons and extras of the review, invitation, reminder and steps rows, and runs a
 * pressed button. Each builder reads the loop once for its texts, while the actions it stores hold
 * the item's id and a reference to the model. The loop may therefore change or go before a press,
 * but the model must outlive the row. pressKindButton finds a button by id, starts the motion if
 * the button asks for it, then runs the action.
 */
#include "card/KindRows.h"

#include "agents/AgentExtras.h"
#include "agents/HandoffSteps.h"
#include "foundation/JsonReader.h"
#include "list/StepsText.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CardNames.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "platform/Clipboard.h"
#include "sending/OpenInSource.h"
#include "triage/Answers.h"
#include "triage/InvitationAnswer.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A label without a shortcut gives an empty string in the look. The animated flag isn't part of
// the look; pressKindButton reads it to decide whether to start the card's motion.
list::KindButton primaryButton(const char* id, const list::PrimaryLabelText& label, QString help,
                               std::function<void()> action, bool animated) {
    return {{QString::fromLatin1(id), label.title, std::move(help), label.shortcut.value_or(QString()), true, true},
            std::move(action),
            animated};
}

list::KindButton quietButton(const char* id, QString title, QString help, std::function<void()> action,
                             bool animated) {
    return {list::quietRowButton(id, std::move(title), std::move(help)), std::move(action), animated};
}

CardExtra extra(QString title, QString symbol, QString help, std::function<void()> action, bool animated) {
    return {std::move(title), std::move(symbol), std::move(help), std::move(action), {}, animated};
}

// The id is copied into the closure, since a reference into the loop could dangle by the time of
// the press.
std::function<void()> openWhereItLives(AppModel& model, const QString& id) {
    return [&model, id] { sending::openInSource(model, id); };
}

std::function<void()> markItDone(AppModel& model, const QString& id) {
    return [&model, id] { list::markDone(model, id); };
}

// Adds nothing when holdExtra gives none, so the extras that follow close up without a gap.
void addHold(std::vector<CardExtra>& extras, AppModel& model, const Loop& loop) {
    if (std::optional<CardExtra> hold = list::holdExtra(model, loop))
        extras.push_back(std::move(*hold));
}

// The number of steps not ticked off yet; none without a steps list.
std::optional<qsizetype> openSteps(const Loop& loop) {
    // No list and a finished list differ: the first gives none, the second 0, and stepsActions
    // words its help by that.
    if (!loop.steps)
        return std::nullopt;
    return qsizetype(std::ranges::count_if(*loop.steps, [](const HandoffStep& s) { return !s.doneAt; }));
}

} // namespace

// GitHub is named here directly; other sources use their display name, as in "Open in " and that
// name.
list::PrimaryLabelText list::reviewOpenLabel(const Loop& loop) {
    const QString place =
        loop.source == Loop::Source::github ? QStringLiteral("GitHub") : sourceDisplayName(loop.source);
    return returnKeyLabel(QStringLiteral("Open in ") + place);
}

list::KindRow list::reviewActions(AppModel& model, const Loop& loop) {
    QString help;
    // Three cases: another source gets a general text, and a GitHub item is told apart by its id
    // prefix, either to see a review already given or to review the pull request.
    if (loop.source != Loop::Source::github)
        help = QStringLiteral("Open it in ") + sourceDisplayName(loop.source) + QStringLiteral(" (Return)");
    else if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
        help = QStringLiteral("Open the pull request in GitHub to see the review (Return)");
    else
        help = QStringLiteral("Open the pull request in GitHub to review it (Return)");
    KindRow row;
    // Not animated, because opening the item elsewhere leaves the card as it is, while Done below
    // closes it and so runs inside the motion.
    row.lead.push_back(
        primaryButton(KindButtonId::open, reviewOpenLabel(loop), help, openWhereItLives(model, loop.id), false));
    addHold(row.extras, model, loop);
    for (CardExtra& agentExtra : agents::agentExtras(model, loop))
        row.extras.push_back(std::move(agentExtra));
    row.extras.push_back(extra(QStringLiteral("Done"), QStringLiteral("checkmark"),
                               QStringLiteral("Close this card, with Undo"), markItDone(model, loop.id), true));
    row.extras.push_back(dismissExtra(model, loop));
    return row;
}

list::KindRow list::invitationActions(AppModel& model, const Loop& loop) {
    const QString first = cardFirstName(loop, model);
    // Makes one action per answer. The inner closure copies the id again, because this outer one
    // is gone once the row is returned.
    const auto answer = [&model, id = loop.id](RSVP rsvp) {
        return [&model, id, rsvp] { triage::queueInvitationAnswer(model, id, rsvp); };
    };
    const QString undo = QStringLiteral(" know, with 8 seconds to undo");
    KindRow row;
    row.leadKeepsSize = true;
    // Accept is the primary button but carries no shortcut: Return opens the event here, as the
    // help of "Open in Calendar" says, so a stray Return sends no answer.
    row.lead.push_back(primaryButton(KindButtonId::accept, {QStringLiteral("Accept"), std::nullopt, std::nullopt},
                                     QStringLiteral("Say yes and let ") + first + undo, answer(RSVP::accepted), true));
    row.lead.push_back(quietButton(KindButtonId::maybe, QStringLiteral("Maybe"),
                                   QStringLiteral("Say maybe and let ") + first + undo, answer(RSVP::tentative), true));
    row.lead.push_back(quietButton(KindButtonId::decline, QStringLiteral("Decline"),
                                   QStringLiteral("Say no and let ") + first + undo, answer(RSVP::declined), true));
    row.extras.push_back(extra(QStringLiteral("Open in Calendar"), QStringLiteral("calendar"),
                               QStringLiteral("See the event in Google Calendar (Return)"),
                               openWhereItLives(model, loop.id), false));
    row.extras.push_back(dismissExtra(model, loop));
    return row;
}

list::KindRow list::reminderActions(AppModel& model, const Loop& loop) {
    KindRow row;
    // The only lead button, so Return closes the card here, unlike in the invitation row.
    row.lead.push_back(primaryButton(KindButtonId::done, returnKeyLabel(QStringLiteral("Done")),
                                     QStringLiteral("You've raised it: close this card, with Undo (Return)"),
                                     markItDone(model, loop.id), true));
    row.extras.push_back(dismissExtra(model, loop));
    return row;
}

list::KindRow list::stepsActions(AppModel& model, const Loop& loop) {
    // With three steps and two ticked off, one is open and the help speaks of closing the card;
    // with two or more open, or no steps list, it speaks of showing the next.
    const std::optional<qsizetype> open = openSteps(loop);
    const QString help = open && *open < 2 ? QStringLiteral("Tick off the last step and close the card (Return)")
                                           : QStringLiteral("Tick off this step and show the next (Return)");
    const QString id = loop.id;
    KindRow row;
    row.lead.push_back(primaryButton(KindButtonId::done, returnKeyLabel(QStringLiteral("Done")), help,
                                     [&model, id] { agents::doNextHandoffStep(model, id); }, true));
    addHold(row.extras, model, loop);
    row.extras.push_back(extra(
        QStringLiteral("Copy steps"), QStringLiteral("doc.on.doc"),
        QStringLiteral("Copy every step as text, to paste elsewhere"),
        [&model, id] {
            // The loop is looked up again at the press, so the copied text has the steps as they
            // are then; if the item has gone, the clipboard is left alone.
            if (const Loop* now = findLoop(model, id)) copyTextToClipboard(stepsText(*now));
        },
        false));
    row.extras.push_back(extra(QStringLiteral("Mark all done"), QStringLiteral("checkmark.circle"),
                               QStringLiteral("Tick off every step and close the card, with Undo"),
                               [&model, id] { agents::finishAllSteps(model, id); }, true));
    // Uses its own removal in place of the dismiss extra that the other three rows end with.
    row.extras.push_back(extra(QStringLiteral("Remove"), QStringLiteral("xmark"),
                               QStringLiteral("Take these steps off your list without doing them, with Undo"),
                               [&model, id] { agents::removeHandoff(model, id); }, true));
    return row;
}

// Returns false, with neither motion nor action run, for an unknown id or a disabled button. An
// empty motion is allowed and the action then runs without it.
bool list::pressKindButton(const KindRow& row, const QString& id, const std::function<void()>& motion) {
    const auto button = std::ranges::find_if(row.lead, [&](const KindButton& b) { return b.look.id == id; });
    if (button == row.lead.end() || !button->look.enabled)
        return false;
    // The motion starts before the action so that the change the action makes to the card falls
    // inside it.
    if (button->animated && motion)
        motion();
    if (button->action)
        button->action();
    return true;
}

} // namespace brx
