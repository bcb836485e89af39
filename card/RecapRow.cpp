/*
 * Builds the buttons of a recap card and carries out a press on them. recapRowFacts gathers from
 * the model what the row depends on, recapActions turns those facts and the loop into a ButtonRow,
 * and recapSendHelp words the send button's help from the same facts. pressRecapButton builds the
 * row afresh from the current model and goes on only if the pressed id is offered and enabled, so
 * a press from an outdated view does nothing.
 */
#include "card/RecapRow.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "meetings/RecapRecipients.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "sending/RecapClose.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// Anything but a true emailSent counts as unsent. Without recipients there is no mail to wait for,
// so the answer is false.
bool mailNotSent(const RecapRef& recap) { return !recap.to.empty() && recap.emailSent != true; }

bool postHasText(const RecapRef& recap) { return recap.slack && hasNonBlankText(recap.slack->text); }


} // namespace

RecapRowFacts recapRowFacts(const Loop& loop, const AppModel& model) {
    RecapRowFacts facts;
    facts.hasSomethingToSend = meetings::recapHasSomethingToSend(loop);
    facts.accountMissing = sendAccountNote(model, loop).has_value();
    facts.promiseCount = qint64(meetings::closeLoopStarts(model, loop).size());
    facts.agent = meetings::closeLoopAgent(model);
    facts.closesLoop = meetings::hasRecapPostOrStarts(model, loop);
    // The model names the loop being rewritten by id, so the flag is set just for the card with
    // that id.
    facts.rewriting = listState(model).rewritingLoopID() == loop.id;
    return facts;
}

QString recapSendHelp(const Loop& loop, qint64 promiseCount, std::optional<CodingAgent> agent, bool accountMissing,
                      const QLocale& locale) {
    if (!loop.recap)
        return {};
    const RecapRef& recap = *loop.recap;
    // An unset agent falls back to Claude Code here and again in the closing sentence; the two
    // fallbacks must stay the same, or the name and the key to press would disagree.
    const QString agentName = codingAgentButtonName(agent.value_or(CodingAgent::claudeCode));
    TextList clauses;
    if (!accountMissing && meetings::recapMailDue(loop))
        clauses.push_back(QStringLiteral("sends the recap to ") + meetings::recapRecipientNames(recap.to, locale));
    if (!accountMissing && postHasText(recap)) {
        const std::optional<QString>& place = recap.slack->place;
        clauses.push_back(QStringLiteral("posts it in ") +
                          (place && !place->isEmpty() ? *place : QStringLiteral("Slack")));
    }
    // With accountMissing set and a promiseCount of 2 this is the sole clause: it says "2
    // promises" and "their plans", and no undo sentence follows. A count of 1 gives "your promise"
    // and "its plan".
    if (promiseCount >= 1)
        clauses.push_back(QStringLiteral("opens ") +
                          (promiseCount == 1 ? QStringLiteral("your promise")
                                             : QString::number(promiseCount) + QStringLiteral(" promises")) +
                          QStringLiteral(" in ") + agentName + QStringLiteral(" with ") +
                          (promiseCount == 1 ? QStringLiteral("its plan") : QStringLiteral("their plans")));
    // Stops before the full stop is added, which would otherwise be the whole help text.
    if (clauses.empty())
        return {};
    QString help = upperFirst(drafting::andList(clauses, locale)) + QLatin1Char('.');
    if (!accountMissing && (mailNotSent(recap) || postHasText(recap)))
        help += QStringLiteral(" 8 seconds to undo.");
    if (promiseCount >= 1)
        help += QStringLiteral(" Nothing runs in ") + agentName + QStringLiteral(" until you ") +
                (agent.value_or(CodingAgent::claudeCode) == CodingAgent::claudeCode ? QStringLiteral("press Return")
                                                                                    : QStringLiteral("send it")) +
                QStringLiteral(" there.");
    return help;
}

ButtonRow recapActions(const Loop& loop, const RecapRowFacts& facts, const QLocale& locale) {
    ButtonRow row;
    // Promises open without the sending account, so a missing account hides the button only when
    // promiseCount is 0.
    if ((facts.hasSomethingToSend && !facts.accountMissing) || facts.promiseCount > 0) {
        // During a rewrite the button stays in the row but disabled, which also makes
        // pressRecapButton refuse it.
        RowButton send{QString::fromLatin1(kRecapSend),
                       facts.closesLoop ? QStringLiteral("Close this loop") : QStringLiteral("Send"),
                       recapSendHelp(loop, facts.promiseCount, facts.agent, facts.accountMissing, locale), QString(),
                       true, !facts.rewriting};
        row.lead.push_back(std::move(send));
    }
    // This test takes the loop alone, so Edit does not depend on accountMissing.
    if (meetings::recapMailDue(loop))
        row.lead.push_back(quietRowButton(SendButton::edit, QStringLiteral("Edit"),
                                 QStringLiteral("Read and change the recap email before sending (Return)")));
    row.laterMenu = true;
    row.closing.push_back(quietRowButton(SendButton::skip, dismissTitle(loop),
                                QStringLiteral("No recap for this meeting: close it without sending, with Undo")));
    row.minSpacer = 4;
    row.extras = true;
    return row;
}

void pressRecapButton(AppModel& model, const QString& id, QStringView button) {
    const Loop* loop = findLoop(model, id);
    if (!loop)
        return;
    const ButtonRow row = recapActions(*loop, recapRowFacts(*loop, model));
    const auto offered = [&](const std::vector<RowButton>& buttons) {
        return std::ranges::any_of(buttons, [&](const RowButton& b) { return b.id == button && b.enabled; });
    };
    if (!offered(row.lead) && !offered(row.closing))
        return;
    // kRecapSend is this row's own id and closes the whole loop; the other ids go to the handler
    // shared with the reply row.
    if (button == QLatin1String(kRecapSend))
        meetings::closeRecapLoop(model, id);
    else
        pressRowButton(model, id, button);
}

} // namespace brx::list
