/*
 * Starts, reads and cancels runs of Cursor cloud agents over HTTP, and finds the API key those
 * requests carry. Each operation gets its address from agentsAddress, which refuses unusable ids,
 * sends it through request, which turns refusals and unreadable answers into errors, and then
 * picks the fields it needs from the JSON. The key comes from the model's secrets when held there,
 * else from the SecretStore, after which the model keeps it. The base address is one value shared
 * by the whole process.
 */
#include "trackers/CursorClient.h"

#include "BuildConfig.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/Interaction.h"
#include "platform/SecretStore.h"

#include <QStringDecoder>
#include <QStringList>
#include <QUrl>
#include <array>
#include <openssl/evp.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

const QString kService = QStringLiteral("Cursor");

// Null both when the member is missing and when it is not an object. The pointer leads into
// `value`, which must outlive it.
const JSONValue* objectAt(const JSONValue& value, const QString& key) {
    const JSONValue* member = value.find(key);
    return member && member->asObject() ? member : nullptr;
}

// Accepts null so that it can be chained onto objectAt: a missing parent object simply gives none.
std::optional<QString> stringAt(const JSONValue* value, const QString& key) {
    if (!value)
        return std::nullopt;
    const JSONValue* member = value->find(key);
    return member ? member->asString() : std::nullopt;
}

// Built on first use and returned by reference, so setCursorAPIBase replaces it for later callers.
// A client copies the address when it is made and keeps the one it was given.
QUrl& configuredBase() {
    static QUrl base(QStringLiteral(BRENVIX_CURSOR_API_URL));
    return base;
}

} // namespace

const QString CursorClient::kNoAgentText = QStringLiteral("Cursor didn't say which agent it started");
const QString CursorClient::kNoRunStateText = QStringLiteral("Cursor didn't say how the run is going");
const QString CursorClient::kUnusableIDText = QStringLiteral("Cursor's ids for this run aren't ones Brenvix sends");

QUrl trackers::cursorAPIBase() { return configuredBase(); }
void trackers::setCursorAPIBase(QUrl base) { configuredBase() = std::move(base); }

namespace {
// The key a read of the keyring found, kept in the model's secrets; none
// when it found none, or text that is not a key.
std::optional<QString> keepCursorKey(AppModel& model, const SecretRead& read) {
    if (read.outcome != SecretRead::Outcome::found)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end count as an error. The bytes are decoded only
    // when the result becomes a QString, so hasError must be asked after `text` is made, as below.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(read.value);
    const QString key = trimmedText(text);
    if (decode.hasError() || key.isEmpty())
        return std::nullopt;
    sourcesState(model).mutateSecrets([&](TextMap<QString>& all) { all[QString(Keychain::cursorApiKey)] = key; });
    return key;
}
} // namespace

// A key already held is returned without touching the store. Otherwise the read waits, and the
// result is either kept in the model or, when the key changed in the meantime, replaced by what
// the model holds now.
QCoro::Task<std::optional<QString>> trackers::cursorAPIKeyLater(AppModel& model) {
    if (std::optional<QString> held = secret(model, QString(Keychain::cursorApiKey))) co_return held;
    SecretStore* store = envOf(model).secrets;
    if (!store)
        co_return std::nullopt;
    const ModelPointer self(&model);
    const QString name(Keychain::cursorApiKey);
    // Counted before the read starts, so that a change made during the wait shows as a different
    // number.
    const int changes = secretChanges(model, name);
    QCoro::Task<SecretRead> reading = store->readLater(name);
    const SecretRead read = co_await std::move(reading);
    if (!self)
        co_return std::nullopt;
    // A key removed or saved while the keyring answered is newer than what
    // it answered: the key stays as the user left it.
    if (secretChanges(model, name) != changes)
        co_return secret(model, name);
    co_return keepCursorKey(model, read);
}

// The key itself is dropped here; what counts is that the read leaves it in the model's secrets,
// where later code finds it without waiting.
QCoro::Task<> trackers::readCursorKey(AppModel& model) {
    QCoro::Task<std::optional<QString>> reading = cursorAPIKeyLater(model);
    co_await std::move(reading);
}

// "FINISHED" counts as over too: a run that finished with no pull request has nothing more to
// bring. The comparison is exact, and a word outside the list, such as "RUNNING", means the run is
// still going.
bool CursorClient::Run::endedWithoutPullRequest() const {
    if (pullRequest)
        return false;
    static const std::array<QLatin1StringView, 4> over{QLatin1StringView("ERROR"), QLatin1StringView("CANCELLED"),
                                                       QLatin1StringView("EXPIRED"), QLatin1StringView("FINISHED")};
    return std::ranges::any_of(over, [&](QLatin1StringView word) { return status == word; });
}

// Takes the run either bare or wrapped in a "run" member. A "run" that is not an object is an
// error rather than a reason to read the outer object. The status is required, while a missing
// "git" or "branches" only means there is no pull request yet.
std::expected<CursorClient::Run, APIError> CursorClient::Run::read(const JSONValue& answer) {
    const auto unusable = [] { return std::unexpected(APIError::of(APIError::Kind::badResponse, kNoRunStateText)); };
    if (!answer.asObject())
        return unusable();
    const JSONValue* run = &answer;
    if (const JSONValue* inner = answer.find(QStringLiteral("run"))) {
        if (!inner->asObject())
            return unusable();
        run = inner;
    }
    const std::optional<QString> status = stringAt(run, QStringLiteral("status"));
    if (!status)
        return unusable();
    Run out;
    out.status = *status;
    const JSONValue* git = run->find(QStringLiteral("git"));
    const JSONValue* branches = git ? git->find(QStringLiteral("branches")) : nullptr;
    // The first branch with a valid address wins. With two branches of which only the second has a
    // "prUrl", the first is skipped and the second gives the pull request.
    if (branches && branches->asArray())
        for (const JSONValue& branch : *branches->asArray()) {
            const std::optional<QString> page = branch.asObject() ? stringAt(&branch, QStringLiteral("prUrl")) : std::nullopt;
            if (page && Url::isValidText(*page)) {
                out.pullRequest = Url(*page);
                break;
            }
        }
    return out;
}

// Both ids are needed, since the later requests for the run are addressed by them. When the answer
// has no "run" with an id, the agent's "latestRunId" stands in: {"agent": {"id": "a1",
// "latestRunId": "r1"}} gives a1 and r1.
std::expected<CursorClient::Started, APIError> CursorClient::startedAgent(const JSONValue& answer) {
    const JSONValue* agent = answer.asObject() ? objectAt(answer, QStringLiteral("agent")) : nullptr;
    const std::optional<QString> agentID = stringAt(agent, QStringLiteral("id"));
    std::optional<QString> runID =
        answer.asObject() ? stringAt(objectAt(answer, QStringLiteral("run")), QStringLiteral("id")) : std::nullopt;
    if (!runID)
        runID = stringAt(agent, QStringLiteral("latestRunId"));
    if (!agentID || !runID)
        return std::unexpected(APIError::of(APIError::Kind::badResponse, kNoAgentText));
    return Started{*agentID, *runID};
}

// Only a pointer to the HttpClient is kept, so it must outlive this object. The request coroutines
// read the members after their waits, so this object must in turn live until its tasks are done.
CursorClient::CursorClient(HttpClient& http, QUrl base, QString apiKey)
    : http_(&http), base_(std::move(base)), apiKey_(std::move(apiKey)) {}

// Ids become segments of a request's path. Letting through only ASCII letters, digits, "_" and "-"
// means that no id can bring in a slash, a dot or a query; an empty id would leave a segment
// blank.
bool CursorClient::isUsableID(const QString& id) {
    if (id.isEmpty())
        return false;
    return std::ranges::all_of(id, [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    });
}

// The id is computed from the fix's id alone, so the same fix gets the same agent id each time.
// Changing the prefix or the hash would give existing fixes different ids.
QString CursorClient::agentID(const QString& fixID) {
    const QByteArray name = QByteArrayLiteral("brenvix-fix:") + fixID.toUtf8();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(name.constData(), size_t(name.size()), digest.data(), &length, EVP_sha256(), nullptr);
    // The first 16 of the 32 digest bytes are shaped as a UUID: byte 6 gets version 5 in its upper
    // half and byte 8 the variant in its top two bits. If both were 0xC7, they would become 0x57
    // and 0x87. The 32 hex digits are then cut into groups of 8, 4, 4, 4 and 12.
    digest[6] = (digest[6] & 0x0F) | 0x50;
    digest[8] = (digest[8] & 0x3F) | 0x80;
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(digest.data()), 16).toHex();
    return QStringLiteral("bc-") + QString::fromLatin1(hex.mid(0, 8)) + u'-' + QString::fromLatin1(hex.mid(8, 4)) + u'-' +
           QString::fromLatin1(hex.mid(12, 4)) + u'-' + QString::fromLatin1(hex.mid(16, 4)) + u'-' +
           QString::fromLatin1(hex.mid(20, 12));
}

// No ids give v1/agents, one gives v1/agents/A, and two give v1/agents/A/runs/R, to which `last`
// may add "cancel". The word "runs" goes in after the first id only when a second follows. One
// unusable id means no address, so the callers send nothing.
std::optional<QUrl> CursorClient::agentsAddress(const QStringList& ids, const QString& last) const {
    QStringList segments{QStringLiteral("v1"), QStringLiteral("agents")};
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!isUsableID(ids[i]))
            return std::nullopt;
        segments.append(ids[i]);
        if (i == 0 && ids.size() > 1)
            segments.append(QStringLiteral("runs"));
    }
    if (!last.isEmpty())
        segments.append(last);
    return appendingPathSegments(base_, segments);
}

// A failure to get an answer, a refusal by the service and a body that isn't JSON all come back as
// a RequestError, so callers have one kind of error to pass on.
QCoro::Task<CursorClient::Result<JSONValue>> CursorClient::request(QByteArray method, QUrl url,
                                                                   std::optional<JSONValue> body) const {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.timeoutSeconds = kTimeoutSeconds;
    request.header("Authorization", "Bearer " + apiKey_.toUtf8());
    request.carriesSecret = true;
    if (body) {
        request.header("Content-Type", "application/json");
        request.body = body->toJson();
    }
    HttpResult answer = co_await http_->send(std::move(request));
    if (!answer)
        co_return std::unexpected(RequestError(answer.error()));
    if (std::optional<APIError> refused = errorOfAnswer(kService, *answer, apiKey_))
        co_return std::unexpected(RequestError(*refused));
    // An empty body becomes JSON null instead of a parse error. That lets cancel succeed on an
    // empty answer, while startAgent and run still fail, because their readers need an object.
    if (answer->body.trimmed().isEmpty())
        co_return JSONValue::null();
    std::expected<JSONValue, DecodeError> value = JSONValue::parse(answer->body);
    if (!value)
        co_return std::unexpected(
            RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("Cursor's answer isn't JSON"))));
    co_return std::move(*value);
}

// The caller chooses the agent's id, and the parameter hides the static agentID function of the
// same name in here. With autoCreatePR Cursor is asked to open the pull request itself, whose
// address Run::read later looks for.
QCoro::Task<CursorClient::Result<CursorClient::Started>>
CursorClient::startAgent(QString prompt, Url repository, QString name, QString agentID) const {
    const std::optional<QUrl> url = agentsAddress({});
    if (!url)
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kUnusableIDText)));
    const JSONValue body = JSONValue::object({
        {QStringLiteral("agentId"), JSONValue::string(agentID)},
        {QStringLiteral("prompt"), JSONValue::object({{QStringLiteral("text"), JSONValue::string(prompt)}})},
        {QStringLiteral("repos"),
         JSONValue::array({JSONValue::object({{QStringLiteral("url"), JSONValue::string(repository.text)}})})},
        {QStringLiteral("autoCreatePR"), JSONValue::boolean(true)},
        {QStringLiteral("name"), JSONValue::string(name)},
    });
    Result<JSONValue> answer = co_await request("POST", *url, body);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<Started, APIError> started = startedAgent(*answer);
    if (!started)
        co_return std::unexpected(RequestError(started.error()));
    co_return *started;
}

QCoro::Task<CursorClient::Result<CursorClient::Run>> CursorClient::run(QString agent, QString run) const {
    const std::optional<QUrl> url = agentsAddress({agent, run});
    if (!url)
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kUnusableIDText)));
    Result<JSONValue> answer = co_await request("GET", *url, std::nullopt);
    if (!answer)
        co_return std::unexpected(answer.error());
    std::expected<Run, APIError> read = Run::read(*answer);
    if (!read)
        co_return std::unexpected(RequestError(read.error()));
    co_return *read;
}

// The agent may be the answer itself or sit under "agent". An answer without a latest run is a
// success holding none, not an error.
QCoro::Task<CursorClient::Result<std::optional<QString>>> CursorClient::latestRun(QString agent) const {
    const std::optional<QUrl> url = agentsAddress({agent});
    if (!url)
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kUnusableIDText)));
    Result<JSONValue> answer = co_await request("GET", *url, std::nullopt);
    if (!answer)
        co_return std::unexpected(answer.error());
    const JSONValue* object = answer->asObject() ? &*answer : nullptr;
    if (const JSONValue* inner = object ? objectAt(*object, QStringLiteral("agent")) : nullptr)
        object = inner;
    co_return stringAt(object, QStringLiteral("latestRunId"));
}

// Nothing in the answer is read: an empty body or any valid JSON counts as success, as long as the
// service did not refuse.
QCoro::Task<CursorClient::Result<void>> CursorClient::cancel(QString agent, QString run) const {
    const std::optional<QUrl> url = agentsAddress({agent, run}, QStringLiteral("cancel"));
    if (!url)
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kUnusableIDText)));
    Result<JSONValue> answer = co_await request("POST", *url, std::nullopt);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return {};
}

} // namespace brx
