/*
 * Answers a mail client's requests from a list of mails held in memory. The constructor registers
 * the account-wide answers and the message search; add registers one address for the message and
 * one for its thread. The handlers read the list when a request arrives, so mail added later shows
 * up in searches and threads already served. They hold a pointer to the mailbox, which must
 * therefore stay where it is for as long as the server may answer. serveDecisions stands apart: it
 * needs no mailbox and derives its answers from the prompt alone.
 */
#include "tests/support/FakeMailbox.h"

#include "tests/support/GooglePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace brx::test {

namespace {

const QString kMailBase = QStringLiteral("/gmail/v1/users/me");

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QJsonObject refOf(const FakeMail& mail) { return QJsonObject{{"id", mail.id}, {"threadId", mail.threadId}}; }

} // namespace

FakeMailbox::FakeMailbox(FakeHttpServer& server, QString owner) : server_(server), owner_(std::move(owner)) {
    using Reply = FakeHttpServer::Reply;
    // The account's calendar is empty unless a test routes its own.
    server_.on("GET", kCalendarEventsPath, Reply::json(200, R"({"items":[]})"));
    // The history id is fixed: adding mail does not advance it.
    server_.on("GET", kMailBase + QStringLiteral("/profile"),
               Reply::json(200, compact(QJsonObject{{"emailAddress", owner_}, {"historyId", "100"}})));
    server_.on("GET", kMailBase + QStringLiteral("/settings/sendAs"),
               Reply::json(200, compact(QJsonObject{
                                    {"sendAs", QJsonArray{QJsonObject{{"sendAsEmail", owner_},
                                                                      {"isPrimary", true},
                                                                      {"verificationStatus", "accepted"}}}}})));
    // The kinds of search are told apart by pieces of the query text, not by a parser, so a change
    // in how the client words its queries can make a search match nothing here.
    server_.on("GET", kMailBase + QStringLiteral("/messages"), [this](const FakeHttpServer::Request& r) {
        const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        std::vector<const FakeMail*> found;
        const bool starred = q.contains(QStringLiteral("is:starred"));
        const bool inbox = q.startsWith(QStringLiteral("in:inbox -from:me -category"));
        const bool sent = q.startsWith(QStringLiteral("in:sent"));
        const bool snoozed = q == QStringLiteral("is:snoozed");
        // A walk back through the mailbox: every mail since the time given,
        // spam, trash and drafts left out.
        const bool since = q.startsWith(QStringLiteral("after:"));
        // Skips the six characters of "after:" and reads up to the next space: "after:1700000000
        // -in:chats" gives 1700000000. A value that is not a number gives 0, which lets in all
        // mail dated later than 0.
        const qint64 after = since ? q.mid(6).section(u' ', 0, 0).toLongLong() : 0;
        const qsizetype toAt = q.indexOf(QStringLiteral("to:"));
        const QString to = toAt < 0 ? QString() : q.mid(toAt + 3).section(u' ', 0, 0);
        const qsizetype subjectAt = q.indexOf(QStringLiteral("subject:"));
        const QString subject = subjectAt < 0 ? QString() : q.mid(subjectAt + 8).section(u' ', 0, 0);
        for (const FakeMail& mail : mails_) {
            // This kind of search is settled first and ignores any "to:" or "subject:" term. The
            // time is exclusive: a mail dated exactly at it is left out. Mail from the owner is
            // included.
            if (since) {
                if (mail.unixSeconds > after && !mail.labels.contains(QStringLiteral("SPAM")) &&
                    !mail.labels.contains(QStringLiteral("TRASH")) && !mail.labels.contains(QStringLiteral("DRAFT")))
                    found.push_back(&mail);
                continue;
            }
            // Must come before the owner check below, since sent mail is normally from the owner
            // and would be dropped there. The label is compared exactly, the two terms as
            // case-insensitive parts of the field.
            if (sent || snoozed) {
                const QString label = sent ? QStringLiteral("SENT") : QStringLiteral("SNOOZED");
                if (mail.labels.contains(label) && (to.isEmpty() || mail.to.contains(to, Qt::CaseInsensitive)) &&
                    (subject.isEmpty() || mail.subject.contains(subject, Qt::CaseInsensitive)))
                    found.push_back(&mail);
                continue;
            }
            // Inbox and starred searches leave out what the owner wrote, even when it carries the
            // label.
            if (mail.from.contains(owner_, Qt::CaseInsensitive))
                continue;
            if ((starred && mail.labels.contains(QStringLiteral("STARRED"))) ||
                (inbox && mail.labels.contains(QStringLiteral("INBOX"))))
                found.push_back(&mail);
        }
        // Newest first; mails of the same second keep the order in which they were added.
        std::ranges::stable_sort(found, [](const FakeMail* a, const FakeMail* b) {
            return a->unixSeconds > b->unixSeconds;
        });
        // A missing or unreadable maxResults reads as 0 and is raised to 1, so a page has room for
        // at least one mail.
        const qsizetype size = std::max(1, r.query.queryItemValue(QStringLiteral("maxResults")).toInt());
        // The page token is simply the index of the page's first mail in the sorted list. With 5
        // mails and maxResults 2 the pages start at 0, 2 and 4; the last carries no token because
        // 4 + 2 is not below 5. A missing token reads as 0.
        const qsizetype from = r.query.queryItemValue(QStringLiteral("pageToken")).toInt();
        QJsonArray page;
        for (qsizetype i = from; i < qsizetype(found.size()) && i < from + size; ++i)
            page.append(refOf(*found[std::size_t(i)]));
        QJsonObject answer{{"messages", page}, {"resultSizeEstimate", qint64(found.size())}};
        if (from + size < qsizetype(found.size()))
            answer.insert("nextPageToken", QString::number(from + size));
        return FakeHttpServer::Reply::json(200, compact(answer));
    });
}

QJsonObject FakeMailbox::resource(const FakeMail& mail) {
    QJsonArray headers{QJsonObject{{"name", "From"}, {"value", mail.from}},
                       QJsonObject{{"name", "To"}, {"value", mail.to}},
                       QJsonObject{{"name", "Subject"}, {"value", mail.subject}},
                       QJsonObject{{"name", "Message-ID"}, {"value", "<" + mail.id + "@mail.example>"}}};
    // Further headers are appended, so one named like a header above stands beside it and does not
    // replace it.
    for (const auto& [name, value] : mail.headers)
        headers.append(QJsonObject{{"name", name}, {"value", value}});
    // The body travels as UTF-8 in the URL-safe base64 alphabet without padding: "Hi" becomes
    // "SGk", not "SGk=".
    const QString data = QString::fromLatin1(
        mail.body.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    return QJsonObject{{"id", mail.id},
                       {"threadId", mail.threadId},
                       {"labelIds", QJsonArray::fromStringList(mail.labels)},
                       {"snippet", mail.body.left(100)},
                       {"internalDate", QString::number(mail.unixSeconds * 1000)},
                       {"payload", QJsonObject{{"mimeType", mail.mimeType},
                                               {"headers", headers},
                                               {"body", QJsonObject{{"data", data}}}}}};
}

void FakeMailbox::add(FakeMail mail) {
    // Both ids are copied before the mail is moved into the list, because the handlers below still
    // need them.
    const QString id = mail.id;
    const QString threadId = mail.threadId;
    mails_.push_back(std::move(mail));
    // Captures the id and not a pointer to the mail, since the list may move its elements when it
    // grows.
    server_.on("GET", kMailBase + QStringLiteral("/messages/") + id, [this, id](const FakeHttpServer::Request&) {
        // Looked up on each request, so a test can make a message fail and later let it recover.
        // The thread address does not consult this set.
        if (failing.contains(id))
            return FakeHttpServer::Reply::json(500, R"({"error":{"code":500}})");
        for (const FakeMail& m : mails_)
            if (m.id == id)
                return FakeHttpServer::Reply::json(200, compact(resource(m)));
        return FakeHttpServer::Reply::json(404, R"({"error":{"code":404}})");
    });
    // Adding a second mail to a thread registers the same address again, which replaces an
    // equivalent handler.
    server_.on("GET", kMailBase + QStringLiteral("/threads/") + threadId,
               [this, threadId](const FakeHttpServer::Request&) {
                   std::vector<const FakeMail*> in;
                   for (const FakeMail& m : mails_)
                       if (m.threadId == threadId)
                           in.push_back(&m);
                   // Oldest first, the reverse of the search order, whatever order the mails were
                   // added in.
                   std::ranges::stable_sort(
                       in, [](const FakeMail* a, const FakeMail* b) { return a->unixSeconds < b->unixSeconds; });
                   QJsonArray messages;
                   for (const FakeMail* m : in)
                       messages.append(resource(*m));
                   return FakeHttpServer::Reply::json(
                       200, compact(QJsonObject{{"id", threadId}, {"messages", messages}}));
               });
}

int FakeMailbox::fetches(const QString& id) const { return server_.count(kMailBase + QStringLiteral("/messages/") + id); }

void serveDecisions(FakeHttpServer& server, const QString& path, QString failWord) {
    server.on("POST", path, [failWord](const FakeHttpServer::Request& r) {
        const QString input = r.json().value("input").toString();
        // Checked before the question mark, so a prompt holding both is rejected.
        if (input.contains(failWord))
            return FakeHttpServer::Reply::json(400, R"({"error":{"message":"rejected"}})");
        const bool asks = input.contains(u'?');
        const auto predicate = [](const char* name, double p) {
            return QJsonObject{{"type", "predicate"}, {"name", name}, {"probability", p}};
        };
        // A prompt with "?" gives needs_reply 0.9, direct_ask 0.8, urgency 2 and effort 0.3; any
        // other gives 0.1, 0, 0 and 1. bulk_mail is 0 in both cases.
        const QJsonArray answers{predicate("needs_reply", asks ? 0.9 : 0.1), predicate("direct_ask", asks ? 0.8 : 0),
                                 QJsonObject{{"type", "score"}, {"name", "urgency"}, {"score", asks ? 2 : 0}},
                                 QJsonObject{{"type", "score"}, {"name", "effort"}, {"score", asks ? 0.3 : 1}},
                                 predicate("bulk_mail", 0)};
        return FakeHttpServer::Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}})
                                                    .toJson(QJsonDocument::Compact));
    });
}

} // namespace brx::test
