/*
 * Tests how GmailContextSource turns a context query into a Gmail search, lists and reads threads,
 * and shapes them into items and bodies. Most tests put a Mailbox behind each account: its
 * reading() answers from tables and records what was asked, so a test can check both the result
 * and the requests behind it. The pure steps, gmailQuery and threadItem, are called directly with
 * no account at all. The last test swaps the Mailbox for a real GmailClient talking to a fake HTTP
 * server, which shows the search text as it arrives. Coroutines are run to their end with
 * test::finish, so each check sees a completed result.
 */
#include "context/GmailContextSource.h"

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "google/GmailClient.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GmailJson.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace brx {
namespace gmail_context_source_test {
namespace {

using Account = GmailContextSource::Account;
using Ref = GmailReading::Ref;

EmailAddress address(const char* name, const char* email) {
    return EmailAddress{QString::fromUtf8(name), QString::fromUtf8(email)};
}

// Pads the snippet and the body with white space on purpose: expectations such as "gist of Second"
// and "Body of Plan" then hold only if the source trims what it takes from a message.
EmailMessage message(const char* subject, double date, EmailAddress from, std::vector<EmailAddress> to = {}) {
    EmailMessage m;
    m.subject = QString::fromUtf8(subject);
    m.snippet = QStringLiteral("  gist of ") + m.subject + QStringLiteral("\n");
    m.body = QStringLiteral("\nBody of ") + m.subject + QStringLiteral("  ");
    m.date = Timestamp{date};
    m.from = std::move(from);
    m.to = std::move(to);
    return m;
}

// A mailbox answering from tables: the listing, the threads by id; what it
// was asked is recorded.
struct Mailbox {
    std::vector<Ref> listing;
    std::map<QString, std::vector<EmailMessage>> threads;
    std::optional<RequestError> listFails;
    std::vector<std::pair<QString, qint64>> listed;
    std::vector<QString> read;

    // The functions handed out keep a pointer to this Mailbox, so it must outlive the source built
    // on them and must not be moved. In return a test can change the tables or clear the records
    // after the source exists, and the next request sees it.
    GmailReading reading() {
        GmailReading r;
        r.listMessages = [this](QString q, qint64 max) -> QCoro::Task<std::expected<std::vector<Ref>, RequestError>> {
            // Recorded before the failure check, so a listing that fails still counts as asked.
            listed.emplace_back(q, max);
            if (listFails) co_return std::unexpected(*listFails);
            // Honours the maximum as a mailbox would: ten listed messages and a maximum of 24 give
            // ten.
            co_return std::vector<Ref>(listing.begin(),
                                       listing.begin() + std::min<qsizetype>(qsizetype(listing.size()), max));
        };
        // Headers and full threads share one function, so both kinds of request land in the same
        // record and a header request returns bodies too.
        r.threadHeaders = r.thread = [this](QString id) -> QCoro::Task<std::expected<std::vector<EmailMessage>, RequestError>> {
            read.push_back(id);
            const auto it = threads.find(id);
            // An id missing from the table answers as HTTP 404, which lets a test ask for a
            // vanished thread by simply not adding it.
            if (it == threads.end()) co_return std::unexpected(RequestError(APIError::http(QStringLiteral("Google"), 404, {})));
            std::vector<EmailMessage> messages = it->second; // co_return would move from the table
            co_return messages;
        };
        return r;
    }
};

ContextQuery query(const char* text, int limit = 10) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

// Text from outside must not act as search syntax, while the operators the source writes itself
// (from:, to:, after:, before: and the two exclusions at the end) must stay unquoted to work. Each
// row compares the complete query text, so spacing and the order of terms count as well.
TEST(GmailContextQuery, OutsideTextBecomesQuotedWordsAndOurTermsStay) {
    ContextQuery sevenAddresses = query("");
    sevenAddresses.scope.emplace();
    // Seven addresses, P0 to P6, in mixed case. The expected text stops at p5 and is lower-cased,
    // which pins both the limit of six and the folding.
    for (int i = 0; i < 7; ++i)
        sevenAddresses.scope->emails.push_back(QStringLiteral("P%1@X.com").arg(i));
    ContextQuery addressesAndName = query("");
    addressesAndName.scope.emplace();
    // Only the first address may reach the query. A brace would close the {from: to:} group early,
    // and a space would split the address into separate terms.
    addressesAndName.scope->emails = {QStringLiteral("ann@x.com"), QStringLiteral("evil}@x.com"),
                                      QStringLiteral("a b@x.com")};
    // A domain is searched with from: and to: just like an address, in lower case. The one with a
    // leading minus is left out, since Gmail reads a minus as an exclusion.
    addressesAndName.scope->domains = {QStringLiteral("Acme.COM"), QStringLiteral("-x.com")};
    // Has to be absent from the expected text: a name is used only when the scope gives no address
    // or domain to search for.
    addressesAndName.scope->name = QStringLiteral("Ann");
    const auto named = [](const char* name) {
        ContextQuery q = query("");
        q.scope.emplace().name = QString::fromUtf8(name);
        return q;
    };
    ContextQuery dated = query("  ");
    // The fraction checks that times are cut to whole seconds, not rounded: 1700000000.9 becomes
    // after:1700000000. The end of the window lies 86400 seconds, one day, after that.
    dated.after = Timestamp::fromUnixSeconds(1700000000.9);
    dated.before = Timestamp::fromUnixSeconds(1700086400);
    struct Row {
        const char* what;
        ContextQuery query;
        const char* text;
    };
    // For text, double quotes are removed first and each remaining word is then quoted: a"b
    // becomes "ab", -from:me becomes "-from:me", and the lone quote at the end leaves an empty
    // word that is dropped. Names follow another rule: a plain single word goes in bare and
    // lower-cased, while two words or an operator are quoted as one phrase with their case kept.
    const Row rows[] = {
        {"nothing", query(""), "-in:drafts -filename:ics"},
        {"operators in the text are words", query("in:trash budget"),
         R"("in:trash" "budget" -in:drafts -filename:ics)"},
        {"quotes and groups go", query(R"(a"b {x} -from:me ")"),
         R"("ab" "{x}" "-from:me" -in:drafts -filename:ics)"},
        {"six of seven addresses", sevenAddresses,
         "{from:p0@x.com to:p0@x.com from:p1@x.com to:p1@x.com from:p2@x.com to:p2@x.com from:p3@x.com "
         "to:p3@x.com from:p4@x.com to:p4@x.com from:p5@x.com to:p5@x.com} -in:drafts -filename:ics"},
        {"addresses over the name, odd ones left out", addressesAndName,
         "{from:ann@x.com to:ann@x.com from:acme.com to:acme.com} -in:drafts -filename:ics"},
        {"a two-word name quoted with its case", named(R"(Ann "Lee)"),
         R"({from:"Ann Lee" to:"Ann Lee"} -in:drafts -filename:ics)"},
        {"a one-word name lower-cased", named("Ann"), "{from:ann to:ann} -in:drafts -filename:ics"},
        {"a one-word name with an operator quoted", named("in:trash"),
         R"({from:"in:trash" to:"in:trash"} -in:drafts -filename:ics)"},
        {"a name of quotes only is none", named(R"(" ")"), "-in:drafts -filename:ics"},
        {"white space only, and the window", dated, "after:1700000000 before:1700086400 -in:drafts -filename:ics"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(GmailContextSource::gmailQuery(row.query), QString::fromUtf8(row.text));
    }
}

// Gmail lists messages, but the source returns threads, so it asks for more messages than the
// threads wanted and folds those of one thread together. Here ten messages belong to just two
// threads.
TEST(GmailContextSearch, CountsPerAccountAndThreadsInListingOrder) {
    Mailbox box;
    // Messages m0, m3, m6 and m9 go to tB and the rest to tA. As m0 comes first in the listing, tB
    // must be the first item.
    for (int i = 0; i < 10; ++i)
        box.listing.push_back({QStringLiteral("m%1").arg(i), i % 3 == 0 ? QStringLiteral("tB") : QStringLiteral("tA")});
    box.threads[QStringLiteral("tA")] = {message("A", 10, address("Ann", "ann@x.com"))};
    box.threads[QStringLiteral("tB")] = {message("B", 20, address("", "bob@x.com"))};
    const GmailContextSource source({Account{QStringLiteral("Me@X.com"), box.reading()}});
    struct Row {
        int limit;
        qint64 asked;
        std::size_t items;
    };
    // The counts asked fit three messages per wanted thread, held between 10 and 24: a limit of 3
    // would give 9 and asks for 10, 4 asks for 12, and 25 would give 75 and asks for 24. A limit
    // of 0 still yields one item.
    for (const Row& row : {Row{0, 10, 1}, Row{3, 10, 2}, Row{4, 12, 2}, Row{25, 24, 2}}) {
        // Without this the records of earlier rows would pile up and the check for exactly one
        // listing would fail from the second row on.
        box.listed.clear();
        const auto items = test::finish(source.search(query("x", row.limit), CancelToken()));
        ASSERT_TRUE(items.has_value());
        ASSERT_EQ(box.listed.size(), 1u);
        EXPECT_EQ(box.listed[0].second, row.asked) << row.limit;
        ASSERT_EQ(items->size(), row.items) << row.limit;
        EXPECT_EQ(items->front().key, QStringLiteral("gmail:me@x.com:tB"));
        EXPECT_EQ(items->front().ref, QStringLiteral(R"({"account":"me@x.com","thread":"tB"})"));
        if (row.items == 2) { EXPECT_EQ((*items)[1].title, QStringLiteral("A")); }
    }
}

// One working account is enough for a search to succeed, even if it finds nothing. An error comes
// back only when every account asked has failed.
TEST(GmailContextSearch, AFailingAccountCountsOnlyWhenNoneAnswered) {
    Mailbox failing, empty, failingToo;
    failing.listFails = RequestError(APIError::http(QStringLiteral("Google"), 500, {}));
    failingToo.listFails = RequestError(APIError::http(QStringLiteral("Google"), 401, {}));
    // The failing account stands first, so this also shows that the search goes on to the next one
    // after an error.
    const GmailContextSource oneAnswers(
        {Account{QStringLiteral("a@x.com"), failing.reading()}, Account{QStringLiteral("b@x.com"), empty.reading()}});
    const auto some = test::finish(oneAnswers.search(query("x"), CancelToken()));
    ASSERT_TRUE(some.has_value());
    EXPECT_TRUE(some->empty());
    const GmailContextSource noneAnswers({Account{QStringLiteral("a@x.com"), failing.reading()},
                                          Account{QStringLiteral("b@x.com"), failingToo.reading()}});
    const auto none = test::finish(noneAnswers.search(query("x"), CancelToken()));
    ASSERT_FALSE(none.has_value());
    // Checks only that it is a request error, not which of the two, 500 or 401, is reported.
    EXPECT_TRUE(std::holds_alternative<RequestError>(none.error()));
    // With no accounts nothing has failed, so a search succeeds; takesPart is what keeps such a
    // source out of a query.
    EXPECT_TRUE(test::finish(GmailContextSource({}).search(query("x"), CancelToken())).has_value());
    EXPECT_FALSE(GmailContextSource({}).takesPart(query("x")));
}

TEST(GmailContextThreadItem, PeopleOnceWithoutTheOwnerAndTheFirstOfTheNewest) {
    // Sender and recipient are both the owner in different letter case. The item must still be
    // made, only with no participants.
    const std::vector<EmailMessage> ownOnly{message("Note", 1, address("Me", "ME@x.com"), {address("", "me@X.com")})};
    const auto own = GmailContextSource::threadItem(ownOnly, QStringLiteral("t"), QStringLiteral("me@x.com"));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->participants.empty());

    // Two messages share the newest date, 9, and the earlier of them in the list must supply
    // title, gist and time. A comparison that let later equals win would pick "Third".
    const std::vector<EmailMessage> thread{
        message("First", 5, address("Ann", "Ann@X.com"), {address("", "me@x.com"), address("Bob", "bob@x.com")}),
        message("Second", 9, address("", "BOB@x.com"), {address("Ann Again", "ann@x.com")}),
        message("Third", 9, address("Cy", "cy@x.com")),
    };
    const auto item = GmailContextSource::threadItem(thread, QStringLiteral("t"), QStringLiteral("Me@x.com"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, QStringLiteral("Second"));
    EXPECT_EQ(item->gist, QStringLiteral("gist of Second"));
    EXPECT_EQ(item->at.seconds, 9);
    ASSERT_EQ(item->participants.size(), 3u);
    // The first name seen for an address stays: "Ann", not the later "Ann Again". The address
    // itself is given in lower case.
    EXPECT_EQ(item->participants[0].name, QStringLiteral("Ann"));
    EXPECT_EQ(item->participants[0].email, QStringLiteral("ann@x.com"));
    EXPECT_EQ(item->participants[1].email, QStringLiteral("bob@x.com"));
    EXPECT_EQ(item->participants[2].email, QStringLiteral("cy@x.com"));
    // A thread without messages has no newest one to describe, so there is no item.
    EXPECT_FALSE(GmailContextSource::threadItem({}, QStringLiteral("t"), QStringLiteral("me@x.com")));
}

// A read takes a ref, a maximum length and an offset. The account may be left out of the ref only
// when there is exactly one to choose from, and an account that is named matches in any letter
// case.
TEST(GmailContextRead, PicksTheAccountAndSlicesTheThreadText) {
    Mailbox a, b;
    a.threads[QStringLiteral("t1")] = {message("Plan", 10, address("Ann", "ann@x.com"), {address("", "me@x.com")}),
                                       message("Re: Plan", 20, address("", "me@x.com"))};
    const GmailContextSource one({Account{QStringLiteral("Me@X.com"), a.reading()}});
    const GmailContextSource two(
        {Account{QStringLiteral("Me@X.com"), a.reading()}, Account{QStringLiteral("other@x.com"), b.reading()}});
    ContextRef ref;
    ref.thread = QStringLiteral("t1");
    ContextRef withAccount = ref;
    withAccount.account = QStringLiteral("me@x.COM");

    const auto body = test::finish(two.read(withAccount, 12000, 0, CancelToken()));
    ASSERT_TRUE(body.has_value());
    // The title is "Plan" rather than "Re: Plan", while the time is the 20 of the newest message.
    EXPECT_EQ(body->title, QStringLiteral("Plan"));
    EXPECT_EQ(body->at, Timestamp{20});
    // A person with a name is written as name and bracketed address, one without as the bare
    // address.
    EXPECT_TRUE(body->text.startsWith(QStringLiteral("From Ann <ann@x.com>, to me@x.com, ")));
    // Shows the join between two messages: a line of three dashes with blank lines around it, and
    // trimmed bodies. The second message has no recipients, so its header goes from the sender
    // straight to the date with no "to" part.
    EXPECT_TRUE(body->text.contains(QStringLiteral("\nSubject: Plan\n\nBody of Plan\n\n---\n\nFrom me@x.com, ")));
    EXPECT_TRUE(body->text.endsWith(QStringLiteral("Body of Re: Plan")));
    // The whole thread fits in 12000 characters, so the slice and the total are equally long.
    EXPECT_EQ(body->total, body->text.size());

    const auto only = test::finish(one.read(ref, 12000, 0, CancelToken()));
    ASSERT_TRUE(only.has_value()) << describeSourceError(only.error()).toStdString();
    // An offset beyond the end is no error: it is brought back to the total and the text is empty,
    // which tells a caller paging through the thread that nothing is left.
    const auto past = test::finish(one.read(ref, 10, 100000, CancelToken()));
    ASSERT_TRUE(past.has_value());
    EXPECT_TRUE(past->text.isEmpty());
    EXPECT_EQ(past->offset, past->total);

    struct Row {
        const char* what;
        // A reference, so the rows share the two sources above, which must outlive them.
        const GmailContextSource& source;
        ContextRef ref;
        ContextSourceProblem problem;
    };
    ContextRef noThread;
    noThread.account = QStringLiteral("me@x.com");
    // The mailbox holds only t1, so asking for t2 gets its 404. This case is kept out of the table
    // because its error is a RequestError, and std::get in the loop would throw on it.
    ContextRef gone = withAccount;
    gone.thread = QStringLiteral("t2");
    const Row rows[] = {
        {"no account among two", two, ref, ContextSourceProblem::notConnected()},
        {"no thread", one, noThread, ContextSourceProblem::notFound()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto read = test::finish(row.source.read(row.ref, 100, 0, CancelToken()));
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(std::get<ContextSourceProblem>(read.error()), row.problem);
    }
    // A read that fails passes its error through.
    const auto failed = test::finish(one.read(gone, 100, 0, CancelToken()));
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(std::holds_alternative<RequestError>(failed.error()));
}

// Each account is asked for its latest thread with the address, and the newest over all accounts
// wins: the second account's message at 30 beats the first one's at 10.
TEST(GmailContextLatest, TheNewestOfEveryAccountAndNothingAskedForAnOddAddress) {
    Mailbox a, b;
    a.listing = {{QStringLiteral("m1"), QStringLiteral("t1")}};
    a.threads[QStringLiteral("t1")] = {message("Old", 10, address("", "ann@x.com"))};
    b.listing = {{QStringLiteral("m2"), QStringLiteral("t2")}};
    b.threads[QStringLiteral("t2")] = {message("New", 30, address("", "ann@x.com"))};
    const GmailContextSource source(
        {Account{QStringLiteral("a@x.com"), a.reading()}, Account{QStringLiteral("b@x.com"), b.reading()}});
    const auto latest = test::finish(source.latestThread(QStringLiteral("Ann@x.com")));
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->title, QStringLiteral("New"));
    ASSERT_EQ(a.listed.size(), 1u);
    // Here the address keeps the case it was given, unlike the addresses of a search scope.
    EXPECT_EQ(a.listed[0].first, QStringLiteral("{from:Ann@x.com to:Ann@x.com} -in:drafts -filename:ics"));
    // The address goes into the query unquoted, so one with braces, brackets or spaces could add
    // terms of its own, as the first of these would with in:trash.
    for (const char* odd : {"ann@x.com} OR {in:trash", "a(b)@x.com", "ann@x.com in:trash", "not an address"})
        EXPECT_FALSE(test::finish(source.latestThread(QString::fromUtf8(odd)))) << odd;
    // Still the single listing from the good address: odd ones are turned away before any request
    // is made, not merely answered with nothing.
    EXPECT_EQ(a.listed.size(), 1u);
}

// Through the Gmail client to the fake server: what reaches Gmail's search.
TEST(GmailContextOverTheWire, AgentTextArrivesQuotedAndTheTokenOnlyInItsHeader) {
    // Server, clock and HTTP client are declared before the objects that use them, since services
    // keeps plain pointers to the last two and locals are destroyed in reverse order.
    test::FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http(clock);
    GoogleAuth::Services services;
    services.http = &http;
    services.clock = &clock;
    services.gmailAPI = Endpoints::under(server.baseUrl()).gmail;
    auto auth = std::make_shared<GoogleAuth>(services);
    auth->setTokens(GoogleAuth::Tokens{QStringLiteral("ya29-secret")});
    auth->paced = false;
    const QString base = QStringLiteral("/gmail/v1/users/me");
    // The listing carries only ids, as Gmail's does; subject and people come from the thread
    // request answered below.
    server.on("GET", base + "/messages",
              test::FakeHttpServer::Reply::json(200, R"({"messages":[{"id":"m1","threadId":"t1"}]})"));
    server.on("GET", base + "/threads/t1",
              test::FakeHttpServer::Reply::json(
                  200, test::gmailThreadJson(QJsonArray{test::gmailMessageJson(
                           QStringLiteral("m1"), QStringLiteral("Ann <ann@x.com>"), QStringLiteral("me@x.com"),
                           QStringLiteral("About the budget"))})));
    const GmailClient client(auth, Endpoints::under(server.baseUrl()).gmail);
    const GmailContextSource source({Account{QStringLiteral("me@x.com"), gmailReading(client)}});
    const auto items = test::finish(source.search(query("in:trash budget", 2), CancelToken()));
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().key, QStringLiteral("gmail:me@x.com:t1"));
    ASSERT_FALSE(server.requests().empty());
    // The listing has to be the first request, because the thread to read is known only from its
    // reply.
    const auto& list = server.requests().front();
    // Decoded before comparing, as quotes, spaces and colons may travel percent-encoded in the
    // URL.
    EXPECT_EQ(list.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral(R"("in:trash" "budget" -in:drafts -filename:ics)"));
    // Goes over every request, the thread read included, looking for the start of the token in
    // both path and query string.
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.path.contains(QStringLiteral("ya29")));
        EXPECT_FALSE(request.rawQuery.contains("ya29"));
    }
}

} // namespace
} // namespace gmail_context_source_test
} // namespace brx
