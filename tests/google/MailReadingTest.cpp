// What the Gmail readers share: marking a message handled, whether a starred
// message still needs a card, whether a card's text must be read again, the
// text of a mail, the starred-mail lookup and the small inbox predicates.

#include "google/MailReading.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "google/StarredMail.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LeftOutIds.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "triage/InboxPredicates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

const QString kReader = QStringLiteral("me@firm.example");

// A card as the mail readers make it, tied to kReader. The thread id is derived from the message
// id, so "open" gives "t-open"; the card's own id is passed separately and need not match.
Loop mailCard(const QString& id, const QString& messageId, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(id);
    l.status = status;
    l.gmail = GmailRef{};
    l.gmail->threadId = QStringLiteral("t-") + messageId;
    l.gmail->messageId = messageId;
    l.gmail->account = kReader;
    return l;
}

LeftOut leftEntry(const QString& id) {
    LeftOut e;
    e.id = id;
    e.threadId = id;
    e.account = kReader;
    e.reason = LeftOut::Reason::noReply;
    return e;
}

// Each test gets a fresh model with one connected account. The rows of a table share that model,
// so the loops below must set back whatever an earlier row may have changed.
class MailReading : public ::testing::Test {
  protected:
    void SetUp() override {
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        sourcesState(model).setGoogleAccounts({test::googleAccount(kReader)});
    }
    bool processed(const QString& id) const { return sourcesState(model).processedIDs.contains(id); }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(MailReading, MarkingHandledRecordsTheIdsAndEndsABringIn) {
    // The first three flags describe the situation. The next two say whether "m1" and "star:m1"
    // must then be in processedIDs, and leftAfter lists the left-out entries that remain.
    struct Case {
        const char* what;
        bool connected, starred, broughtIn;
        bool id, star;
        QStringList leftAfter;
    };
    // Three rules meet here. The star key is added only for a starred message. With the account
    // gone nothing is recorded, but a bring-in still ends. The left-out entries go only if the
    // message was brought in; otherwise they stay as they were.
    const Case cases[] = {
        {"plain", true, false, false, true, false, {"m1", "x", "m1"}},
        {"starred", true, true, false, true, true, {"m1", "x", "m1"}},
        {"brought in", true, false, true, true, false, {"x"}},
        {"account removed, brought in", false, true, true, false, false, {"x"}},
        {"account removed", false, false, false, false, false, {"m1", "x", "m1"}},
    };
    for (const Case& c : cases) {
        sourcesState(model).processedIDs = RecentIDs(100);
        sourcesState(model).setGoogleAccounts(c.connected
                                                  ? std::vector<GoogleAccount>{test::googleAccount(kReader)}
                                                  : std::vector<GoogleAccount>{});
        // "m1" is listed twice with another entry between, so that removing just the first match
        // would be noticed.
        sourcesState(model).setLeftOut({leftEntry(QStringLiteral("m1")), leftEntry(QStringLiteral("x")),
                                        leftEntry(QStringLiteral("m1"))});
        sourcesState(model).setBroughtIn({});
        if (c.broughtIn)
            sourcesState(model).setBroughtIn({{QStringLiteral("m1"), leftEntry(QStringLiteral("m1"))}});
        google::markMessageHandled(model, QStringLiteral("m1"), kReader, c.starred);
        EXPECT_EQ(processed(QStringLiteral("m1")), c.id) << c.what;
        EXPECT_EQ(processed(QStringLiteral("star:m1")), c.star) << c.what;
        EXPECT_TRUE(sourcesState(model).broughtIn().empty()) << c.what;
        EXPECT_EQ(test::leftOutIds(sourcesState(model).leftOut()), c.leftAfter) << c.what;
    }
}

TEST_F(MailReading, AStarredMessageIsNewUntilHandledOrCarriedByACard) {
    // Four carriers are set up: an open card, a done card, a parked copy that is only in the
    // deferred list, and a Slack card. The key "star:seen" has no card at all.
    addLoop(model, mailCard(QStringLiteral("gmail:t-open"), QStringLiteral("open")));
    addLoop(model, mailCard(QStringLiteral("gmail:t-done"), QStringLiteral("done"), Loop::Status::done));
    Loop slack = test::loop(QStringLiteral("slack:C1:1"), Loop::Kind::reply, Loop::Source::slack);
    addLoop(model, slack);
    coreState(model).setDeferredIncoming(
        {{QStringLiteral("gmail:t-parked"),
          mailCard(QStringLiteral("gmail:t-parked"), QStringLiteral("parked"))}});
    sourcesState(model).processedIDs.insert(QStringLiteral("star:seen"));

    struct Case {
        const char* what;
        const char* id;
        bool connected;
        bool isNew, recorded;
    };
    // Asking can also change the state. When a card or parked copy holds the message, the star key
    // is recorded, so a later pass finds it handled. With the account removed the answer is still
    // no, but nothing is recorded. The Slack card shows that only a card's Gmail message counts,
    // not its own id.
    const Case cases[] = {
        {"never seen", "fresh", true, true, false},
        {"handled before", "seen", true, false, true},
        {"an open card has it", "open", true, false, true},
        {"a done card has it", "done", true, false, true},
        {"a parked copy has it", "parked", true, false, true},
        {"a card, account removed meanwhile", "open", false, false, false},
        {"a Slack card's id is no message", "slack:C1:1", true, true, false},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        // "open" appears in two rows and the first records its key. Without this removal the later
        // row would find that key and fail. "seen" keeps its key, because that key is what the row
        // tests.
        if (id != QStringLiteral("seen"))
            sourcesState(model).processedIDs.remove(QStringLiteral("star:") + id);
        sourcesState(model).setGoogleAccounts(c.connected
                                                  ? std::vector<GoogleAccount>{test::googleAccount(kReader)}
                                                  : std::vector<GoogleAccount>{});
        const qsizetype before = sourcesState(model).processedIDs.count();
        EXPECT_EQ(google::starIsNew(model, id, kReader), c.isNew) << c.what;
        EXPECT_EQ(processed(QStringLiteral("star:") + id), c.recorded) << c.what;
        // The count must not move: a message that was handled before is not entered a second time.
        if (id == QStringLiteral("seen")) {
            EXPECT_EQ(sourcesState(model).processedIDs.count(), before) << c.what;
        }
    }
}

TEST_F(MailReading, ACardIsReadAgainWhenItsTextIsRawHtmlOrMissing) {
    struct Case {
        const char* what;
        // An empty optional means that the card has no text, which is a reason to read it again.
        std::optional<QString> message;
        bool reread; // its message was read again already
        bool demo, done, otherAccount, withoutGmail;
        bool needs;
    };
    // This text has a bold pair and a link and must still not be taken for raw HTML.
    const QString oneTag = QStringLiteral("Hi <b>Ann</b>, see <a href=\"x\">this.");
    const Case cases[] = {
        {"one tag", oneTag, false, false, false, false, false, false},
        {"two line breaks", QStringLiteral("Hi<br>there<BR/>you"), false, false, false, false, false, true},
        {"a closing and an opening tag", QStringLiteral("</p><div class=x>"), false, false, false, false, false, true},
        {"a doctype and no tag", QStringLiteral("<!DOCTYPE html>hello"), false, false, false, false, false, true},
        {"an XML declaration", QStringLiteral("<?xml version=\"1.0\"?><p>x"), false, false, false, false, false, true},
        {"a tag-like word", QStringLiteral("<pre> and <brief>"), false, false, false, false, false, false},
        {"raw HTML read again already", QStringLiteral("<p>a</p>"), true, false, false, false, false, false},
        {"no text", std::nullopt, false, false, false, false, false, true},
        {"no text, read again already", std::nullopt, true, false, false, false, false, false},
        {"no text and no Gmail reference", std::nullopt, false, false, false, false, true, false},
        {"a sample card", std::nullopt, false, true, false, false, false, false},
        {"a closed card", std::nullopt, false, false, true, false, false, false},
        {"another account's card", std::nullopt, false, false, false, true, false, false},
    };
    // Both accounts are connected, so the row with the other account's card is turned down because
    // the card belongs to that account and not because the account is missing.
    sourcesState(model).setGoogleAccounts(
        {test::googleAccount(kReader), test::googleAccount(QStringLiteral("b@x.example"))});
    for (const Case& c : cases) {
        Loop card = mailCard(QStringLiteral("gmail:t"), QStringLiteral("m1"), c.done ? Loop::Status::done : Loop::Status::open);
        card.message = c.message;
        card.isDemo = c.demo;
        if (c.otherAccount)
            card.gmail->account = QStringLiteral("b@x.example");
        if (c.withoutGmail)
            card.gmail.reset();
        // An id in messagesReread stops a further reading even if the text is still raw or
        // missing. Otherwise a mail that never yields good text would be fetched again on each
        // pass.
        sourcesState(model).messagesReread = c.reread ? TextSet{QStringLiteral("m1")} : TextSet{};
        EXPECT_EQ(google::needsReread(model, card, kReader), c.needs) << c.what;
    }
}

TEST(MailText, RichBodyFirstElseTheEscapedBodyCutAt4000) {
    struct Case {
        const char* what;
        QString richBody, body;
        QString text;
    };
    // This counts as exactly 4000 characters, the longest text that stays whole.
    const QString long4000 = QString(3999, u'x') + QStringLiteral("é");
    // A rich body is trimmed but not escaped, since it is already marked up; a blank one gives way
    // to the plain body, whose special signs get a backslash. Trimming comes before the count, so
    // the newline and spaces around the 4000 characters cost nothing. In the next row 3999
    // letters, a space and "y" make 4001; the cut leaves the space last, and it is trimmed before
    // the ellipsis. An "e" with a combining accent counts once, so that text stays whole.
    const Case cases[] = {
        {"rich body kept as it is", QStringLiteral("  **Hi** [a](https://x)\n"), QStringLiteral("plain *"),
         QStringLiteral("**Hi** [a](https://x)")},
        {"blank rich body: escaped body", QStringLiteral(" \n\t"), QStringLiteral(" a*b_c [d] ~e `f` \\g "),
         QStringLiteral("a\\*b\\_c \\[d\\] \\~e \\`f\\` \\\\g")},
        {"4000 characters stay whole", {}, QStringLiteral("\n") + long4000 + QStringLiteral("  "), long4000},
        {"4001 are cut, trimmed and marked", {}, QString(3999, u'x') + QStringLiteral(" y"),
         QString(3999, u'x') + QStringLiteral("…")},
        {"combining marks count as one character", {}, QString(3999, u'x') + QStringLiteral("e\u0301"),
         QString(3999, u'x') + QStringLiteral("e\u0301")},
    };
    for (const Case& c : cases) {
        EmailMessage m;
        m.richBody = c.richBody;
        m.body = c.body;
        EXPECT_EQ(google::promptText(m), c.text) << c.what;
    }
}

TEST_F(MailReading, InboxPredicates) {
    const Loop card = mailCard(QStringLiteral("gmail:t"), QStringLiteral("m1"));
    // This Slack card's own id equals the message id, so a check that compared card ids would
    // wrongly match it.
    Loop slack = test::loop(QStringLiteral("m1"), Loop::Kind::reply, Loop::Source::slack);
    EXPECT_TRUE(google::isCardOfMessage(card, QStringLiteral("m1")));
    // Message ids are compared with regard to case, unlike the addresses further down.
    EXPECT_FALSE(google::isCardOfMessage(card, QStringLiteral("M1")));
    EXPECT_FALSE(google::isCardOfMessage(slack, QStringLiteral("m1")));
    slack.status = Loop::Status::done;
    EXPECT_TRUE(google::isDoneCardWithId(slack, QStringLiteral("m1")));
    // The id is right but the card is still open, so it does not match.
    EXPECT_FALSE(google::isDoneCardWithId(card, QStringLiteral("gmail:t")));

    // One no-reply address among several is enough.
    EXPECT_TRUE(google::hasNoReplyAddress({QStringLiteral("ann@x.com"), QStringLiteral("no-reply@x.com")}));
    EXPECT_FALSE(google::hasNoReplyAddress({QStringLiteral("ann@x.com")}));

    EmailMessage mine;
    mine.from = EmailAddress{{}, QStringLiteral("Me@Firm.example")};
    mine.date = Timestamp{1000};
    const TextSet own = {kReader};
    // The limit is included: a message dated 1000 counts up to 1000 but not up to 999. The
    // sender's capitals make no difference.
    EXPECT_TRUE(google::isOwnMessageUpTo(mine, own, {}, Timestamp{1000}));
    EXPECT_FALSE(google::isOwnMessageUpTo(mine, own, {}, Timestamp{999}));
    // The alias is not in the account's own set, so the message counts as own only when the alias
    // is passed in as well.
    mine.from.email = QStringLiteral("Alias@Firm.example");
    EXPECT_TRUE(google::isOwnMessageUpTo(mine, own, QStringLiteral("alias@firm.example"), Timestamp{2000}));
    EXPECT_FALSE(google::isOwnMessageUpTo(mine, own, {}, Timestamp{2000}));

    google::moveReadMark(model, kReader, Timestamp{5000});
    EXPECT_EQ(sourcesState(model).googleAccounts().front().readThrough, Timestamp{5000});
}

// The starred-mail lookup against a fake Gmail: pages of references, each
// "star:" key already handled or not.
class StarredMail : public ::testing::Test {
  protected:
    // Points the sign-in service and the Gmail client at the local server and stores tokens, so
    // that requests can be made without signing in. The services carry a bare pointer to http,
    // which is declared before auth and is therefore destroyed after it.
    StarredMail() {
        GoogleAuth::Services services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
        services.http = &http;
        auth = std::make_shared<GoogleAuth>(services);
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh")});
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        sourcesState(model).setGoogleAccounts({test::googleAccount(kReader)});
    }
    GmailClient client() { return GmailClient(auth, Endpoints::under(server.baseUrl()).gmail); }
    // Serves `pages` (each a list of ids); a page of `failing` answers 500.
    void serve(std::vector<QStringList> pages, int failing = -1) {
        // The handler runs long after serve has returned, so it holds its own copies of the pages.
        // A page token is simply the page's index as text, and a request without one means page 0.
        // The default of -1 for failing matches no page.
        server.on("GET", test::kGmailListPath, [pages, failing](const test::FakeHttpServer::Request& r) {
            const int page = r.query.hasQueryItem(QStringLiteral("pageToken"))
                                 ? r.query.queryItemValue(QStringLiteral("pageToken")).toInt()
                                 : 0;
            if (page == failing)
                return test::FakeHttpServer::Reply::json(400, R"({"error":{"message":"bad page"}})");
            QJsonArray refs;
            for (const QString& id : pages[size_t(page)])
                refs.append(QJsonObject{{"id", id}, {"threadId", "t-" + id}});
            QJsonObject body{{"messages", refs}};
            // The last page carries no token, which tells the reader to stop. Three pages give the
            // tokens "1" and "2" and then none.
            if (size_t(page) + 1 < pages.size())
                body.insert(QStringLiteral("nextPageToken"), QString::number(page + 1));
            return test::FakeHttpServer::Reply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
        });
    }
    // Waits for the lookup to finish and keeps just the ids, in the order in which they were
    // returned.
    QStringList found() {
        QStringList out;
        for (const GmailClient::MessageRef& ref : test::finish(google::starredToRead(model, client(), kReader)))
            out << ref.id;
        return out;
    }
    // Gives count ids beginning at from: a prefix of "n" with 10 and 5 gives n10 to n14.
    static QStringList numbered(const QString& prefix, int from, int count) {
        QStringList out;
        for (int i = from; i < from + count; ++i)
            out << prefix + QString::number(i);
        return out;
    }

    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::FakeHttpServer server;
    HttpClient http;
    std::shared_ptr<GoogleAuth> auth;
};

TEST_F(StarredMail, ReadsPagesUntilTwentyFiveNewOrFiveHundredSeen) {
    struct Case {
        const char* what;
        std::vector<QStringList> pages;
        int handled; // the first `handled` of "h" ids are already handled
        QStringList result;
        int pagesRead;
    };
    // Two limits end the lookup. In the second row the first page alone has 30 new ids, so 25 are
    // taken and the next page is not asked for. In the third, five pages of 100 handled ids reach
    // 500 and the sixth is left alone. In the last, the pages give 10, 10 and then 5 of 10 new
    // ids, which makes 25 after three pages.
    const Case cases[] = {
        {"nothing starred", {{}}, 0, {}, 1},
        {"30 new on the first page", {numbered("n", 0, 30), numbered("n", 30, 10)}, 0, numbered("n", 0, 25), 1},
        {"six pages of handled ones", {numbered("h", 0, 100), numbered("h", 100, 100), numbered("h", 200, 100),
                                       numbered("h", 300, 100), numbered("h", 400, 100), numbered("h", 500, 100)},
         600, {}, 5},
        {"new ones across pages",
         {numbered("h", 0, 90) + numbered("n", 0, 10), numbered("n", 10, 10) + numbered("h", 90, 90),
          numbered("n", 20, 10)},
         180, numbered("n", 0, 25), 3},
    };
    for (const Case& c : cases) {
        // Starts each row with no handled ids, since the rows use the same "h" and "n" names.
        sourcesState(model).processedIDs = RecentIDs(20000);
        for (int i = 0; i < c.handled; ++i)
            sourcesState(model).processedIDs.insert(QStringLiteral("star:h") + QString::number(i));
        serve(c.pages);
        // Forgets the requests of the row before, so that the page count and the first request
        // below belong to this row.
        server.clearRequests();
        EXPECT_EQ(found(), c.result) << c.what;
        EXPECT_EQ(server.count(test::kGmailListPath), c.pagesRead) << c.what;
        const QUrlQuery first = server.requests().front().query;
        // Decoded before comparing, because the spaces and colons may travel in an encoded form.
        // The search leaves out the user's own mail and whatever is older than 30 days.
        EXPECT_EQ(first.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), "is:starred -from:me newer_than:30d");
        EXPECT_EQ(first.queryItemValue(QStringLiteral("maxResults")), "100");
    }
}

TEST_F(StarredMail, ACardedMessageIsDroppedAndAFailedPageGivesNothing) {
    addLoop(model, mailCard(QStringLiteral("gmail:t-n1"), QStringLiteral("n1"), Loop::Status::done));
    serve({numbered("n", 0, 3)});
    // n1 already has a card, if a done one, so it is not returned for reading.
    EXPECT_EQ(found(), QStringList({"n0", "n2"}));
    EXPECT_TRUE(sourcesState(model).processedIDs.contains(QStringLiteral("star:n1")));
    // A message returned for reading gets no key yet. Recording it here would lose the message if
    // its reading failed later.
    EXPECT_FALSE(sourcesState(model).processedIDs.contains(QStringLiteral("star:n0")));

    // A refused third page throws away the first two.
    serve({numbered("h", 0, 100), numbered("h", 100, 100), numbered("n", 10, 5)}, 2);
    // With h0 to h199 handled, the first two pages bring neither 25 new ids nor 500 seen, so the
    // lookup must go on to the third page, which is refused.
    for (int i = 0; i < 200; ++i)
        sourcesState(model).processedIDs.insert(QStringLiteral("star:h") + QString::number(i));
    EXPECT_EQ(found(), QStringList());
    ASSERT_TRUE(listState(model).lastError().has_value());
    // The problem is filed under the account it came from.
    EXPECT_EQ(listState(model).lastErrorSource, ErrorSource::google(kReader));

    // With the account gone meanwhile, no problem is recorded.
    listState(model).setLastError(std::nullopt);
    // The server still refuses the third page, and the result is empty either way, so the missing
    // error is what shows the difference. The earlier error had to be cleared first, or it would
    // still be found here.
    sourcesState(model).setGoogleAccounts({});
    EXPECT_EQ(found(), QStringList());
    EXPECT_FALSE(listState(model).lastError().has_value());
}

} // namespace
} // namespace brx
