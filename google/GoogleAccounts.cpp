/*
 * Keeps the model's list of connected Google accounts and answers questions about it. Loading
 * builds the list from the keychain items and the addresses in the preferences; an account without
 * an address gets one from Gmail in googleAccountEmail, which also moves its tokens to an item of
 * that name. Until then only its `auth` pointer identifies it. The list lives in the sources state
 * and can change, or the model can go, during any wait, so the coroutines test their
 * `ModelPointer` and look the account up again before they write.
 */
#include "google/GoogleAccounts.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "google/GoogleConnect.h"
#include "google/PromiseAccount.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/EmailPromise.h"
#include "platform/SecretStore.h"
#include "service/GoogleAuth.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

GoogleAccount::GoogleAccount() : auth(std::make_shared<GoogleAuth>()) {}

namespace googleaccounts {

const QString kGoogle = QStringLiteral("Google");

// An alias read counts for a day.
constexpr double kAliasesGoodFor = 86400;

RequestError notConnected() { return APIError::of(APIError::Kind::notConnected, kGoogle); }

// A new authorisation kept under the keychain item `name`, holding the tokens
// `reads` found there (none when it is missing or unreadable, unknown while
// the keychain cannot answer).
std::shared_ptr<GoogleAuth> authForItem(const AppModel& model, const QString& name,
                                        const std::map<QString, SecretRead>& reads) {
    // Used only for its service addresses; the authorisation returned is a separate one.
    const std::shared_ptr<GoogleAuth> wired = google::makeGoogleAuth(model);
    const auto read = reads.find(name);
    return std::make_shared<GoogleAuth>(wired->services(), name,
                                        read != reads.end() ? std::optional<SecretRead>(read->second) : std::nullopt);
}

// Compares the pointer, not the address, as a new account has no address yet. After a wait this
// also tells whether the connection is still in the list. The result points into that list, so it
// must not be kept across a change or a wait.
const GoogleAccount* accountHolding(const AppModel& model, const GoogleAuth* auth) {
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.auth.get() == auth)
            return &account;
    return nullptr;
}

// Two spellings of one address name one keychain item, so they are one
// account.
bool sameAddress(const std::optional<QString>& a, const QString& b) { return a && lowercased(*a) == lowercased(b); }

// An authorisation of the item `name` as `reads` found it, with the model's
// OAuth client.
std::shared_ptr<GoogleAuth> clientAuthForItem(const AppModel& model, const QString& name,
                                              const std::map<QString, SecretRead>& reads) {
    // Without a configured client a default one stands in, so the tokens are still loaded and the
    // account still shows.
    const GoogleOAuthClient client = google::googleOAuthClient(model).value_or(GoogleOAuthClient{});
    std::shared_ptr<GoogleAuth> auth = authForItem(model, name, reads);
    auth->clientID = client.id;
    auth->clientSecret = client.secret;
    return auth;
}

// The account of the older single-account item, whose tokens `auth` holds.
GoogleAccount legacyAccount(const AppModel& model, std::shared_ptr<GoogleAuth> auth) {
    // `email` stays unset, which marks this account as the one still to be named by
    // googleAccountEmail. Its read mark has a field of its own because the other saved marks are
    // found by address.
    GoogleAccount account;
    account.auth = std::move(auth);
    account.readThrough = sourcesState(model).legacyReadThrough;
    return account;
}

} // namespace googleaccounts

// Gathers the keychain reads first, then builds a new list: the account without an address,
// followed by the addresses in the preferences, in their order. Accounts already in the list are
// carried over rather than rebuilt, so their live authorisations survive a reload.
QCoro::Task<> google::loadGoogleAccounts(AppModel& model) {
    // The items as the model's start read them; one it did not read (an
    // address that came later) is read now on the keyring's worker, with
    // the others that need it at once.
    std::map<QString, SecretRead> reads = std::exchange(sourcesState(model).googleTokensRead, {});
    std::vector<QString> unread;
    const auto needs = [&](const QString& item) {
        if (!reads.count(item) && std::ranges::find(unread, item) == unread.end()) unread.push_back(item);
    };
    needs(QString(Keychain::googleTokens));
    for (const QString& address : coreState(model).prefs().googleAccounts)
        needs(Keychain::googleTokensItem(lowercased(address)));
    if (SecretStore* store = envOf(model).secrets; store && !unread.empty()) {
        // Turns null when the model goes away during the wait; after that `model` is a dangling
        // reference and must not be touched.
        const ModelPointer self(&model);
        QCoro::Task<std::map<QString, SecretRead>> reading = store->readTogetherLater(unread);
        std::map<QString, SecretRead> late = co_await std::move(reading);
        if (!self)
            co_return;
        // `merge` doesn't replace existing entries, and loses nothing here, since only items
        // missing from `reads` were asked for.
        reads.merge(late);
    }

    // An account connected while the keyring answered holds tokens newer
    // than what it answered: it stays as it is, with its own client.
    const std::vector<GoogleAccount> meanwhile = sourcesState(model).googleAccounts();
    const auto authFor = [&](const QString& item) { return googleaccounts::clientAuthForItem(model, item, reads); };
    std::vector<GoogleAccount> accounts;
    sourcesState(model).legacyGoogleUnread = false;
    // The account without an address comes first because googleAccountOf gives loops that name no
    // account to the front of the list. One already connected wins over the older item; an item
    // that was read and holds no tokens adds nothing.
    if (const auto there = std::ranges::find_if(meanwhile, [](const GoogleAccount& a) { return !a.email; });
        there != meanwhile.end()) {
        accounts.push_back(*there);
    } else if (std::shared_ptr<GoogleAuth> legacy = authFor(QString(Keychain::googleTokens)); legacy->tokens()) {
        accounts.push_back(googleaccounts::legacyAccount(model, std::move(legacy)));
    } else if (legacy->tokenState() == GoogleAuth::TokenState::unknown) {
        // Not read is not absent: the account is added once a read of the
        // keyring finds its tokens (readGoogleItemsAgain).
        sourcesState(model).legacyGoogleUnread = true;
    }
    for (const QString& address : coreState(model).prefs().googleAccounts) {
        // Ignores letter case, so a second spelling of an address in the preferences is skipped
        // instead of making two accounts that share one keychain item.
        const auto named = [&](const GoogleAccount& a) { return googleaccounts::sameAddress(a.email, address); };
        if (std::ranges::any_of(accounts, named))
            continue;
        if (const auto there = std::ranges::find_if(meanwhile, named); there != meanwhile.end()) {
            accounts.push_back(*there);
            continue;
        }
        // Added even when no tokens were found, unlike the older item above: an address in the
        // preferences keeps its place in the list.
        GoogleAccount account;
        account.auth = authFor(Keychain::googleTokensItem(lowercased(address)));
        // The preferences' spelling is kept, and the saved read mark is looked up by that same
        // spelling; only the item name is in lower case.
        account.email = address;
        if (const auto saved = sourcesState(model).savedReadThrough.find(address);
            saved != sourcesState(model).savedReadThrough.end())
            account.readThrough = saved->second;
        accounts.push_back(std::move(account));
    }
    // Replaces the whole list, so an account whose address isn't in the preferences drops out.
    // googleAccountEmail therefore sets the address and the preference with no wait in between.
    sourcesState(model).setGoogleAccounts(std::move(accounts));
}

// Tries again what the keyring couldn't answer earlier: first the listed accounts whose token
// state is unknown, one after another, then the older single-account item, which has no account in
// the list until its tokens are found.
QCoro::Task<> google::readGoogleItemsAgain(AppModel& model) {
    const ModelPointer self(&model);
    // Each account whose tokens the keyring has not given yet: taken before
    // the reads, as the list may change while they run.
    std::vector<std::shared_ptr<GoogleAuth>> unknown;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.auth && account.auth->tokenState() == GoogleAuth::TokenState::unknown)
            unknown.push_back(account.auth);
    // The shared pointers keep each authorisation alive even if its account leaves the list during
    // a wait.
    for (const std::shared_ptr<GoogleAuth>& auth : unknown) {
        QCoro::Task<> reading = auth->rereadIfUnknown();
        co_await std::move(reading);
        if (!self)
            co_return;
    }

    SecretStore* store = envOf(model).secrets;
    if (!store || !sourcesState(model).legacyGoogleUnread)
        co_return;
    const QString item(Keychain::googleTokens);
    QCoro::Task<SecretRead> reading = store->readLater(item);
    const SecretRead read = co_await std::move(reading);
    // The accounts loaded again meanwhile read the item themselves.
    if (!self || !sourcesState(model).legacyGoogleUnread || read.outcome == SecretRead::Outcome::unavailable)
        co_return;
    // Cleared before the tokens are looked at: an item that answers without tokens counts as read
    // and isn't asked for again. An unavailable keyring returned above with the flag still set, so
    // the next call tries once more.
    sourcesState(model).legacyGoogleUnread = false;
    std::shared_ptr<GoogleAuth> legacy = googleaccounts::clientAuthForItem(model, item, {{item, read}});
    const auto& accounts = sourcesState(model).googleAccounts();
    // An account without an address that is already listed wins, as in loadGoogleAccounts; a
    // second one would compete for the same role.
    if (!legacy->tokens() || std::ranges::any_of(accounts, [](const GoogleAccount& a) { return !a.email; }))
        co_return;
    // First, where the accounts' loading puts it.
    GoogleAccount account = googleaccounts::legacyAccount(model, std::move(legacy));
    sourcesState(model).mutateGoogleAccounts(
        [&](std::vector<GoogleAccount>& all) { all.insert(all.begin(), std::move(account)); });
}

// Calls `change` at most once, and not at all when no account has exactly this address. Callers
// can thus use it after a wait without first testing whether the account is still connected.
void google::updateGoogleAccount(AppModel& model, const QString& address,
                                 const std::function<void(GoogleAccount&)>& change) {
    const auto& accounts = sourcesState(model).googleAccounts();
    const auto it = std::ranges::find_if(accounts, [&](const GoogleAccount& a) { return a.email == address; });
    if (it == accounts.end())
        return;
    // The position is carried over, not the iterator, because `change` needs the writable vector
    // that mutateGoogleAccounts hands out.
    const std::size_t index = std::size_t(it - accounts.begin());
    sourcesState(model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) { change(all[index]); });
}

// Gives nothing both for an unknown address and for an account with no read mark; a caller who
// must tell them apart asks hasGoogleAccount.
std::optional<Timestamp> google::googleReadThrough(const AppModel& model, const QString& address) {
    const GoogleAccount* account = googleAccountNamed(sourcesState(model).googleAccounts(), address);
    return account ? account->readThrough : std::nullopt;
}

// Leaves `aliasesReadAt` alone, so aliases set this way don't put off the next read from Gmail.
void google::setGoogleAliases(AppModel& model, const QString& address, TextList aliases) {
    google::updateGoogleAccount(model, address, [&](GoogleAccount& a) { a.aliases = std::move(aliases); });
}

void google::stampGoogleSyncedAt(AppModel& model, const QString& address) {
    // Takes the model's last sync time, not the clock; when there is none, the account's
    // `syncedAt` is cleared.
    const std::optional<Timestamp> lastSync = sourcesState(model).lastSync();
    google::updateGoogleAccount(model, address, [&](GoogleAccount& a) { a.syncedAt = lastSync; });
}

// Returns a known address at once. Otherwise it asks Gmail, drops the connection if another
// account has that address, moves the tokens, and only then writes the address to the account, the
// preferences and the loops. Any failure before that last step leaves the account unnamed, so a
// later call starts over.
QCoro::Task<std::expected<QString, RequestError>> google::googleAccountEmail(AppModel& model,
                                                                             std::shared_ptr<GoogleAuth> auth,
                                                                             QUrl gmailBase) {
    using Result = std::expected<QString, RequestError>;
    const ModelPointer self(&model);
    const GoogleAccount* account = googleaccounts::accountHolding(model, auth.get());
    if (!account)
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    if (account->email)
        co_return Result(*account->email);

    const GmailClient gmail(auth, std::move(gmailBase));
    // `account` points into the list and isn't used past this wait; from here on the account is
    // found through `auth`.
    Result profile = co_await gmail.profileAddress();
    if (!self)
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    if (!profile)
        co_return profile;
    // Trimmed and put in lower case once, so the item name, the preferences and the loops all get
    // the same spelling.
    const QString address = lowercased(trimmedText(*profile));

    // The account may have been disconnected while Gmail answered; going on would store tokens for
    // an account no longer in the list.
    if (!googleaccounts::accountHolding(model, auth.get()))
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    // Leaves out the connection being named and ignores letter case, since an account loaded from
    // the preferences may carry capitals.
    const bool connectedTwice =
        std::ranges::any_of(sourcesState(model).googleAccounts(), [&](const GoogleAccount& a) {
            return a.auth != auth && googleaccounts::sameAddress(a.email, address);
        });
    if (connectedTwice) {
        // The same Google account connected twice: the later connection goes,
        // with its keychain item; the older one stays as it is.
        auth->setTokens(std::nullopt);
        sourcesState(model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) {
            std::erase_if(all, [&](const GoogleAccount& a) { return a.auth == auth; });
        });
        // Counts as success although this connection has just left the list: the address is right,
        // and the older account serves it.
        co_return Result(address);
    }

    // The tokens move to the item named after the address: written there
    // first, the old item removed only then. When the keyring takes nothing,
    // the address is not adopted: the next start would find the old item
    // and an empty one under the address, and resolving that twice-connected
    // pair would delete the only tokens.
    QCoro::Task<bool> moving = auth->rekey(Keychain::googleTokensItem(address));
    const bool moved = co_await std::move(moving);
    // Checked again because the move is a wait too, during which the account may have been
    // removed.
    if (!self || !googleaccounts::accountHolding(model, auth.get()))
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    if (!moved)
        co_return Result(std::unexpected(HttpError{
            HttpError::Kind::cannotConnect,
            QStringLiteral("Brenvix couldn't move the Google sign-in for %1 in the keyring; it may be locked. "
                           "It will try again.")
                .arg(address)}));
    sourcesState(model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) {
        for (GoogleAccount& a : all)
            if (a.auth == auth)
                a.email = address;
    });
    // A new address goes to the front, and loadGoogleAccounts keeps that order, so after a reload
    // this account comes before the other named ones. An address already there keeps its place and
    // nothing is saved.
    if (std::ranges::find(coreState(model).prefs().googleAccounts, address) ==
        coreState(model).prefs().googleAccounts.end()) {
        coreState(model).mutatePrefs(
            [&](Preferences& p) { p.googleAccounts.insert(p.googleAccounts.begin(), address); });
        savePrefs(model);
    }
    bool cardsChanged = false;
    // A loop that names no account follows whichever account is first. Writing the address in ties
    // it to this one, so it stays put when another account later takes the front.
    coreState(model).mutateLoops([&](std::vector<Loop>& loops) {
        for (Loop& loop : loops)
            if (loop.gmail && !loop.gmail->account) {
                loop.gmail->account = address;
                cardsChanged = true;
            }
    });
    if (cardsChanged) scheduleSave(model);
    co_return Result(address);
}

// Reads the send-as addresses from Gmail when the last read is a day old or there was none.
// `address` is taken by value because it is needed after the wait, when a caller's string may be
// gone.
QCoro::Task<> google::refreshGoogleAliases(AppModel& model, QString address, QUrl gmailBase) {
    const GoogleAccount* account = googleAccountNamed(sourcesState(model).googleAccounts(), address);
    if (!account)
        co_return;
    // A read stamped at second 1,000,000 counts until second 1,086,400; from that second on Gmail
    // is asked again.
    if (account->aliasesReadAt &&
        coreState(model).exactNow.seconds < account->aliasesReadAt->seconds + googleaccounts::kAliasesGoodFor)
        co_return;
    const ModelPointer self(&model);
    const GmailClient gmail(account->auth, std::move(gmailBase));
    const std::expected<std::vector<GmailClient::SendAs>, RequestError> sendAs = co_await gmail.sendAsList();
    if (!self)
        co_return;
    if (sendAs) {
        const Timestamp now = coreState(model).exactNow;
        // Finds the account anew by its address, so nothing is written if it was disconnected
        // during the wait.
        google::updateGoogleAccount(model, address, [&](GoogleAccount& a) { a.applySendAs(*sendAs, now); });
        co_return;
    }
    // After a failed read the aliases already known stay. Only an empty list is filled from the
    // rechecked ones, and as that sets no read time, the next call asks Gmail again.
    if (const GoogleAccount* still = googleAccountNamed(sourcesState(model).googleAccounts(), address);
        still && still->aliases.empty()) {
        const auto rechecked = sourcesState(model).aliasesRechecked.find(address);
        if (rechecked != sourcesState(model).aliasesRechecked.end())
            google::setGoogleAliases(model, address, rechecked->second);
    }
    // An account removed during the wait gets no problem recorded, as its error would concern
    // something no longer connected.
    if (google::hasGoogleAccount(model, address))
        recordProblem(model, describe(sendAs.error()), ErrorSource::google(address));
}

bool google::hasGoogleAccount(const AppModel& model, const QString& address) {
    return googleAccountNamed(sourcesState(model).googleAccounts(), address) != nullptr;
}

// An account still without an address adds its aliases all the same; an address found in several
// accounts appears once.
TextSet google::ownAddresses(const AppModel& model) {
    TextSet out;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (account.email)
            out.insert(*account.email);
        out.insert(account.aliases.begin(), account.aliases.end());
    }
    return out;
}

TextList google::otherOwnAddresses(const AppModel& model, const QString& address) {
    TextSet own = google::ownAddresses(model);
    own.erase(lowercased(address));
    return TextList(own.begin(), own.end());
}

// An empty list means either no such account or an account without known aliases.
TextList google::googleAliases(const AppModel& model, const QString& address) {
    const GoogleAccount* account = googleAccountNamed(sourcesState(model).googleAccounts(), address);
    return account ? account->aliases : TextList{};
}

bool google::isLoopOfGoogleAccount(const AppModel& model, const Loop& loop, const QString& address) {
    if (!loop.gmail)
        return false;
    // A reference that names no account resolves to the first one, so the loop belongs to
    // `address` only if that first account has it. An account still unnamed matches no address.
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
    return account && account->email == address;
}

// Picks the account and the address the draft is written from, by the kind of loop: a recap, an
// email promise, or a mail of its own. The signature is then looked up under that address. Gives
// nothing when signatures are off, there is no draft, no account or signature is found, or the
// draft already ends with it.
std::optional<QString> google::signatureForDraft(const AppModel& model, const Loop& loop) {
    if (!coreState(model).prefs().addsSignature || !loop.hasDraft()) return std::nullopt;
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    // Held by value, since the promise lookup yields its own copy while the other two cases point
    // into the list.
    std::optional<GoogleAccount> account;
    QString key;
    if (loop.recap) {
        // A recap whose account isn't connected ends without a signature; it doesn't fall through
        // to the cases below.
        if (const GoogleAccount* named = googleAccountNamed(accounts, loop.recap->account))
            account = *named;
        key = lowercased(loop.recap->account);
    } else if (std::optional<GoogleAccount> promised;
               isEmailPromise(loop) && (promised = triage::googleAccountForPromise(model, loop)) && promised->email) {
        account = std::move(promised);
        // Read from `account`, because `promised` has just been moved from.
        key = lowercased(*account->email);
    } else if (const GoogleAccount* own = googleAccountOf(accounts, loop); own && own->email) {
        account = *own;
        // `loop.gmail` is set here: googleAccountOf finds no account for a loop without it.
        const std::optional<QString>& writeAs = loop.gmail->writeAs;
        const bool viaAlias = writeAs && std::ranges::find(own->aliases, *writeAs) != own->aliases.end();
        key = lowercased(viaAlias ? *writeAs : *own->email);
    }
    if (!account)
        return std::nullopt;
    // The key is always in lower case, so `signatures` must be filled with lower-case addresses to
    // be found.
    const auto found = account->signatures.find(key);
    if (found == account->signatures.end() || found->second.isEmpty())
        return std::nullopt;
    // Trimming lets blank lines after the signature pass: a draft ending in "Best, A" and two line
    // breaks already carries the signature "Best, A" and doesn't get it twice.
    if (trimmedText(*loop.draft).endsWith(found->second))
        return std::nullopt;
    return found->second;
}

} // namespace brx
