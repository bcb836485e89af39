/*
 * Runs the check that closes an open recap card once the user has mailed the recap from Gmail,
 * against a fake server and a clock the tests set. Each test stores cards in the model, registers
 * the server's answers if any are needed, runs the check, then reads back both the card's state
 * and the requests the server saw. The request counts matter as much as the status, because they
 * show which messages were skipped without being fetched. State carries over between runs in one
 * world, so the order of clock changes and runs is part of the test.
 */
#include "meetings/RecapSentMail.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"

#include "google/GmailClient.h"
#include "model/Loop.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace brx::recapSentMailTest {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// Every other time here is an offset in seconds from this instant, so the edges of the 48 hours
// (172800 s) can be read off directly.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);

Loop recapCard(const char* id = "recap:k", const char* account = "me@acme.com") {
    Loop l = test::loop(q(id), Loop::Kind::recap);
    RecapRef ref;
    ref.meeting = q("Launch sync");
    ref.meetingEnd = kEnd;
    ref.to = {{q("Ann"), q("ann@acme.com")}, {q("Lee"), q("lee@acme.com")}};
    ref.account = q(account);
    l.recap = ref;
    return l;
}

// `after` is seconds past the meeting's end. Gmail gives internalDate as a string of milliseconds,
// hence the factor 1000 and the conversion to text.
QByteArray sentMessage(const char* id, double after, const char* subject, const char* to) {
    const QJsonArray headers{QJsonObject{{"name", "Subject"}, {"value", subject}},
                             QJsonObject{{"name", "To"}, {"value", to}}};
    const QJsonObject m{{"id", id},
                        {"threadId", QString::fromLatin1(id) + "-t"},
                        {"internalDate", QString::number(qint64((kEnd.unixSeconds() + after) * 1000))},
                        {"labelIds", QJsonArray{"SENT"}},
                        {"payload", QJsonObject{{"mimeType", "text/plain"}, {"headers", headers}}}};
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

struct World {
    test::SendingWorld s;
    // One hour past the end leaves a fresh card 47 hours inside the limit.
    World() { test::setNow(s.model, kEnd + 3600.0); }
    GmailClient gmail() const {
        return GmailClient(sourcesState(s.model).googleAccounts().front().auth,
                           envOf(s.model).endpoints.gmail);
    }
    void run() { test::finish(meetings::closeRecapsSentFromGmail(s.model, gmail(), q("me@acme.com"))); }
    void listing(QStringList ids) {
        QJsonArray refs;
        for (const QString& id : ids)
            refs.append(QJsonObject{{"id", id}, {"threadId", id + "-t"}});
        s.w.server.on("GET", test::kGmailListPath,
                      Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact)));
    }
    // A single message is asked for at the list path plus its id, so these requests are counted
    // apart from the searches.
    int fetches(const char* id) const {
        return int(s.requestsTo(test::kGmailListPath + u'/' + q(id)).size());
    }
};

// A recap sent from Gmail within 48 hours to everyone closes the card; the
// search holds only digits; a message the app sent, one judged before, and
// a card of another account are left alone; a second run within 900 s
// does nothing.
TEST(RecapSentMail, ARecapSentFromGmailClosesTheCard) {
    World w;
    coreState(w.s.model).setLoops({recapCard(), recapCard("recap:other", "work@acme.com")});
    // No answer is registered for "ours", since its id alone must be enough to skip it.
    syncState(w.s.model).sentByBrenvix.insert(q("ours"));
    w.listing({q("ours"), q("lunch"), q("recap")});
    // Right people and right time, but the subject lacks the meeting's title, so this one must be
    // fetched and turned down.
    w.s.w.server.on("GET", test::kGmailListPath + q("/lunch"),
                    Reply::json(200, sentMessage("lunch", 600, "Lunch?", "ann@acme.com, lee@acme.com")));
    // 169200 s is 47 hours, just inside the limit. One recipient carries a name and the other is
    // bare, and both must count as the card's people.
    w.s.w.server.on("GET", test::kGmailListPath + q("/recap"),
                    Reply::json(200, sentMessage("recap", 169200, "Launch sync: next steps", "Ann <ann@acme.com>, lee@acme.com")));
    w.run();
    const auto lists = w.s.requestsTo(test::kGmailListPath);
    ASSERT_EQ(lists.size(), 1u);
    const QString wanted = q("in:sent after:%1 before:%2")
                               .arg(qint64(kEnd.unixSeconds()))
                               .arg(qint64(kEnd.unixSeconds()) + 172800);
    EXPECT_TRUE(lists.front().rawQuery.contains(QUrl::toPercentEncoding(wanted))) << lists.front().rawQuery.toStdString();
    EXPECT_EQ(w.fetches("ours"), 0);
    EXPECT_EQ(w.fetches("lunch"), 1);
    EXPECT_EQ(w.s.card(q("recap:k")).status, Loop::Status::done);
    EXPECT_EQ(w.s.card(q("recap:k")).resolution, q("Recap sent from Gmail"));
    EXPECT_EQ(w.s.card(q("recap:other")).status, Loop::Status::open);

    // Another open card: within 900 s nothing is asked; after, the message
    // judged before is not fetched again.
    coreState(w.s.model).setLoops({recapCard("recap:k2")});
    // The first run was at 3600 s, so 899 s later is still too soon, while exactly 900 s later the
    // search goes out again.
    test::setNow(w.s.model, kEnd + 3600.0 + 899.0);
    w.run();
    EXPECT_EQ(w.s.requestsTo(test::kGmailListPath).size(), 1u);
    test::setNow(w.s.model, kEnd + 3600.0 + 900.0);
    w.listing({q("lunch")});
    w.run();
    EXPECT_EQ(w.s.requestsTo(test::kGmailListPath).size(), 2u);
    EXPECT_EQ(w.fetches("lunch"), 1);
    EXPECT_EQ(w.s.card(q("recap:k2")).status, Loop::Status::open);
}

// Without an open recap of the account nothing is asked and the run is not
// counted; a meeting 48 hours gone is not looked at.
TEST(RecapSentMail, NothingToLookFor) {
    World w;
    Loop old = recapCard();
    // The clock stands at kEnd + 3600, so this meeting ended exactly 172800 s ago, and the limit
    // itself already counts as too old. One second later, below, it is recent again.
    old.recap->meetingEnd = kEnd + 3600.0 - 172800.0;
    coreState(w.s.model).setLoops({old});
    EXPECT_FALSE(meetings::isRecentOpenRecap(w.s.model, old, q("me@acme.com")));
    w.run();
    EXPECT_TRUE(w.s.requestsTo(test::kGmailListPath).empty());
    // An empty record means that a card arriving right after this run would not have to wait out
    // the 900 s.
    EXPECT_TRUE(syncState(w.s.model).sentRecapsCheckedAt.empty());
    old.recap->meetingEnd = kEnd + 3601.0 - 172800.0;
    EXPECT_TRUE(meetings::isRecentOpenRecap(w.s.model, old, q("me@acme.com")));
}

} // namespace
} // namespace brx::recapSentMailTest
