/*
 * Finds the connected account that a card or mail reference belongs to, and handles the addresses
 * and signatures an account sends with. The lookups return pointers into the caller's vector, so a
 * result must not be kept past a change to that vector. applySendAs fills the aliases that
 * aliasAddressed can later match against a message's recipients.
 */
#include "model/records/GoogleAccount.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/MailRefs.h"

#include <QSet>

namespace brx {

const GoogleAccount* googleAccountOf(const std::vector<GoogleAccount>& accounts, const Loop& loop) {
    return loop.gmail ? googleAccountOf(accounts, *loop.gmail) : nullptr;
}

// A reference without an account falls back to the first one, so the order of the vector matters
// here. One that names an unknown address gets null, not that fallback.
const GoogleAccount* googleAccountOf(const std::vector<GoogleAccount>& accounts, const GmailRef& ref) {
    if (!ref.account)
        return accounts.empty() ? nullptr : &accounts.front();
    for (const GoogleAccount& account : accounts)
        if (account.email && textEquals(*account.email, *ref.account))
            return &account;
    return nullptr;
}

const GoogleAccount* googleAccountNamed(const std::vector<GoogleAccount>& accounts, const QString& address) {
    for (const GoogleAccount& account : accounts)
        if (account.email && *account.email == address)
            return &account;
    return nullptr;
}

// Both lists are rebuilt from nothing, so an address gone from Gmail's list disappears here too.
// The account's own address is kept out of the aliases but may still have a signature.
void GoogleAccount::applySendAs(const std::vector<GmailSendAs>& sendAs, Timestamp now) {
    const QString own = email ? lowercased(*email) : QString();
    aliases.clear();
    signatures.clear();
    for (const GmailSendAs& entry : sendAs) {
        if (entry.email != own)
            aliases.push_back(entry.email);
        // try_emplace leaves an existing entry alone, which is what makes the first signature win.
        if (!entry.signature.isEmpty())
            signatures.try_emplace(entry.email, entry.signature);
    }
    aliasesReadAt = now;
}

QString bodyWithSignature(const QString& body, const std::optional<QString>& signature) {
    const QString sign = signature ? trimmedText(*signature) : QString();
    if (sign.isEmpty())
        return body;
    const QString trimmed = trimmedText(body);
    // This check keeps a second call from adding the signature twice.
    if (trimmed.endsWith(sign))
        return body;
    return trimmed + QStringLiteral("\n\n-- \n") + sign;
}

// All of To is searched before Cc, and the first address that is the account's ends the search.
// With the alias in Cc and the own address in To, the result is none.
std::optional<QString> aliasAddressed(const EmailMessage& message, const QString& account, const TextList& aliases) {
    QSet<QString> aliasSet;
    for (const QString& alias : aliases)
        aliasSet.insert(lowercased(alias));
    const QString own = lowercased(account);
    for (const EmailAddresses* recipients : {&message.to, &message.cc})
        for (const EmailAddress& recipient : *recipients) {
            const QString address = lowercased(recipient.email);
            if (aliasSet.contains(address))
                return address == own ? std::nullopt : std::optional<QString>(address);
            if (address == own)
                return std::nullopt;
        }
    return std::nullopt;
}

} // namespace brx
