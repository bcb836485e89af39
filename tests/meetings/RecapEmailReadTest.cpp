#include "triage/RecapEmailRead.h"

#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Meeting.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/RelayAnswer.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx::recapEmailReadTest {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

const QString kMe = q("me@acme.com");
const QString kRelayPath = q("/brenvix/api/ai/responses");
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);
const QString kVouched = q("mx.google.com; dkim=pass header.i=@acme.com; dmarc=pass header.from=acme.com");
const QString kFailed = q("mx.google.com; dkim=fail header.i=@acme.com; dmarc=fail header.from=acme.com");

// The calendar of every account: the meetings it holds, and how often it
// was read.
struct Calendar : CalendarClient {
    Calendar(const GoogleAccount& account, std::shared_ptr<std::vector<Meeting>> held, std::shared_ptr<int> reads)
        : CalendarClient(account), held(std::move(held)), reads(std::move(reads)) {}
    Result<std::vector<Meeting>> meetingsEnded(Timestamp, Timestamp) const override {
        ++*reads;
        co_return std::vector<Meeting>(*held); // a copy: the answer is moved out
    }
    std::shared_ptr<std::vector<Meeting>> held;
    std::shared_ptr<int> reads;
};

Meeting launchSync() {
    Meeting m = test::halfHourMeeting(q("Launch sync"), kEnd - 1800.0, {kMe, q("ann@acme.com"), q("bo@acme.com")});
    m.uid = q("uid-launch");
    m.attendees[1].name = q("Ann Lee");
    m.attendees[1].answer = Meeting::Answer::accepted;
    m.attendees[2].name = q("Bo Chen");
    m.attendees[2].answer = Meeting::Answer::accepted;
    m.confirmedByMe = true;
    return m;
}

// A recap e-mail in Gmail's full format, received `after` seconds after the
// meeting's end.
struct Recap {
    const char* id = "m1";
    const char* from = "Ann Lee <ann@acme.com>";
    const char* subject = "Recap: Launch sync";
    double after = 1800;
    QString authentication = kVouched;
    const char* messageId = "<recap-1@acme.com>";
    const char* to = "me@acme.com";

    QByteArray json() const {
        const QJsonArray headers{QJsonObject{{"name", "From"}, {"value", from}},
                                 QJsonObject{{"name", "To"}, {"value", to}},
                                 QJsonObject{{"name", "Subject"}, {"value", subject}},
                                 QJsonObject{{"name", "Message-ID"}, {"value", messageId}},
                                 QJsonObject{{"name", "Authentication-Results"}, {"value", authentication}}};
        const QByteArray body = QByteArray("Next steps:\n- Me: send the deck\n- Ann: share the numbers");
        const QJsonObject m{
            {"id", id},
            {"threadId", QString::fromLatin1(id) + "-t"},
            {"labelIds", QJsonArray{"INBOX"}},
            {"internalDate", QString::number(qint64((kEnd.unixSeconds() + after) * 1000))},
            {"payload",
             QJsonObject{{"mimeType", "text/plain"},
                         {"headers", headers},
                         {"body", QJsonObject{{"data", QString::fromLatin1(body.toBase64(
                                                           QByteArray::Base64UrlEncoding |
                                                           QByteArray::OmitTrailingEquals))}}}}}};
        return QJsonDocument(m).toJson(QJsonDocument::Compact);
    }
};

const QString kPromises = q("PROMISE | Ann Lee | send Ann your deck | tomorrow\n"
                            "PROMISE | me@acme.com | book the room | none\n"
                            "PROMISE | bo@acme.com | review Bo's plan | none\n"
                            "OWED | Ann Lee | share the numbers | Friday");

struct World {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    std::shared_ptr<std::vector<Meeting>> meetings = std::make_shared<std::vector<Meeting>>();
    std::shared_ptr<int> calendarReads = std::make_shared<int>(0);
    std::vector<Notifier::Notification> posted;
    // What the AI relay answers the recap reading (the recap draft gets a
    // fixed text).
    Reply promisesReply = test::relayAnswer(kPromises);

    explicit World(Timestamp now = kEnd + 3600.0) {
        w.agree(true);
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        sourcesState(model).setGoogleAccounts({test::googleAccount(model, kMe, true)});
        *meetings = {launchSync()};
        setCalendarClientMaker([this](const GoogleAccount& account) {
            return std::make_shared<Calendar>(account, meetings, calendarReads);
        });
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        w.server.on("POST", kRelayPath, [this](const test::FakeHttpServer::Request& r) {
            if (r.body.contains("You read the recap a meeting tool emailed"))
                return promisesReply;
            return test::relayAnswer(q("Hi all,\nThanks for today."));
        });
        listing({Recap{}});
        test::setNow(model, now);
    }
    ~World() { setCalendarClientMaker({}); }

    void listing(const std::vector<Recap>& recaps) {
        QJsonArray refs;
        for (const Recap& r : recaps) {
            refs.append(QJsonObject{{"id", r.id}, {"threadId", QString::fromLatin1(r.id) + "-t"}});
            w.server.on("GET", test::kGmailListPath + u'/' + q(r.id), Reply::json(200, r.json()));
        }
        w.server.on("GET", test::kGmailListPath,
                    Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact)));
    }
    GmailClient gmail() const {
        return GmailClient(sourcesState(model).googleAccounts().front().auth, envOf(model).endpoints.gmail);
    }
    void run(const QString& account = kMe) {
        test::finish(triage::nextStepsFromRecapEmails(model, gmail(), account));
    }
    void later(double seconds) { test::setNow(model, coreState(model).exactNow + seconds); }

    std::vector<test::FakeHttpServer::Request> requestsTo(const QString& path) const {
        std::vector<test::FakeHttpServer::Request> out;
        for (const test::FakeHttpServer::Request& r : w.server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // The recap searches (the owed cards' own look in Gmail aside).
    int searches() const {
        return int(std::ranges::count_if(requestsTo(test::kGmailListPath), [](const test::FakeHttpServer::Request& r) {
            return r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).startsWith(u"newer_than:");
        }));
    }
    int fetches(const char* id) const { return int(requestsTo(test::kGmailListPath + u'/' + q(id)).size()); }
    // The AI requests that read a recap.
    int readings() const {
        return int(std::ranges::count_if(requestsTo(kRelayPath), [](const test::FakeHttpServer::Request& r) {
            return r.body.contains("You read the recap a meeting tool emailed");
        }));
    }
    bool marked(const char* id) const { return syncState(model).recapsRead.contains(q(id)); }
    QStringList ids(const char* prefix) const {
        QStringList out;
        for (const Loop& l : coreState(model).loops())
            if (l.id.startsWith(QLatin1String(prefix)))
                out << l.id;
        return out;
    }
};

// The window follows the last successful search: 4 days at first, then the
// days since it plus one, between 2 and 7, with 10 results below 3 days.
TEST(RecapEmailRead, TheSearchWindowFollowsTheLastSuccessfulSearch) {
    const struct {
        std::optional<double> lastAgo;
        const char* window;
        const char* limit;
    } rows[] = {
        {std::nullopt, "newer_than:4d ", "20"},
        {3600, "newer_than:2d ", "10"},
        {86400 + 1, "newer_than:3d ", "20"},
        {10 * 86400, "newer_than:7d ", "20"},
    };
    for (const auto& row : rows) {
        World w;
        if (row.lastAgo) syncState(w.model).recapsReadAt[kMe] = coreState(w.model).exactNow - *row.lastAgo;
        w.run();
        std::vector<test::FakeHttpServer::Request> searches = w.requestsTo(test::kGmailListPath);
        ASSERT_EQ(w.searches(), 1) << row.window;
        const QString query = searches[0].query.queryItemValue(q("q"), QUrl::FullyDecoded);
        EXPECT_TRUE(query.startsWith(QLatin1String(row.window))) << query.toStdString();
        EXPECT_TRUE(query.endsWith(q("d -from:me (subject:summary OR subject:recap OR subject:notes OR "
                                     "subject:\"next steps\" OR subject:\"action items\") (\"next steps\" OR "
                                     "\"action items\" OR \"action item\" OR \"to-dos\" OR \"follow-ups\")")))
            << query.toStdString();
        EXPECT_EQ(searches[0].query.queryItemValue(q("maxResults")), QLatin1String(row.limit)) << row.window;
        EXPECT_EQ(syncState(w.model).recapsReadAt.at(kMe), coreState(w.model).exactNow);
    }
}

// A run 899 s after the last one does nothing; at 900 s the account is
// searched again. A failed search counts as a run and keeps the window.
TEST(RecapEmailRead, RunsOfOneAccountAreFifteenMinutesApart) {
    World w;
    w.w.server.on("GET", test::kGmailListPath, Reply::json(400, "{}"));
    w.run();
    EXPECT_EQ(w.searches(), 1);
    EXPECT_FALSE(syncState(w.model).recapsReadAt.contains(kMe)) << "a failed search is no success";
    w.later(899);
    w.run();
    EXPECT_EQ(w.searches(), 1);
    w.later(1);
    w.run();
    EXPECT_EQ(w.searches(), 2);
}

// The recap becomes the user's promise cards (":0" and ":2": the second
// item is the user's own address), an owed card and the meeting's recap
// card under its occurrence key; one notification within 6 hours of the
// meeting's end, none at 7 hours.
TEST(RecapEmailRead, TheRecapBecomesCardsWithOneNoticeWithinSixHours) {
    const struct {
        double now;
        bool notice;
    } rows[] = {{5 * 3600 + 3599, true}, {7 * 3600, false}};
    for (const auto& row : rows) {
        World w(kEnd + row.now);
        w.run();
        EXPECT_EQ(w.readings(), 1);
        EXPECT_TRUE(w.marked("m1"));
        EXPECT_TRUE(w.marked("<recap-1@acme.com>"));
        EXPECT_EQ(w.ids("promise:recap:"),
                  (QStringList{q("promise:recap:<recap-1@acme.com>:0"), q("promise:recap:<recap-1@acme.com>:2")}));
        EXPECT_EQ(w.ids("owed:recap:").size(), 1);
        EXPECT_EQ(w.ids("recap:"), QStringList{q("recap:uid-launch@") +
                                               QString::number(qint64((kEnd - 1800.0).unixSeconds()))});
        const Loop* recap = findLoop(w.model, w.ids("recap:").value(0));
        ASSERT_TRUE(recap && recap->recap);
        ASSERT_EQ(recap->recap->to.size(), 2u) << "Bo was not sent the tool's recap";
        EXPECT_EQ(recap->draft, q("Hi all,\nThanks for today."));
        ASSERT_EQ(w.posted.size(), row.notice ? 1u : 0u) << row.now;
        if (row.notice) {
            EXPECT_EQ(w.posted[0].title, q("From Launch sync"));
            EXPECT_EQ(w.posted[0].body, q("2 things you said you'd do."));
        }
    }
}

// An answer of NONE marks the recap and raises nothing.
TEST(RecapEmailRead, NoneMarksTheRecapAndRaisesNothing) {
    World w;
    w.promisesReply = test::relayAnswer(q("NONE"));
    w.run();
    EXPECT_EQ(w.readings(), 1);
    EXPECT_TRUE(w.marked("m1"));
    EXPECT_TRUE(coreState(w.model).loops().empty());
}

// The same recap in a second account (another Gmail id, the same
// Message-ID) is marked there without a second AI request.
TEST(RecapEmailRead, TheSameRecapInTwoAccountsIsReadOnce) {
    World w;
    sourcesState(w.model).setGoogleAccounts(
        {test::googleAccount(w.model, kMe, true), test::googleAccount(w.model, q("work@acme.com"), true)});
    w.run();
    Recap copy;
    copy.id = "w7";
    w.listing({copy});
    w.run(q("work@acme.com"));
    EXPECT_EQ(w.fetches("w7"), 1);
    EXPECT_TRUE(w.marked("w7"));
    EXPECT_EQ(w.readings(), 1);
}

// A recap 7 hours after its meeting's end has no candidate: it is neither
// marked nor read, and later runs do not fetch it again until a newer
// meeting has ended.
TEST(RecapEmailRead, ARecapWithoutAMeetingWaitsForANewerMeeting) {
    Recap late;
    late.after = 7 * 3600;
    World w(kEnd + 8 * 3600.0);
    w.listing({late});
    w.run();
    EXPECT_EQ(w.fetches("m1"), 1);
    EXPECT_FALSE(w.marked("m1"));
    EXPECT_EQ(w.readings(), 0);

    w.later(900);
    w.run();
    EXPECT_EQ(w.fetches("m1"), 1) << "no newer meeting: not fetched again";

    Meeting next = launchSync();
    next.id = q("later");
    next.uid = q("uid-later");
    next.title = q("Hiring");
    next.start = kEnd + 3 * 3600.0;
    next.end = kEnd + 4 * 3600.0;
    w.meetings->push_back(next);
    w.later(900);
    w.run();
    EXPECT_EQ(w.fetches("m1"), 2);
    EXPECT_FALSE(w.marked("m1"));
}

// A sender Gmail does not vouch for ties the recap to no meeting: it is
// marked without an AI request. A listed id that is not letters and digits
// is never fetched.
TEST(RecapEmailRead, AnUnvouchedSenderIsMarkedWithoutAsking) {
    Recap forged;
    forged.authentication = kFailed;
    Recap odd;
    odd.id = "a-b";
    World w;
    w.listing({odd, forged});
    w.run();
    EXPECT_EQ(w.fetches("a-b"), 0);
    EXPECT_TRUE(w.marked("m1"));
    EXPECT_EQ(w.readings(), 0);
    EXPECT_TRUE(coreState(w.model).loops().empty());
}

// A failed AI read leaves the recap for a later run; the third failure
// marks it and asks the user to note their promises.
TEST(RecapEmailRead, TheThirdFailedReadAsksTheUserToNoteTheirPromises) {
    World w;
    w.promisesReply = Reply::json(400, R"({"error":"bad request"})");
    for (int run = 1; run <= 3; ++run) {
        w.run();
        EXPECT_EQ(w.marked("m1"), run == 3) << run;
        EXPECT_EQ(w.ids("nonotes:recap:").size(), run == 3 ? 1 : 0) << run;
        w.later(900);
    }
    EXPECT_EQ(w.readings(), 3);
    const Loop* card = findLoop(w.model, q("nonotes:recap:<recap-1@acme.com>"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, q("Note what you promised in Launch sync"));
    EXPECT_EQ(card->why, q("Brenvix couldn't read its recap email"));
    ASSERT_TRUE(card->gmail && card->promise);
    EXPECT_EQ(card->gmail->messageId, q("m1"));
    EXPECT_EQ(card->promise->forMe, true);

    w.run();
    EXPECT_EQ(w.readings(), 3) << "a marked recap is not read again";
}

// The account removed, or the meeting-notes service connected, while the AI
// reads: the run ends with the recap unmarked and no card raised.
TEST(RecapEmailRead, ALostAccountOrTheNotesServiceMeanwhileEndsTheRun) {
    const std::function<void(AppModel&)> meanwhile[] = {
        [](AppModel& m) { sourcesState(m).setGoogleAccounts({}); },
        [](AppModel& m) { dayState(m).setGranolaConnected(true); },
    };
    for (std::size_t n = 0; n < std::size(meanwhile); ++n) {
        World w;
        w.w.server.on("POST", kRelayPath, [&](const test::FakeHttpServer::Request&) {
            meanwhile[n](w.model);
            return test::relayAnswer(kPromises);
        });
        w.run();
        EXPECT_EQ(w.readings(), 1) << n;
        EXPECT_FALSE(w.marked("m1")) << n;
        EXPECT_TRUE(coreState(w.model).loops().empty()) << n;
    }
}

// An outage of the AI relay ends the run with nothing counted or marked.
TEST(RecapEmailRead, AnOutageOfTheRelayCountsNothing) {
    Recap second;
    second.id = "m2";
    second.messageId = "<recap-2@acme.com>";
    World w;
    w.listing({Recap{}, second});
    w.promisesReply = Reply::json(503, "{}");
    w.run();
    EXPECT_EQ(w.readings(), 1) << "the run ends at the outage";
    EXPECT_EQ(w.fetches("m2"), 0);
    EXPECT_TRUE(syncState(w.model).recapFailures.empty());
    EXPECT_FALSE(w.marked("m1"));
}

} // namespace
} // namespace brx::recapEmailReadTest
