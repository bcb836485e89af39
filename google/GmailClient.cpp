/*
 * Turns calls on one mailbox into Gmail REST requests and the JSON answers into messages, search
 * refs, changed threads or send-as identities. A read builds its address with `address` or
 * `searchAddress` and hands it, error included, to `get`, which answers with that error instead of
 * sending when the address was refused. Sending encodes its own body and goes through `data`,
 * which carries the go-ahead test. The paged and multi-step calls are coroutines layered on the
 * single-request ones. They share just the authorisation and the base address, so calls can be
 * made in any order.
 */
#include "google/GmailClient.h"

#include "foundation/CodecImpl.h"
#include "foundation/HtmlMailText.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "google/GmailMessageResource.h"
#include "google/GoogleAPI.h"
#include "service/GoogleAuth.h"
#include "google/MessageDecoding.h"
#include "model/EmailAddress.h"

#include <algorithm>

namespace brx {

// `MessageRef` is decoded both from search pages and from history changes, so a change to its
// fields affects both readings.
BRX_RECORD_IMPL(GmailClient::Sent, BRX_GMAILCLIENT_SENT_FIELDS)
BRX_RECORD_IMPL(GmailClient::MessageRef, BRX_GMAILCLIENT_MESSAGEREF_FIELDS)

// The wire forms of Gmail's requests and answers. A key not listed as plain
// may be absent; an absent list counts as empty.
namespace gmailwire {

// The one form here that is written, not read: `send` encodes it as the body of its POST.
struct SendBody {
#define BRX_GMAIL_SENDBODY_FIELDS(F) F(QString, raw) F(std::optional<QString>, threadId)
    BRX_FIELDS(BRX_GMAIL_SENDBODY_FIELDS)
};
BRX_RECORD(SendBody)
BRX_RECORD_IMPL(SendBody, BRX_GMAIL_SENDBODY_FIELDS)

// The mailbox's profile, read for its address or for its history id.
struct ProfileAddress {
// Kept apart from `ProfileHistory`, though both are read from the same address: the address is
// required here, and `latestHistoryId` does not have to fail for want of it.
#define BRX_GMAIL_PROFILEADDRESS_FIELDS(F) F(QString, emailAddress)
    BRX_FIELDS(BRX_GMAIL_PROFILEADDRESS_FIELDS)
};
BRX_RECORD(ProfileAddress)
BRX_RECORD_IMPL(ProfileAddress, BRX_GMAIL_PROFILEADDRESS_FIELDS)

struct ProfileHistory {
#define BRX_GMAIL_PROFILEHISTORY_FIELDS(F) F(std::optional<QString>, historyId)
    BRX_FIELDS(BRX_GMAIL_PROFILEHISTORY_FIELDS)
};
BRX_RECORD(ProfileHistory)
BRX_RECORD_IMPL(ProfileHistory, BRX_GMAIL_PROFILEHISTORY_FIELDS)

using MessageRefs = std::vector<GmailClient::MessageRef>;

// A missing `messages` is read as a search that found nothing, and a missing `nextPageToken` marks
// the last page.
struct ListPage {
#define BRX_GMAIL_LISTPAGE_FIELDS(F)                                                                         \
    F(std::optional<gmailwire::MessageRefs>, messages)                                                       \
    F(std::optional<QString>, nextPageToken)
    BRX_FIELDS(BRX_GMAIL_LISTPAGE_FIELDS)
};
BRX_RECORD(ListPage)
BRX_RECORD_IMPL(ListPage, BRX_GMAIL_LISTPAGE_FIELDS)

using MessageResources = std::vector<GmailMessageResource>;

struct Thread {
#define BRX_GMAIL_THREAD_FIELDS(F) F(std::optional<gmailwire::MessageResources>, messages)
    BRX_FIELDS(BRX_GMAIL_THREAD_FIELDS)
};
BRX_RECORD(Thread)
BRX_RECORD_IMPL(Thread, BRX_GMAIL_THREAD_FIELDS)

// One change of a history record: the message it touched.
struct HistoryChange {
// The ref brings both ids, but `history` uses the thread id alone.
#define BRX_GMAIL_HISTORYCHANGE_FIELDS(F) F(GmailClient::MessageRef, message)
    BRX_FIELDS(BRX_GMAIL_HISTORYCHANGE_FIELDS)
};
BRX_RECORD(HistoryChange)
BRX_RECORD_IMPL(HistoryChange, BRX_GMAIL_HISTORYCHANGE_FIELDS)

using HistoryChanges = std::vector<HistoryChange>;

struct HistoryRecord {
// These four lists answer the four `historyTypes` that `history` asks for. A new kind of change
// has to be added here, to that query and to the loop that gathers the threads.
#define BRX_GMAIL_HISTORYRECORD_FIELDS(F)                                                                    \
    F(std::optional<gmailwire::HistoryChanges>, messagesAdded)                                               \
    F(std::optional<gmailwire::HistoryChanges>, messagesDeleted)                                             \
    F(std::optional<gmailwire::HistoryChanges>, labelsAdded)                                                 \
    F(std::optional<gmailwire::HistoryChanges>, labelsRemoved)
    BRX_FIELDS(BRX_GMAIL_HISTORYRECORD_FIELDS)
};
BRX_RECORD(HistoryRecord)
BRX_RECORD_IMPL(HistoryRecord, BRX_GMAIL_HISTORYRECORD_FIELDS)

using HistoryRecords = std::vector<HistoryRecord>;

struct HistoryPage {
#define BRX_GMAIL_HISTORYPAGE_FIELDS(F)                                                                      \
    F(std::optional<gmailwire::HistoryRecords>, history)                                                     \
    F(std::optional<QString>, historyId)                                                                     \
    F(std::optional<QString>, nextPageToken)
    BRX_FIELDS(BRX_GMAIL_HISTORYPAGE_FIELDS)
};
BRX_RECORD(HistoryPage)
BRX_RECORD_IMPL(HistoryPage, BRX_GMAIL_HISTORYPAGE_FIELDS)

struct SendAsEntry {
// The status is optional because `sendAsList` treats a missing one differently from one that is
// present but not accepted.
#define BRX_GMAIL_SENDASENTRY_FIELDS(F)                                                                      \
    F(QString, sendAsEmail)                                                                                  \
    F(std::optional<QString>, verificationStatus)                                                            \
    F(std::optional<QString>, signature)
    BRX_FIELDS(BRX_GMAIL_SENDASENTRY_FIELDS)
};
BRX_RECORD(SendAsEntry)
BRX_RECORD_IMPL(SendAsEntry, BRX_GMAIL_SENDASENTRY_FIELDS)

using SendAsEntries = std::vector<SendAsEntry>;

struct SendAsList {
#define BRX_GMAIL_SENDASLIST_FIELDS(F) F(std::optional<gmailwire::SendAsEntries>, sendAs)
    BRX_FIELDS(BRX_GMAIL_SENDASLIST_FIELDS)
};
BRX_RECORD(SendAsList)
BRX_RECORD_IMPL(SendAsList, BRX_GMAIL_SENDASLIST_FIELDS)

} // namespace gmailwire

// The requests in common: their addresses, the one way out to Google, and
// the decoding of answers.
namespace gmailcall {

// A successful answer's body. (Held in a record: a Task of an expected
// QByteArray trips over QByteArray's comparisons.)
struct Answer {
    QByteArray body;
};
using Bytes = std::expected<Answer, RequestError>;

// `history` compares this name with the service named in an error to recognise Gmail's 404, so it
// must stay equal to the name those errors carry.
const QString kGoogle = QStringLiteral("Google");

// A GET or a send waits at most this long.
constexpr double kTimeoutSeconds = 30;

// The query of a metadata read that asks for the headers `names` only.
QString metadataQuery(const TextList& names) {
    // The parameter is repeated once per name: {Subject, To} gives
    // "format=metadata&metadataHeaders=Subject&metadataHeaders=To". Names are percent-encoded so
    // that a "&" or "=" in one cannot start another parameter. An empty list leaves just
    // "format=metadata".
    QString query = QStringLiteral("format=metadata");
    for (const QString& name : names)
        query += QStringLiteral("&metadataHeaders=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    return query;
}
// The headers the sent-mail reads ask for.
const QString kSentHeaderQuery = metadataQuery({QStringLiteral("Subject"), QStringLiteral("To"), QStringLiteral("Cc"),
                                                QStringLiteral("Bcc"), QStringLiteral("Message-ID"),
                                                QStringLiteral("References")});
// The headers a thread's headers-only read asks for.
const TextList& threadHeaderNames() {
    // `threadHeadersOf` filters by this same list, which keeps its result in step with what Gmail
    // is asked for. As a local static it is built at first use, so it is ready when
    // `kThreadHeaderQuery` is initialised below.
    static const TextList names{QStringLiteral("From"),           QStringLiteral("To"),
                                QStringLiteral("Cc"),             QStringLiteral("Subject"),
                                QStringLiteral("Auto-Submitted"), QStringLiteral("X-Autoreply"),
                                QStringLiteral("X-Autorespond"),  QStringLiteral("X-Auto-Response-Suppress"),
                                QStringLiteral("Precedence")};
    return names;
}
const QString kThreadHeaderQuery = metadataQuery(threadHeaderNames());
const QString kFullQuery = QStringLiteral("format=full");

// For failures found before a request is made, such as a bad id or an unusable search term. They
// are `HttpError`s, which sets them apart from Gmail's own refusals.
RequestError refused(const QString& why) { return HttpError{HttpError::Kind::refused, why}; }

// Needed by `send`, which decodes its answer itself; the reads leave decoding to `GoogleAPI::get`.
RequestError badAnswer(const DecodeError& error) {
    return APIError::of(APIError::Kind::badResponse, QStringLiteral("Gmail's answer: ") + error.message());
}

// base + "/" + each segment; an id that is not a Gmail id names no address.
std::expected<QUrl, RequestError> address(const QUrl& base, const QStringList& segments, const QString& query = {}) {
    // Fixed segments such as "messages" go through the same check and pass, since they consist of
    // id characters. An id like "18c/../x" is refused for its "/" and ".", so it cannot point the
    // request at another path. The message quotes at most 80 characters of the refused text.
    for (const QString& segment : segments)
        if (!isGmailId(segment))
            return std::unexpected(refused(QStringLiteral("Brenvix didn't ask Gmail for \"%1\": it isn't a Gmail id.")
                                               .arg(segment.left(80))));
    std::optional<QUrl> url = appendingPathSegments(base, segments);
    // Checked after the ids, so a bad id is reported first even when the base is missing too.
    if (!url || base.isEmpty())
        return std::unexpected(refused(QStringLiteral("No Gmail address is set.")));
    // Strict mode makes Qt check the query instead of repairing it, so callers must pass it
    // already percent-encoded, as `metadataQuery` does.
    if (!query.isEmpty())
        url->setQuery(query, QUrl::StrictMode);
    return *url;
}

// Sets the address and the time limit; `send` then adds the method, header and body.
HttpRequest getting(QUrl url) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = kTimeoutSeconds;
    return request;
}

// Sends one request through the account's way into Google (paced,
// retried, the token only to the configured bases) and gives the body of a
// successful answer. Nothing is sent without a token, or when `proceed`
// says no.
QCoro::Task<Bytes> data(std::shared_ptr<GoogleAuth> auth, HttpRequest request, GmailClient::Proceed proceed) {
    // The parameters are taken by value and `api` is a local, so the coroutine's frame owns them
    // across the wait and the caller's objects may be gone by then.
    const GoogleAPI api{std::move(auth)};
    const GoogleAPI::Result answer = co_await api.data(std::move(request), std::move(proceed));
    if (!answer)
        co_return Bytes(std::unexpected(answer.error()));
    co_return Bytes(Answer{answer->body});
}

// A GET decoded as `T`, through the Google clients' one JSON request.
template <class T>
QCoro::Task<std::expected<T, RequestError>> get(std::shared_ptr<GoogleAuth> auth,
                                                std::expected<QUrl, RequestError> url) {
    using Out = std::expected<T, RequestError>;
    // Taking the address as an expected value lets callers pass on the result of `address`
    // unchecked: a refused id comes out here as the call's error and nothing is sent.
    if (!url)
        co_return Out(std::unexpected(std::move(url.error())));
    const GoogleAPI api{std::move(auth)};
    co_return co_await api.get<T>(std::move(*url));
}

// A GET of one message resource, made into the message.
QCoro::Task<std::expected<EmailMessage, RequestError>> getMessage(std::shared_ptr<GoogleAuth> auth,
                                                                  std::expected<QUrl, RequestError> url) {
    std::expected<GmailMessageResource, RequestError> resource = co_await get<GmailMessageResource>(std::move(auth), std::move(url));
    if (!resource)
        co_return std::expected<EmailMessage, RequestError>(std::unexpected(std::move(resource.error())));
    co_return emailMessage(*resource);
}

// The messages of a thread that are not drafts, in Gmail's order.
std::vector<EmailMessage> threadMessages(const gmailwire::Thread& thread) {
    std::vector<EmailMessage> out;
    // A thread without a message list is a success with no messages, not an error.
    if (!thread.messages)
        return out;
    for (const GmailMessageResource& resource : *thread.messages) {
        // A message without `labelIds` counts as not a draft and is kept. Both the full and the
        // headers-only thread reads pass through here, so they leave out the same messages.
        if (resource.labelIds && std::ranges::find(*resource.labelIds, QStringLiteral("DRAFT")) != resource.labelIds->end())
            continue;
        out.push_back(emailMessage(resource));
    }
    return out;
}

// A search's address: base + "/messages" with q, maxResults and the page.
std::expected<QUrl, RequestError> searchAddress(const QUrl& base, const QString& query, qint64 maxResults,
                                                const std::optional<QString>& pageToken) {
    // Neither the query text nor `maxResults` is checked or limited here. Outside text must have
    // gone through one of the term functions before it becomes part of `query`.
    std::expected<QUrl, RequestError> url = address(base, {QStringLiteral("messages")});
    if (!url)
        return url;
    QList<QPair<QString, QString>> items = {{QStringLiteral("q"), query},
                                            {QStringLiteral("maxResults"), QString::number(maxResults)}};
    // Without a token the search starts at its first page.
    if (pageToken)
        items.append({QStringLiteral("pageToken"), *pageToken});
    return withQuery(*url, items);
}

// Unicode white space or a line break.
bool isQuerySpace(QChar c) { return c.isSpace() || c.category() == QChar::Separator_Line; }

} // namespace gmailcall

using gmailcall::Bytes;

// Compares code units with the ASCII ranges instead of asking Qt for letters and digits, which
// would also let in "é" or non-Latin digits. An empty id is refused because it would leave an
// empty path segment.
bool isGmailId(QStringView id) {
    if (id.isEmpty() || id.size() > 256)
        return false;
    return std::ranges::all_of(id, [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
               u == u'-';
    });
}

std::optional<QString> gmailAddressTerm(QStringView address) {
    // Braces are tested on top of the well-formedness check because Gmail's search reads them as a
    // group, while mail syntax allows them in the part before the "@".
    if (!isWellFormedAddress(address) || address.contains(u'{') || address.contains(u'}'))
        return std::nullopt;
    return address.toString();
}

std::optional<QString> gmailMessageIDTerm(QStringView messageID) {
    QStringView inner = messageID;
    // Takes off one pair of brackets for the checks: "<a@b>" is tested as "a@b". With "<<a@b>>" a
    // pair remains and is refused below. "<>" is too short to be stripped and fails for having no
    // "@".
    if (inner.startsWith(u'<') && inner.endsWith(u'>') && inner.size() > 2)
        inner = inner.mid(1, inner.size() - 2);
    static const QString refused = QStringLiteral("\"'()<>[]{}\\,;");
    const qsizetype at = inner.indexOf(u'@');
    // Asks for exactly one "@" with text on both sides. `at <= 0` covers both a missing "@" (-1)
    // and a leading one (0); "a@" fails the second test and "a@b@c" the third.
    if (at <= 0 || at == inner.size() - 1 || inner.indexOf(u'@', at + 1) >= 0)
        return std::nullopt;
    // Leaves printable ASCII from 0x21 to 0x7e, less the refused characters, so neither a space
    // nor a control character can end the term early.
    for (QChar c : inner)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || refused.contains(c))
            return std::nullopt;
    // Returns the text as it was given, brackets included; `inner` served for checking alone.
    return messageID.toString();
}

QString gmailQuotedTerm(QStringView words) {
    QString inner;
    inner.reserve(words.size());
    // Remembers that a gap was passed without writing it yet. The blank is added when the next
    // kept character arrives, so runs shrink to one blank and gaps at either end vanish.
    bool space = false;
    for (QChar c : words) {
        // Quotes and backslashes count as gaps, so the words around them stay apart: `say"hi"
        // now` becomes "say hi now" within the outer quotes. A quote left in would close the term
        // and let the rest be read as search operators.
        if (c == u'"' || c == u'\\' || gmailcall::isQuerySpace(c) || c.category() == QChar::Other_Control) {
            space = true;
            continue;
        }
        if (space && !inner.isEmpty())
            inner += u' ';
        space = false;
        inner += c;
    }
    // Input with nothing to keep gives a bare pair of quotes, not an empty string.
    return u'"' + inner + u'"';
}

QString signaturePlainText(QStringView html) {
    // Goes by way of Markdown, and asks `htmlToText` for that half alone because the other is not
    // used.
    return markdownPlainText(htmlToText(html, HtmlMailHalves::markdownOnly).markdown);
}

GmailClient::GmailClient(std::shared_ptr<GoogleAuth> auth, QUrl base)
    : auth_(std::move(auth)), base_(std::move(base)) {}

// Every call takes what it needs from the client before its first wait, so a
// client that goes away while a request runs leaves the call intact.

GmailClient::Call<EmailMessage> GmailClient::message(const QString& id) const {
    // This is not a coroutine: the address is finished before `getMessage` takes over, so `id`
    // need not outlive the call.
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("messages"), id}, gmailcall::kFullQuery);
    return gmailcall::getMessage(auth_, url);
}

GmailClient::Call<EmailMessage> GmailClient::sentHeaders(const QString& id) const {
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("messages"), id}, gmailcall::kSentHeaderQuery);
    return gmailcall::getMessage(auth_, url);
}

GmailClient::Call<EmailMessage> GmailClient::messageHeaders(const QString& id, const TextList& headerNames) const {
    const std::expected<QUrl, RequestError> url =
        gmailcall::address(base_, {QStringLiteral("messages"), id}, gmailcall::metadataQuery(headerNames));
    return gmailcall::getMessage(auth_, url);
}

GmailClient::Call<std::vector<EmailMessage>> GmailClient::thread(const QString& id) const {
    // `id` is a reference, so it is used up before the wait; reading it after `co_await` could
    // touch a string the caller has let go.
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("threads"), id}, gmailcall::kFullQuery);
    Result<gmailwire::Thread> answer = co_await gmailcall::get<gmailwire::Thread>(auth_, url);
    if (!answer)
        co_return Result<std::vector<EmailMessage>>(std::unexpected(std::move(answer.error())));
    co_return gmailcall::threadMessages(*answer);
}

GmailClient::Call<std::vector<EmailMessage>> GmailClient::threadHeaders(const QString& id) const {
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("threads"), id}, gmailcall::kThreadHeaderQuery);
    Result<gmailwire::Thread> answer = co_await gmailcall::get<gmailwire::Thread>(auth_, url);
    if (!answer)
        co_return Result<std::vector<EmailMessage>>(std::unexpected(std::move(answer.error())));
    co_return gmailcall::threadMessages(*answer);
}

std::vector<EmailMessage> GmailClient::threadHeadersOf(std::vector<EmailMessage> thread) {
    // Works on its own copy of the thread and strips each message in place. A field added to
    // `EmailMessage` that is filled from the body or from a header outside the list must be reset
    // here too, or the result would differ from a headers-only read.
    for (EmailMessage& m : thread) {
        HeaderMap kept;
        // The map's keys are in lower case, so "Auto-Submitted" is looked up as "auto-submitted".
        // A header the message lacks gets no entry.
        for (const QString& name : gmailcall::threadHeaderNames())
            if (const auto it = m.headers.find(name.toLower()); it != m.headers.end())
                kept.insert(*it);
        m.headers = std::move(kept);
        // Reply-To, Message-ID and References are not in `threadHeaderNames`, so the fields named
        // for them are emptied. If one of them joins that list, its reset has to go.
        m.replyTo.reset();
        m.rfcMessageId.reset();
        m.references.reset();
        m.body.clear();
        m.richBody.clear();
        m.isCalendarInvite = false;
        m.attachments.clear();
        m.authenticationResults.clear();
    }
    return thread;
}

GmailClient::Call<std::vector<GmailClient::MessageRef>> GmailClient::listMessages(const QString& query,
                                                                                    qint64 maxResults) const {
    // Reads the first page and drops its next-page token, so the caller cannot tell whether there
    // were more matches; `listMessagesPage` keeps the token.
    const std::expected<QUrl, RequestError> url = gmailcall::searchAddress(base_, query, maxResults, std::nullopt);
    Result<gmailwire::ListPage> page = co_await gmailcall::get<gmailwire::ListPage>(auth_, url);
    if (!page)
        co_return Result<std::vector<MessageRef>>(std::unexpected(std::move(page.error())));
    co_return std::move(page->messages).value_or(std::vector<MessageRef>{});
}

GmailClient::Call<GmailClient::MessagePage>
GmailClient::listMessagesPage(const QString& query, qint64 maxResults, std::optional<QString> pageToken) const {
    const std::expected<QUrl, RequestError> url = gmailcall::searchAddress(base_, query, maxResults, pageToken);
    Result<gmailwire::ListPage> page = co_await gmailcall::get<gmailwire::ListPage>(auth_, url);
    if (!page)
        co_return Result<MessagePage>(std::unexpected(std::move(page.error())));
    co_return MessagePage{std::move(page->messages).value_or(std::vector<MessageRef>{}),
                          std::move(page->nextPageToken)};
}

GmailClient::Call<GmailClient::CollectedRefs>
GmailClient::collectMessageRefs(const QString& query, qint64 limit, qint64 scanLimit,
                                std::function<bool(const QString&)> skip) const {
    const GmailClient self = *this;
    // The loop needs the query again after each wait, when the string behind the reference may be
    // gone.
    const QString q = query;
    // A negative limit becomes 0. One page is still read then, which lets `complete` tell whether
    // there was anything to keep.
    limit = std::max<qint64>(limit, 0);
    // Keeps the page size between 100 and 500: a limit of 20 asks for 100, 250 for 250 and 2000
    // for 500. Small limits still get a fair page because `skip` may refuse many refs.
    const qint64 pageSize = std::min<qint64>(std::max<qint64>(limit, 100), 500);
    std::vector<MessageRef> kept;
    qint64 scanned = 0;
    std::optional<QString> token;
    while (true) {
        Result<MessagePage> page = co_await self.listMessagesPage(q, pageSize, token);
        if (!page)
            co_return Result<CollectedRefs>(std::unexpected(std::move(page.error())));
        // An empty `skip` keeps every ref.
        for (MessageRef& ref : page->refs)
            if (!skip || !skip(ref.id))
                kept.push_back(std::move(ref));
        // Counts refused refs too, so `scanLimit` ends the search even when `skip` turns down
        // nearly everything. Moving refs out above does not change the size of the page's list.
        scanned += qint64(page->refs.size());
        token = std::move(page->nextPageToken);
        // Tested after whole pages, so both limits can be overshot. With a limit of 120 and pages
        // of 120, keeping 100 and then 120 leaves 220 refs, which are cut back to 120 below.
        if (!token || qint64(kept.size()) >= limit || scanned >= scanLimit)
            break;
    }
    // Must be worked out before the cut: 130 kept refs with a limit of 120 and no further page
    // would otherwise look complete once cut to 120. A remaining token makes it false even when
    // exactly `limit` refs were kept.
    const bool complete = !token && qint64(kept.size()) <= limit;
    if (qint64(kept.size()) > limit)
        kept.resize(std::size_t(limit));
    co_return CollectedRefs{std::move(kept), complete};
}

GmailClient::Call<TextList> GmailClient::sentSamples(std::optional<QString> address, qint64 limit) const {
    const GmailClient self = *this;
    QString query = QStringLiteral("in:sent newer_than:90d");
    // Mail to one address is rarer than sent mail as a whole, so this search reaches back 365 days
    // instead of 90.
    if (address) {
        const std::optional<QString> term = gmailAddressTerm(*address);
        if (!term)
            co_return Result<TextList>(std::unexpected(gmailcall::refused(
                QStringLiteral("Brenvix didn't search Gmail for \"%1\": it isn't a plain address.")
                    .arg(address->left(80)))));
        query = QStringLiteral("in:sent to:") + *term + QStringLiteral(" newer_than:365d");
    }
    // Asks for twice as many refs as samples because some messages are dropped below. There is no
    // second page, so fewer than `limit` samples may come back.
    Result<std::vector<MessageRef>> refs = co_await self.listMessages(query, 2 * limit);
    if (!refs)
        co_return Result<TextList>(std::unexpected(std::move(refs.error())));
    TextList samples;
    for (const MessageRef& ref : *refs) {
        if (qint64(samples.size()) >= limit)
            break;
        // Messages are read one after another, and the first failure ends the call without the
        // samples gathered so far.
        Result<EmailMessage> message = co_await self.message(ref.id);
        if (!message)
            co_return Result<TextList>(std::unexpected(std::move(message.error())));
        TextSet recipients;
        for (const EmailAddress& to : message->to)
            recipients.insert(lowercased(to.email));
        for (const EmailAddress& cc : message->cc)
            recipients.insert(lowercased(cc.email));
        if (recipients.empty() || (recipients.size() == 1 && *recipients.begin() == lowercased(message->from.email)))
            continue;
        // Counted in characters as a reader sees them, not in UTF-16 units.
        QString text = trimmedText(message->body);
        if (characterCount(text) >= 20)
            samples.push_back(std::move(text));
    }
    co_return samples;
}

GmailClient::Call<std::optional<GmailClient::HistoryChanges>>
GmailClient::history(const QString& startHistoryId) const {
    using Out = Result<std::optional<HistoryChanges>>;
    const GmailClient self = *this;
    const QString start = startHistoryId;
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("history")});
    // Checked here and not left to `get`, because the loop builds on `*url` for each page.
    if (!url)
        co_return Out(std::unexpected(url.error()));
    TextSet threads;
    std::optional<QString> historyId;
    std::optional<QString> token;
    TextSet tokensSeen;
    while (true) {
        // The start id and the change types are the same for every page; the page token alone
        // moves the reading on.
        QList<QPair<QString, QString>> items = {{QStringLiteral("startHistoryId"), start},
                                                {QStringLiteral("historyTypes"), QStringLiteral("messageAdded")},
                                                {QStringLiteral("historyTypes"), QStringLiteral("messageDeleted")},
                                                {QStringLiteral("historyTypes"), QStringLiteral("labelAdded")},
                                                {QStringLiteral("historyTypes"), QStringLiteral("labelRemoved")},
                                                {QStringLiteral("maxResults"), QStringLiteral("500")}};
        if (token)
            items.append({QStringLiteral("pageToken"), *token});
        Result<gmailwire::HistoryPage> page = co_await gmailcall::get<gmailwire::HistoryPage>(self.auth_, withQuery(*url, items));
        // An empty optional is a success that says the changes are unknown. It differs from a
        // result with an empty `threadIds`, which says that nothing changed.
        if (!page) {
            // Gmail no longer knows the start id: the changes since cannot be had.
            if (isHttpError(page.error(), gmailcall::kGoogle, 404))
                co_return Out(std::nullopt);
            co_return Out(std::unexpected(std::move(page.error())));
        }
        // `value_or` gives a copy, which the range-for keeps alive for the whole loop. The set
        // folds several changes to one thread into a single entry.
        for (const gmailwire::HistoryRecord& record : page->history.value_or(gmailwire::HistoryRecords{}))
            for (const auto* changes :
                 {&record.messagesAdded, &record.messagesDeleted, &record.labelsAdded, &record.labelsRemoved})
                for (const gmailwire::HistoryChange& change : changes->value_or(gmailwire::HistoryChanges{}))
                    threads.insert(change.message.threadId);
        // The last id given wins, and a page without one leaves the earlier id in place.
        if (page->historyId)
            historyId = std::move(page->historyId);
        token = std::move(page->nextPageToken);
        if (!token)
            break;
        // A page token Gmail hands out twice would never end the reading.
        if (!tokensSeen.insert(*token).second)
            co_return Out(std::unexpected(
                APIError::of(APIError::Kind::badResponse, QStringLiteral("Gmail's history repeated a page."))));
    }
    // The threads found are dropped as well: without a new history id the caller would have no
    // point from which to continue.
    if (!historyId)
        co_return Out(std::nullopt);
    co_return Out(HistoryChanges{std::move(threads), std::move(*historyId)});
}

GmailClient::Call<std::optional<QString>> GmailClient::latestHistoryId() const {
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("profile")});
    Result<gmailwire::ProfileHistory> profile = co_await gmailcall::get<gmailwire::ProfileHistory>(auth_, url);
    if (!profile)
        co_return Result<std::optional<QString>>(std::unexpected(std::move(profile.error())));
    co_return std::move(profile->historyId);
}

GmailClient::Call<QString> GmailClient::profileAddress() const {
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("profile")});
    Result<gmailwire::ProfileAddress> profile = co_await gmailcall::get<gmailwire::ProfileAddress>(auth_, url);
    if (!profile)
        co_return Result<QString>(std::unexpected(std::move(profile.error())));
    // A blank address would become an account nobody can tell apart.
    if (trimmedText(profile->emailAddress).isEmpty())
        co_return Result<QString>(std::unexpected(
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Gmail's profile has no address"))));
    // Trimming served the check alone; the address is returned as Gmail wrote it, with its case
    // kept.
    co_return std::move(profile->emailAddress);
}

GmailClient::Call<std::vector<GmailClient::SendAs>> GmailClient::sendAsList() const {
    const std::expected<QUrl, RequestError> url = gmailcall::address(base_, {QStringLiteral("settings"), QStringLiteral("sendAs")});
    Result<gmailwire::SendAsList> answer = co_await gmailcall::get<gmailwire::SendAsList>(auth_, url);
    if (!answer)
        co_return Result<std::vector<SendAs>>(std::unexpected(std::move(answer.error())));
    std::vector<SendAs> out;
    for (const gmailwire::SendAsEntry& entry : answer->sendAs.value_or(gmailwire::SendAsEntries{})) {
        // An entry without a status passes; one that has a status other than "accepted", such as
        // "pending", is left out.
        if (entry.verificationStatus && *entry.verificationStatus != QLatin1String("accepted"))
            continue;
        // A missing signature becomes an empty string, so callers cannot tell it from a blank one.
        // The address is put in lower case, which lets it be compared with others in that form.
        out.push_back(SendAs{lowercased(entry.sendAsEmail),
                             entry.signature ? signaturePlainText(*entry.signature) : QString()});
    }
    co_return out;
}

GmailClient::Call<GmailClient::Sent> GmailClient::send(QString raw, std::optional<QString> threadId,
                                                       Proceed proceed) const {
    using Out = Result<Sent>;
    std::expected<QUrl, RequestError> url =
        gmailcall::address(base_, {QStringLiteral("messages"), QStringLiteral("send")});
    if (!url)
        co_return Out(std::unexpected(std::move(url.error())));
    // The thread id travels in the JSON body and not in the address, so `isGmailId` does not check
    // it.
    const std::expected<QByteArray, EncodeError> body =
        encodeJson(gmailwire::SendBody{std::move(raw), std::move(threadId)});
    if (!body)
        co_return Out(std::unexpected(APIError::of(APIError::Kind::badResponse, body.error().message)));
    HttpRequest request = gmailcall::getting(std::move(*url));
    request.method = "POST";
    request.header("Content-Type", "application/json");
    request.body = *body;
    const Bytes answer = co_await gmailcall::data(auth_, std::move(request), std::move(proceed));
    if (!answer)
        co_return Out(std::unexpected(answer.error()));
    // Gmail has already accepted the message at this point, so a decoding error does not mean that
    // it was not sent.
    std::expected<Sent, DecodeError> sent = decodeJson<Sent>(answer->body);
    if (!sent)
        co_return Out(std::unexpected(gmailcall::badAnswer(sent.error())));
    co_return Out(std::move(*sent));
}

QCoro::Task<std::expected<QString, GmailClient::SendError>>
GmailClient::sendConfirmed(QString raw, std::optional<QString> threadId, QString messageID, Proceed proceed) const {
    using Out = std::expected<QString, SendError>;
    const GmailClient self = *this;
    Result<Sent> sent = co_await self.send(std::move(raw), std::move(threadId), std::move(proceed));
    if (sent)
        co_return Out(std::move(sent->id));
    // Errors that prove nothing went out are returned as they are; the others go on to the search.
    // The message is not sent again from here, since that could deliver it twice.
    if (errorMeansNotSent(sent.error()))
        co_return Out(std::unexpected(SendError(std::move(sent.error()))));
    // It may have gone: one look in Sent, at once.
    const Result<std::optional<QString>> found = co_await self.sentMessageID(messageID);
    // Two layers are tested: whether the look itself worked, and whether it found a message.
    // Failing either gives `SendUnconfirmed`, and the send's own error is dropped.
    if (found && *found)
        co_return Out(**found);
    co_return Out(std::unexpected(SendError(SendUnconfirmed{})));
}

GmailClient::Call<std::optional<QString>> GmailClient::sentMessageID(const QString& rfcMessageID) const {
    using Out = Result<std::optional<QString>>;
    const GmailClient self = *this;
    // Checked before it is joined to the query, where blanks or quotes in it could add search
    // operators of their own.
    const std::optional<QString> term = gmailMessageIDTerm(rfcMessageID);
    if (!term)
        co_return Out(std::unexpected(gmailcall::refused(
            QStringLiteral("Brenvix didn't search Gmail's Sent for \"%1\": it isn't a Message-ID.")
                .arg(rfcMessageID.left(80)))));
    // One ref is enough; should several sent messages match, the first one Gmail lists is taken.
    Result<std::vector<MessageRef>> refs = co_await self.listMessages(QStringLiteral("in:sent rfc822msgid:") + *term, 1);
    if (!refs)
        co_return Out(std::unexpected(std::move(refs.error())));
    if (refs->empty())
        co_return Out(std::nullopt);
    co_return Out(refs->front().id);
}

} // namespace brx
