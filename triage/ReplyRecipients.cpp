/*
 * Works out whom an answer reaches, from the address lines of a message or from those kept on a
 * card. replyAllRecipients picks people from a message's To and Cc, replyRecipients filters the
 * entries on a card by the user's own and dropped addresses, and sendRecipients sorts the Reply-To
 * entries and copies into To, Cc and Bcc. The functions in `sending` change the card's
 * droppedRecipients, which replyRecipients reads on its next call. Addresses are lower-cased for
 * comparison, while the people returned keep their spelling.
 */
#include "triage/ReplyRecipients.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/AddressList.h"
#include "model/records/EmailMessage.h"
#include "model/records/PublicMail.h"
#include "triage/Intros.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// When splitAddressList gives no list, the whole trimmed text becomes the one entry; blank text
// then gives an empty result.
TextList replyToAddresses(QStringView replyTo) {
    TextList out;
    if (const auto entries = splitAddressList(replyTo)) {
        out.reserve(entries->size());
        for (const QString& e : *entries)
            out.push_back(lowercased(e));
        return out;
    }
    const QString trimmed = trimmedText(replyTo);
    if (!trimmed.isEmpty()) out.push_back(lowercased(trimmed));
    return out;
}

bool offersReplyAll(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply || !loop.gmail)
        return false;
    const TextList addresses = replyToAddresses(loop.gmail->replyTo);
    if (addresses.size() > 1)
        return true;
    if (addresses.empty())
        return false;
    // A single Reply-To address counts only when it is not the sender's. A missing
    // counterpartEmail is compared as empty text, so a real address then gives true.
    return addresses.front() != lowercased(loop.counterpartEmail.value_or(QString()).trimmed());
}

namespace {

// Keeps the order of the entries and drops malformed ones and those in `leftOut`, which must hold
// lower-cased addresses.
std::vector<EmailAddress> carried(const std::optional<std::vector<EmailAddress>>& from,
                                  const std::set<QString>& leftOut) {
    std::vector<EmailAddress> out;
    if (!from) return out;
    for (const EmailAddress& a : *from)
        if (isWellFormedAddress(a.email) && !leftOut.contains(lowercased(a.email))) out.push_back(a);
    return out;
}

std::set<QString> lowercasedSet(const TextList& addresses) {
    std::set<QString> out;
    for (const QString& a : addresses)
        out.insert(lowercased(a));
    return out;
}

// The text after the last "@" (the whole text without one).
QString afterLastAt(const QString& address) { return address.mid(address.lastIndexOf(u'@') + 1); }

// The domains of the user's addresses that belong to a company, not to a
// public mail provider.
std::set<QString> companyDomains(const std::set<QString>& user) {
    std::set<QString> out;
    for (const QString& address : user)
        if (QString domain = afterLastAt(address); people::isCompanyDomain(domain))
            out.insert(std::move(domain));
    return out;
}

bool onToOrCc(const EmailMessage& message, const std::set<QString>& addresses) {
    for (const auto* line : {&message.to, &message.cc})
        for (const EmailAddress& a : *line)
            if (addresses.contains(lowercased(a.email))) return true;
    return false;
}

} // namespace

// With `ignoringDropped` the result is everyone who could be answered, otherwise those still
// chosen. The user's own addresses are left out either way.
ReplyRecipients replyRecipients(const Loop& loop, bool ignoringDropped, const AppModel& model) {
    ReplyRecipients out;
    if (!loop.gmail) return out;
    const GmailRef& gmail = *loop.gmail;

    std::set<QString> leftOut = lowercasedSet(allOwnAddresses(model));
    if (!ignoringDropped && loop.droppedRecipients)
        for (const QString& dropped : *loop.droppedRecipients)
            leftOut.insert(lowercased(dropped));

    // Duplicates stay: an address on both lines was already reduced to one
    // when the entry was made.
    out.to = carried(gmail.alsoTo, leftOut);
    out.cc = carried(gmail.cc, leftOut);

    if (gmail.mailingLists) {
        // A mailing list is reported only when the answer goes to it through Reply-To, To or Cc,
        // so one that was dropped from the last two is not named on their account.
        std::set<QString> reached;
        for (QString& a : replyToAddresses(gmail.replyTo))
            reached.insert(std::move(a));
        for (const auto* line : {&out.to, &out.cc})
            for (const EmailAddress& a : *line)
                reached.insert(lowercased(a.email));
        for (const QString& list : *gmail.mailingLists) {
            QString lower = lowercased(list);
            if (reached.contains(lower)) out.lists.insert(std::move(lower));
        }
    }
    return out;
}

ReplyRecipients replyPeople(const Loop& loop, const AppModel& model) {
    ReplyRecipients out = replyRecipients(loop, false, model);
    // With nobody on To in an answer to an introduction, the people on Cc move up to To.
    if (out.to.empty() && isIntroReply(loop, model)) std::swap(out.to, out.cc);
    return out;
}

ReplyRecipients replyAllRecipients(const EmailMessage& message, QStringView replyTo, const TextList& userAddresses,
                                   const std::optional<QString>& teamInbox, const std::vector<EmailMessage>& thread) {
    const std::set<QString> user = lowercasedSet(userAddresses);

    // Lists are gathered from the whole thread, because another message may name one that this
    // message does not.
    std::set<QString> listSet = message.mailingListAddresses();
    for (const EmailMessage& other : thread)
        listSet.merge(other.mailingListAddresses());

    // When the user is on neither line, for instance after a blind copy, the walk below carries
    // over nobody but the team inbox.
    const bool addressed = onToOrCc(message, user);
    // Mail with list headers counts as written to people only when the list
    // itself is among its recipients.
    const bool throughList = message.header(QStringLiteral("list-id")) || message.header(QStringLiteral("list-post"));
    const bool writtenToPeople = !throughList || onToOrCc(message, listSet);

    std::optional<QString> inbox;
    if (teamInbox) {
        QString lower = lowercased(*teamInbox);
        // The team inbox must be the user's own address, at one of the user's company domains, or
        // a list of this thread. companyDomains leaves out public mail providers, so sharing one
        // of those is not enough.
        if (user.contains(lower) || companyDomains(user).contains(afterLastAt(lower)) || listSet.contains(lower))
            inbox = std::move(lower);
    }

    const TextList replyList = replyToAddresses(replyTo);
    // Starts with the user's and the Reply-To addresses, so none of them is added again as a
    // further recipient.
    std::set<QString> taken = user;
    taken.insert(replyList.begin(), replyList.end());

    ReplyRecipients out;
    const auto walk = [&](const std::vector<EmailAddress>& line, std::vector<EmailAddress>& kept) {
        for (const EmailAddress& entry : line) {
            QString lower = lowercased(entry.email);
            if (!isWellFormedAddress(lower) || isNoReplyAddress(lower)) continue;
            // An unset inbox equals no address, so nobody passes here unless the message was
            // addressed to the user and written to people.
            if (!(addressed && writtenToPeople) && lower != inbox) continue;
            if (taken.insert(std::move(lower)).second) kept.push_back(entry);
        }
    };
    // To goes first: an address on both lines is marked as taken there and is not repeated on Cc.
    walk(message.to, out.to);
    walk(message.cc, out.cc);

    for (const QString& a : replyList)
        if (listSet.contains(a)) out.lists.insert(a);
    for (const auto* line : {&out.to, &out.cc})
        for (const EmailAddress& a : *line)
            if (QString lower = lowercased(a.email); listSet.contains(lower)) out.lists.insert(std::move(lower));
    return out;
}

// Uses the split Reply-To list if there is one, else the pieces between commas if `splitOnCommas`
// allows it, else the whole text as one entry. The entries are then spread over To and Cc, and the
// blind copies are added.
SendRecipients sendRecipients(const GmailRef& gmail, bool splitOnCommas, const TextList& leftOut) {
    const QString trimmed = trimmedText(gmail.replyTo);
    TextList entries;
    std::set<QString> seen;
    // Of two entries that differ only in capitals, the first is kept as written.
    const auto keepFirst = [&](const QString& entry) {
        if (seen.insert(lowercased(entry)).second) entries.push_back(entry);
    };
    if (const std::optional<TextList> list = splitAddressList(trimmed)) {
        const std::set<QString> out = lowercasedSet(leftOut);
        for (const QString& entry : *list)
            if (!out.contains(lowercased(entry))) keepFirst(entry);
    } else if (splitOnCommas) {
        for (const QString& piece : trimmed.split(u',', Qt::SkipEmptyParts))
            if (const QString entry = trimmedText(piece); !entry.isEmpty()) keepFirst(entry);
    } else if (!trimmed.isEmpty()) {
        entries.push_back(trimmed);
    }

    SendRecipients out;
    const std::set<QString> copied = lowercasedSet(gmail.copied.value_or(TextList{}));
    // With entries a, b and c and b copied, To gets a and c and Cc gets b. With all three copied
    // To would be empty, and the step below puts them all there.
    for (const QString& entry : entries)
        (copied.contains(lowercased(entry)) ? out.cc : out.to).push_back(entry);
    // Nobody goes on Cc alone.
    if (out.to.empty()) {
        out.to = entries;
        out.cc.clear();
    }

    // Someone already on To or Cc gets no blind copy as well.
    const std::set<QString> replyEntries = lowercasedSet(entries);
    for (const EmailAddress& person : gmail.blindCopied.value_or(EmailAddressList{}))
        if (isWellFormedAddress(person.email) && !replyEntries.contains(lowercased(person.email)))
            out.bcc.push_back(person.email);
    return out;
}

bool offersReplyChoices(const Loop& loop, const AppModel& model) {
    if (loop.status != Loop::Status::open || loop.agentDraft) return false;
    // Dropped people are counted here. Otherwise the choice would disappear once everyone had been
    // dropped, and the user could not bring them back.
    const ReplyRecipients everyone = replyRecipients(loop, true, model);
    return !everyone.to.empty() || !everyone.cc.empty();
}

bool replyToBeyondSender(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply || !loop.gmail) return false;
    const QString& replyTo = loop.gmail->replyTo;
    if (replyToLeavesDomain(replyTo, loop.counterpartEmail)) return true;
    const std::optional<TextList> list = splitAddressList(replyTo);
    return list && list->size() > 1;
}

// Tells whether sendRecipients, with nobody left out, would put anyone on Cc or Bcc; a card of
// another kind gives false.
bool followUpHasCopies(const Loop& loop) {
    if (loop.kind != Loop::Kind::followUp || !loop.gmail) return false;
    const SendRecipients recipients = sendRecipients(*loop.gmail, true, {});
    return !recipients.cc.empty() || !recipients.bcc.empty();
}

void sending::setSenderOnly(AppModel& model, const QString& id, bool senderOnly) {
    const Loop* loop = findLoop(model, id);
    if (!loop || !offersReplyChoices(*loop, model)) return;
    // Replaces the earlier dropped list as a whole. With `senderOnly` it holds each further
    // recipient once in lower case; without it the empty list also brings back people who were
    // dropped singly.
    TextList dropped;
    if (senderOnly) {
        const ReplyRecipients everyone = replyRecipients(*loop, true, model);
        for (const auto* line : {&everyone.to, &everyone.cc})
            for (const EmailAddress& a : *line)
                if (QString lower = lowercased(a.email); std::ranges::find(dropped, lower) == dropped.end())
                    dropped.push_back(std::move(lower));
    }
    const Timestamp now = coreState(model).exactNow;
    changeLoop(model, id, [&](Loop& l) {
        l.droppedRecipients = std::move(dropped);
        LoopChanges::editStamp(l, now);
    });
}

void sending::flipRecipient(AppModel& model, const QString& address, const QString& id, bool wasTakenOff) {
    const Loop* loop = findLoop(model, id);
    // Asks only that the card is open, where setSenderOnly also needs offersReplyChoices to hold;
    // the change itself is left to toggleDroppedRecipient.
    if (!loop || loop->status != Loop::Status::open) return;
    list::toggleDroppedRecipient(model, id, address, wasTakenOff);
}

} // namespace brx
