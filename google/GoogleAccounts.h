#pragma once

// The connected Google accounts of the app model: loading them at the
// service start, learning the address of the account kept under the older
// single-account keychain item, refreshing aliases and signatures from
// Gmail's send-as settings, and the lookups the rest of the app uses to tell
// which account a card or message belongs to and which addresses are the
// user's own. Lookups by address compare exactly (case kept) unless they say
// otherwise; an address that matches no account gives none or an empty list.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/GoogleAccount.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class GoogleAuth;
struct Loop;
} // namespace brx

namespace brx::google {

// Rebuilds `googleAccounts` from the keychain and the settings: first the
// account of the item "google_tokens" when it holds tokens (no address,
// `legacyReadThrough`), then each address of the settings' list once, in
// order, under the item "google_tokens:" + its lowercased form, whether or
// not that item can be read. Every authorisation gets the model's OAuth
// client. Once, at the service start. An older single-account item the
// keyring could not answer for is not taken as absent: it stays owed
// (`legacyGoogleUnread`) for readGoogleItemsAgain.
QCoro::Task<> loadGoogleAccounts(AppModel& model);
// Asks the keyring again for what it could not give: the tokens of each
// account still unknown, and the older single-account item, whose account
// is added (first) when the read finds its tokens. Nothing changes while it
// still cannot answer.
QCoro::Task<> readGoogleItemsAgain(AppModel& model);

// Applies `change` to the first account whose address is `address`, as one
// observed change; nothing when none is.
void updateGoogleAccount(AppModel& model, const QString& address, const std::function<void(GoogleAccount&)>& change);
std::optional<Timestamp> googleReadThrough(const AppModel& model, const QString& address);
void setGoogleAliases(AppModel& model, const QString& address, TextList aliases);
// The account's `syncedAt` becomes the model's `lastSync`.
void stampGoogleSyncedAt(AppModel& model, const QString& address);

// The address of the account that holds `auth`. An account without one
// learns it from Gmail's profile (at `gmailBase`), lowercased: its tokens
// move to the item named after it, the address goes first into the settings'
// list and every card without an account gets it. When another account
// already has that address, this later connection and its keychain item are
// dropped. Fails with `notConnected` when no account holds `auth` (before or
// after the profile read), or with the profile read's error.
QCoro::Task<std::expected<QString, RequestError>> googleAccountEmail(AppModel& model, std::shared_ptr<GoogleAuth> auth,
                                                                     QUrl gmailBase);

// Reads the account's send-as list at most once a day. A failed read leaves
// the aliases (or, with none, takes those the inbox read found) and records
// the problem under the account while it is still connected.
QCoro::Task<> refreshGoogleAliases(AppModel& model, QString address, QUrl gmailBase);

// True when an account has exactly this address. Readers ask it after every
// wait, because the user may disconnect the account meanwhile.
bool hasGoogleAccount(const AppModel& model, const QString& address);
// Every account's address and aliases, as stored.
TextSet ownAddresses(const AppModel& model);
// ownAddresses without `address` lowercased, in ascending order.
TextList otherOwnAddresses(const AppModel& model, const QString& address);
TextList googleAliases(const AppModel& model, const QString& address);

// Whether the card has a Gmail reference and belongs to the account with
// this address.
bool isLoopOfGoogleAccount(const AppModel& model, const Loop& loop, const QString& address);
// The signature that goes with the card's draft, when the settings add
// signatures: that of the address the card is sent from (a recap's account, an
// e-mail promise's account, else the card's account or the alias it writes
// as); none when it is empty or the draft already ends with it.
std::optional<QString> signatureForDraft(const AppModel& model, const Loop& loop);

} // namespace brx::google
