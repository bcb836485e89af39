/*
 * Turns context queries into Gmail searches and Gmail threads into context items and bodies.
 * gmailQuery writes one search text for all accounts; searchAccount lists messages, reduces them
 * to distinct threads and reads their headers, and threadItem sums up each thread. latestThread
 * takes the same path with a text made from one address. Reading an item instead loads the whole
 * thread and writes it out as text. Requests go through the functions in GmailReading, which
 * gmailReading binds to a real client.
 */
#include "context/GmailContextSource.h"

#include "context/ContextKeys.h"
#include "foundation/SystemZone.h"
#include "foundation/TaskGroup.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/ZonedDateText.h"
#include "google/GmailClient.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

using Items = std::vector<ContextItem>;
using AccountAnswer = context::AccountItems;

// Ends both kinds of search text, so drafts and mail with an .ics file attached, as calendar
// invitations have, don't turn up as context. It also means a search text is never empty.
const QString kAlwaysLast = QStringLiteral("-in:drafts -filename:ics");

// An address that may stand in a search text as it is: a plain address
// holding none of Gmail's grouping or quoting characters or white space.
std::optional<QString> plainAddress(const QString& text) {
    static const QString refused = QStringLiteral("{}():\"");
    // normalizedEmail serves only as a test here; the term is made from the text as it was passed
    // in.
    if (!context::normalizedEmail(text)) return std::nullopt;
    for (QChar c : text)
        if (c.isSpace() || refused.contains(c)) return std::nullopt;
    return gmailAddressTerm(text);
}

// A domain as it may stand after "from:": letters, digits, dots and
// hyphens, not beginning with a hyphen or a dot.
std::optional<QString> plainDomain(const QString& lower) {
    if (lower.isEmpty() || lower.startsWith(u'-') || lower.startsWith(u'.')) return std::nullopt;
    for (QChar c : lower)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-')) return std::nullopt;
    return lower;
}

// The scope's entries of a search text, at most six.
QStringList scopeEntries(const ContextQuery::Scope& scope) {
    // Addresses come first, then domains, so the cut at the end drops domains before addresses.
    // The name counts only when the scope has neither, not when its addresses were all refused.
    QStringList entries;
    for (const QString& email : scope.emails)
        if (const std::optional<QString> address = plainAddress(lowercased(email))) entries.append(*address);
    for (const QString& domain : scope.domains)
        if (const std::optional<QString> plain = plainDomain(lowercased(domain))) entries.append(*plain);
    if (scope.emails.empty() && scope.domains.empty() && scope.name) {
        const QString name = QString(*scope.name).remove(u'"').trimmed();
        // "Acme" goes in as the bare word acme, while "Ana Ruiz" or "O'Neil" needs quoting to stay
        // one term. An empty name also passes the all_of test, which is why the last branch checks
        // for it.
        const bool plainWord = std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (name.contains(u' ') || !plainWord)
            entries.append(gmailQuotedTerm(name));
        else if (!name.isEmpty())
            entries.append(lowercased(name));
    }
    // Blank entries go before the cut, so they take none of the places, and no "from:" is left
    // without a value.
    entries.removeIf([](const QString& e) { return e.isEmpty() || e == QStringLiteral("\"\""); });
    return entries.mid(0, GmailContextSource::kMaxScopeEntries);
}

// Rounds down to whole seconds, also before 1970: 1.9 gives 1 and -0.5 gives -1.
QString unixSecondsText(Timestamp at) { return QString::number(qint64(std::floor(at.unixSeconds()))); }

// The threads of one account's search, at most `count`, in the order they
// first appear in the listing.
QCoro::Task<AccountAnswer> searchAccount(GmailContextSource::Account account, QString query, int count) {
    // The listing gives messages, and several may belong to one thread, so more are asked for than
    // threads wanted: a count of 1 asks for 10, a count of 5 for 15. A failed listing fails the
    // whole account.
    std::expected<std::vector<GmailReading::Ref>, RequestError> refs =
        co_await account.mail.listMessages(query, std::max(10, 3 * count));
    if (!refs) co_return AccountAnswer(std::unexpected(std::move(refs.error())));
    std::vector<QString> threads;
    QSet<QString> seen;
    for (const GmailReading::Ref& ref : *refs) {
        if (int(threads.size()) >= count) break;
        if (seen.contains(ref.threadId)) continue;
        seen.insert(ref.threadId);
        threads.push_back(ref.threadId);
    }
    using Numbered = std::pair<std::size_t, std::optional<ContextItem>>;
    const QString owner = lowercased(account.email);
    std::vector<QCoro::Task<Numbered>> reads;
    // Thread headers are read side by side, each task carrying its index. The lambda captures
    // nothing and takes everything as parameters: parameters live in the coroutine's frame, while
    // captures would be gone with the temporary lambda before the task finished.
    for (std::size_t i = 0; i < threads.size(); ++i)
        reads.push_back([](GmailReading::Call<std::vector<EmailMessage>> read, std::size_t i, QString thread,
                           QString owner) -> QCoro::Task<Numbered> {
            std::expected<std::vector<EmailMessage>, RequestError> messages = co_await read(thread);
            // A thread that can't be read is left out and the others still count.
            if (!messages) co_return Numbered{i, std::nullopt};
            co_return Numbered{i, GmailContextSource::threadItem(*messages, thread, owner)};
        }(account.mail.threadHeaders, i, threads[i], owner));
    std::vector<Numbered> read = co_await inFinishingOrder(std::move(reads));
    // The reads arrive in the order they finished; sorting by index brings back the order of the
    // listing.
    std::sort(read.begin(), read.end(), [](const Numbered& a, const Numbered& b) { return a.first < b.first; });
    Items items;
    for (Numbered& n : read)
        if (n.second) items.push_back(std::move(*n.second));
    co_return items;
}

} // namespace

// Each function holds its own copy of the client, so the result doesn't depend on the reference
// passed in.
GmailReading gmailReading(const GmailClient& client) {
    GmailReading reading;
    reading.listMessages = [client](QString query, qint64 maxResults)
        -> QCoro::Task<std::expected<std::vector<GmailReading::Ref>, RequestError>> {
        GmailClient::Result<std::vector<GmailClient::MessageRef>> refs = co_await client.listMessages(query, maxResults);
        if (!refs) co_return std::unexpected(std::move(refs.error()));
        std::vector<GmailReading::Ref> out;
        for (const GmailClient::MessageRef& ref : *refs)
            out.push_back({ref.id, ref.threadId});
        co_return out;
    };
    reading.threadHeaders = [client](QString id) { return client.threadHeaders(id); };
    reading.thread = [client](QString id) { return client.thread(id); };
    return reading;
}

bool GmailContextSource::takesPart(const ContextQuery& query) const {
    return ContextSource::takesPart(query) && !accounts_.empty();
}

// Terms are joined by spaces, which Gmail reads as "and". A scope with the domain "Acme.com" and
// an "after" of 1000.5, without text, gives "{from:acme.com to:acme.com} after:1000 -in:drafts
// -filename:ics".
QString GmailContextSource::gmailQuery(const ContextQuery& query) {
    QStringList terms;
    // The words of the text, each quoted: nothing in them is read as an
    // operator.
    const QString text = firstCharacters(query.text.simplified(), 300).remove(u'"');
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // Two characters are just the pair of quotes, so a longer term is one with something
        // between them.
        const QString quoted = gmailQuotedTerm(word);
        if (quoted.size() > 2) terms.append(quoted);
    }
    if (query.scope) {
        QStringList pairs;
        for (const QString& entry : scopeEntries(*query.scope))
            pairs.append(QStringLiteral("from:") + entry + QStringLiteral(" to:") + entry);
        // Braces mean "or" in Gmail: mail from or to any one of the entries matches, while the
        // words outside must still be met.
        if (!pairs.isEmpty()) terms.append(u'{' + pairs.join(u' ') + u'}');
    }
    if (query.after) terms.append(QStringLiteral("after:") + unixSecondsText(*query.after));
    if (query.before) terms.append(QStringLiteral("before:") + unixSecondsText(*query.before));
    terms.append(kAlwaysLast);
    return terms.join(u' ');
}

std::optional<ContextItem> GmailContextSource::threadItem(const std::vector<EmailMessage>& messages,
                                                          const QString& threadId, const QString& account) {
    if (messages.empty()) return std::nullopt;
    const QString owner = lowercased(account);
    // Finds the newest message by date rather than trusting the order given; on equal dates the
    // earlier one in the list stays. Its date, subject and snippet stand for the thread.
    const EmailMessage* newest = &messages.front();
    for (const EmailMessage& m : messages)
        if (m.date > newest->date) newest = &m;
    std::vector<ContextParticipant> participants;
    QSet<QString> taken;
    // Skips empty addresses, the account's owner and those already taken, comparing in lower case.
    // The first appearance decides the name: if an address first comes without one, a name in a
    // later message isn't added.
    const auto take = [&](const EmailAddress& address) {
        const QString email = lowercased(address.email);
        if (email.isEmpty() || email == owner || taken.contains(email)) return;
        taken.insert(email);
        ContextParticipant p;
        if (!address.name.isEmpty()) p.name = address.name;
        p.email = email;
        participants.push_back(std::move(p));
    };
    for (const EmailMessage& m : messages) {
        take(m.from);
        for (const EmailAddress& a : m.to)
            take(a);
        for (const EmailAddress& a : m.cc)
            take(a);
    }
    ContextRef ref;
    ref.account = owner;
    ref.thread = threadId;
    ContextItem item;
    item.key = QStringLiteral("gmail:") + owner + u':' + threadId;
    item.source = ContextItem::Source::gmail;
    item.ref = ref.json();
    item.at = newest->date;
    item.title = newest->subject;
    item.gist = newest->snippet.trimmed();
    item.participants = std::move(participants);
    return item;
}

QString GmailContextSource::messageText(const EmailMessage& message, const QLocale& locale, const QTimeZone& zone) {
    QString text = QStringLiteral("From ");
    text += message.from.name.isEmpty() ? message.from.email
                                        : message.from.name + QStringLiteral(" <") + message.from.email + u'>';
    QStringList recipients;
    for (const EmailAddresses* list : {&message.to, &message.cc})
        for (const EmailAddress& a : *list)
            recipients.append(a.name.isEmpty() ? a.email : a.name);
    if (!recipients.isEmpty()) text += QStringLiteral(", to ") + recipients.join(QStringLiteral(", "));
    text += QStringLiteral(", ") + zonedSkeletonText(message.date, QStringLiteral("yMMMdjmm"), locale, zone);
    text += QStringLiteral("\nSubject: ") + message.subject + QStringLiteral("\n\n") + message.body.trimmed();
    return text;
}

QString GmailContextSource::threadText(const std::vector<EmailMessage>& messages, const QLocale& locale,
                                       const QTimeZone& zone) {
    QStringList texts;
    for (const EmailMessage& m : messages)
        texts.append(messageText(m, locale, zone));
    return texts.join(QStringLiteral("\n\n---\n\n"));
}

ContextSource::Result<std::vector<ContextItem>> GmailContextSource::search(ContextQuery query, CancelToken) const {
    const QString text = gmailQuery(query);
    // A limit of 0 or less still asks for one thread per account.
    const int count = std::clamp(query.limit, 1, kMaxPerAccount);
    std::vector<QCoro::Task<AccountAnswer>> searches;
    for (const Account& account : accounts_)
        searches.push_back(searchAccount(account, text, count));
    const std::vector<AccountAnswer> answers = co_await inFinishingOrder(std::move(searches));
    co_return context::itemsOfAccounts(answers);
}

ContextSource::Result<ContextBody> GmailContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                            CancelToken) const {
    // The id is checked before any account is chosen, so a malformed one never reaches a request.
    if (!ref.thread || !isGmailId(*ref.thread)) co_return std::unexpected(ContextSourceProblem::notFound());
    const Account* account = nullptr;
    if (ref.account)
        for (const Account& a : accounts_)
            if (lowercased(a.email) == lowercased(*ref.account)) {
                account = &a;
                break;
            }
    // With a single account there is no doubt whose thread is meant, so it is used even when the
    // ref names no account or one that isn't connected. With several, the ref has to match one.
    if (!account && accounts_.size() == 1) account = &accounts_.front();
    if (!account) co_return std::unexpected(ContextSourceProblem::notConnected());
    // A local copy of the function lives in this coroutine's frame, so it stays valid while the
    // request is pending.
    const GmailReading::Call<std::vector<EmailMessage>> readThread = account->mail.thread;
    std::expected<std::vector<EmailMessage>, RequestError> messages = co_await readThread(*ref.thread);
    if (!messages) co_return std::unexpected(ContextSourceError(std::move(messages.error())));
    // Also guards front() and back() below, which need at least one message.
    if (messages->empty()) co_return std::unexpected(ContextSourceProblem::notFound());
    const QString full = threadText(*messages, QLocale(), systemZone());
    co_return context::bodyWindow(ContextItem::Source::gmail, messages->front().subject, messages->back().date, full,
                                  limit, offset);
}

// Asks each account for one thread and keeps the latest of them. An address that can't stand in a
// search text gives none without a request.
QCoro::Task<std::optional<ContextItem>> GmailContextSource::latestThread(QString address) const {
    const std::optional<QString> plain = plainAddress(address);
    if (!plain) co_return std::nullopt;
    const QString text = QStringLiteral("{from:") + *plain + QStringLiteral(" to:") + *plain + QStringLiteral("} ") +
                         kAlwaysLast;
    std::vector<QCoro::Task<AccountAnswer>> searches;
    for (const Account& account : accounts_)
        searches.push_back(searchAccount(account, text, 1));
    const std::vector<AccountAnswer> answers = co_await inFinishingOrder(std::move(searches));
    std::optional<ContextItem> latest;
    // Accounts that failed or found nothing are passed over, so one failure doesn't hide another
    // account's mail. On equal times the answer that came in first stays.
    for (const AccountAnswer& answer : answers)
        if (answer && !answer->empty() && (!latest || answer->front().at > latest->at)) latest = answer->front();
    co_return latest;
}

} // namespace brx
