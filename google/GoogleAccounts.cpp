#include "google/GoogleAccounts.h"

#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/GmailClient.h"
#include "service/GoogleAuth.h"
#include "google/GoogleConnect.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/SourcesState.h"
#include "model/records/EmailPromise.h"
#include "google/PromiseAccount.h"

#include <QPointer>
#include <algorithm>

namespace brx {

GoogleAccount::GoogleAccount() : auth(std::make_shared<GoogleAuth>()) {}

namespace googleaccounts {

const QString kGoogle = QStringLiteral("Google");

// An alias read counts for a day.
constexpr double kAliasesGoodFor = 86400;

RequestError notConnected() { return APIError::of(APIError::Kind::notConnected, kGoogle); }

// A new authorisation kept under the keychain item `name`, holding the tokens
// the item holds (none when it is missing or unreadable, unknown while the
// keychain cannot answer).
std::shared_ptr<GoogleAuth> authForItem(const AppModel& model, const QString& name) {
    const std::shared_ptr<GoogleAuth> wired = google::makeGoogleAuth(model);
    return std::make_shared<GoogleAuth>(wired->services(), name);
}

const GoogleAccount* accountHolding(const AppModel& model, const GoogleAuth* auth) {
    for (const GoogleAccount& account : model.sources().googleAccounts())
        if (account.auth.get() == auth)
            return &account;
    return nullptr;
}

// Two spellings of one address name one keychain item, so they are one
// account.
bool sameAddress(const std::optional<QString>& a, const QString& b) { return a && lowercased(*a) == lowercased(b); }

} // namespace googleaccounts

QCoro::Task<> google::loadGoogleAccounts(AppModel& model) {
    std::vector<GoogleAccount> accounts;
    if (std::shared_ptr<GoogleAuth> legacy = googleaccounts::authForItem(model, QString(Keychain::googleTokens));
        legacy->tokens()) {
        GoogleAccount account;
        account.auth = std::move(legacy);
        account.readThrough = model.sources().legacyReadThrough;
        accounts.push_back(std::move(account));
    }
    for (const QString& address : model.core().prefs().googleAccounts) {
        if (std::ranges::any_of(accounts, [&](const GoogleAccount& a) { return googleaccounts::sameAddress(a.email, address); }))
            continue;
        GoogleAccount account;
        account.auth = googleaccounts::authForItem(model, Keychain::googleTokensItem(lowercased(address)));
        account.email = address;
        if (const auto saved = model.sources().savedReadThrough.find(address);
            saved != model.sources().savedReadThrough.end())
            account.readThrough = saved->second;
        accounts.push_back(std::move(account));
    }
    const GoogleOAuthClient client = google::googleOAuthClient(model).value_or(GoogleOAuthClient{});
    for (GoogleAccount& account : accounts) {
        account.auth->clientID = client.id;
        account.auth->clientSecret = client.secret;
    }
    model.sources().setGoogleAccounts(std::move(accounts));
    co_return;
}

void google::updateGoogleAccount(AppModel& model, const QString& address,
                                 const std::function<void(GoogleAccount&)>& change) {
    const auto& accounts = model.sources().googleAccounts();
    const auto it = std::ranges::find_if(accounts, [&](const GoogleAccount& a) { return a.email == address; });
    if (it == accounts.end())
        return;
    const std::size_t index = std::size_t(it - accounts.begin());
    model.sources().mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) { change(all[index]); });
}

std::optional<Timestamp> google::googleReadThrough(const AppModel& model, const QString& address) {
    const GoogleAccount* account = googleAccountNamed(model.sources().googleAccounts(), address);
    return account ? account->readThrough : std::nullopt;
}

void google::setGoogleAliases(AppModel& model, const QString& address, TextList aliases) {
    google::updateGoogleAccount(model, address, [&](GoogleAccount& a) { a.aliases = std::move(aliases); });
}

void google::stampGoogleSyncedAt(AppModel& model, const QString& address) {
    const std::optional<Timestamp> lastSync = model.sources().lastSync();
    google::updateGoogleAccount(model, address, [&](GoogleAccount& a) { a.syncedAt = lastSync; });
}

QCoro::Task<std::expected<QString, RequestError>> google::googleAccountEmail(AppModel& model,
                                                                             std::shared_ptr<GoogleAuth> auth,
                                                                             QUrl gmailBase) {
    using Result = std::expected<QString, RequestError>;
    const QPointer<AppModel> self(&model);
    const GoogleAccount* account = googleaccounts::accountHolding(model, auth.get());
    if (!account)
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    if (account->email)
        co_return Result(*account->email);

    const GmailClient gmail(auth, std::move(gmailBase));
    Result profile = co_await gmail.profileAddress();
    if (!self)
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    if (!profile)
        co_return profile;
    const QString address = lowercased(trimmedText(*profile));

    if (!googleaccounts::accountHolding(model, auth.get()))
        co_return Result(std::unexpected(googleaccounts::notConnected()));
    const bool connectedTwice = std::ranges::any_of(model.sources().googleAccounts(), [&](const GoogleAccount& a) {
        return a.auth != auth && googleaccounts::sameAddress(a.email, address);
    });
    if (connectedTwice) {
        // The same Google account connected twice: the later connection goes,
        // with its keychain item; the older one stays as it is.
        auth->setTokens(std::nullopt);
        model.sources().mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { std::erase_if(all, [&](const GoogleAccount& a) { return a.auth == auth; }); });
        co_return Result(address);
    }

    // The tokens move to the item named after the address: written there
    // first, the old item removed only then.
    auth->rekey(Keychain::googleTokensItem(address));
    model.sources().mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) {
        for (GoogleAccount& a : all)
            if (a.auth == auth)
                a.email = address;
    });
    if (std::ranges::find(model.core().prefs().googleAccounts, address) == model.core().prefs().googleAccounts.end()) {
        model.core().mutatePrefs(
            [&](Preferences& p) { p.googleAccounts.insert(p.googleAccounts.begin(), address); });
        model.savePrefs();
    }
    bool cardsChanged = false;
    model.core().mutateLoops([&](std::vector<Loop>& loops) {
        for (Loop& loop : loops)
            if (loop.gmail && !loop.gmail->account) {
                loop.gmail->account = address;
                cardsChanged = true;
            }
    });
    if (cardsChanged)
        model.scheduleSave();
    co_return Result(address);
}

QCoro::Task<> google::refreshGoogleAliases(AppModel& model, QString address, QUrl gmailBase) {
    const GoogleAccount* account = googleAccountNamed(model.sources().googleAccounts(), address);
    if (!account)
        co_return;
    if (account->aliasesReadAt && model.core().exactNow.seconds < account->aliasesReadAt->seconds + googleaccounts::kAliasesGoodFor)
        co_return;
    const QPointer<AppModel> self(&model);
    const GmailClient gmail(account->auth, std::move(gmailBase));
    const std::expected<std::vector<GmailClient::SendAs>, RequestError> sendAs = co_await gmail.sendAsList();
    if (!self)
        co_return;
    if (sendAs) {
        const Timestamp now = model.core().exactNow;
        google::updateGoogleAccount(model, address, [&](GoogleAccount& a) { a.applySendAs(*sendAs, now); });
        co_return;
    }
    if (const GoogleAccount* still = googleAccountNamed(model.sources().googleAccounts(), address);
        still && still->aliases.empty()) {
        const auto rechecked = model.sources().aliasesRechecked.find(address);
        if (rechecked != model.sources().aliasesRechecked.end())
            google::setGoogleAliases(model, address, rechecked->second);
    }
    if (google::hasGoogleAccount(model, address))
        model.recordProblem(describe(sendAs.error()), ErrorSource::google(address));
}

bool google::hasGoogleAccount(const AppModel& model, const QString& address) {
    return googleAccountNamed(model.sources().googleAccounts(), address) != nullptr;
}

TextSet google::ownAddresses(const AppModel& model) {
    TextSet out;
    for (const GoogleAccount& account : model.sources().googleAccounts()) {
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

TextList google::googleAliases(const AppModel& model, const QString& address) {
    const GoogleAccount* account = googleAccountNamed(model.sources().googleAccounts(), address);
    return account ? account->aliases : TextList{};
}

bool google::isLoopOfGoogleAccount(const AppModel& model, const Loop& loop, const QString& address) {
    if (!loop.gmail)
        return false;
    const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), loop);
    return account && account->email == address;
}

std::optional<QString> google::signatureForDraft(const AppModel& model, const Loop& loop) {
    if (!model.core().prefs().addsSignature || !loop.hasDraft())
        return std::nullopt;
    const std::vector<GoogleAccount>& accounts = model.sources().googleAccounts();
    std::optional<GoogleAccount> account;
    QString key;
    if (loop.recap) {
        if (const GoogleAccount* named = googleAccountNamed(accounts, loop.recap->account))
            account = *named;
        key = lowercased(loop.recap->account);
    } else if (std::optional<GoogleAccount> promised;
               isEmailPromise(loop) && (promised = triage::googleAccountForPromise(model, loop)) && promised->email) {
        account = std::move(promised);
        key = lowercased(*account->email);
    } else if (const GoogleAccount* own = googleAccountOf(accounts, loop); own && own->email) {
        account = *own;
        const std::optional<QString>& writeAs = loop.gmail->writeAs;
        const bool viaAlias = writeAs && std::ranges::find(own->aliases, *writeAs) != own->aliases.end();
        key = lowercased(viaAlias ? *writeAs : *own->email);
    }
    if (!account)
        return std::nullopt;
    const auto found = account->signatures.find(key);
    if (found == account->signatures.end() || found->second.isEmpty())
        return std::nullopt;
    if (trimmedText(*loop.draft).endsWith(found->second))
        return std::nullopt;
    return found->second;
}

} // namespace brx
