// The brief of an entry's mail thread: read when the card asks, facts asked
// for a long thread under the day's budget, and kept only while the entry is
// still open on the same message.

#include "triage/LongThreads.h"
#include "ai/AIPause.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/ThreadBrief.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::long_threads_test {
namespace {

using test::FakeHttpServer;
using test::q;

// Tests both answer this path and count the requests made to it, so one constant keeps the two
// from drifting apart.
const QString kFactsRelay = QStringLiteral("/brenvix/api/ai/responses");
// Ends in t1, the thread id that ThreadWorld puts in the entry's GmailRef; changing one without
// the other would send the read to a path with no answer registered.
const QString kThreadPath = QStringLiteral("/gmail/v1/users/me/threads/t1");
// Id of the one entry in ThreadWorld and also the key of its brief in ThreadBriefs.
const QString kThreadCard = QStringLiteral("gmail:t1");

// The text goes into the JSON as it stands, so it must hold no quote or backslash. The shape is
// that of a Responses reply: one message with one output_text part.
FakeHttpServer::Reply factsAnswer(const char* text) {
    return FakeHttpServer::Reply::json(
        200,
        QStringLiteral(R"({"output":[{"type":"message","content":[{"type":"output_text","text":"%1"}]}]})")
            .arg(QLatin1String(text))
            .toUtf8());
}

// A thread of `count` messages from Ana saying "Lunch?"; with `file`, the
// last one comes with plan.pdf.
FakeHttpServer::Reply threadOf(int count, bool file = false) {
    // Ids run from m1 to m<count>. With 4 messages the last one is m4, the message the entry is
    // open on; with 3 the thread ends at m3, yet the entry still names m4, which shows that a
    // brief takes its messageId from the entry.
    QStringList messages;
    for (int i = 1; i <= count; ++i) {
        const QString text = q(R"({"mimeType":"text/plain","body":{"data":"THVuY2g_"}})");
        // Only the inside of the payload object, without outer braces, since it is spliced in
        // after the headers. With a file the text becomes the first part of a multipart message
        // and the PDF the second, described by name and size with no content.
        const QString body =
            file && i == count
                ? q(R"("mimeType":"multipart/mixed","parts":[)") + text +
                      q(R"(,{"mimeType":"application/pdf","filename":"plan.pdf","body":{"size":10}}])")
                : q(R"("mimeType":"text/plain","body":{"data":"THVuY2g_"})");
        messages << QStringLiteral(
                        R"({"id":"m%1","threadId":"t1","labelIds":["INBOX"],"internalDate":"17000%10000000",)"
                        R"("payload":{"headers":[{"name":"From","value":)"
                        R"("\"Ana Diaz\" <ana@example.com>"}],%2}})")
                        .arg(i)
                        .arg(body);
    }
    return FakeHttpServer::Reply::json(200, (q(R"({"messages":[)") + messages.join(u',') + q("]}")).toUtf8());
}

// A model that asks the AI through the service's relay, with one connected
// Google account and an open mail entry on message m4 of thread t1.
struct ThreadWorld : test::ServedModel {
    // Sets up everything a brief needs, so that a test has to change just the one condition it is
    // about. The demo, status and account rows of the first test each break one of these and
    // expect no brief.
    ThreadWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
        });
        // With this session the facts are asked at kFactsRelay. A test that passes an own key to
        // setSecrets instead sees them asked at /openai/v1/responses.
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        sourcesState(*model).setGoogleAccounts({test::googleAccount(*model, q("me@example.com"), true)});
        Loop l = test::loop(kThreadCard);
        GmailRef ref;
        ref.threadId = q("t1");
        ref.messageId = q("m4");
        // Has to equal the address of the connected account above: an entry whose account is no
        // longer connected gets no brief.
        ref.account = q("me@example.com");
        l.gmail = ref;
        coreState(*model).setLoops({l});
        // The default answer. A test that registers the same method and path again replaces it,
        // which is how refusals and mid-request changes are played.
        server.on("POST", kFactsRelay, factsAnswer("Lunch is on Friday."));
    }
    // Counts by path alone, whatever the method, over the whole life of the world; a test that
    // runs several briefs sees their sum.
    int asked(const QString& path) const {
        return int(std::ranges::count_if(server.requests(), [&](const auto& r) { return r.path == path; }));
    }
    // Worked out from the model's clock at each call, so it follows setNow and can be compared
    // with the day stored in ThreadBriefs.
    qint64 today() const { return Calendar::current().dayNumber(coreState(*model).exactNow); }
};

// Each row runs one brief in a fresh world and checks three things apart: whether a brief was
// kept, how many facts requests went out, and what the day's count says. A brief may be kept
// without facts, so `kept` and `facts` are separate expectations.
TEST(LongThreads, BriefOfAnEntrysThread) {
    struct Case {
        const char* name;
        // Length of the served thread and also the count expected in the brief. The rows sit on
        // both sides of the limit: 3 messages without a file ask for no facts, 4 do, and 3 with a
        // file do as well.
        int messages;
        // Left empty when the world is used as built; an empty std::function must not be called,
        // hence the check in the loop.
        std::function<void(ThreadWorld&)> setUp;
        bool kept;
        int requests;
        std::optional<TextList> facts;
        // Expected count for the day after the run, not the number added: the row that starts with
        // a full budget stays at 10.
        qint64 written;
    } cases[] = {
        {"a short thread: count and files only", 3, {}, true, 0, std::nullopt, 0},
        {"a long thread: facts", 4, {}, true, 1, TextList{q("Lunch is on Friday.")}, 1},
        {"demo mode", 4,
         [](ThreadWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         false, 0, std::nullopt, 0},
        {"a sample entry", 4,
         [](ThreadWorld& w) { changeLoop(*w.model, kThreadCard, [](Loop& l) { l.isDemo = true; }); }, false,
         0, std::nullopt, 0},
        {"a sending entry", 4,
         [](ThreadWorld& w) {
             changeLoop(*w.model, kThreadCard, [](Loop& l) { l.status = Loop::Status::sending; });
         },
         false, 0, std::nullopt, 0},
        {"its account is gone", 4,
         [](ThreadWorld& w) {
             changeLoop(*w.model, kThreadCard, [](Loop& l) { l.gmail->account = q("old@example.com"); });
         },
         false, 0, std::nullopt, 0},
        {"the day's budget is used up", 4,
         [](ThreadWorld& w) {
             // Both fields matter: 10 requests use up the budget only because the day is today's.
             // The thread is still read and the brief kept, but no facts are asked.
             sourcesState(*w.model).mutateThreadBriefs([&](ThreadBriefs& b) {
                 b.day = w.today();
                 b.written = 10;
             });
         },
         true, 0, std::nullopt, 10},
        {"a new day starts a new count", 4,
         [](ThreadWorld& w) {
             // The same full count, dated yesterday, no longer holds anything back. The request is
             // made and the count ends at 1, not 11.
             sourcesState(*w.model).mutateThreadBriefs([&](ThreadBriefs& b) {
                 b.day = w.today() - 1;
                 b.written = 10;
             });
         },
         true, 1, TextList{q("Lunch is on Friday.")}, 1},
        {"a short thread with a file: facts", 3,
         [](ThreadWorld& w) { w.server.on("GET", kThreadPath, threadOf(3, true)); }, true, 1,
         TextList{q("Lunch is on Friday.")}, 1},
        {"a failed request still counts", 4,
         [](ThreadWorld& w) { w.server.on("POST", kFactsRelay, FakeHttpServer::Reply::json(500, "{}")); },
         true, 1, std::nullopt, 1},
        {"the entry moves on while the model writes", 4,
         [](ThreadWorld& w) {
             // The handler runs while the brief waits for its answer, so the entry is on m5 when
             // the facts arrive. They are dropped, but the brief stored for m4 before the request
             // stays and the request is counted.
             w.server.on("POST", kFactsRelay, [&w](const FakeHttpServer::Request&) {
                 changeLoop(*w.model, kThreadCard, [](Loop& l) { l.gmail->messageId = q("m5"); });
                 return factsAnswer("Lunch is on Friday.");
             });
         },
         true, 1, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        ThreadWorld w;
        w.server.on("GET", kThreadPath, threadOf(c.messages));
        // Runs after the default thread is registered, so that the row with a file can put its own
        // thread in its place.
        if (c.setUp) c.setUp(w);
        test::finish(triage::briefLongThread(*w.model, kThreadCard));
        const ThreadBriefs& briefs = sourcesState(*w.model).threadBriefs();
        // An assertion rather than an expectation, because the lookup with at() further down needs
        // the brief to be there.
        ASSERT_EQ(briefs.briefs.contains(kThreadCard), c.kept) << c.name;
        EXPECT_EQ(w.asked(kFactsRelay), c.requests) << c.name;
        EXPECT_EQ(briefs.written, c.written) << c.name;
        if (!c.kept) continue;
        const ThreadBrief& brief = briefs.briefs.at(kThreadCard);
        EXPECT_EQ(brief.messageId, q("m4")) << c.name;
        EXPECT_EQ(brief.messages, c.messages) << c.name;
        EXPECT_EQ(brief.facts, c.facts) << c.name;
    }
}

TEST(LongThreads, FactsAreNotAskedTwiceAndTheDailyLimitPauses) {
    ThreadWorld w;
    w.server.on("GET", kThreadPath, threadOf(4));
    // Both the 429 status and the daily_limit error matter here; the next test shows that a 429
    // with another error does not pause the AI.
    w.server.on("POST", kFactsRelay, FakeHttpServer::Reply::json(429, R"({"error":"daily_limit"})"));
    test::finish(triage::briefLongThread(*w.model, kThreadCard));
    EXPECT_TRUE(ai::isAIPaused(*w.model));
    EXPECT_FALSE(sourcesState(*w.model).threadBriefs().briefs.at(kThreadCard).facts);

    // A brief with facts for the same message is never read again.
    ThreadWorld done;
    done.server.on("GET", kThreadPath, threadOf(4));
    sourcesState(*done.model).mutateThreadBriefs([](ThreadBriefs& b) {
        // The facts are an empty list, which is not the same as no facts: the optional is set, so
        // the thread counts as done although nothing was found in it. With std::nullopt it would
        // be read again.
        b.briefs[kThreadCard] = ThreadBrief{q("m4"), 4, {}, TextList{}};
    });
    test::finish(triage::briefLongThread(*done.model, kThreadCard));
    // Not even the thread is fetched, so the check on the stored brief comes before the first
    // request.
    EXPECT_EQ(done.asked(kThreadPath), 0);
}


// A 429 of the service that names no daily limit, or another service's
// daily limit, leaves the brief without facts and pauses nothing.
TEST(LongThreads, OtherRefusalsPauseNothing) {
    struct Case {
        const char* name;
        // Chooses the secret and the path together, since the key in use decides where the request
        // goes.
        bool ownKey;
        // In the second row daily_limit is the message inside an error object, not the error
        // itself, and it comes from a service other than the relay.
        const char* body;
    } cases[] = {
        {"the service is busy", false, R"({"error":"busy"})"},
        {"another service's daily limit", true, R"({"error":{"message":"daily_limit"}})"},
    };
    for (const Case& c : cases) {
        ThreadWorld w;
        const QString path = c.ownKey ? q("/openai/v1/responses") : kFactsRelay;
        if (c.ownKey) sourcesState(*w.model).setSecrets({{QString(Keychain::openaiApiKey), q("sk-test")}});
        w.server.on("GET", kThreadPath, threadOf(4));
        w.server.on("POST", path, FakeHttpServer::Reply::json(429, c.body));
        test::finish(triage::briefLongThread(*w.model, kThreadCard));
        // Shows that the request really reached the refusing path; without it the checks below
        // would also pass if nothing had been asked.
        EXPECT_EQ(w.asked(path), 1) << c.name;
        EXPECT_FALSE(ai::isAIPaused(*w.model)) << c.name;
        ASSERT_TRUE(sourcesState(*w.model).threadBriefs().briefs.contains(kThreadCard)) << c.name;
        EXPECT_FALSE(sourcesState(*w.model).threadBriefs().briefs.at(kThreadCard).facts) << c.name;
        EXPECT_EQ(sourcesState(*w.model).threadBriefs().written, 1) << c.name;
    }
}

// Ten requests a calendar day, over all cards: the eleventh card keeps its
// brief without facts until midnight, and the first request of the new day
// starts the count again.
TEST(LongThreads, TenRequestsADayAndANewCountAfterMidnight) {
    // Midnight and the day number depend on the local zone, so it is fixed before any time is set.
    const test::ScopedTimeZone zone("America/New_York");
    ThreadWorld w;
    w.server.on("GET", kThreadPath, threadOf(4));
    // A copy of the world's entry. The eleven cards differ only in their id and share thread t1
    // and message m4, so one registered thread serves them all while each gets a brief of its own.
    Loop card = coreState(*w.model).loops().front();
    std::vector<Loop> cards;
    for (int i = 1; i <= 11; ++i) {
        card.id = q("gmail:t1:") + QString::number(i);
        cards.push_back(card);
    }
    coreState(*w.model).setLoops(cards);
    // Looks the state up at each call instead of holding on to it across the runs. The return type
    // is spelled out because a lambda would otherwise return a copy.
    const auto briefs = [&w]() -> const ThreadBriefs& { return sourcesState(*w.model).threadBriefs(); };

    test::setNow(*w.model, test::local(test::kWednesday, 23, 59, 59));
    for (const Loop& c : cards)
        test::finish(triage::briefLongThread(*w.model, c.id));
    // All eleven threads are read but only ten facts requests go out: the budget limits the
    // questions to the model, not the reading of mail.
    EXPECT_EQ(w.asked(kThreadPath), 11);
    EXPECT_EQ(w.asked(kFactsRelay), 10);
    EXPECT_EQ(briefs().written, 10);
    EXPECT_EQ(briefs().day, w.today());
    // cards[9] is the tenth card, the last within the budget; cards[10] is the eleventh.
    EXPECT_TRUE(briefs().briefs.at(cards[9].id).facts);
    ASSERT_TRUE(briefs().briefs.contains(cards[10].id));
    EXPECT_FALSE(briefs().briefs.at(cards[10].id).facts);
    EXPECT_FALSE(triage::canWriteThreadFacts(*w.model));

    // One second later by the clock, but a new calendar day, so the budget is not a sliding 24
    // hours.
    test::setNow(*w.model, test::local(test::kWednesday.addDays(1), 0, 0, 0));
    EXPECT_TRUE(triage::canWriteThreadFacts(*w.model));
    // The card is still on m4 and has a brief for it, but one without facts, so it is read again.
    // The requests then total 10 + 1 = 11, while the day's count is 1.
    test::finish(triage::briefLongThread(*w.model, cards[10].id));
    EXPECT_EQ(w.asked(kFactsRelay), 11);
    EXPECT_EQ(briefs().written, 1);
    EXPECT_EQ(briefs().day, w.today());
    EXPECT_EQ(briefs().briefs.at(cards[10].id).facts, TextList{q("Lunch is on Friday.")});
}

// A card that closes or moves to a newer message while its thread is read
// gets no brief; one that closes while the model writes keeps the brief made
// before the request, without facts. Either way the card may be read again.
TEST(LongThreads, ACardThatMovesOnDuringAWaitKeepsNothingNew) {
    const auto close = [](ThreadWorld& w) {
        changeLoop(*w.model, kThreadCard, [](Loop& l) { l.status = Loop::Status::done; });
    };
    const auto newer = [](ThreadWorld& w) {
        changeLoop(*w.model, kThreadCard, [](Loop& l) { l.gmail->messageId = q("m5"); });
    };
    struct Case {
        const char* name;
        // Chooses which answer carries the change: the thread's, before any brief is stored, or
        // the model's, after the first brief is stored.
        bool whileReading;
        std::function<void(ThreadWorld&)> moveOn;
        bool kept;
        int requests;
    } cases[] = {
        {"closed while the thread is read", true, close, false, 0},
        {"a newer message while the thread is read", true, newer, false, 0},
        {"closed while the model writes", false, close, true, 1},
    };
    for (const Case& c : cases) {
        ThreadWorld w;
        if (c.whileReading) {
            w.server.on("GET", kThreadPath, [&](const FakeHttpServer::Request&) {
                c.moveOn(w);
                return threadOf(4);
            });
        } else {
            w.server.on("GET", kThreadPath, threadOf(4));
            w.server.on("POST", kFactsRelay, [&](const FakeHttpServer::Request&) {
                c.moveOn(w);
                return factsAnswer("Lunch is on Friday.");
            });
        }
        test::finish(triage::briefLongThread(*w.model, kThreadCard));
        const ThreadBriefs& briefs = sourcesState(*w.model).threadBriefs();
        ASSERT_EQ(briefs.briefs.contains(kThreadCard), c.kept) << c.name;
        EXPECT_EQ(w.asked(kFactsRelay), c.requests) << c.name;
        // Holds in each row because a request counts once it is made, even if its facts are then
        // dropped; where the card moved on during the read, no request follows.
        EXPECT_EQ(briefs.written, c.requests) << c.name;
        if (c.kept) {
            EXPECT_EQ(briefs.briefs.at(kThreadCard).messageId, q("m4")) << c.name;
            EXPECT_FALSE(briefs.briefs.at(kThreadCard).facts) << c.name;
        }

        // No read is left marked as running.
        changeLoop(*w.model, kThreadCard, [](Loop& l) {
            l.status = Loop::Status::open;
            l.gmail->messageId = q("m6");
        });
        // Replaces the handlers above, which would otherwise move the card on again during this
        // second run.
        w.server.on("GET", kThreadPath, threadOf(4));
        w.server.on("POST", kFactsRelay, factsAnswer("Lunch is on Friday."));
        test::finish(triage::briefLongThread(*w.model, kThreadCard));
        ASSERT_TRUE(sourcesState(*w.model).threadBriefs().briefs.contains(kThreadCard)) << c.name;
        // Being there is not enough: in the last row the old brief for m4 was kept. Only m6 proves
        // that the second run read the thread and stored its result.
        EXPECT_EQ(sourcesState(*w.model).threadBriefs().briefs.at(kThreadCard).messageId, q("m6")) << c.name;
    }
}

// A brief made for an earlier message of the thread is not shown, and the
// next look reads the thread again although the day's budget is used up.
TEST(LongThreads, ABriefOfAnEarlierMessageIsReadAgain) {
    ThreadWorld w;
    w.server.on("GET", kThreadPath, threadOf(4));
    sourcesState(*w.model).mutateThreadBriefs([&](ThreadBriefs& b) {
        // Made for m3 while the card is on m4. Its facts are set, so only the different message
        // can cause the new read.
        b.briefs[kThreadCard] = ThreadBrief{q("m3"), 3, {}, TextList{q("Lunch is on Friday.")}};
        b.day = w.today();
        b.written = 10;
    });
    EXPECT_FALSE(triage::threadBrief(*w.model, *findLoop(*w.model, kThreadCard)));
    test::finish(triage::briefLongThread(*w.model, kThreadCard));
    EXPECT_EQ(w.asked(kThreadPath), 1);
    EXPECT_EQ(w.asked(kFactsRelay), 0);
    const std::optional<ThreadBrief> shown = triage::threadBrief(*w.model, *findLoop(*w.model, kThreadCard));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->messageId, q("m4"));
    EXPECT_EQ(shown->messages, 4);
    // The facts of the m3 brief are not carried over to the new one, and with the budget used up
    // none are asked.
    EXPECT_FALSE(shown->facts);

    // A closed card shows none.
    changeLoop(*w.model, kThreadCard, [](Loop& l) { l.status = Loop::Status::done; });
    EXPECT_FALSE(triage::threadBrief(*w.model, *findLoop(*w.model, kThreadCard)));
}

TEST(LongThreads, SavingKeepsTheBriefsOfOpenCards) {
    ThreadWorld w;
    EXPECT_FALSE(threadBriefsToSave(*w.model)); // no brief and a count never started

    Loop sample = test::loop(q("gmail:sample"));
    sample.isDemo = true;
    Loop done = test::loop(q("gmail:done"));
    done.status = Loop::Status::done;
    coreState(*w.model).setLoops({coreState(*w.model).loops().front(), sample, done});
    const ThreadBrief brief{q("m4"), 4, {}, std::nullopt};
    sourcesState(*w.model).mutateThreadBriefs([&](ThreadBriefs& b) {
        // One brief for each outcome: an open card, a sample, a closed card, and an id with no
        // entry in the list. Only the first is to be saved.
        for (const char* id : {"gmail:t1", "gmail:sample", "gmail:done", "gmail:gone"})
            b.briefs[q(id)] = brief;
    });
    std::optional<ThreadBriefs> saved = threadBriefsToSave(*w.model);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->briefs.size(), 1u);
    EXPECT_TRUE(saved->briefs.contains(kThreadCard));

    // Once the count has started it is kept even with no brief left.
    changeLoop(*w.model, kThreadCard, [](Loop& l) { l.status = Loop::Status::sending; });
    sourcesState(*w.model).mutateThreadBriefs([&](ThreadBriefs& b) {
        b.day = w.today();
        b.written = 3;
    });
    saved = threadBriefsToSave(*w.model);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->briefs.empty());
    EXPECT_EQ(saved->day, w.today());
    EXPECT_EQ(saved->written, 3);
}

// A stored file link opens only when it is an https Docs or Drive page;
// anything else, like a file without a link, opens the Gmail page of the
// file's message in the card's account.
TEST(LongThreads, AFileOpensAsADocsOrDrivePageOrItsMessage) {
    // Built from the account of the card and the message of the file: m1, not the m4 the card is
    // open on.
    const QString message = q("https://mail.google.com/mail/u/?authuser=me@example.com#all/m1");
    struct Case {
        const char* link;
        // True when the link itself is to be opened, false when the message page takes its place.
        // The refused links include plain http, a longer host that merely begins with
        // docs.google.com, a user name before the host, and an explicit port.
        bool itself;
    } cases[] = {
        {nullptr, false},
        {"https://docs.google.com/document/d/1AbCdEfGhIjK/edit", true},
        {"https://drive.google.com/file/d/1AbCdEfGhIjK/view", true},
        {"https://Docs.Google.com/document/d/1AbCdEfGhIjK", true},
        {"http://docs.google.com/document/d/1AbCdEfGhIjK", false},
        {"https://docs.google.com.evil.example/document/d/1AbCdEfGhIjK", false},
        {"https://ana@docs.google.com/document/d/1AbCdEfGhIjK", false},
        {"https://docs.google.com:8443/document/d/1AbCdEfGhIjK", false},
        {"brenvix://agent/start?task=1", false},
        {"javascript:alert(1)", false},
        {"not a link at all", false},
    };
    for (const Case& c : cases) {
        const char* name = c.link ? c.link : "(none)";
        ThreadWorld w;
        QStringList opened;
        // Records the address instead of opening a browser; returning true reports that the page
        // was opened.
        openWebLink(*w.model) = [&opened](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        ThreadFile file;
        file.id = q("f1");
        file.name = q("Plan");
        file.mimeType = q("application/pdf");
        file.messageId = q("m1");
        if (c.link) file.link = Url(q(c.link));
        triage::openThreadFile(*w.model, file, *findLoop(*w.model, kThreadCard));
        // QUrl writes the host in lower case, so the link with Docs.Google.com is expected as
        // docs.google.com. Comparing with the raw text would fail that row.
        const QString expected = c.itself ? QUrl(q(c.link), QUrl::StrictMode).toString() : message;
        EXPECT_EQ(opened, QStringList{expected}) << name;
        EXPECT_FALSE(coreState(*w.model).toast()) << name;
    }
}

} // namespace
} // namespace brx::long_threads_test
