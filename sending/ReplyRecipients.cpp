/*
 * Works out whom a reply reaches from the mail fields stored on the card. The user's own addresses
 * and the ones taken off go into one lowercased set that filters the To and the Cc people alike.
 * The mailing lists are matched last, against the reply-to and the people who passed that filter.
 * Matching is done on lowercased addresses, while the people keep the spelling they came with.
 */
#include "sending/ReplyRecipients.h"

#include "foundation/Text.h"
#include "google/AddressList.h"
#include "model/AppModel.h"
#include "model/Loop.h"

namespace brx {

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

namespace {

// `leftOut` must hold lowercased addresses, or a match is missed. The order of `from` is kept.
std::vector<EmailAddress> carried(const std::optional<std::vector<EmailAddress>>& from,
                                  const std::set<QString>& leftOut) {
    std::vector<EmailAddress> out;
    if (!from) return out;
    for (const EmailAddress& a : *from)
        if (isWellFormedAddress(a.email) && !leftOut.contains(lowercased(a.email))) out.push_back(a);
    return out;
}

} // namespace

ReplyRecipients replyRecipients(const Loop& loop, bool ignoringDropped, const AppModel& model) {
    ReplyRecipients out;
    if (!loop.gmail) return out;
    const GmailRef& gmail = *loop.gmail;

    std::set<QString> leftOut;
    for (const QString& own : model.ownAddresses())
        leftOut.insert(lowercased(own));
    if (!ignoringDropped && loop.droppedRecipients)
        for (const QString& dropped : *loop.droppedRecipients)
            leftOut.insert(lowercased(dropped));

    // Duplicates stay: an address on both lines was already reduced to one
    // when the entry was made.
    out.to = carried(gmail.alsoTo, leftOut);
    out.cc = carried(gmail.cc, leftOut);

    // Has to follow the filtering above: a list the user took off is no longer in `to` or `cc`, so
    // it counts as reached only if the reply-to names it.
    if (gmail.mailingLists) {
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

} // namespace brx
