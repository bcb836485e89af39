// The brief of an entry's mail thread: read when the card asks, facts asked
// for a long thread under the day's budget, and kept only while the entry is
// still open on the same message.

#include "triage/LongThreads.h"
#include "ai/AIPause.h"
#include "model/records/CalendarDayNumber.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::q;

const QString kFactsRelay = QStringLiteral("/brenvix/api/ai/responses");
const QString kThreadPath = QStringLiteral("/gmail/v1/users/me/threads/t1");
const QString kThreadCard = QStringLiteral("gmail:t1");

FakeHttpServer::Reply factsAnswer(const char* text) {
    return FakeHttpServer::Reply::json(
        200,
        QStringLiteral(R"({"output":[{"type":"message","content":[{"type":"output_text","text":"%1"}]}]})")
            .arg(QLatin1String(text))
            .toUtf8());
}

// A thread of `count` messages from Ana saying "Lunch?".
FakeHttpServer::Reply threadOf(int count) {
    QStringList messages;
    for (int i = 1; i <= count; ++i)
        messages << QStringLiteral(
                        R"({"id":"m%1","threadId":"t1","labelIds":["INBOX"],"internalDate":"17000%10000000",)"
                        R"("payload":{"mimeType":"text/plain","headers":[{"name":"From","value":)"
                        R"("\"Ana Diaz\" <ana@example.com>"}],"body":{"data":"THVuY2g_"}}})")
                        .arg(i);
    return FakeHttpServer::Reply::json(200, (q(R"({"messages":[)") + messages.join(u',') + q("]}")).toUtf8());
}

// A model that asks the AI through the service's relay, with one connected
// Google account and an open mail entry on message m4 of thread t1.
struct ThreadWorld : test::ServedModel {
    ThreadWorld() {
        model->core().mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
        });
        model->sources().setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
        model->sources().setGoogleAccounts({test::googleAccount(*model, q("me@example.com"), true)});
        Loop l = test::loop(kThreadCard);
        GmailRef ref;
        ref.threadId = q("t1");
        ref.messageId = q("m4");
        ref.account = q("me@example.com");
        l.gmail = ref;
        model->core().setLoops({l});
        server.on("POST", kFactsRelay, factsAnswer("Lunch is on Friday."));
    }
    int asked(const QString& path) const {
        return int(std::ranges::count_if(server.requests(), [&](const auto& r) { return r.path == path; }));
    }
    qint64 today() const { return Calendar::current().dayNumber(model->core().exactNow); }
};

TEST(LongThreads, BriefOfAnEntrysThread) {
    struct Case {
        const char* name;
        int messages;
        std::function<void(ThreadWorld&)> setUp;
        bool kept;
        int requests;
        std::optional<TextList> facts;
        qint64 written;
    } cases[] = {
        {"a short thread: count and files only", 3, {}, true, 0, std::nullopt, 0},
        {"a long thread: facts", 4, {}, true, 1, TextList{q("Lunch is on Friday.")}, 1},
        {"demo mode", 4,
         [](ThreadWorld& w) { w.model->core().mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         false, 0, std::nullopt, 0},
        {"a sample entry", 4,
         [](ThreadWorld& w) { w.model->changeLoop(kThreadCard, [](Loop& l) { l.isDemo = true; }); }, false, 0,
         std::nullopt, 0},
        {"a sending entry", 4,
         [](ThreadWorld& w) {
             w.model->changeLoop(kThreadCard, [](Loop& l) { l.status = Loop::Status::sending; });
         },
         false, 0, std::nullopt, 0},
        {"its account is gone", 4,
         [](ThreadWorld& w) {
             w.model->changeLoop(kThreadCard, [](Loop& l) { l.gmail->account = q("old@example.com"); });
         },
         false, 0, std::nullopt, 0},
        {"the day's budget is used up", 4,
         [](ThreadWorld& w) {
             w.model->sources().mutateThreadBriefs([&](ThreadBriefs& b) {
                 b.day = w.today();
                 b.written = 10;
             });
         },
         true, 0, std::nullopt, 10},
        {"a new day starts a new count", 4,
         [](ThreadWorld& w) {
             w.model->sources().mutateThreadBriefs([&](ThreadBriefs& b) {
                 b.day = w.today() - 1;
                 b.written = 10;
             });
         },
         true, 1, TextList{q("Lunch is on Friday.")}, 1},
        {"a failed request still counts", 4,
         [](ThreadWorld& w) { w.server.on("POST", kFactsRelay, FakeHttpServer::Reply::json(500, "{}")); },
         true, 1, std::nullopt, 1},
        {"the entry moves on while the model writes", 4,
         [](ThreadWorld& w) {
             w.server.on("POST", kFactsRelay, [&w](const FakeHttpServer::Request&) {
                 w.model->changeLoop(kThreadCard, [](Loop& l) { l.gmail->messageId = q("m5"); });
                 return factsAnswer("Lunch is on Friday.");
             });
         },
         true, 1, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        ThreadWorld w;
        w.server.on("GET", kThreadPath, threadOf(c.messages));
        if (c.setUp) c.setUp(w);
        test::finish(triage::briefLongThread(*w.model, kThreadCard));
        const ThreadBriefs& briefs = w.model->sources().threadBriefs();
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
    w.server.on("POST", kFactsRelay, FakeHttpServer::Reply::json(429, R"({"error":"daily_limit"})"));
    test::finish(triage::briefLongThread(*w.model, kThreadCard));
    EXPECT_TRUE(ai::isAIPaused(*w.model));
    EXPECT_FALSE(w.model->sources().threadBriefs().briefs.at(kThreadCard).facts);

    // A brief with facts for the same message is never read again.
    ThreadWorld done;
    done.server.on("GET", kThreadPath, threadOf(4));
    done.model->sources().mutateThreadBriefs([](ThreadBriefs& b) {
        b.briefs[kThreadCard] = ThreadBrief{q("m4"), 4, {}, TextList{}};
    });
    test::finish(triage::briefLongThread(*done.model, kThreadCard));
    EXPECT_EQ(done.asked(kThreadPath), 0);
}

} // namespace
} // namespace brx
