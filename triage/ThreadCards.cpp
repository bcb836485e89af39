/*
 * Matches Gmail messages to reply cards and reads the thread around a message by comparing
 * addresses and dates. Card matching looks through the loops held in the core state, while the
 * other functions work from their arguments alone, and nothing here changes a card or a message.
 * Recipients are gathered from To and Cc alike, so a person in copy counts as addressed both when
 * a reply is judged and when a message is matched to a card.
 */
#include "triage/ThreadCards.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/AddressList.h"
#include "model/records/EmailMessage.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The lowercased To and Cc addresses of a message.
TextSet recipientsOf(const EmailMessage& message) {
    TextSet out;
    for (const EmailAddresses* list : {&message.to, &message.cc})
        for (const EmailAddress& a : *list)
            out.insert(lowercased(a.email));
    return out;
}

} // namespace

QString triage::gmailCardID(const AppModel& model, const EmailMessage& message) {
    const QString base = QStringLiteral("gmail:") + message.threadId;
    const QString sender = lowercased(message.from.email);
    // Set when an open card already has the plain id but is not the sender's. The loop still runs
    // on, because a later card may be the sender's own and its id wins. With "gmail:t1" held for
    // someone else, a new sender gets "gmail:t1~" and their lowercased address.
    bool plainTaken = false;
    for (const Loop& card : coreState(model).loops()) {
        if (card.source != Loop::Source::gmail || card.kind != Loop::Kind::reply ||
            card.status == Loop::Status::done || !card.gmail || card.gmail->threadId != message.threadId)
            continue;
        if (card.counterpartEmail && lowercased(*card.counterpartEmail) == sender)
            return card.id;
        plainTaken = plainTaken || card.id == base;
    }
    return plainTaken ? base + u'~' + sender : base;
}

std::vector<GmailClient::MessageRef> triage::groupedByThread(const std::vector<GmailClient::MessageRef>& refs) {
    // The map sorts by thread id, so this list keeps the order in which threads first appear. Refs
    // A1, B1, A2 come out as A1, A2, B1.
    std::vector<QString> order;
    std::map<QString, std::vector<GmailClient::MessageRef>> byThread;
    for (const GmailClient::MessageRef& ref : refs) {
        auto [it, added] = byThread.try_emplace(ref.threadId);
        if (added)
            order.push_back(ref.threadId);
        it->second.push_back(ref);
    }
    std::vector<GmailClient::MessageRef> out;
    out.reserve(refs.size());
    for (const QString& thread : order)
        std::ranges::copy(byThread[thread], std::back_inserter(out));
    return out;
}

bool triage::stillStands(const EmailMessage& message, const std::vector<EmailMessage>& thread, const TextSet& own) {
    const QString sender = lowercased(message.from.email);
    TextSet ownLower;
    for (const QString& a : own)
        ownLower.insert(lowercased(a));
    for (const EmailMessage& later : thread) {
        // A message with the very same date is not later, so it cannot supersede this one.
        if (later.id == message.id || !(later.date > message.date))
            continue;
        const QString from = lowercased(later.from.email);
        if (from == sender)
            return false;
        if (!ownLower.contains(from) || later.isAutoReply())
            continue;
        const TextSet recipients = recipientsOf(later);
        // A later message of the user without To or Cc is taken as an answer to the sender.
        if (recipients.empty() || recipients.contains(sender))
            return false;
    }
    return true;
}

std::vector<EmailMessage> triage::burstBefore(const EmailMessage& message, const std::vector<EmailMessage>& thread) {
    const auto at = std::ranges::find(thread, message.id, &EmailMessage::id);
    if (at == thread.end())
        return {};
    const QString sender = lowercased(message.from.email);
    std::vector<EmailMessage> run;
    Timestamp next = at->date;
    // Walks back from the message just before this one, so the thread must be ordered oldest
    // first. Anyone else's message in between ends the run.
    for (auto it = std::make_reverse_iterator(at); it != thread.rend(); ++it) {
        // The gap is measured to the following message, not to the starting one: mails at 9:00,
        // 9:50 and 10:40 form one run, as each gap is 3000 seconds. A gap of exactly 3600 ends it.
        if (lowercased(it->from.email) != sender || !(next.seconds - it->date.seconds < 3600))
            break;
        next = it->date;
        run.push_back(*it);
    }
    std::ranges::reverse(run);
    return run;
}

bool triage::wentToCard(const EmailMessage& message, const Loop& card) {
    const TextSet recipients = recipientsOf(message);
    if (recipients.empty())
        return true;
    TextList people;
    if (card.counterpartEmail)
        people.push_back(*card.counterpartEmail);
    if (card.gmail) {
        const QString replyTo = trimSpacesAndTabs(card.gmail->replyTo).toString();
        if (!replyTo.isEmpty()) {
            // A reply-to may list several people, and reaching one of them is enough. Text that
            // cannot be split is compared whole, as a single address.
            if (const std::optional<TextList> list = splitAddressList(replyTo))
                std::ranges::copy(*list, std::back_inserter(people));
            else
                people.push_back(replyTo);
        }
    }
    return std::ranges::any_of(people, [&](const QString& p) { return recipients.contains(lowercased(p)); });
}

} // namespace brx
