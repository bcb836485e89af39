// The morning summary: its Slack and e-mail texts, which computer sends it,
// and what reaches the fake Slack and Gmail, at most once, whatever the
// answer.

#include "day/MorningSummary.h"
#include "day/DayNotes.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/SlackPlanPost.h"
#include "tests/support/Async.h"
#include "tests/support/GoldenText.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/MailboxModel.h"
#include "tests/support/StoredRenewal.h"
#include "ui/GistLine.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::morning_summary {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using K = Loop::Kind;
using S = Loop::Source;

// The tests register replies under these paths and count requests by them, so one constant serves
// both. A path spelled differently in the two places would make a count read zero.
const QString kPost = QStringLiteral("/slack/api/chat.postMessage");
const QString kOpenDM = QStringLiteral("/slack/api/conversations.open");
const QString kMe = QStringLiteral("me@firm.example");
// It has a path of its own, so the link tests also show that "/open" is added after "/app" and
// does not replace it.
const QUrl kBase(QStringLiteral("https://brenvix.example/app"));

// Cards built here share one rank and one time, an hour before the mailbox model's now, so neither
// sets one card above another.
Loop summaryCard(const QString& id, const QString& who, const QString& title, K kind = K::reply,
                 S source = S::gmail) {
    Loop l = test::loop(id, kind, source);
    l.counterpart = who;
    l.title = title;
    l.rank = 0.5;
    l.receivedAt = Timestamp::fromUnixSeconds(double(test::MailboxModel::kNowUnix - 3600));
    return l;
}

// Takes the card by value, so the caller's card keeps its own gist. CardLines uses long121 both
// with and without one.
Loop withGist(Loop l, const QString& gist) {
    l.gist = gist;
    return l;
}

// The title stays empty, so the line has to come from the name, the kind and the place.
Loop slackCard(const QString& id, const QString& who, K kind, const QString& place) {
    Loop l = summaryCard(id, who, QString(), kind, S::slack);
    l.slack = SlackRef{};
    l.slack->channel = QStringLiteral("C1");
    l.slack->ts = QStringLiteral("1.0");
    l.slack->place = place;
    return l;
}

// A title whose gist text ("Ann: " and the title) has `characters`
// user-perceived characters, a two-unit emoji among them.
Loop cardWithGistOf(qsizetype characters) {
    Loop l = summaryCard(QStringLiteral("long"), QStringLiteral("Ann"), QString());
    // "Ann: " takes five characters and the rocket one, hence the 6. For 120 that leaves 114 x's:
    // 5 + 1 + 114 = 120 characters, though the text is 121 UTF-16 units long. Code that counted
    // units would cut this card too early. `characters` must be at least 6.
    l.title = QStringLiteral("\U0001F680") + QString(characters - 6, u'x');
    return l;
}

// The id must come already percent-encoded, as in "gmail%3Aa": the helper encodes nothing, so the
// golden texts spell out what the code under test has to produce.
QString link(const QString& id) {
    return QStringLiteral("https://brenvix.example/app/open#card=") + id;
}

// The seven cards of a full morning: an agent's question neither shown nor
// counted, a hand-off shown.
std::vector<Loop> sevenCards() {
    // Eight entries, seven of which count: three are listed and four are left for the "4 more"
    // line. The question stands second, so a cut to three made before dropping it would list only
    // Ann and Bo.
    return {summaryCard(QStringLiteral("gmail:a"), QStringLiteral("Ann Lee"), QStringLiteral("Q3 <plan> & more")),
            summaryCard(QStringLiteral("agent"), QStringLiteral("Claude"), QStringLiteral("Run it?"), K::question,
                        S::claudeCode),
            withGist(summaryCard(QStringLiteral("b"), QStringLiteral("Bo"), QStringLiteral("Budget"), K::handoff,
                                 S::codex),
                     QStringLiteral("  Bo handed you the branch\n")),
            slackCard(QStringLiteral("c"), QStringLiteral("Cy Park"), K::followUp, QStringLiteral("#general")),
            slackCard(QStringLiteral("d"), QStringLiteral("Di"), K::reply, QStringLiteral("#design")),
            summaryCard(QStringLiteral("e"), QStringLiteral("Ed"), QStringLiteral("Lunch")),
            summaryCard(QStringLiteral("f"), QStringLiteral("Fay"), QStringLiteral("Deck")),
            summaryCard(QStringLiteral("g"), QStringLiteral("Gus"), QStringLiteral("Notes"))};
}

// The golden lines pin several steps at once. "Ann Lee" is shortened to "Ann", the three
// characters special to Slack are escaped in the title, the id's colon is encoded in the link, and
// the blanks and line break around Bo's stored gist are trimmed.
TEST(MorningSummaryText, SlackGoldenForOneAndSevenCards) {
    const std::vector<Loop> seven = sevenCards();
    const QString signature = QStringLiteral("_\u2014 Brenvix_");
    struct Case {
        const char* name;
        std::vector<Loop> list;
        QStringList golden;
    };
    // With one card there is no "more" line. With seven the heading counts the three cards listed,
    // not the seven waiting, and the line after them gives the remaining 7 - 3 = 4.
    const Case cases[] = {
        {"one", {seven[0]},
         {"*Good morning. One thing for today:*",
          "1. Ann: Q3 &lt;plan&gt; &amp; more <" + link("gmail%3Aa") + "|Open>", signature}},
        {"seven", seven,
         {"*Good morning. Three things for today:*",
          "1. Ann: Q3 &lt;plan&gt; &amp; more <" + link("gmail%3Aa") + "|Open>",
          "2. Bo handed you the branch <" + link("b") + "|Open>",
          "3. Cy hasn\u2019t answered you on Slack <" + link("c") + "|Open>", "\u2026and 4 more in Brenvix.",
          signature}},
        {"only agents' questions", {seven[1]}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const day::MorningSummaryCards cards = slack::slackPlanCards(c.list, day::kMorningSummaryCards);
        // An empty golden list means that no card may be listed. The text is then not built at
        // all, as there is nothing to send.
        if (c.golden.isEmpty()) {
            EXPECT_TRUE(cards.listed.empty());
            continue;
        }
        test::expectLines(day::morningSummarySlackText(cards, kBase), c.golden);
    }
}

TEST(MorningSummaryText, CardLines) {
    const Loop long120 = cardWithGistOf(120);
    const Loop long121 = cardWithGistOf(121);
    // The two rows on cutting prove something only if the cards sit exactly on both sides of the
    // limit. A change in how the gist text is put together would stop the test here and not let it
    // pass by accident.
    ASSERT_EQ(characterCount(gist::gistText(long120)), 120);
    ASSERT_EQ(characterCount(gist::gistText(long121)), 121);
    // Ten characters over the limit that applies to built texts, so a cut would show.
    const QString ownGist = QString(130, u'g');
    struct Case {
        const char* name;
        Loop card;
        QString line;
    };
    // The limit is 120 characters with the mark included: a text of 121 keeps its first 119, and
    // the ellipsis makes 120. A stored gist wins over the built text and skips the cut, but one of
    // blanks only falls back to "Ann: Deck". For Slack cards the kind picks the sentence, and a
    // place of "Direct message" is worded as "to you on Slack" and not named as a channel.
    const Case cases[] = {
        {"120 stay whole", long120, gist::gistText(long120)},
        {"121 cut to 119 and the mark", long121, firstCharacters(gist::gistText(long121), 119) + QChar(0x2026)},
        {"a stored gist is never cut", withGist(long121, ownGist), ownGist},
        {"a blank gist does not count", withGist(summaryCard("x", "Ann", "Deck"), QStringLiteral(" \n")),
         QStringLiteral("Ann: Deck")},
        {"Slack reply in a channel", slackCard("s1", "Di Ruiz", K::reply, QStringLiteral("#design")),
         QStringLiteral("Di wrote in #design")},
        {"Slack review in a direct message", slackCard("s2", "Di Ruiz", K::review, QStringLiteral("Direct message")),
         QStringLiteral("Di wrote to you on Slack")},
        {"Slack follow-up", slackCard("s3", "Cy Park", K::followUp, QStringLiteral("#general")),
         QStringLiteral("Cy hasn\u2019t answered you on Slack")},
        {"Slack reply without a name", slackCard("s4", QString(), K::reply, QStringLiteral("#x")),
         QStringLiteral(" wrote in #x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(day::morningSummaryLine(c.card), c.line);
    }
    // Five is the last number written as a word; from six on digits are used.
    EXPECT_EQ(day::thingsForToday(5), QStringLiteral("Five things for today"));
    EXPECT_EQ(day::thingsForToday(6), QStringLiteral("6 things for today"));
}

// The four marks are the full stop, the hyphen, the underscore and the tilde. The rest has to be
// encoded because a link also stands inside Slack's <link|label> form, where a bare "|" or ">"
// would end it early, and a second "#" would be out of place in the fragment.
TEST(MorningSummaryText, CardLinksEncodeAllButLettersDigitsAndFourMarks) {
    const QUrl base(QStringLiteral("https://brenvix.example"));
    EXPECT_EQ(day::cardOpenLink(QStringLiteral("slack:C1/1.5 a+b&c|d#e~_-"), base),
              QStringLiteral("https://brenvix.example/open#card=slack%3AC1%2F1.5%20a%2Bb%26c%7Cd%23e~_-"));
    // Letters of any script stay; other characters go as their UTF-8.
    EXPECT_EQ(day::cardOpenLink(QStringLiteral("caf\u00e9\u2192\U0001F680"), base),
              QStringLiteral("https://brenvix.example/open#card=caf\u00e9%E2%86%92%F0%9F%9A%80"));
    // Half of a surrogate pair has no UTF-8 form. It is left out, so the link ends after "card="
    // and carries no replacement character.
    EXPECT_EQ(day::cardOpenLink(QString(QChar(0xD800)), base), QStringLiteral("https://brenvix.example/open#card="));
}

// The mail is plain text, so the title keeps its bare "<plan> & more" where Slack's text escapes
// it. The links are the same, but stand on a line of their own, indented by three spaces.
TEST(MorningSummaryText, EmailGoldenInBothLooks) {
    const day::MorningSummaryCards cards = slack::slackPlanCards(sevenCards(), day::kMorningSummaryCards);
    // All lines but the last are the same in both looks. The closing empty string is the blank
    // line before the footer, which the loop below adds.
    const QStringList head{"Good morning. Three things for today:",
                           "",
                           "1. Ann: Q3 <plan> & more",
                           "   " + link("gmail%3Aa"),
                           "",
                           "2. Bo handed you the branch",
                           "   " + link("b"),
                           "",
                           "3. Cy hasn\u2019t answered you on Slack",
                           "   " + link("c"),
                           "",
                           "\u2026and 4 more in Brenvix.",
                           "",
                           "Each link opens it in Brenvix, ready to go.",
                           ""};
    // The look changes only where the footer says the summary can be turned off, since the setting
    // is named under a different page in each.
    for (const bool simple : {false, true}) {
        SCOPED_TRACE(simple ? "simple look" : "full look");
        const day::MorningSummaryEmail mail = day::morningSummaryEmail(cards, kBase, simple);
        // The subject uses the same count as the greeting: the three cards listed, not the seven
        // waiting.
        EXPECT_EQ(mail.subject, QStringLiteral("Three things for today"));
        test::expectLines(mail.body,
                          head + QStringList{QStringLiteral("Sent by Brenvix, to you only. Turn it off in ") +
                                             (simple ? QStringLiteral("Settings \u2192 General \u2192 Your day")
                                                     : QStringLiteral("Settings \u2192 Accounts \u2192 Your phone")) +
                                             u'.'});
    }
}

// A model with Slack (U1 of team T1, own conversation D9) and one Google
// account, both on the fake server, three cards in its list, the summary
// going by Slack.
struct SummaryWorld : test::MailboxModel {
    // Sets up a world in which a send succeeds. A test changes one thing before it calls send(): a
    // preference, a lease, an account, or a server answer by registering the same path again.
    SummaryWorld() {
        sourcesState(*model).setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("xoxp-summary")},
                                         {QString(Keychain::brenvixSession), QStringLiteral("sess")},
                                         {QString(Keychain::brenvixRenewal), test::storedRenewalText()}});
        // The team id matters beyond the identity: the lease on this Slack workspace goes by the
        // key "slack:T1".
        sourcesState(*model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        coreState(*model).mutatePrefs(
            [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::slack; });
        // Ann's title has a reply prefix and angle brackets on purpose. The posted line must read
        // "Ann: Send the &lt;deck&gt;", with the prefix gone and the brackets escaped.
        coreState(*model).setLoops({summaryCard("a", "Ann", "Re: Send the <deck>"),
                                    summaryCard("b", "Bo", "Budget"), summaryCard("c", "Cy", "Contract")});
        // D9 is learnt from this answer. The summary is then posted to it, and the stored plan
        // names it.
        server.on("POST", kOpenDM, Reply::json(200, R"({"ok":true,"channel":{"id":"D9"}})"));
        server.on("POST", kPost, Reply::json(200, R"({"ok":true,"ts":"1718186400.000100"})"));
        server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"m1","threadId":"t1"})"));
    }
    // Runs at the end of every test that uses this world, so no path, failures included, may write
    // the Slack token to the log. The log is a member of this struct and is therefore still alive
    // here, while the model beneath it is not yet torn down.
    ~SummaryWorld() {
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find("xoxp-summary"), std::string::npos) << line;
    }

    void byEmail() {
        coreState(*model).mutatePrefs(
            [](Preferences& p) { p.morningSummaryChoice = MorningSummaryChannel::email; });
    }
    // Replaces the whole lease table with this one entry. Its leading false says that the lease is
    // not held here, and 600 s outlast the 31 s jumps of the clock in send().
    void leaseHeldElsewhere(const QString& key, bool byTheService = false) {
        syncState(*model).setSourceLeases(
            {{key, SourceLease{false, QStringLiteral("Work laptop"), coreState(*model).exactNow + 600,
                               byTheService}}});
    }
    // Sends the summary. Once the watched request has arrived and nothing has
    // come back for a while, the fake clock jumps 31 s: a rate-limit wait
    // ends, an answer held back runs into the 30 s time-out.
    bool send(const QString& watched = kPost) {
        // Empty while the send is running, so the loop can tell "not finished" from an answer of
        // false.
        std::optional<bool> result;
        // Moves the task into its own frame and writes through a reference. `result` is declared
        // before `running`, so it outlives the coroutine that writes to it.
        auto keep = [](QCoro::Task<bool> t, std::optional<bool>& out) -> QCoro::Task<> { out = co_await std::move(t); };
        QCoro::Task<> running = keep(day::sendMorningSummary(*model), result);
        std::size_t seen = 0;
        // Measures real time, not the fake clock. The server answers over real sockets, so only
        // real quiet can show that no further request is on its way.
        QElapsedTimer quiet;
        quiet.start();
        // Ends only when the task has its result. If the watched path is never asked, the fake
        // clock never jumps, so such a send has to finish without any time passing.
        while (!result) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            world.clock.advance(0);
            // A new request on any path restarts the quiet period, so a retry gets its own 150 ms
            // before time jumps again.
            if (server.requests().size() != seen) {
                seen = server.requests().size();
                quiet.restart();
            } else if (server.count(watched) > 0 && quiet.elapsed() > 150) {
                world.clock.advance(31);
                quiet.restart();
            }
        }
        return *result;
    }
    // Counts lines, not matches: a line that holds the text twice counts once. The comparison is
    // case-sensitive.
    qsizetype logged(const char* text) const {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    test::LogCapture log;
};

TEST(MorningSummarySlack, PostsTheTextOnceAndKeepsItAsThePlan) {
    SummaryWorld w;
    ASSERT_TRUE(w.send());
    ASSERT_EQ(w.server.count(kPost), 1);
    // Returns the first post, which the check above has shown to be the only one. The empty object
    // only gives the lambda a value on every path.
    const QJsonObject sent = [&] {
        for (const FakeHttpServer::Request& r : w.server.requests())
            if (r.path == kPost)
                return r.json();
        return QJsonObject();
    }();
    EXPECT_EQ(sent.value("channel").toString(), QStringLiteral("D9"));
    // Both flags travel as the text "false". For a JSON boolean toString() would give an empty
    // string, and these two checks would fail.
    EXPECT_EQ(sent.value("unfurl_links").toString(), QStringLiteral("false"));
    EXPECT_EQ(sent.value("unfurl_media").toString(), QStringLiteral("false"));
    const QString base = w.server.baseUrl().toString() + QStringLiteral("/brenvix/open#card=");
    test::expectLines(sent.value("text").toString(),
                      {"*Good morning. Three things for today:*", "1. Ann: Send the &lt;deck&gt; <" + base + "a|Open>",
                       "2. Bo: Budget <" + base + "b|Open>", "3. Cy: Contract <" + base + "c|Open>",
                       "_\u2014 Brenvix_"});
    // The plan joins three sources: the channel from the opened conversation, the timestamp from
    // the post's answer, and the card ids in the order in which they were listed.
    EXPECT_EQ(dayState(*w.model).slackPlan, (SlackPlanPost{"D9", "1718186400.000100", {"a", "b", "c"}}));
}

// The result says whether the summary counts as sent, not whether Slack confirmed it. Once a
// request may have arrived, true keeps the caller from sending the same summary by another way;
// false is kept for answers that rule delivery out.
TEST(MorningSummarySlack, UnclearOutcomesCountAsSentAndNothingIsSentTwice) {
    // Stored before each send, to show that only an answer with a timestamp replaces the plan
    // already kept.
    const SlackPlanPost earlier{"D9", "1718000000.1", {"x"}};
    int asked = 0;
    // The first request gets 429 and the second succeeds with timestamp 2.5. The counter lives
    // outside, so the loop sets it back to zero before each case.
    const auto limitedThenOk = [&asked](const FakeHttpServer::Request&) {
        Reply limited = Reply::json(429, R"({"ok":false,"error":"ratelimited"})");
        limited.headers.append({QByteArray("Retry-After"), QByteArray("0")});
        return ++asked == 1 ? limited : Reply::json(200, R"({"ok":true,"ts":"2.5"})");
    };
    const auto alwaysLimited = [](const FakeHttpServer::Request&) {
        Reply limited = Reply::json(429, R"({"ok":false,"error":"ratelimited"})");
        limited.headers.append({QByteArray("Retry-After"), QByteArray("0")});
        return limited;
    };
    struct Case {
        const char* name;
        FakeHttpServer::Handler post;
        bool result;
        int posts;
        bool planReplaced;
        const char* logLine; // none: nothing logged
    };
    // A refusal arrives as HTTP 200 with "ok" false, so the status alone does not decide. A 503, a
    // dropped connection and a held-back answer leave the outcome open: one post, true, and a log
    // line saying so. A 429 is a sure no, so it alone is tried again, once; a second 429 ends in
    // false after two posts.
    const Case cases[] = {
        // Slack took it: it went, though no plan can follow its thread.
        {"ok without ts", [](auto&) { return Reply::json(200, R"({"ok":true})"); }, true, 1, false, nullptr},
        {"refused", [](auto&) { return Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"); }, false, 1,
         false, "Brenvix: couldn't send the morning summary to Slack: "},
        {"server error", [](auto&) { return Reply::json(503, "busy"); }, true, 1, false, "may have reached Slack"},
        {"connection dropped after the request", [](auto&) { return Reply::close(); }, true, 1, false,
         "may have reached Slack"},
        {"answer held back past 30 s", [](auto&) { return Reply::hang(); }, true, 1, false, "may have reached Slack"},
        {"rate limited once", limitedThenOk, true, 2, true, nullptr},
        {"rate limited twice", alwaysLimited, false, 2, false, "Brenvix: couldn't send the morning summary to Slack: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked = 0;
        SummaryWorld w;
        dayState(*w.model).slackPlan = earlier;
        w.server.on("POST", kPost, c.post);
        EXPECT_EQ(w.send(), c.result);
        EXPECT_EQ(w.server.count(kPost), c.posts);
        EXPECT_EQ(dayState(*w.model).slackPlan != earlier, c.planReplaced);
        // The first count covers any line about the summary, so a failure is logged once and a
        // success not at all. The second then checks that this single line has the right wording.
        EXPECT_EQ(w.logged("morning summary"), c.logLine ? 1 : 0) << w.log.all().toStdString();
        if (c.logLine) {
            EXPECT_EQ(w.logged(c.logLine), 1);
        }
    }
}

// False leaves the caller free to turn to something else, while true means that the summary is
// taken care of. Only the lease held by another computer gives true here, although nothing leaves
// this one.
TEST(MorningSummarySlack, WhenNothingIsAskedOfSlack) {
    struct Case {
        const char* name;
        std::function<void(SummaryWorld&)> change;
        bool result;
    };
    const Case cases[] = {
        {"off",
         [](SummaryWorld& w) {
             coreState(*w.model).mutatePrefs([](Preferences& p) { p.morningSummaryChoice = {}; });
         },
         false},
        {"demo",
         [](SummaryWorld& w) { coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         false},
        {"only agents' questions",
         [](SummaryWorld& w) {
             coreState(*w.model).setLoops(
                 {summaryCard("q", "Claude", "Run it?", K::question, S::claudeCode)});
         },
         false},
        {"no token", [](SummaryWorld& w) { sourcesState(*w.model).setSecrets({}); }, false},
        {"no identity", [](SummaryWorld& w) { sourcesState(*w.model).slackIdentity.reset(); }, false},
        // That computer sends it: no fallback here either.
        {"another computer holds Slack",
         [](SummaryWorld& w) { w.leaseHeldElsewhere(QStringLiteral("slack:T1")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryWorld w;
        c.change(w);
        EXPECT_EQ(w.send(), c.result);
        // Covers every path, not just the post: the own conversation must not be opened either
        // when there is nothing to send.
        EXPECT_TRUE(w.server.requests().empty());
        EXPECT_FALSE(dayState(*w.model).slackPlan);
    }
}

// The service can hold the Slack lease, but it does not send the summary. The lease under "holds"
// then decides which computer does. With no such lease this one sends; with one held elsewhere it
// stays silent and still reports true, as the other computer sends.
TEST(MorningSummarySlack, TheServiceHoldingSlackLeavesItToTheComputerOfTheHolds) {
    for (const bool holdsHere : {true, false}) {
        SCOPED_TRACE(holdsHere ? "holds here" : "holds elsewhere");
        SummaryWorld w;
        TextMap<SourceLease> leases{
            {QStringLiteral("slack:T1"),
             SourceLease{false, std::nullopt, coreState(*w.model).exactNow + 600, true}}};
        if (!holdsHere)
            leases[QStringLiteral("holds")] =
                SourceLease{false, {}, coreState(*w.model).exactNow + 600, false};
        syncState(*w.model).setSourceLeases(leases);
        EXPECT_TRUE(w.send());
        EXPECT_EQ(w.server.count(kPost), holdsHere ? 1 : 0);
    }
}

// The plan is the fallback for a summary that surely failed. After a dropped connection or an
// answer without a timestamp the summary may already be in Slack, so a second post would show the
// same morning twice. Only the refusal leads to two posts: the summary's and then the plan's.
TEST(MorningSummarySlack, AfterTheMorningNoteTheSummaryReachesSlackOnceAndThePlanOnlyWhenNothingWent) {
    struct Case {
        const char* name;
        Reply post;
        int posts; // the summary's, and the plan's after a sure failure
    };
    const Case cases[] = {
        {"connection dropped after the request", Reply::close(), 1},
        {"ok without ts", Reply::json(200, R"({"ok":true})"), 1},
        {"refused", Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"), 2},
    };
    for (const Case& c : cases) {
        for (const bool simple : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (simple ? ", simple look" : ", full look"));
            SummaryWorld w;
            // Away from the computer: a plan would go to Slack.
            coreState(*w.model).mutatePrefs([&](Preferences& p) {
                p.slackWhenAway = true;
                p.simpleWindow = simple;
            });
            agentsState(*w.model).secondsIdle = [] { return 120.0; };
            w.server.on("POST", kPost, c.post);
            // The looks enter by different functions, and both must keep to the same number of
            // posts.
            if (simple)
                test::finish(day::postDayReady(*w.model, QStringLiteral("morning:1")));
            else
                test::finish(day::morningSummaryAfterNote(*w.model));
            EXPECT_EQ(w.server.count(kPost), c.posts);
        }
    }
}

TEST(MorningSummaryEmail, SendsToItselfAndMarksTheMessage) {
    SummaryWorld w;
    w.byEmail();
    // The Gmail path has to be the watched one. With the default, send() would wait for a Slack
    // post that never comes and would not move the clock.
    ASSERT_TRUE(w.send(test::kGmailSendPath));
    ASSERT_EQ(w.server.count(test::kGmailSendPath), 1);
    QByteArray raw;
    for (const FakeHttpServer::Request& r : w.server.requests())
        if (r.path == test::kGmailSendPath) {
            // Without a thread id the mail starts a conversation of its own.
            EXPECT_FALSE(r.json().contains("threadId"));
            raw = r.json().value("raw").toString().toLatin1();
        }
    // Gmail takes the whole message, headers and body, as URL-safe base64 in "raw".
    const QString mail = QString::fromUtf8(
        QByteArray::fromBase64(raw, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const qsizetype split = mail.indexOf(QStringLiteral("\r\n\r\n"));
    // The headers and the body are cut out by this position, so a missing blank line has to stop
    // the test here.
    ASSERT_GT(split, 0);
    const QStringList headers = mail.left(split).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(headers.contains(QStringLiteral("From: ") + kMe)) << headers.join(u'|').toStdString();
    EXPECT_TRUE(headers.contains(QStringLiteral("To: ") + kMe));
    EXPECT_TRUE(headers.contains(QStringLiteral("Subject: Three things for today")));
    for (const QString& h : headers)
        EXPECT_FALSE(h.startsWith(QStringLiteral("Cc:")) || h.startsWith(QStringLiteral("Bcc:"))) << h.toStdString();
    // Built from the same model and the server's own address, so this test checks the way through
    // MIME and leaves the wording to the golden test.
    const day::MorningSummaryEmail expected = day::morningSummaryEmail(
        day::morningSummaryItems(*w.model), QUrl(w.server.baseUrl().toString() + QStringLiteral("/brenvix")), false);
    // The 4 skips the two line ends after the headers. The body is base64 once more, in the
    // standard alphabet and folded into lines, so the breaks are taken out before decoding.
    const QString body = QString::fromUtf8(QByteArray::fromBase64(mail.sliced(split + 4).remove(u'\r').remove(u'\n').toLatin1()));
    test::expectLines(body, expected.body);
    // Both marks use m1, the id from Gmail's answer, so they can only be set after the send has
    // succeeded.
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("wrote:m1")));
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:m1")));
    EXPECT_EQ(w.logged("morning summary"), 0) << w.log.all().toStdString();
}

TEST(MorningSummaryEmail, OutcomesOfTheSend) {
    struct Case {
        const char* name;
        std::function<void(SummaryWorld&)> change;
        bool result;
        int sends;
        const char* logLine;
    };
    // Captures the reply by value, because the returned function runs long after the argument is
    // gone.
    const auto answer = [](Reply reply) {
        return [reply](SummaryWorld& w) { w.server.on("POST", test::kGmailSendPath, reply); };
    };
    // The same rule as for Slack: a 400 is a sure failure and gives false, a 500 or no answer
    // gives true with a warning in the log. A lease on the account held elsewhere gives true
    // without a send, and having no account gives false without a log line.
    const Case cases[] = {
        {"refused", answer(Reply::json(400, R"({"error":{"code":400,"message":"bad"}})")), false, 1,
         "Brenvix: couldn't email the morning summary: "},
        {"server error", answer(Reply::json(500, "{}")), true, 1, "may have been emailed"},
        {"answer held back", answer(Reply::hang()), true, 1, "may have been emailed"},
        {"another computer reads the mail",
         [](SummaryWorld& w) { w.leaseHeldElsewhere(QStringLiteral("google:") + kMe); }, true, 0, nullptr},
        {"no Google account", [](SummaryWorld& w) { sourcesState(*w.model).setGoogleAccounts({}); }, false, 0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryWorld w;
        w.byEmail();
        c.change(w);
        EXPECT_EQ(w.send(test::kGmailSendPath), c.result);
        EXPECT_EQ(w.server.count(test::kGmailSendPath), c.sends);
        EXPECT_EQ(w.logged("morning summary"), c.logLine ? 1 : 0) << w.log.all().toStdString();
        if (c.logLine) {
            EXPECT_EQ(w.logged(c.logLine), 1);
        }
        // Holds for the rows that return true as well: counting as sent is not the same as having
        // an id to mark.
        EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("sent:m1")));
    }
}

} // namespace
} // namespace brx::morning_summary
