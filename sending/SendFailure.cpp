/*
 * Words the failure of a send and decides beforehand whether the Google account a card needs is
 * connected here. accountMissingNote judges a recap that goes by mail first, then Gmail replies
 * and follow-ups, and sendLoop refuses the card when it gets a text back. Both cases share the
 * same not-connected wording and pass through tryAgainMessage, directly or by way of
 * didntSendMessage.
 */
#include "sending/SendFailure.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include <optional>
#include <vector>

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "model/LookFirst.h"
#include "model/LoopProperties.h"
#include "triage/ReplyRecipients.h"
#include "sending/ServerSend.h"

namespace brx {

namespace {

// Starts in the middle of a sentence: the caller puts the account and a space in front.
const QString& notConnectedHere() {
    static const QString text = QStringLiteral("isn't connected on this computer. Connect it in Settings \u2192 "
                                               "Accounts, or send this from a device that has it.");
    return text;
}

// A recap that goes by mail: it has people to go to, its mail hasn't gone,
// and its draft is not blank.
bool recapGoesByMail(const Loop& card) {
    if (!card.recap) return false;
    const RecapRef& recap = *card.recap;
    // A mail mark that was never set counts as not sent.
    return !recap.to.empty() && !recap.emailSent.value_or(false) && hasNonBlankText(card.draft);
}

} // namespace

QString sending::didntSendMessage(const QString& name, const std::optional<QString>& detail) {
    // The empty fallback lets a name without a first name end in the short headline.
    const QString first = firstName(name, QString());
    const QString headline =
        first.isEmpty() ? QStringLiteral("Didn't send.") : QStringLiteral("Didn't send to ") + first + u'.';
    return tryAgainMessage(headline, detail);
}

QString sending::accountNotConnectedText(const Loop& card) {
    const std::optional<QString> account = card.gmail ? card.gmail->account : std::nullopt;
    return account.value_or(QStringLiteral("The Google account it came to")) + u' ' + notConnectedHere();
}

// Slack reads `<@id>` as a mention, so `userID` must be the bare id: "U123" and "Hi" give "<@U123>
// Hi".
QString sending::slackMentionText(const QString& userID, const QString& text) {
    return QStringLiteral("<@") + userID + QStringLiteral("> ") + text;
}

bool sending::serviceSendsAlone(const AppModel& model, const Loop& card) {
    if (!sending::serviceSends(model, card)) return false;
    // A card without Gmail has no blind copies to look for, so serviceSends alone decides.
    return !card.gmail || sendRecipients(*card.gmail, true, TextList{}).bcc.empty();
}

std::optional<QString> sending::accountMissingNote(const AppModel& model, const Loop& card) {
    // A sample is never really sent, so it needs no account.
    if (card.isDemo) return std::nullopt;
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    // A recap by mail is settled in this branch by its own account; the card's kind and Gmail
    // fields play no part.
    if (recapGoesByMail(card)) {
        const RecapRef& recap = *card.recap;
        if (googleAccountNamed(accounts, recap.account)) return std::nullopt;
        TextList names;
        for (const RecapRef::Recipient& r : recap.to) {
            // The address is the fallback here, so a person without a name can still appear in the
            // headline. If nobody yields a name, the headline drops the "to" part.
            const QString name = firstName(r.name, r.email);
            if (!name.isEmpty()) names.push_back(name);
        }
        const QString joined = listPhrase(names);
        const QString headline = joined.isEmpty()
                                     ? QStringLiteral("Didn't send the recap.")
                                     : QStringLiteral("Didn't send the recap to ") + joined + u'.';
        return tryAgainMessage(headline, recap.account + u' ' + notConnectedHere());
    }
    if ((card.kind == Loop::Kind::reply || card.kind == Loop::Kind::followUp) &&
        card.source == Loop::Source::gmail && card.gmail) {
        // One of the three is enough. A reply with blind copies fails the last, so unless it is an
        // agent's draft it needs its account connected here.
        if (card.agentDraft || googleAccountOf(accounts, card) || sending::serviceSendsAlone(model, card))
            return std::nullopt;
        return sending::didntSendMessage(card.counterpart, sending::accountNotConnectedText(card));
    }
    return std::nullopt;
}

} // namespace brx
