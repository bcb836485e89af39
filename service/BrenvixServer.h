#pragma once

// The client of the system's own service: a value that knows only the
// service's base address. It keeps no session and no other state; copies
// are interchangeable. Every call to the service goes through `request`
// (over the app's one HTTP client): 30 seconds, JSON bodies, the caller's
// access token as "Bearer"; any status outside 200 to 299 fails as the API
// error of the service "Brenvix" with that status and the answer's text, and
// an answer that lacks a needed member fails as "no … from Brenvix".

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/records/BrenvixServiceAddress.h"
#include "model/records/ClaimName.h"
#include "model/records/GraphFact.h"
#include "model/records/GraphPushAnswer.h"
#include "model/records/ServiceDate.h"
#include "model/records/SourceLease.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <expected>
#include <map>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace brx {

class HttpClient;
struct BrenvixAccount;
struct ConnectionCredential;
struct ConnectionReport;
struct BrenvixDevice;
struct BrenvixSession;
struct SendReport;
struct GmailMirror;
struct GmailMirrorChange;
struct AgentStartOutcome;
struct PhoneAsk;
struct TakenPhoneAnswers;

class BrenvixServer {
public:
    template <class T> using Result = std::expected<T, RequestError>;

    // Who may read one source scope now (model/records/SourceLease.h).
    using SourceLease = brx::SourceLease;

    // One entry of the account's vault: the connection, the name shown for it,
    // whether it was removed from the account, and its version.
    struct VaultEntry {
        QString provider;
        QString externalId;
        QString label;
        bool deleted = false;
        qint64 version = 0;
        friend bool operator==(const VaultEntry&, const VaultEntry&) = default;
    };

    // The Slack lease of one workspace while the list is not shared: `holder`
    // is "another computer" when the service names none.
    struct SlackLease {
        bool mine = false;
        QString holder;
        friend bool operator==(const SlackLease&, const SlackLease&) = default;
    };

    // The service's name for one claimed send (model/records/ClaimName.h).
    using ClaimName = brx::ClaimName;

    // What a claim asks for: the attempt id (a new lower-case UUID per claim
    // round, repeated by its follow-up), the message the card answers, the
    // Message-ID the reply will carry, the `op` of an earlier send that was
    // not found in Sent (first claim only) and the `op` after which Sent was
    // looked in (follow-up only).
    struct ClaimRequest {
        QString attempt;
        std::optional<QString> messageId;
        std::optional<QString> rfcMessageId;
        std::optional<QString> sendAnyway;
        std::optional<QString> looked;
    };

    // The answer to a claim.
    struct SendClaim {
        // Granted; an answer without a "send" gives no name (then the claim
        // is held 120 seconds).
        struct Claimed {
            std::optional<ClaimName> name;
            friend bool operator==(const Claimed&, const Claimed&) = default;
        };
        // Someone wrote on the thread since the draft was made.
        struct CardChanged {
            std::optional<QString> from;
            friend bool operator==(const CardChanged&, const CardChanged&) = default;
        };
        // An earlier send may have gone unconfirmed: the Message-ID to look
        // for in Sent, whether a computer made it, the service's operation and the
        // seconds until the service frees the claim.
        struct Unconfirmed {
            std::optional<QString> lookFor;
            bool byMac = false;
            std::optional<QString> op;
            std::optional<double> freesIn;
            friend bool operator==(const Unconfirmed&, const Unconfirmed&) = default;
        };
        struct AlreadySent {
            friend bool operator==(const AlreadySent&, const AlreadySent&) = default;
        };
        // Another sender is sending it now, or has it queued.
        struct InFlight {
            friend bool operator==(const InFlight&, const InFlight&) = default;
        };
        // The service has no such card: it does not read this mailbox.
        struct NotTheServers {
            friend bool operator==(const NotTheServers&, const NotTheServers&) = default;
        };
        // The service's reading is not set up: it holds no claims.
        struct HoldsNone {
            friend bool operator==(const HoldsNone&, const HoldsNone&) = default;
        };
        struct SignedOut {
            friend bool operator==(const SignedOut&, const SignedOut&) = default;
        };
        // Any other refusal: the outcome is unsure.
        struct Unsure {
            friend bool operator==(const Unsure&, const Unsure&) = default;
        };
        std::variant<Claimed, CardChanged, Unconfirmed, AlreadySent, InFlight, NotTheServers, HoldsNone, SignedOut,
                     Unsure>
            value;
        template <class C> bool is() const { return std::holds_alternative<C>(value); }
        template <class C> const C* get() const { return std::get_if<C>(&value); }
        friend bool operator==(const SendClaim&, const SendClaim&) = default;
    };

    // A reply the service is to send itself.
    struct ServerSendRequest {
        QString draft;
        // Addresses dropped from the reply's recipients.
        std::vector<QString> dropped;
        std::optional<QString> sendAnyway;
        std::optional<bool> bccSender;
        std::optional<QString> messageId;
    };

    // The answer to a send made by the service.
    struct ServerSend {
        struct Sent {
            QString id;
            QString resolution;
            friend bool operator==(const Sent&, const Sent&) = default;
        };
        // As the claim's answers say.
        using CardChanged = SendClaim::CardChanged;
        using AlreadySent = SendClaim::AlreadySent;
        using InFlight = SendClaim::InFlight;
        struct Unconfirmed {
            std::optional<QString> op;
            friend bool operator==(const Unconfirmed&, const Unconfirmed&) = default;
        };
        // The service will not send this one: the computer sends it itself.
        struct MacSends {
            friend bool operator==(const MacSends&, const MacSends&) = default;
        };
        std::variant<Sent, CardChanged, Unconfirmed, AlreadySent, MacSends, InFlight> value;
        template <class C> bool is() const { return std::holds_alternative<C>(value); }
        template <class C> const C* get() const { return std::get_if<C>(&value); }
        friend bool operator==(const ServerSend&, const ServerSend&) = default;
    };

    // The methods the calls use.
    static constexpr const char* kGet = "GET";
    static constexpr const char* kPost = "POST";
    static constexpr const char* kPut = "PUT";
    static constexpr const char* kDelete = "DELETE";

    BrenvixServer() = default;
    explicit BrenvixServer(Url base) : base(std::move(base)) {}
    // The client of the address the state keeps.
    BrenvixServer(const BrenvixServiceAddress& address) : base(address.base) {}

    // The service's base address: an https address (http only on this
    // machine), a path in it kept.
    Url base;

    // The build's address ("BrenvixServer"), else the built-in one.
    static BrenvixServer configured();
    // The client of `BrenvixServiceAddress::configured(setting)`.
    static BrenvixServer configured(const std::optional<QString>& setting);
    // The service's own address, built in (`BrenvixServiceAddress::builtIn`).
    static QString builtInAddress();

    // `path` (no leading "/", may hold a query) resolved against the base
    // with a "/" after it.
    QUrl endpoint(const QString& path) const;
    // The card path "api/cards/<card>/<action>" with the card id as one
    // segment; none for an id that would name another resource ("", ".",
    // "..").
    static std::optional<QString> cardPath(const QString& card, const QString& action);

    // One request: `body` is JSON ("Content-Type: application/json"), a
    // `token` (even an empty one) goes as "Authorization: Bearer <token>".
    // Gives the 2xx answer (its body maybe empty); a transport failure as it
    // came; any other status as APIError http "Brenvix", the status and the
    // body as text (invalid UTF-8 replaced, the token cut out).
    QCoro::Task<Result<HttpResponse>> request(HttpClient& http, QUrl url, QByteArray method,
                                            std::optional<QByteArray> body, std::optional<QString> token) const;
    // `request` to `endpoint(path)` with `body` as JSON; the answer must be
    // JSON (any value), an empty one included, else it fails as an
    // unexpected response naming the decoder's complaint.
    QCoro::Task<Result<JSONValue>> call(HttpClient& http, QString path, QByteArray method,
                                        std::optional<JSONValue> body, std::optional<QString> token) const;

    // ---- sessions (no token is sent) ----
    // A session answer: "accessToken", "refreshToken" (texts), "expiresAt"
    // (seconds since 1970), "account" {"id", "email"?}; else "no session
    // from Brenvix".
    static std::expected<BrenvixSession, APIError> readSession(const JSONValue& answer);
    QCoro::Task<Result<BrenvixSession>> signIn(HttpClient& http, QString idToken, const BrenvixDevice& device) const;
    QCoro::Task<Result<BrenvixSession>> signInWithCode(HttpClient& http, QString code,
                                                       const BrenvixDevice& device) const;
    QCoro::Task<Result<BrenvixSession>> refresh(HttpClient& http, QString refreshToken, QString deviceId) const;
    // The bare session token of the older exchange ("token").
    QCoro::Task<Result<QString>> sessionToken(HttpClient& http, QString idToken) const;
    // Ends the session of `token` at the service; every failure is dropped.
    QCoro::Task<void> revokeSession(HttpClient& http, QString token) const;

    // ---- the account ----
    QCoro::Task<Result<BrenvixAccount>> account(HttpClient& http, QString token) const;
    // Deletes the account. A 401 is not taken for done: it comes back as the
    // error it is, and nothing counts as deleted.
    QCoro::Task<Result<void>> deleteAccount(HttpClient& http, QString token) const;

    // ---- sign-in identities, this computer's connections, the other computers ----
    // Lets the Google account of `idToken` sign in to the account too: false
    // when added, true when it already signs in to another account (409).
    QCoro::Task<Result<bool>> addIdentity(HttpClient& http, QString idToken, QString token) const;
    QCoro::Task<Result<void>> removeIdentity(HttpClient& http, QString email, QString token) const;
    // This computer's connections, in the order given ("connections" may be []).
    QCoro::Task<Result<void>> reportConnections(HttpClient& http, std::vector<ConnectionReport> connections,
                                                QString deviceId, QString token) const;
    // Ends every session of the account but the one of `token`; any 2xx
    // answer counts, whatever its body.
    QCoro::Task<Result<void>> signOutOthers(HttpClient& http, QString token) const;

    // ---- the credential vault ----
    // The vault's entries, in the answer's order; an element that is not a
    // whole entry is left out ("label" falls back to the id, "deleted" to
    // false, "version" drops its fraction).
    QCoro::Task<Result<std::vector<VaultEntry>>> vaultEntries(HttpClient& http, QString token) const;
    static std::vector<VaultEntry> readVaultEntries(const JSONValue& answer);
    // Stores a credential; gives the version stored ("no version from
    // Brenvix" without one).
    QCoro::Task<Result<qint64>> storeCredential(HttpClient& http, ConnectionCredential credential, QString token) const;
    QCoro::Task<Result<void>> deleteCredential(HttpClient& http, QString provider, QString externalId,
                                               QString token) const;
    // Forgets every credential the account keeps ("api/vault?all=true").
    QCoro::Task<Result<void>> eraseVault(HttpClient& http, QString token) const;
    // The credential of `entry` ("no sign-in from Brenvix" without one); its
    // label falls back to the entry's.
    QCoro::Task<Result<ConnectionCredential>> credential(HttpClient& http, VaultEntry entry, QString token) const;

    // ---- the service's reading of Gmail ----
    // The page on which the user lets the service read a mailbox ("no
    // sign-in page from Brenvix" without a usable one).
    QCoro::Task<Result<QUrl>> googleConnectPage(HttpClient& http, QString token) const;
    // Asks the service to stop reading the mailbox `address`.
    QCoro::Task<Result<void>> stopReading(HttpClient& http, QString address, QString token) const;
    // Asks the service to read the account's mailboxes itself; the addresses
    // its answer lists ("serverGmail": its strings, none without it).
    QCoro::Task<Result<TextList>> serverGmail(HttpClient& http, QString token) const;
    static TextList readServerGmail(const JSONValue& answer);

    // ---- source leases ----
    // The leases of `scopes` (at most the first 16 are sent), their ends
    // counted from `now`; a later element of a scope replaces an earlier one.
    QCoro::Task<Result<std::map<QString, SourceLease>>> leases(HttpClient& http, std::vector<QString> scopes,
                                                                bool active, QString token, Timestamp now) const;
    static std::expected<std::map<QString, SourceLease>, APIError> readLeases(const JSONValue& answer, Timestamp now);
    // The scopes the service reads itself.
    QCoro::Task<Result<std::vector<QString>>> serverReads(HttpClient& http, QString token) const;
    QCoro::Task<Result<SlackLease>> slackLease(HttpClient& http, QString teamId, bool active, QString token) const;

    // ---- the data graph (service/GraphApi.cpp) ----
    // One page of a pull: its facts in the service's order, the cursor to ask
    // the following page with, and whether the service holds more after it.
    struct GraphPage {
        std::vector<GraphFact> facts;
        qint64 next = 0;
        bool more = false;
        friend bool operator==(const GraphPage&, const GraphPage&) = default;
    };
    // Sends `facts` (POST "api/graph" {"facts": [...]}). A fact that cannot
    // be encoded (a number that is not finite) fails the push before anything
    // is sent. Any 2xx answer succeeds; an unreadable one is the empty answer.
    QCoro::Task<Result<GraphPushAnswer>> pushGraph(HttpClient& http, std::vector<GraphFact> facts,
                                                   QString token) const;
    // The facts written after the cursor `since` (GET "api/graph?since=N"),
    // read strictly: no partial page.
    QCoro::Task<Result<GraphPage>> graphPage(HttpClient& http, qint64 since, QString token) const;
    // Asks the service to delete what it holds for `account` (DELETE
    // "api/graph?account=..." with a "+" sent as "%2B"); the answer is not read.
    QCoro::Task<Result<void>> deleteGraph(HttpClient& http, QString account, QString token) const;
    // The push body {"facts": [...]}: "account" and "deleted" only when
    // present, "updatedAt" in ISO 8601 UTC with milliseconds.
    static std::expected<QByteArray, EncodeError> graphPushBody(const std::vector<GraphFact>& facts);
    // The push answer read key by key; never fails.
    static GraphPushAnswer readPushAnswer(QByteArrayView body);
    // A page read strictly; a date that is no ISO 8601 text fails it with
    // "Not a date: <text>".
    static std::expected<GraphPage, DecodeError> readGraphPage(QByteArrayView body);

    // ---- send claims ----
    // Claims `card`: a 2xx answer is Claimed (its name from "send",
    // "expiresIn" else 120, "op"); a refusal is read by claimAnswer; any
    // other failure (no answer, a time-out: the claim may have been given)
    // comes back as the error.
    QCoro::Task<Result<SendClaim>> claim(HttpClient& http, QString card, ClaimRequest request, QString token) const;
    // Asks the service to send the reply itself: Sent, a refusal it knows, or
    // the refusal as it came. A time-out is an error: the reply may have gone.
    QCoro::Task<Result<ServerSend>> serverSend(HttpClient& http, QString card, ServerSendRequest request,
                                               QString token) const;
    // Reports how a send under a claim ended: true when the service has the
    // report or never will (drop it), false to try again later; an error when
    // no answer came.
    QCoro::Task<Result<bool>> reportSendStep(HttpClient& http, const SendReport& report,
                                             std::optional<QString> token) const;

    // The answer a refused claim stands for; never fails.
    static SendClaim claimAnswer(int status, const QString& body);
    // The answer a refused send by the service stands for; none when the
    // refusal is not one the client knows.
    static std::optional<ServerSend> serverSendAnswer(int status, const QString& body);

    // ---- the service's reading of Gmail: its status, its differences with
    // this computer's, its mirror into Gmail (service/ServerInbox.h,
    // service/ServerDifference.h, service/GmailMirror.h) ----
    struct ServerInbox;
    struct ServerDifference;
    // How the service reads each mailbox (GET "api/google/connect"), in the
    // service's order; an answer that is not a whole status fails the call.
    QCoro::Task<Result<std::vector<ServerInbox>>> serverInboxes(HttpClient& http, QString token) const;
    // The last seven days' differences, day by day, each day's service-only
    // messages before its Mac-only ones.
    QCoro::Task<Result<std::vector<ServerDifference>>> serverDifferences(HttpClient& http, QString token) const;
    QCoro::Task<Result<GmailMirror>> gmailMirror(HttpClient& http, QString token) const;
    QCoro::Task<Result<GmailMirror>> changeGmailMirror(HttpClient& http, GmailMirrorChange change,
                                                       QString token) const;
    // The page on which the user lets the service write in Gmail ("no
    // sign-in page from Brenvix" without a usable one).
    QCoro::Task<Result<QUrl>> gmailConnectPage(HttpClient& http, QString token) const;

    // ---- agent starts (agents/AgentStartsTick.h) ----
    struct AgentStartRequest;
    // The starts waiting for the user's computers.
    QCoro::Task<Result<std::vector<AgentStartRequest>>> waitingAgentStarts(HttpClient& http, QString token) const;
    // True when this computer holds the start, false when another computer took it.
    QCoro::Task<Result<bool>> claimAgentStart(HttpClient& http, QString id, QString token) const;
    QCoro::Task<Result<void>> reportAgentStart(HttpClient& http, QString id, AgentStartOutcome outcome,
                                               QString token) const;

    // ---- phone asks (agents/PhoneAskWire.h) ----
    // Puts a waiting card to the service for the phone, to be forgotten at
    // `expiresAt`; `atMac` left out when it cannot be told. Gives the
    // answer's "relayed"; an answer without a Boolean "relayed" fails.
    QCoro::Task<Result<bool>> putAsk(HttpClient& http, PhoneAsk ask, Timestamp expiresAt, std::optional<bool> atMac,
                                     QString token) const;
    // The phone's answers waiting at the service, in their order.
    QCoro::Task<Result<TakenPhoneAnswers>> takeAnswers(HttpClient& http, QString token) const;
    // Tells the service that the ask `id` ended with `resolution`, and
    // whether the phone's answer ended it; any 2xx answer counts. An id that
    // would name another resource ("", ".", "..", one holding "/") fails
    // before anything is sent.
    QCoro::Task<Result<void>> settleAsk(HttpClient& http, QString id, QString resolution, bool byPhone,
                                        QString token) const;
};

} // namespace brx
