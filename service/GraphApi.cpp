// The service's graph endpoint: pushing facts, reading them page by page,
// and forgetting an account.

#include "service/BrenvixServer.h"

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "foundation/JsonWriter.h"
#include "model/records/ServiceDate.h"
#include "service/BundleValues.h"

#include <cmath>

namespace brx {

namespace {

const QString kGraphPath = QStringLiteral("api/graph");

// The largest whole number a double holds exactly; a cursor or a count from
// outside beyond it is not trusted.
constexpr double kGraphLargestWhole = 9007199254740992.0;

// A missing member, a value that is no number, a fraction and a size beyond the bound all give
// nothing: 12.0 gives 12, 12.5 gives nothing, and negative whole numbers pass. The bound is tested
// before the cast because converting a double that does not fit a qint64 is undefined.
std::optional<qint64> graphWholeNumber(const JSONValue* v) {
    const std::optional<double> n = v ? v->asNumber() : std::nullopt;
    if (!n || !std::isfinite(*n) || std::trunc(*n) != *n || std::fabs(*n) > kGraphLargestWhole)
        return std::nullopt;
    return qint64(*n);
}

// Folds a missing member and one that is not a text into the same empty result. readGraphFact has
// to report the two differently, so it does its own lookups.
std::optional<QString> graphText(const JSONValue& object, const QString& key) {
    const JSONValue* v = object.find(key);
    return v ? v->asString() : std::nullopt;
}

// An unset account or deleted flag leaves its member out altogether, which readGraphFact reads
// back as unset. The number beside each key is the length of its name, so the two must change
// together.
void writeGraphFact(JsonWriter& w, const GraphFact& fact) {
    w.beginObject();
    w.key("kind", 4);
    w.string(fact.kind);
    w.key("id", 2);
    w.string(fact.id);
    if (fact.account) {
        w.key("account", 7);
        w.string(*fact.account);
    }
    w.key("body", 4);
    // w.key writes the name; pushKey only marks where the nested value stands and needs its pop
    // once that value is written.
    w.pushKey("body");
    jsonWrite(w, fact.body);
    w.pop();
    if (fact.deleted) {
        w.key("deleted", 7);
        w.boolean(*fact.deleted);
    }
    w.key("updatedAt", 9);
    w.pushKey("updatedAt");
    // The ServiceDate wrapper picks the encoding of the time; readGraphFact reads this member back
    // with decodeServiceDate, so both sides must keep to one form.
    jsonWrite(w, ServiceDate{fact.updatedAt});
    w.pop();
    w.key("device", 6);
    w.string(fact.device);
    w.endObject();
}

DecodeError graphPageError(QString path, QString reason) { return DecodeError{std::move(path), std::move(reason)}; }

// Stops at the first fault and gives its place, built from `at`: with `at` as "facts[3]", a fact
// without an id fails at "facts[3].id".
std::expected<GraphFact, DecodeError> readGraphFact(const JSONValue& v, const QString& at) {
    if (!v.asObject())
        return std::unexpected(graphPageError(at, QStringLiteral("not an object")));
    GraphFact fact;
    // The result is the fault, not the success: nothing means the text was read into `out`, which
    // is why the callers below return when they get a value.
    const auto required = [&](const char* key, QString& out) -> std::optional<DecodeError> {
        const QString name = QString::fromLatin1(key);
        const JSONValue* m = v.find(name);
        if (!m)
            return graphPageError(at + u'.' + name, QStringLiteral("missing"));
        const std::optional<QString> s = m->asString();
        if (!s)
            return graphPageError(at + u'.' + name, QStringLiteral("not a text"));
        out = *s;
        return std::nullopt;
    };
    if (std::optional<DecodeError> e = required("kind", fact.kind))
        return std::unexpected(*e);
    if (std::optional<DecodeError> e = required("id", fact.id))
        return std::unexpected(*e);
    // Null counts as absent here, but a value of another type still fails the fact.
    if (const JSONValue* account = v.find(QStringLiteral("account")); account && !account->isNull()) {
        if (!account->asString())
            return std::unexpected(graphPageError(at + QStringLiteral(".account"), QStringLiteral("not a text")));
        fact.account = account->asString();
    }
    // Only the presence of the body is checked. Any JSON value is taken as it is, null included.
    const JSONValue* body = v.find(QStringLiteral("body"));
    if (!body)
        return std::unexpected(graphPageError(at + QStringLiteral(".body"), QStringLiteral("missing")));
    fact.body = *body;
    // Unset and false stay apart: the flag holds false only when the page says so, and
    // writeGraphFact would then write it out again.
    if (const JSONValue* deleted = v.find(QStringLiteral("deleted")); deleted && !deleted->isNull()) {
        if (!deleted->asBool())
            return std::unexpected(graphPageError(at + QStringLiteral(".deleted"), QStringLiteral("not a flag")));
        fact.deleted = deleted->asBool();
    }
    QString updatedAt;
    if (std::optional<DecodeError> e = required("updatedAt", updatedAt))
        return std::unexpected(*e);
    // Only the reason of the date's error is kept; its path is replaced by the place of this fact
    // in the page.
    std::expected<Timestamp, DecodeError> date = decodeServiceDate(updatedAt);
    if (!date)
        return std::unexpected(graphPageError(at + QStringLiteral(".updatedAt"), date.error().reason));
    fact.updatedAt = *date;
    if (std::optional<DecodeError> e = required("device", fact.device))
        return std::unexpected(*e);
    return fact;
}

RequestError badGraphAnswer(const DecodeError& e) {
    return RequestError(APIError::of(APIError::Kind::badResponse, e.message()));
}

} // namespace

// One fact that cannot be encoded fails the whole body, as the writer's failure is looked at once,
// after the last fact. An empty list still gives an object with an empty "facts" array.
std::expected<QByteArray, EncodeError> BrenvixServer::graphPushBody(const std::vector<GraphFact>& facts) {
    JsonWriter w;
    w.beginObject();
    w.key("facts", 5);
    w.beginArray();
    for (std::size_t i = 0; i < facts.size(); ++i) {
        // Two pushes, the list's name and the position in it, hence the two pops after the fact.
        // The body of the third fact is thus written under facts, 2, body.
        w.pushKey("facts");
        w.pushIndex(qsizetype(i));
        writeGraphFact(w, facts[i]);
        w.pop();
        w.pop();
    }
    w.endArray();
    w.endObject();
    if (w.failed())
        return std::unexpected(EncodeError{w.error()});
    return w.takeText();
}

// Has no way to fail: a body that is no JSON object gives a default answer, and each member is
// read on its own, so an unreadable one does not spoil the others. pushGraph hands the result on
// as a success.
GraphPushAnswer BrenvixServer::readPushAnswer(QByteArrayView body) {
    GraphPushAnswer answer;
    const std::expected<JSONValue, DecodeError> parsed = JSONValue::parse(body);
    if (!parsed || !parsed->asObject())
        return answer;
    const JSONValue& v = *parsed;
    // An unreadable count becomes 0, and sendGraphBatch then cannot tell that rejections went
    // unlisted, since no list is shorter than 0.
    answer.rejected = graphWholeNumber(v.find(QStringLiteral("rejected"))).value_or(0);
    // Without a readable time `now` stays unset; noteServiceClock then leaves the clock offset
    // alone and sendGraphBatch does not send a second time.
    if (const std::optional<QString> now = graphText(v, QStringLiteral("now")))
        answer.now = parseISO8601Date(*now);
    if (const JSONValue* list = v.find(QStringLiteral("rejectedFacts")); list && list->asArray()) {
        for (const JSONValue& e : *list->asArray()) {
            std::optional<QString> kind = graphText(e, QStringLiteral("kind"));
            std::optional<QString> id = graphText(e, QStringLiteral("id"));
            std::optional<QString> reason = graphText(e, QStringLiteral("reason"));
            if (!kind || !id || !reason) {
                // One unreadable entry makes the whole list unreadable.
                answer.rejectedFacts.clear();
                // The emptied list still shows up in the batch's result: with a count of 3,
                // listsFewer compares 0 with 3 and the batch is marked as unlisted.
                break;
            }
            answer.rejectedFacts.push_back({std::move(*kind), std::move(*id), std::move(*reason)});
        }
    }
    if (const JSONValue* list = v.find(QStringLiteral("staleFacts")); list && list->asArray()) {
        // Unlike the rejections above, an unreadable entry is skipped alone and the rest of the
        // list stands. The fact it named is then not considered as stale for a second send.
        for (const JSONValue& e : *list->asArray()) {
            std::optional<QString> kind = graphText(e, QStringLiteral("kind"));
            std::optional<QString> id = graphText(e, QStringLiteral("id"));
            const std::optional<QString> kept = graphText(e, QStringLiteral("updatedAt"));
            const std::optional<Timestamp> at = kept ? parseISO8601Date(*kept) : std::nullopt;
            if (kind && id && at)
                answer.staleFacts.push_back({std::move(*kind), std::move(*id), *at});
        }
    }
    return answer;
}

// Strict where readPushAnswer is lenient: a missing or mistyped member, or a single bad fact,
// fails the page, so a caller never gets a cursor beside a partial list of facts.
std::expected<BrenvixServer::GraphPage, DecodeError> BrenvixServer::readGraphPage(QByteArrayView body) {
    std::expected<JSONValue, DecodeError> parsed = JSONValue::parse(body);
    if (!parsed)
        return std::unexpected(parsed.error());
    const JSONValue& v = *parsed;
    if (!v.asObject())
        return std::unexpected(graphPageError({}, QStringLiteral("not an object")));
    const JSONValue* facts = v.find(QStringLiteral("facts"));
    if (!facts)
        return std::unexpected(graphPageError(QStringLiteral("facts"), QStringLiteral("missing")));
    if (!facts->asArray())
        return std::unexpected(graphPageError(QStringLiteral("facts"), QStringLiteral("not a list")));
    const JSONValue* next = v.find(QStringLiteral("next"));
    if (!next)
        return std::unexpected(graphPageError(QStringLiteral("next"), QStringLiteral("missing")));
    // Zero and negative cursors pass. Whether the cursor moved forward is not judged here.
    const std::optional<qint64> cursor = graphWholeNumber(next);
    if (!cursor)
        return std::unexpected(graphPageError(QStringLiteral("next"), QStringLiteral("not a whole number")));
    const JSONValue* more = v.find(QStringLiteral("more"));
    if (!more)
        return std::unexpected(graphPageError(QStringLiteral("more"), QStringLiteral("missing")));
    if (!more->asBool())
        return std::unexpected(graphPageError(QStringLiteral("more"), QStringLiteral("not a flag")));
    GraphPage page;
    page.next = *cursor;
    page.more = *more->asBool();
    page.facts.reserve(facts->asArray()->size());
    qsizetype i = 0;
    for (const JSONValue& e : *facts->asArray()) {
        // The index in the path counts from 0, so a fault in the third fact is reported under
        // "facts[2]".
        std::expected<GraphFact, DecodeError> fact = readGraphFact(e, QStringLiteral("facts[%1]").arg(i++));
        if (!fact)
            return std::unexpected(fact.error());
        page.facts.push_back(std::move(*fact));
    }
    return page;
}

// The facts and the token are taken by value, so they live in the coroutine across the wait;
// `http` and this object are only referred to and must outlive the task. Facts that cannot be
// encoded end the call before any request, as a badResponse carrying the encoder's message, so
// callers handle one error type.
QCoro::Task<BrenvixServer::Result<GraphPushAnswer>> BrenvixServer::pushGraph(HttpClient& http,
                                                                             std::vector<GraphFact> facts,
                                                                             QString token) const {
    std::expected<QByteArray, EncodeError> body = graphPushBody(facts);
    if (!body)
        co_return Result<GraphPushAnswer>(
            std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, body.error().message))));
    const QUrl url = endpoint(kGraphPath);
    Result<HttpResponse> answer = co_await request(http, url, QByteArray(kPost), std::move(*body), std::move(token));
    if (!answer)
        co_return Result<GraphPushAnswer>(std::unexpected(std::move(answer.error())));
    co_return Result<GraphPushAnswer>(readPushAnswer(answer->body));
}

// A failed request passes its error on unchanged, while an answer that arrives but cannot be read
// as a page becomes a badResponse with the place of the fault.
QCoro::Task<BrenvixServer::Result<BrenvixServer::GraphPage>> BrenvixServer::graphPage(HttpClient& http, qint64 since,
                                                                                      QString token) const {
    // A cursor of 42 asks for api/graph?since=42.
    const QUrl url = endpoint(kGraphPath + u'?' + queryString({{QStringLiteral("since"), QString::number(since)}}));
    Result<HttpResponse> answer = co_await request(http, url, QByteArray(kGet), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<GraphPage>(std::unexpected(std::move(answer.error())));
    std::expected<GraphPage, DecodeError> page = readGraphPage(answer->body);
    if (!page)
        co_return Result<GraphPage>(std::unexpected(badGraphAnswer(page.error())));
    co_return Result<GraphPage>(std::move(*page));
}

// Success means only that the request did not fail; the body of the answer is not looked at.
QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::deleteGraph(HttpClient& http, QString account,
                                                                    QString token) const {
    const QUrl url = endpoint(kGraphPath + u'?' + queryString({{QStringLiteral("account"), account}}));
    Result<HttpResponse> answer = co_await request(http, url, QByteArray(kDelete), std::nullopt, std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

} // namespace brx
