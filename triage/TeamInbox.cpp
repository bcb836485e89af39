/*
 * Works out whether an email reached the user only through a shared address, and gathers and names
 * the open reply cards for which one was recorded. teamInbox compares lower-cased recipients with
 * the user's own and account addresses, using splitAddress and the shared name list. The card
 * functions read the address kept on each card's mail record instead: teamInboxPointers picks and
 * ranks, and the copies and the title build on it.
 */
#include "model/records/TeamInbox.h"

#include "triage/SharedAddressNames.h"

#include "foundation/Text.h"
#include "model/records/NeedsYou.h"

#include <algorithm>
#include <set>

namespace brx {

namespace {

bool isRoleAddress(const QString& address) {
    const std::optional<std::pair<QString, QString>> parts = triage::splitAddress(address);
    return parts && sharedAddressNames().contains(parts->first);
}

std::set<QString> lowercasedAddressSet(const TextList& addresses) {
    std::set<QString> out;
    for (const QString& a : addresses)
        out.insert(lowercased(a));
    return out;
}

} // namespace

// Splits at the first @, so a@b@c gives a and b@c; with nothing on one side, as in @x.com, there
// is no result.
std::optional<std::pair<QString, QString>> triage::splitAddress(const QString& address) {
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    QStringList pieces;
    for (QString piece : {address.left(at), address.mid(at + 1)})
        if (!piece.isEmpty())
            pieces << piece;
    if (pieces.size() != 2)
        return std::nullopt;
    return std::pair{pieces[0], pieces[1]};
}

std::optional<QString> triage::teamInbox(const EmailMessage& message, const TextList& ownAddresses,
                                         const TextList& accountAddresses) {
    const std::set<QString> own = lowercasedAddressSet(ownAddresses);
    const std::set<QString> accounts = lowercasedAddressSet(accountAddresses);
    TextList recipients;
    for (const EmailAddresses* list : {&message.to, &message.cc})
        for (const EmailAddress& a : *list)
            recipients.push_back(lowercased(a.email));
    if (recipients.empty())
        return std::nullopt;
    // An account address among the recipients means the mail came directly, whatever role address
    // is on it too.
    if (std::any_of(recipients.begin(), recipients.end(), [&](const QString& r) { return accounts.contains(r); }))
        return std::nullopt;
    bool anyOwn = false;
    for (const QString& r : recipients)
        if (own.contains(r)) {
            if (!isRoleAddress(r))
                return std::nullopt;
            anyOwn = true;
        }
    std::set<QString> domains;
    for (const QString& a : own)
        if (const auto parts = triage::splitAddress(a))
            domains.insert(parts->second);
    for (const QString& r : recipients) {
        if (!isRoleAddress(r))
            continue;
        if (own.contains(r) || domains.contains(triage::splitAddress(r)->second) || !anyOwn)
            return r;
    }
    return std::nullopt;
}

std::vector<const Loop*> triage::teamInboxPointers(const AppModel& model) {
    std::vector<const Loop*> out;
    for (const Loop* loop : list::activePointers(model))
        if (loop->kind == Loop::Kind::reply && loop->gmail && loop->gmail->teamInbox)
            out.push_back(loop);
    // Equal ranks keep the order of the active list.
    std::stable_sort(out.begin(), out.end(), [](const Loop* a, const Loop* b) { return a->rank > b->rank; });
    return out;
}

std::vector<Loop> triage::teamInboxCards(const AppModel& model) { return list::copiesOf(teamInboxPointers(model)); }

QString triage::teamInboxTitle(const AppModel& model) {
    std::set<QString> inboxes;
    for (const Loop& loop : triage::teamInboxCards(model))
        inboxes.insert(*loop.gmail->teamInbox);
    // No inbox at all gets the plural as well, not just two or more.
    if (inboxes.size() != 1)
        return QStringLiteral("Team inboxes");
    const QString& only = *inboxes.begin();
    return only.trimmed().isEmpty() ? QStringLiteral("Team inbox") : only;
}

} // namespace brx
