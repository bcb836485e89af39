/*
 * Derives lists, filtered maps and yes-or-no answers from the model's loops, activity, accounts
 * and waits. Nothing here changes that state: a filtered map is a new copy and takes effect only
 * if the caller stores it. Ids and account names are compared in canonical form, while the
 * collections of own addresses are lowercased as well.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/OwnAddresses.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "foundation/Text.h"
#include "model/records/EmailMessage.h"

#include <QSet>
#include <algorithm>

namespace brx {

namespace {

// A set of texts compared by canonical equality.
QSet<QString> canonicalSet(const TextSet& texts) {
    QSet<QString> out;
    out.reserve(qsizetype(texts.size()));
    // QSet compares code units, so an accented letter stored as one character or as letter plus
    // accent would count as two texts. Keys are brought to one form here, and a caller must pass
    // its lookup text through canonicalText too.
    for (const QString& text : texts)
        out.insert(canonicalText(text));
    return out;
}

} // namespace

TextList aliasSearchTerms(const TextList& aliases) {
    TextList out;
    out.reserve(aliases.size());
    for (const QString& alias : aliases) {
        // Only a plain address goes into a search: anything else could add
        // terms of its own to the query.
        if (!isWellFormedAddress(alias))
            continue;
        // An alias A gives the single entry "to:A cc:A". Skipped aliases leave no gap, so
        // positions in the result need not match those in the input.
        out.push_back(QStringLiteral("to:") + alias + QStringLiteral(" cc:") + alias);
    }
    return out;
}

TextList lowercasedAddresses(const TextList& addresses) {
    TextList out;
    out.reserve(addresses.size());
    for (const QString& address : addresses)
        out.push_back(lowercased(address));
    return out;
}

TextList lowercasedAddresses(const TextSet& addresses) {
    // Lowercasing can make two members of the set equal; the list then holds both.
    return lowercasedAddresses(TextList(addresses.begin(), addresses.end()));
}

TextList AppModel::listedMessageIDs() const {
    TextList out;
    for (const Loop& loop : core().loops()) {
        if (loop.gmail) out.push_back(loop.gmail->messageId);
    }
    return out;
}

TextList AppModel::loggedMessageIDs() const {
    TextList out;
    for (const Activity& entry : list().activity()) {
        // The entry's own mail goes before its card's, so an entry adds at most one id.
        if (entry.gmail)
            out.push_back(entry.gmail->messageId);
        else if (entry.card && entry.card->gmail)
            out.push_back(entry.card->gmail->messageId);
    }
    return out;
}

TextList allOwnAddresses(const AppModel& model) {
    TextSet accounts;
    for (const GoogleAccount& account : model.sources().googleAccounts()) {
        if (account.email) accounts.insert(*account.email);
        accounts.insert(account.aliases.begin(), account.aliases.end());
    }
    TextList out;
    const auto add = [&](const QString& address) {
        QString lower = lowercased(address);
        // Compared after lowercasing, so forms that differ only in capitals give one entry, at the
        // place of the first.
        if (lower.isEmpty() || std::find(out.begin(), out.end(), lower) != out.end())
            return;
        out.push_back(std::move(lower));
    };
    for (const QString& address : accounts)
        add(address);
    // Added after the accounts, so an address found in both keeps its earlier place.
    for (const QString& address : model.connectedAddresses)
        add(address);
    return out;
}

TextList AppModel::accountEmails() const {
    TextList out;
    for (const GoogleAccount& account : sources().googleAccounts()) {
        if (account.email) out.push_back(*account.email);
    }
    return out;
}

bool AppModel::hasLoop(const QString& id) const {
    const auto& list = core().loops();
    return std::any_of(list.begin(), list.end(), [&](const Loop& loop) { return textEquals(loop.id, id); });
}

bool AppModel::isHeldByOtherAccount(const QString& rfcMessageId, const QString& account) const {
    const auto& accounts = sources().googleAccounts();
    for (const Loop& loop : core().loops()) {
        // Matching goes by the RFC message id, which copies of one mail share across mailboxes; a
        // loop without it can't match.
        if (!loop.gmail || !loop.gmail->rfcMessageId || !textEquals(*loop.gmail->rfcMessageId, rfcMessageId))
            continue;
        const GoogleAccount* owner = googleAccountOf(accounts, loop);
        // A loop whose owner is unknown or has no address counts as held by another account. One
        // held by the given account doesn't end the search, since a later loop may belong to
        // someone else.
        if (!owner || !owner->email || !textEquals(*owner->email, account)) return true;
    }
    return false;
}

bool AppModel::hasMessageFromOwnAddress(const std::vector<EmailMessage>& messages,
                                        const QString& address) const {
    // The user's own addresses (each connected account's address and its
    // aliases) and the given one. Addresses do not differ by case, so an own
    // address stored with capitals still matches the sender.
    TextSet own{address};
    for (const GoogleAccount& account : sources().googleAccounts()) {
        if (account.email) own.insert(*account.email);
        own.insert(account.aliases.begin(), account.aliases.end());
    }
    const TextList lowered = lowercasedAddresses(own);
    const QSet<QString> ownSet(lowered.begin(), lowered.end());
    return std::any_of(messages.begin(), messages.end(), [&](const EmailMessage& message) {
        return ownSet.contains(lowercased(trimmedText(message.from.email)));
    });
}

TextMap<ThreadBrief> AppModel::briefsWithout(const TextSet& loopIds) const {
    const QSet<QString> drop = canonicalSet(loopIds);
    TextMap<ThreadBrief> out;
    for (const auto& [key, brief] : sources().threadBriefs().briefs) {
        // Entries arrive in key order, so the end is the right hint and spares a search for each
        // insert.
        if (!drop.contains(canonicalText(key))) out.emplace_hint(out.end(), key, brief);
    }
    return out;
}

TextMap<TextList> AppModel::voiceSamplesWithout(const QString& account) const {
    // The separator belongs to the prefix: for account "ann" the key "ann|x" is dropped, but
    // "anna|x" stays.
    const QString prefix = canonicalText(account + u'|');
    TextMap<TextList> out;
    for (const auto& [key, samples] : sources().voiceSamples) {
        if (!canonicalText(key).startsWith(prefix)) out.emplace_hint(out.end(), key, samples);
    }
    return out;
}

TextMap<FollowUpWait> AppModel::followUpWaitsWithout(const QString& account) const {
    TextMap<FollowUpWait> out;
    for (const auto& [key, wait] : sync().followUpWaits) {
        if (!textEquals(wait.account, account)) out.emplace_hint(out.end(), key, wait);
    }
    return out;
}

TextMap<FollowUpWait> AppModel::dueFollowUpWaits(const QString& account) const {
    TextMap<FollowUpWait> out;
    for (const auto& [key, wait] : sync().followUpWaits) {
        // A wait that ends exactly now is already due.
        if (textEquals(wait.account, account) && wait.until <= core().exactNow)
            out.emplace_hint(out.end(), key, wait);
    }
    return out;
}

TextMap<SlackPendingChange> AppModel::freshSlackPendingChanges() const {
    TextMap<SlackPendingChange> out;
    for (const auto& [key, change] : sources().slackPendingChanges) {
        // Fresh means under 600 seconds old: a change made at 1000 is kept at 1599 and left out at
        // 1600. One stamped later than now gives a negative age and is kept.
        if (core().exactNow - change.at < 600) out.emplace_hint(out.end(), key, change);
    }
    return out;
}

} // namespace brx
