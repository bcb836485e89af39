/*
 * Learns from a mail thread who answered the user and how long it took, and adds that to the
 * stored interactions. It searches backwards for the user's last question, then forwards for the
 * first real answer to it. The thread must therefore run from oldest to newest. If either mail is
 * missing, or the answer is already recorded, nothing is stored.
 */
#include "google/ThreadReplies.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/FollowUps.h"
#include "model/EmailAddress.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/Toast.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"

#include <algorithm>
#include <vector>

namespace brx {

void list::noteThreadReplies(AppModel& model, const std::vector<EmailMessage>& thread, const QString& account) {
    TextSet own;
    // Senders are looked up in lower case, so these addresses have to arrive in lower case
    // already.
    for (const QString& address : allOwnAddresses(model))
        own.insert(address);
    if (!account.isEmpty())
        own.insert(lowercased(account));
    const auto isOwn = [&](const EmailMessage& m) { return own.contains(lowercased(m.from.email)); };

    // The user's latest mail that asks for an answer; a newer one that asks
    // for nothing is passed over.
    const auto asking = std::find_if(thread.rbegin(), thread.rend(), [&](const EmailMessage& m) {
        // The snippet stands in when the mail has no body text.
        return isOwn(m) && FollowUps::expectsReply(m.body.isEmpty() ? m.snippet : m.body);
    });
    if (asking == thread.rend())
        return;
    TextSet recipients;
    for (const EmailAddress& to : asking->to)
        recipients.insert(lowercased(to.email));
    for (const EmailAddress& cc : asking->cc)
        recipients.insert(lowercased(cc.email));

    // The first answer after it from someone it went to, never the mail a
    // machine sent.
    const auto answer = std::find_if(thread.begin(), thread.end(), [&](const EmailMessage& m) {
        // Mail is matched by sender, not by position: a colleague who was never addressed doesn't
        // count, nor does the user's own address in the cc line.
        return m.date > asking->date && recipients.contains(lowercased(m.from.email)) && !isOwn(m) &&
               !FollowUps::looksBulk(m) && !m.isAutoReply() && !m.isDeliveryFailure();
    });
    if (answer == thread.end())
        return;
    const QString person = lowercased(answer->from.email);
    std::vector<Interaction> entries = listState(model).interactions();
    // The same thread can come by again; person, time of the question and outcome together keep
    // its answer from being stored twice.
    const bool known = std::ranges::any_of(entries, [&](const Interaction& i) {
        return i.person == person && i.receivedAt == asking->date && i.outcome == Interaction::Outcome::theyAnswered;
    });
    if (known)
        return;
    entries.push_back(Interaction{QStringLiteral("followup:") + asking->threadId, person,
                                  answer->from.name.isEmpty() ? answer->from.email : answer->from.name,
                                  LoopSource::gmail, LoopKind::followUp, Interaction::Outcome::theyAnswered,
                                  asking->date, answer->date, account});
    list::storeInteractions(model, std::move(entries));
}

} // namespace brx
