/*
 * Answers questions about cards and mail from the arguments alone, while the mail prompt and the
 * read mark go through the model; no state is kept here between calls.
 */
#include "triage/InboxPredicates.h"

#include "ai/AboutYou.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/EmailMessage.h"
#include "triage/Triage.h"

#include <algorithm>
#include <vector>

namespace brx {

bool google::isCardOfMessage(const Loop& card, const QString& messageId) {
    return card.gmail && card.gmail->messageId == messageId;
}

bool google::isDoneCardWithId(const Loop& card, const QString& id) {
    return card.id == id && card.status == Loop::Status::done;
}

bool google::hasNoReplyAddress(const TextList& addresses) {
    // An empty list gives false.
    return std::any_of(addresses.begin(), addresses.end(), [](const QString& a) { return isNoReplyAddress(a); });
}

bool google::isOwnMessageUpTo(const EmailMessage& message, const TextSet& ownAddresses, const QString& extra,
                              Timestamp until) {
    const QString sender = lowercased(message.from.email);
    // The parentheses make the date limit hold for both address matches, not just for `extra`.
    return (ownAddresses.contains(sender) || sender == extra) && message.date <= until;
}

QString google::mailPromptText(const AppModel& model, const EmailMessage& message,
                               const std::vector<EmailMessage>& thread, const QString& address,
                               const TextList& aliases) {
    return Triage::emailPrompt(message, thread, address, aliases, coreState(model).prefs().firstName,
                               people::sharedAboutYou(model));
}

void google::moveReadMark(AppModel& model, const QString& address, Timestamp through) {
    // Set without comparing, so an earlier `through` moves the mark back. finishInboxRead passes
    // the read's start, which leaves mail arriving during the read past the mark.
    google::updateGoogleAccount(model, address, [&](GoogleAccount& account) { account.readThrough = through; });
}

} // namespace brx
