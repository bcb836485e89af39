#pragma once

// Changing the interactions list as a whole: every change keeps the last
// year's entries, refreshes the relationships and saves interactions.json.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Interaction.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
struct EmailMessage;
struct Loop;
} // namespace brx

namespace brx::list {

// Sets the interactions to `entries` (trimmed) and saves them
// (model/Interactions.cpp).
void storeInteractions(AppModel& model, std::vector<Interaction> entries);
// The same without trimming: for changes that only remove, or give back
// what was removed, the order kept.
void replaceInteractions(AppModel& model, std::vector<Interaction> entries);
// Removes every interaction of one of the cards `ids` that closed at or
// after `since` (the others in their order, untrimmed); nothing is changed
// or saved when none does.
void forgetInteractions(AppModel& model, const TextList& ids, Timestamp since);
// Removes every interaction that came through the account `account`
// (compared without regard to case); nothing is saved when none did. A
// disconnect calls service::forgetAccount, which does this and has the
// service forget the account too.
void forgetAccountInteractions(AppModel& model, const QString& account);

// Learns from the thread of a mail the user read that the user already
// answered it: the first message of the thread after the mail from one of
// `own` (the user's addresses, any case) is the reply, unless the sender
// wrote again between the two. Adds one answered interaction ("gmail:" and
// the thread id, closing at the reply) unless the same one is there, and
// saves; nothing for mail the user sent.
void learnReplyFromThread(AppModel& model, const EmailMessage& mail, const std::vector<EmailMessage>& thread,
                          const std::optional<QString>& account, const TextSet& own);

// Records how the card ended for the person behind it (none for a sample
// or a card without a person) (list/AppModelRelationships.cpp).
void recordInteractionOutcome(AppModel& model, const Loop& loop, Interaction::Outcome outcome);

} // namespace brx::list
