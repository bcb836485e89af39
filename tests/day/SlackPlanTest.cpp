// The morning plan in the user's own Slack conversation and the answers in
// its thread: the plan's text, when it is posted, and what a reply does, on a
// model whose Slack is a fake server.

#include "day/SlackPlanPost.h"
#include "day/SlackPlanReplies.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "sending/RestForTomorrow.h"
#include "slack/SlackConnection.h"
#include "tests/slack/SlackMessageWorld.h"
#include "tests/support/Async.h"
#include "tests/support/GoldenText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <vector>

namespace brx::slack_plan {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using slack::SlackPlanAction;
using K = Loop::Kind;
using S = Loop::Source;

const QString kPost = QStringLiteral("/slack/api/chat.postMessage");
const QString kOpenDM = QStringLiteral("/slack/api/conversations.open");
const QString kToken = QStringLiteral("xoxp-world-secret");
const QString kPlanTs = QStringLiteral("1718186400.000100");

Loop plannedCard(const QString& id, const QString& who, const QString& title, K kind = K::reply, S source = S::gmail) {
    Loop l = test::loop(id, kind, source);
    l.counterpart = who;
    l.title = title;
    l.rank = 0.5;
    l.receivedAt = test::local(test::kWednesday, 8, 0);
    return l;
}

// en_US as ICU itself writes `at` with `skeleton` in the process's zone.
QString icuText(Timestamp at, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("en_US");
    std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    const icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    icu::UnicodeString out;
    format.format(UDate(at.unixSeconds() * 1000.0), out);
    EXPECT_TRUE(U_SUCCESS(status));
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

TEST(SlackPlanText, ListsAtMostFiveCardsEscapedWithTheRestCounted) {
    Loop promise = plannedCard("p", "Ann", "send the deck", K::promise);
    promise.promise = PromiseRef{};
    promise.promise->forMe = true;
    const std::vector<Loop> six{plannedCard("a", "Ann & Bo", "Re: <draft> v2"),
                                promise,
                                plannedCard("agent", "Claude", "Run the tests?", K::question, S::claudeCode),
                                plannedCard("hand", "Codex", "Pick up the branch", K::handoff, S::codex),
                                plannedCard("c", "Cy", "Fwd: Budget"),
                                plannedCard("d", "Di", "Lunch"),
                                plannedCard("e", "Ed", "Re:")};
    const QStringList head{"*Your day, Wednesday, June 12*", "3 things need you &amp; 1 &lt;meeting&gt;"};
    const QStringList five{"",
                           "1. *Ann &amp; Bo*: &lt;draft&gt; v2",
                           "2. *For you*: send the deck",
                           "3. *Codex*: Pick up the branch",
                           "4. *Cy*: Budget",
                           "5. *Di*: Lunch"};
    const QString hint = QStringLiteral("Reply in this thread with *done 1*, *later 2* or *dismiss 3*.");
    const QString signature = QStringLiteral("_\u2014 Brenvix_");
    struct Case {
        const char* name;
        qsizetype given;
        std::optional<QString> prep;
        QStringList golden;
    };
    const Case cases[] = {
        {"none", 0, std::nullopt, head + QStringList{signature}},
        {"none, with prep", 0, QStringLiteral("1 meeting to prep for: Q3 > Q2."),
         head + QStringList{"1 meeting to prep for: Q3 &gt; Q2.", signature}},
        // The agent's question is neither listed nor counted.
        {"five", 6, std::nullopt, head + five + QStringList{hint, signature}},
        {"six", 7, std::nullopt, head + five + QStringList{"\u2026and 1 more in Brenvix.", hint, signature}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const slack::SlackPlanCards cards =
            slack::slackPlanCards(std::vector<Loop>(six.begin(), six.begin() + c.given));
        const slack::SlackPlanLines lines{QStringLiteral("Wednesday, June 12"),
                                          QStringLiteral("3 things need you & 1 <meeting>"), c.prep};
        test::expectLines(slack::slackPlanText(lines, cards), c.golden);
    }
}

TEST(SlackPlanCommands, ReadsKeywordAndNumbersOfEachClause) {
    using C = slack::SlackPlanCommand;
    constexpr auto done = SlackPlanAction::done;
    constexpr auto later = SlackPlanAction::later;
    constexpr auto dismiss = SlackPlanAction::dismiss;
    struct Case {
        const char16_t* text;
        qsizetype listed;
        std::vector<C> expected;
    };
    const Case cases[] = {
        {u"done 1, later 2; dismiss 3", 3, {{done, 1}, {later, 2}, {dismiss, 3}}},
        {u"done with 1 and 2", 3, {{done, 1}, {done, 2}}},
        // Only a clause's first keyword counts.
        {u"later 2 then done 3", 3, {{later, 2}, {later, 3}}},
        {u"DONE 1\r\nFinished 2\u2028Snooze 3\u0085skip 4\vDid 5", 5,
         {{done, 1}, {done, 2}, {later, 3}, {dismiss, 4}, {done, 5}}},
        {u"done 6, later 0, dismiss, tomorrow 99999999999999999999", 5, {}},
        {u"done 1, dismiss 1", 2, {{done, 1}, {dismiss, 1}}},
        {u"done 1", 0, {}},
        // Words are runs of letters and digits: "#2" is 2, "done3" no keyword.
        {u"drop #2 (and 1)!, done3, ok 1", 2, {{dismiss, 2}, {dismiss, 1}}},
        {u"thanks, see you tomorrow 1st", 3, {}},
        // A minus sign makes no card number; a hyphen between numbers parts them.
        {u"later -1, done \u22122, skip (-3)", 3, {}},
        {u"done 1-2", 3, {{done, 1}, {done, 2}}},
        {u"later - 1", 3, {{later, 1}}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(slack::slackPlanCommands(text, c.listed), c.expected) << text.toStdString();
    }
}

// What a reply acts on: every answer in its order, a repeat of the same
// answer once, and only the numbers the plan showed.
TEST(SlackPlanCommands, AReplyTakesEachAnswerOnce) {
    using C = slack::SlackPlanCommand;
    constexpr auto done = SlackPlanAction::done;
    constexpr auto later = SlackPlanAction::later;
    constexpr auto dismiss = SlackPlanAction::dismiss;
    const QString ones = QStringLiteral("done 1") + QString(QStringLiteral(" 1")).repeated(20000);
    const struct {
        QString text;
        std::vector<C> expected;
    } cases[] = {
        {QStringLiteral("done 1, dismiss 1"), {{done, 1}, {dismiss, 1}}},
        {QStringLiteral("later 2 2 2; skip 3, done 2, drop 3"), {{later, 2}, {dismiss, 3}, {done, 2}}},
        {QStringLiteral("done 4 0 3, later -2"), {{done, 3}}},
        {ones, {{done, 1}}},
        {QString(QStringLiteral("later 1 2 3 ")).repeated(10000), {{later, 1}, {later, 2}, {later, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slack::slackPlanAnswers(c.text, 3), c.expected) << c.text.left(40).toStdString();
}

// A message and its signature stay within Slack's limit; a cut splits no
// character and no entity, and ends in an ellipsis.
TEST(SlackPlanText, ALongTextIsCutToSlacksLimit) {
    const QString signature = QStringLiteral("\n_\u2014 Brenvix_");
    const qsizetype room = slack::kSlackTextLimit - signature.size();
    const QString x(room, u'x');
    const struct {
        const char* name;
        QString text;
        QString kept; // the text before the ellipsis; the text itself when it fits
    } cases[] = {
        {"fits", x, x},
        {"one over", x + u'y', x.left(room - 1)},
        {"an entity at the cut", x.left(room - 3) + QStringLiteral("&amp;"), x.left(room - 3)},
        {"an entity before the cut", x.left(room - 6) + QStringLiteral("&amp;yy"), x.left(room - 6) + "&amp;"},
        {"a pair of surrogates at the cut", x.left(room - 2) + QStringLiteral("\U0001F642z"), x.left(room - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString signedText = slack::signedSlackText(c.text);
        EXPECT_LE(signedText.size(), slack::kSlackTextLimit);
        const QString expected = c.kept == c.text ? c.text : c.kept + QChar(0x2026);
        EXPECT_EQ(signedText, expected + signature);
    }
}

// A model connected to Slack as U1, away from the computer, whose own
// conversation Slack opens as D9, with three cards that need the user.
struct PlanWorld : test::SlackMessageWorld {
    PlanWorld() {
        test::setNow(*model, test::local(test::kWednesday, 10, 0));
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.slackWhenAway = true;
        });
        agentsState(*model).secondsIdle = [this] { return idle; };
        coreState(*model).setLoops({plannedCard("a", "Ann", "Re: Send the <deck>"),
                                    plannedCard("b", "Bo", "Budget"), plannedCard("c", "Cy", "Contract")});
        server.on("POST", kOpenDM, Reply::json(200, R"({"ok":true,"channel":{"id":"D9"}})"));
        server.on("POST", kPost, Reply::json(200, R"({"ok":true,"ts":")" + kPlanTs.toUtf8() + "\"}"));
    }
    ~PlanWorld() {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find(kToken.toStdString()), std::string::npos) << line;
    }
    bool post() { return test::finishEndingDueWaits(slack::postSlackPlan(*model), world.clock); }
    std::vector<FakeHttpServer::Request> posts() const {
        std::vector<FakeHttpServer::Request> found;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == kPost)
                found.push_back(r);
        return found;
    }
    // The user's own message in the plan's conversation.
    static SlackMessageEvent own(const QString& text, std::optional<QString> thread = kPlanTs,
                                 const QString& channel = QStringLiteral("D9")) {
        SlackMessageEvent e = test::slackMessage(channel, QStringLiteral("im"), QStringLiteral("1718190000.000200"),
                                                 text);
        e.user = QStringLiteral("U1");
        e.threadTs = std::move(thread);
        return e;
    }

    test::ScopedLocale locale;
    test::LogCapture log;
    double idle = 120;
};

TEST(SlackPlanPost, PostsOnlyWhenAwayWithSlackSetUp) {
    struct Case {
        const char* name;
        std::function<void(PlanWorld&)> change;
    };
    const Case cases[] = {
        {"active", [](PlanWorld& w) { w.idle = 89; }},
        {"idle unreadable", [](PlanWorld& w) { agentsState(*w.model).secondsIdle = nullptr; }},
        {"demo",
         [](PlanWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }},
        {"off",
         [](PlanWorld& w) {
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.slackWhenAway = false; });
         }},
        {"no token", [](PlanWorld& w) { sourcesState(*w.model).setSecrets({}); }},
        {"no identity", [](PlanWorld& w) { sourcesState(*w.model).slackIdentity.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanWorld w;
        c.change(w);
        EXPECT_FALSE(w.post());
        EXPECT_TRUE(w.server.requests().empty());
        EXPECT_FALSE(dayState(*w.model).slackPlan);
    }
}

TEST(SlackPlanPost, PostsTheTextToTheOwnConversationAndRemembersItsCards) {
    PlanWorld w;
    sourcesState(*w.model).slackDMPartners = {{QStringLiteral("D2"), QStringLiteral("U2")}};
    ASSERT_TRUE(w.post());
    const auto posts = w.posts();
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject sent = posts[0].json();
    EXPECT_EQ(sent.value("channel").toString(), QStringLiteral("D9"));
    EXPECT_FALSE(sent.contains("thread_ts"));
    const QStringList lines = sent.value("text").toString().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("*Your day, ") + icuText(w.now(), "EEEEMMMMd") + u'*');
    EXPECT_EQ(lines[0], QStringLiteral("*Your day, Wednesday, June 12*"));
    EXPECT_EQ(sent.value("text").toString(), slack::slackPlanText(*w.model));
    EXPECT_TRUE(lines.contains(QStringLiteral("1. *Ann*: Send the &lt;deck&gt;")));
    EXPECT_EQ(dayState(*w.model).slackPlan, (SlackPlanPost{"D9", kPlanTs, {"a", "b", "c"}}));
    EXPECT_EQ(sourcesState(*w.model).ownDMChannel, QStringLiteral("D9"));

    // The next plan goes to the remembered conversation and replaces the first.
    closeLoop(*w.model, QStringLiteral("a"), QStringLiteral("Marked done"), false, false);
    w.server.on("POST", kPost, Reply::json(200, R"({"ok":true,"ts":"1718186500.5"})"));
    ASSERT_TRUE(w.post());
    EXPECT_EQ(w.server.count(kOpenDM), 1);
    EXPECT_EQ(dayState(*w.model).slackPlan, (SlackPlanPost{"D9", "1718186500.5", {"b", "c"}}));
}

// A refusal is logged and shown to the user as a Slack problem; a post that
// may have gone is only logged; an answer that names no message counts as
// posted, with nothing to report. Either way the earlier plan stays: no new
// message is known to replace it.
TEST(SlackPlanPost, ARefusalIsReportedAndNoNewMessageKeepsTheEarlierPlan) {
    const SlackPlanPost earlier{"D9", "1718000000.1", {"x"}};
    struct Case {
        const char* name;
        QString path;
        Reply reply;
        bool logged;
        bool posted;
    };
    const Case cases[] = {
        {"post refused", kPost, Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"), true, false},
        {"open refused", kOpenDM, Reply::json(200, R"({"ok":false,"error":"user_not_found"})"), true, false},
        // Slack took it without saying which message it made: it went.
        {"no ts", kPost, Reply::json(200, R"({"ok":true,"ts":12})"), false, true},
        // An answer that says nothing sure of the post: it may be in the
        // conversation, so no problem says it wasn't sent.
        {"post answer lost", kPost, Reply::close(), false, false},
        {"post given a 503", kPost, Reply::json(503, "{}"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanWorld w;
        dayState(*w.model).slackPlan = earlier;
        w.server.on("POST", c.path, c.reply);
        EXPECT_EQ(w.post(), c.posted);
        EXPECT_EQ(dayState(*w.model).slackPlan, earlier);
        const auto failed = std::count_if(w.log.lines.begin(), w.log.lines.end(), [](const std::string& l) {
            return l.find("Brenvix: couldn't send the morning plan to Slack: ") != std::string::npos;
        });
        EXPECT_EQ(failed, c.logged ? 1 : 0);
        const auto unsure = std::count_if(w.log.lines.begin(), w.log.lines.end(), [](const std::string& l) {
            return l.find("Brenvix: the morning plan may have reached Slack: ") != std::string::npos;
        });
        EXPECT_EQ(unsure, !c.logged && !c.posted ? 1 : 0);
        const std::optional<QString> problem = listState(*w.model).lastError();
        EXPECT_EQ(problem.has_value(), c.logged);
        if (problem) {
            EXPECT_TRUE(problem->startsWith(QStringLiteral("Couldn't send the morning plan to Slack: ")))
                << problem->toStdString();
            EXPECT_TRUE(listState(*w.model).lastErrorSource == (ErrorSource{ErrorSource::Kind::slack, {}}));
        }
    }
}

TEST(SlackPlanPost, EachPostReachesSlackOnceWhenTheConnectionDrops) {
    PlanWorld w;
    w.server.on("POST", kPost, Reply::close());
    EXPECT_FALSE(w.post());
    EXPECT_EQ(w.posts().size(), 1u);
    EXPECT_FALSE(dayState(*w.model).slackPlan);

    const SlackPlanPost plan{"D9", kPlanTs, {"a"}};
    test::finish(slack::replyInSlackPlanThread(*w.model, kToken, QStringLiteral("1. Done: x"), plan));
    EXPECT_EQ(w.posts().size(), 2u);
}

TEST(SlackPlanReplies, DoneOneInThePlansThreadClosesCardOneAndAnswersThere) {
    PlanWorld w;
    ASSERT_TRUE(w.post());
    const SlackHandling handled = w.run(slack::handleSlackEvent(*w.model, PlanWorld::own(QStringLiteral("Done 1"))));
    EXPECT_EQ(handled, SlackHandling::done());
    EXPECT_EQ(w.card(QStringLiteral("a"))->status, Loop::Status::done);
    EXPECT_EQ(w.card(QStringLiteral("b"))->status, Loop::Status::open);
    ASSERT_TRUE(test::spinUntil([&] { return w.posts().size() == 2; }));
    const QJsonObject answer = w.posts()[1].json();
    EXPECT_EQ(answer.value("channel").toString(), QStringLiteral("D9"));
    EXPECT_EQ(answer.value("thread_ts").toString(), kPlanTs);
    EXPECT_EQ(answer.value("text").toString(), QStringLiteral("1. Done: Send the &lt;deck&gt;\n_\u2014 Brenvix_"));
    // A third post would be on the wire by now.
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(w.posts().size(), 2u);
}

TEST(SlackPlanReplies, AnswersEachNumberOnceAndOnlyInThePlansThread) {
    const Timestamp back = [] {
        PlanWorld w;
        return sending::tomorrowMorning(*w.model).value();
    }();
    struct Case {
        const char* name;
        SlackMessageEvent event;
        bool handled;
        std::optional<QString> answer; // none: nothing posted
        std::vector<Loop::Status> statuses;
        bool withToken = true;
        bool closeBFirst = false;
    };
    using St = Loop::Status;
    const QString help = QStringLiteral(
        "Reply *done 1*, *later 2* or *dismiss 3* (a number from the plan). Sending waits for you in Brenvix.");
    const Case cases[] = {
        {"three clauses", PlanWorld::own(QStringLiteral("dismiss 3; later 2, done 1")), true,
         QStringLiteral("3. Dismissed: Contract\n2. Later, back ") + weekdayAndTimeText(back) +
             QStringLiteral(": Budget\n1. Done: Send the &lt;deck&gt;"),
         {St::done, St::open, St::done}},
        {"twice the same card", PlanWorld::own(QStringLiteral("done 1\ndismiss 1")), true,
         QStringLiteral("1. Done: Send the &lt;deck&gt;\n1. Already closed."), {St::done, St::open, St::open}},
        {"a number the plan never showed", PlanWorld::own(QStringLiteral("done 4 3")), true,
         QStringLiteral("3. Done: Contract"), {St::open, St::open, St::done}},
        {"a negative number", PlanWorld::own(QStringLiteral("snooze -1")), true, help,
         {St::open, St::open, St::open}},
        {"closed in the app", PlanWorld::own(QStringLiteral("skip 2")), true, QStringLiteral("2. Already closed."),
         {St::open, St::done, St::open}, true, true},
        {"no answer understood", PlanWorld::own(QStringLiteral("done 4, thanks")), true, help,
         {St::open, St::open, St::open}},
        {"no token", PlanWorld::own(QStringLiteral("done 1 2")), true, std::nullopt, {St::done, St::done, St::open},
         false},
        {"another thread", PlanWorld::own(QStringLiteral("done 1"), QStringLiteral("1718186400.000101")), false,
         std::nullopt, {St::open, St::open, St::open}},
        {"top level", PlanWorld::own(QStringLiteral("done 1"), std::nullopt), false, std::nullopt,
         {St::open, St::open, St::open}},
        {"another conversation", PlanWorld::own(QStringLiteral("done 1"), kPlanTs, QStringLiteral("D2")), false,
         std::nullopt, {St::open, St::open, St::open}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanWorld w;
        ASSERT_TRUE(w.post());
        if (c.closeBFirst)
            closeLoop(*w.model, QStringLiteral("b"), QStringLiteral("Marked done"), false, false);
        if (!c.withToken) sourcesState(*w.model).setSecrets({});
        EXPECT_EQ(slack::handleSlackPlanReply(*w.model, c.event), c.handled);
        std::vector<St> statuses;
        for (const char* id : {"a", "b", "c"})
            statuses.push_back(w.card(QString::fromLatin1(id))->status);
        EXPECT_EQ(statuses, c.statuses);
        if (c.event.text.contains(u"later")) {
            EXPECT_EQ(w.card(QStringLiteral("b"))->snoozedUntil, back);
        }
        if (c.answer) {
            ASSERT_TRUE(test::spinUntil([&] { return w.posts().size() == 2; }));
            EXPECT_EQ(w.posts()[1].json().value("text").toString(), *c.answer + QStringLiteral("\n_\u2014 Brenvix_"));
            EXPECT_EQ(w.posts()[1].json().value("thread_ts").toString(), kPlanTs);
        } else {
            // An answer would be on the wire by now.
            test::spinUntil([] { return false; }, 50);
            EXPECT_EQ(w.posts().size(), 1u);
        }
    }
}

// A flood of numbers and a card with a huge title still get one line per
// card, cut to Slack's limit.
TEST(SlackPlanReplies, AHugeAnswerIsAnsweredWithinSlacksLimit) {
    PlanWorld w;
    changeLoop(*w.model, QStringLiteral("a"),
               [](Loop& l) { l.title = QString(QStringLiteral("<a> & ")).repeated(10000); });
    ASSERT_TRUE(w.post());
    const QString answer = QStringLiteral("done 1") + QString(QStringLiteral(" 1")).repeated(20000) +
                           QStringLiteral(", dismiss 2 2 -3");
    EXPECT_TRUE(slack::handleSlackPlanReply(*w.model, PlanWorld::own(answer)));
    EXPECT_EQ(w.card(QStringLiteral("a"))->status, Loop::Status::done);
    EXPECT_EQ(w.card(QStringLiteral("b"))->status, Loop::Status::done);
    EXPECT_EQ(w.card(QStringLiteral("c"))->status, Loop::Status::open);
    ASSERT_TRUE(test::spinUntil([&] { return w.posts().size() == 2; }));
    const QString text = w.posts()[1].json().value("text").toString();
    EXPECT_LE(text.size(), slack::kSlackTextLimit);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1. Done: &lt;a&gt; &amp; &lt;a&gt;"))) << text.left(40).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\u2026\n_\u2014 Brenvix_"))) << text.right(40).toStdString();
    EXPECT_EQ(text.count(QStringLiteral(". Done: ")), 1);
}

} // namespace
} // namespace brx::slack_plan
