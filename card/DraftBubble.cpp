/*
 * Puts into words where a reply to a card goes, from the loop's kind, its mail or Slack data and
 * the names and accounts in the model. The cases are tried in a fixed order and the first that
 * fits gives the line, so moving one changes what other cards say. The public functions cut the
 * finished texts to a length, and the tooltip and the wrapping rest on the same recipients help.
 */
#include "card/DraftBubble.h"

#include "card/CardDetail.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "model/CardNames.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "sending/RecipientLines.h"
#include "triage/ReplyRecipients.h"
#include <optional>

namespace brx::list {

namespace {

// With counterpart A and introduced person B, the line is "To B" until B has answered, "To A"
// after a no, and "To A and B" otherwise.
std::optional<QString> introTarget(const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || !loop.promise || !loop.promise->introTo || !loop.counterpartEmail)
        return std::nullopt;
    const IntroAsk& intro = *loop.promise->introTo;
    if (!intro.answeredAt)
        return QStringLiteral("To ") + intro.email;
    // Only an explicit true counts as a no; an answer with nothing recorded here is treated as a
    // yes.
    if (intro.declined == true)
        return QStringLiteral("To ") + *loop.counterpartEmail;
    return QStringLiteral("To ") + *loop.counterpartEmail + QStringLiteral(" and ") + intro.email;
}

// The address a mail reply goes out from: the alias it writes as, else the
// address of the card's account.
std::optional<QString> senderAddress(const Loop& loop, const AppModel& model) {
    // Reads loop.gmail without a test, so the caller must have checked that it is set, as target
    // does.
    if (loop.gmail->writeAs && !loop.gmail->writeAs->isEmpty())
        return loop.gmail->writeAs;
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
    // An empty address counts as none, which keeps the line from ending in a bare ", from ".
    if (!account || !account->email || account->email->isEmpty())
        return std::nullopt;
    return account->email;
}

std::optional<QString> target(const Loop& loop, const AppModel& model) {
    const bool reply = loop.kind == Loop::Kind::reply;
    // Has to come first: further down, a blank Reply-To could end up as "To " with no one after
    // it.
    if (reply && loop.gmail && trimmedText(loop.gmail->replyTo).isEmpty())
        return QStringLiteral("A reply would only go to you, so nothing is sent.");
    if (std::optional<QString> intro = introTarget(loop))
        return intro;
    // Stands before the "To" case, which would otherwise name the no-reply address as if someone
    // read it.
    if (loop.gmail && loop.repliesToNoReply())
        return QStringLiteral("Replies to ") + loop.gmail->replyTo + QStringLiteral(" go nowhere");
    if (loop.gmail && (reply || loop.kind == Loop::Kind::followUp)) {
        // Without a recipients line, the plain Reply-To is named instead.
        QString line = QStringLiteral("To ") +
                       sending::replyRecipientsLine(loop, model).value_or(loop.gmail->replyTo);
        if (const std::optional<QString> from = senderAddress(loop, model))
            line += QStringLiteral(", from ") + *from;
        return line;
    }
    if (loop.slack && !loop.slack->mention) {
        const QString name = firstName(shownCounterpart(loop, *displayNamesByAddressTable(model)),
                                       loop.counterpartEmail.value_or(QString()));
        // A place of "#design" and the name Ana give "Replies in Ana's thread in #design"; a place
        // without the leading "#" gives "Replies to Ana on Slack".
        if (loop.slack->place.startsWith(u'#'))
            return QStringLiteral("Replies in ") + name + QStringLiteral("'s thread in ") + loop.slack->place;
        return QStringLiteral("Replies to ") + name + QStringLiteral(" on Slack");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> replyTarget(const Loop& loop, const AppModel& model) {
    std::optional<QString> out = target(loop, model);
    // The limit is applied to the whole line, so no case in target has to shorten its own parts.
    if (out)
        out = cardText(*out, 2000);
    return out;
}

std::optional<QString> replyTargetHelp(const Loop& loop, const AppModel& model) {
    std::optional<QString> help = sending::replyRecipientsHelp(loop, model);
    // Twice the limit of the line itself, as this text lists every address.
    if (help)
        help = cardText(*help, 4000);
    return help;
}

bool replyTargetWraps(const Loop& loop, const AppModel& model) {
    return sending::replyRecipientsHelp(loop, model).has_value() || replyToBeyondSender(loop);
}

} // namespace brx::list
