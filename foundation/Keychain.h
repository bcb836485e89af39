#pragma once

// The app's secrets, one item per name in the platform's secret store
// (platform/SecretStore.h). This is the only module that talks to that store.
// Values are UTF-8 text. Nothing here logs a value.

#include <QLatin1StringView>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::Keychain {

// Item names. Values written under one name are read back by the same owner.
inline constexpr QLatin1StringView hookToken{"hook_token"};           // the hooks' token: an upper-case UUID
inline constexpr QLatin1StringView localDataKey{"local_data_key"};    // the local cipher's key, Base64 of 32 bytes
inline constexpr QLatin1StringView openaiApiKey{"openai_api_key"};
inline constexpr QLatin1StringView anthropicApiKey{"anthropic_api_key"};
inline constexpr QLatin1StringView googleClientSecret{"google_client_secret"};
inline constexpr QLatin1StringView slackUserToken{"slack_user_token"};
inline constexpr QLatin1StringView slackAppToken{"slack_app_token"};
inline constexpr QLatin1StringView githubToken{"github_token"};
inline constexpr QLatin1StringView linearApiKey{"linear_api_key"};
inline constexpr QLatin1StringView brenvixSession{"brenvix_session"};
inline constexpr QLatin1StringView brenvixRenewal{"brenvix_renewal"}; // JSON
inline constexpr QLatin1StringView cursorApiKey{"cursor_api_key"};
inline constexpr QLatin1StringView googleTokens{"google_tokens"};     // the older single-account form (JSON)
inline constexpr QLatin1StringView granolaTokens{"granola_tokens"};   // JSON

// One Google account's OAuth tokens (JSON): "google_tokens:" + address.
inline constexpr QLatin1StringView googleTokensItemPrefix{"google_tokens:"};
QString googleTokensItem(const QString& address);
// A built-in connector's OAuth credentials (JSON): "connector." + id.
QString connectorItem(const QString& connectorID);
// A user-added connector's OAuth credentials (JSON): "connector.custom." + id.
QString customConnectorItem(const QString& connectorID);

// The names read into the app's secrets map at start, in reading order.
inline constexpr QLatin1StringView startupSecretNames[] = {
    openaiApiKey, anthropicApiKey, googleClientSecret, slackUserToken, slackAppToken,
    githubToken,  linearApiKey,    brenvixSession,     brenvixRenewal};

// The outcome of a read. Callers that only want the text use value(); the
// local cipher tells missing (make a key) from unreadable (never replace it).
struct ReadResult {
    enum class Outcome { found, missing, unreadable };

    Outcome outcome = Outcome::missing;
    QString text;  // found: the item's text
    QString error; // unreadable: why (never the value)
    // Unreadable because the store did not answer within the bus's time
    // limit: a later read may be answered.
    bool timedOut = false;

    bool isFound() const { return outcome == Outcome::found; }
    // The text when found; none when missing or unreadable.
    std::optional<QString> value() const {
        return isFound() ? std::optional<QString>(text) : std::nullopt;
    }
};

// Reads the item `name`: found with its text when it exists and holds valid
// UTF-8, missing when the store has no such item, unreadable otherwise (the
// store could not answer, or the data is not UTF-8). Synchronous; may block
// while the store asks the user to unlock it.
ReadResult read(const QString& name);

// The same read, made on the secret store's worker: the caller's thread goes
// on while the store answers or asks the user to unlock it.
QCoro::Task<ReadResult> readLater(QString name);

// Replaces the item `name` with `value`; an absent or empty value removes the
// item instead. The replacement happens in one step, so a failed write leaves
// the old item in place. True when the store took the change; callers may
// ignore it.
bool write(const std::optional<QString>& value, const QString& name);

// The same change, made on the secret store's worker after the calls handed
// to it before (an earlier read, write or removal of the item lands first):
// the caller's thread goes on meanwhile. True when the store took it.
QCoro::Task<bool> writeLater(std::optional<QString> value, QString name);

// Removes every item of the app's service, whatever its name. True when the
// store reported no failure.
bool deleteAll();

} // namespace brx::Keychain
