// The usage events about cards and the list, and the shared property
// builders: buckets, reasons, once-per-run and once-per-half-hour rules, and
// silence about sample cards.

#include "data/CardReports.h"
#include "data/ListOpened.h"
#include "data/TrackUsage.h"
#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/SendReport.h"
#include "model/records/TrackedUsage.h"
#include "model/records/UsageEvent.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

// A bucket includes its lower bound and leaves out its upper one, so the rows sit on both sides of
// an edge: 59.9 minutes is still under_1h, while 60 is already under_4h.
TEST(UsageBuckets, AgeAndUndoDelay) {
    Loop card = test::loop(QStringLiteral("a"));
    card.receivedAt = Timestamp{1000};
    card.addedAt = std::nullopt;
    struct Age {
        double minutes;
        const char* bucket;
    };
    // The first row is 4 minutes 59 seconds, one second short of the edge. Minutes become seconds
    // on top of receivedAt, so the row for 5 asks at 1000 + 300 = 1300. A day is 1440 minutes and
    // three days are 4320.
    for (const Age a : {Age{4 + 59.0 / 60, "under_5m"}, Age{5, "under_1h"}, Age{59.9, "under_1h"}, Age{60, "under_4h"},
                        Age{240, "under_1d"}, Age{1440, "under_3d"}, Age{4319.9, "under_3d"}, Age{4320, "3d_plus"}})
        EXPECT_EQ(UsageEvent::ageBucket(card, Timestamp{1000 + a.minutes * 60}), QString::fromUtf8(a.bucket))
            << a.minutes;
    // The age counts from when the card was added, when it was.
    card.addedAt = Timestamp{1000 + 3600};
    // The card was received at 1000 and added at 4600, and the question comes at 4660. Counted
    // from addedAt that is 60 seconds, under_5m; counted from receivedAt it would be 61 minutes,
    // under_4h. The answer therefore shows which time was used.
    EXPECT_EQ(UsageEvent::ageBucket(card, Timestamp{1000 + 3600 + 60}), QStringLiteral("under_5m"));

    struct Undo {
        double seconds;
        const char* bucket;
    };
    // These rows are in seconds, unlike the ages above. The edges work the same way: 9.9 is
    // under_10s, while 10 already falls into under_1m.
    for (const Undo u : {Undo{9.9, "under_10s"}, Undo{10, "under_1m"}, Undo{60, "under_10m"}, Undo{600, "10m_plus"}})
        EXPECT_EQ(UsageEvent::undoneAfter(u.seconds), QString::fromUtf8(u.bucket)) << u.seconds;
}

// An error is described at two levels. errorReason gives the detailed text, and draftFailed
// carries that text under "error" next to a coarse "reason" that is either "daily_limit" or
// "error".
TEST(UsageReasons, ErrorsAndDraftFailures) {
    struct Case {
        RequestError error;
        const char* reason;
        const char* failure;
    };
    // Three rows share status 429, and just the one whose JSON body names daily_limit gets that
    // failure. The bare text under another service name stays "error", and so does a different
    // body under the same name. The kind of error matters too: a time-out held in an APIError is
    // timed_out, but one held in an HttpError is network.
    const Case cases[] = {
        {APIError::http(QStringLiteral("OpenAI"), 500, {}), "http_500", "error"},
        {APIError::http(QStringLiteral("Brenvix"), 429, QStringLiteral("{\"error\":\"daily_limit\"}")), "http_429",
         "daily_limit"},
        {APIError::http(QStringLiteral("PostHog"), 429, QStringLiteral("daily_limit")), "http_429", "error"},
        {APIError::http(QStringLiteral("Brenvix"), 429, QStringLiteral("slow down")), "http_429", "error"},
        {APIError::of(APIError::Kind::missingKey, {}), "no_key", "error"},
        {APIError::of(APIError::Kind::refused, {}), "refused", "error"},
        {APIError::of(APIError::Kind::notConnected, {}), "not_connected", "error"},
        {APIError::of(APIError::Kind::timedOut, {}), "timed_out", "error"},
        {APIError::of(APIError::Kind::signInDeclined, {}), "declined", "error"},
        {APIError::of(APIError::Kind::badResponse, {}), "bad_response", "error"},
        {HttpError{HttpError::Kind::connectionLost, {}}, "network", "error"},
        {HttpError{HttpError::Kind::cannotConnect, {}}, "network", "error"},
        {HttpError{HttpError::Kind::timedOut, {}}, "network", "error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsageEvent::errorReason(c.error), QString::fromUtf8(c.reason)) << c.reason;
        const UsageEvent failed = UsageEvent::draftFailed(c.error);
        EXPECT_EQ(failed.name, QStringLiteral("draft_failed"));
        // Comparing the whole map also rules out extra properties, so a new one added to
        // draftFailed has to be added here as well.
        EXPECT_EQ(failed.properties,
                  (UsageProperties{{"reason", QString::fromUtf8(c.failure)}, {"error", QString::fromUtf8(c.reason)}}))
            << c.reason;
    }
    struct Dismiss {
        qint64 code;
        const char* reason;
    };
    // Code 9 stands for a value outside the known 0 to 4. It falls back to not_for_me, the same
    // text as code 0, instead of giving an empty reason.
    for (const Dismiss d : {Dismiss{0, "not_for_me"}, Dismiss{1, "not_mine"}, Dismiss{2, "fewer_from"},
                            Dismiss{3, "never_from"}, Dismiss{4, "sweep"}, Dismiss{9, "not_for_me"}})
        EXPECT_EQ(UsageEvent::dismissReason(d.code), QString::fromUtf8(d.reason));
}

TEST(UsageDraftSent, TellsHowTheDraftWasEdited) {
    Loop card = test::loop(QStringLiteral("a"));
    // The two texts differ on purpose. The first case below still expects "none", which shows that
    // draftEditedAt decides whether a draft counts as edited, not a comparison of the texts.
    card.draft = QStringLiteral("Sure, Tuesday works.");
    card.modelDraft = QStringLiteral("Sure.");
    struct Case {
        std::optional<Timestamp> editedAt;
        bool modelDraft;
        const char* edit;
    };
    // With no edit time the answer is "none". With one, a model draft makes it "rewritten", and
    // its absence makes it "edited".
    for (const Case c : {Case{std::nullopt, true, "none"}, Case{Timestamp{5}, true, "rewritten"},
                         Case{Timestamp{5}, false, "edited"}}) {
        card.draftEditedAt = c.editedAt;
        card.modelDraft = c.modelDraft ? std::optional(QStringLiteral("Sure.")) : std::nullopt;
        const UsageEvent e = UsageEvent::draftSent(QStringLiteral("replied"), card, std::nullopt);
        EXPECT_EQ(e.properties.at("edit"), UsageValue(QString::fromUtf8(c.edit)));
        EXPECT_EQ(e.properties.at("action"), UsageValue(QStringLiteral("replied")));
        EXPECT_EQ(e.properties.at("has_draft"), UsageValue(true));
        // Passing nullopt as the last argument leaves the age key out altogether, rather than
        // sending it with an empty value.
        EXPECT_FALSE(e.properties.contains("age"));
    }
}

// A model with its own temporary folder and clock. The tests read what was reported from
// usageTracked, and those that also care about the send queue or milestones call keyedReporter
// first.
struct CardEvents : ::testing::Test {
    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the clock outlives the model, whose list state
    // holds a reporter that was given the clock's address.
    test::FakeClock clock;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;

    // A reporter with a key, so that milestones count.
    void keyedReporter() {
        UsageReporter::Setup setup;
        setup.key = QStringLiteral("phc_test");
        // The store lies in the test's own folder, so milestones marked in one test are not found
        // by the next.
        setup.storePath = dir.filePath(QStringLiteral("usage.json"));
        // The endpoint is on the local machine. These tests look at what is queued and never
        // depend on an answer.
        setup.endpoint = QUrl(QStringLiteral("http://127.0.0.1:9/batch/"));
        setup.clock = &clock;
        listState(model).usage = std::make_shared<UsageReporter>(std::move(setup));
    }
    // Keeps the order of recording, so a comparison with a list of names checks the sequence as
    // well as the contents.
    QStringList names() const {
        QStringList out;
        for (const TrackedUsage& e : usageTracked(model))
            out << e.name;
        return out;
    }
};

TEST_F(CardEvents, ACardIsReportedOpenedOncePerRunAndSamplesNever) {
    Loop demo = test::loop(QStringLiteral("demo"));
    demo.isDemo = true;
    addLoop(model, test::loop(QStringLiteral("a")));
    addLoop(model, demo);
    // Drops whatever adding the cards may have recorded, so that the counts and index 0 below
    // belong to the opening reports alone.
    usageTracked(model).clear();
    data::reportCardOpened(model, QStringLiteral("a"));
    data::reportCardOpened(model, QStringLiteral("a"));
    // Neither a sample card nor an id that is not in the list leaves an event. With the repeated
    // "a" above, four calls come down to one event.
    data::reportCardOpened(model, QStringLiteral("demo"));
    data::reportCardOpened(model, QStringLiteral("missing"));
    // Stops the test on a mismatch, because the next check reads element 0.
    ASSERT_EQ(names(), QStringList{"card_opened"});
    EXPECT_EQ(usageTracked(model)[0].properties, (UsageProperties{{"source", QStringLiteral("gmail")},
                                                                  {"kind", QStringLiteral("reply")},
                                                                  {"has_draft", false}}));
    // The next run starts afresh.
    listState(model).cardsOpened.clear();
    // The once-per-run rule rests on cardsOpened in the list state. Emptying it stands in for a
    // restart, so "a" is reported again and the total goes from one to two.
    data::reportCardOpened(model, QStringLiteral("a"));
    EXPECT_EQ(names().size(), 2);
}

TEST_F(CardEvents, TheFirstCardsAreMilestonesBeforeTheirArrival) {
    keyedReporter();
    Loop drafted = test::loop(QStringLiteral("b"), Loop::Kind::reply, Loop::Source::slack);
    drafted.draft = QStringLiteral("On it.");
    Loop demo = test::loop(QStringLiteral("demo"));
    demo.isDemo = true;
    // The sample card arrives first on purpose: if it counted, it would use up first_card before
    // the real card "a" came.
    data::reportCardArrived(model, demo);
    data::reportCardArrived(model, test::loop(QStringLiteral("a")));
    data::reportCardArrived(model, drafted);
    data::reportCardArrived(model, test::loop(QStringLiteral("c")));
    // Card "a" gives first_card and then card_arrived. Card "b" has a draft, so it gives
    // first_drafted_card and then card_arrived. Card "c" meets both milestones already taken and
    // gives card_arrived alone.
    EXPECT_EQ(names(), (QStringList{"first_card", "card_arrived", "first_drafted_card", "card_arrived", "card_arrived"}));
    // Index 2 is first_drafted_card, which carries the source and nothing else.
    EXPECT_EQ(usageTracked(model)[2].properties, (UsageProperties{{"source", QStringLiteral("slack")}}));
    // The reporter queued the same, and keeps the milestones for next time.
    EXPECT_EQ(listState(model).usage->pending().size(), 5u);
    EXPECT_TRUE(listState(model).usage->hasMilestone(QStringLiteral("first_drafted_card")));

    // A restored list with a real card has had its first card.
    OwnedModel restoredOwned{test::modelEnv()};
    AppModel& restored = *restoredOwned;
    UsageReporter::Setup setup;
    setup.key = QStringLiteral("phc_test");
    // A separate file is needed because usage.json already holds first_card from the steps above,
    // and the check below would then pass without the call under test.
    setup.storePath = dir.filePath(QStringLiteral("other.json"));
    setup.clock = &clock;
    listState(restored).usage = std::make_shared<UsageReporter>(std::move(setup));
    addLoop(restored, test::loop(QStringLiteral("kept")));
    // No arrival is reported for this model, so the milestone has to come from the card already in
    // the list.
    data::markRestoredCardMilestone(restored);
    EXPECT_TRUE(listState(restored).usage->hasMilestone(QStringLiteral("first_card")));
}

TEST_F(CardEvents, TheListIsReportedOncePerHalfHourPerSurface) {
    Loop demo = test::loop(QStringLiteral("demo"));
    demo.isDemo = true;
    addLoop(model, test::loop(QStringLiteral("a")));
    addLoop(model, demo);
    usageTracked(model).clear();
    const Timestamp t{10000};
    struct Step {
        double at;
        UsageEvent::Surface surface;
        bool reported;
    };
    // The surfaces are timed separately, and exactly 1800 seconds is enough. The window reports at
    // 0, so 1799 is silent and 1800 reports. The panel first reports at 1799, so 3598 is one
    // second early and 3599 reports.
    for (const Step s : {Step{0, UsageEvent::Surface::window, true}, Step{1799, UsageEvent::Surface::window, false},
                         Step{1799, UsageEvent::Surface::panel, true}, Step{1800, UsageEvent::Surface::window, true},
                         Step{3598, UsageEvent::Surface::panel, false}, Step{3599, UsageEvent::Surface::panel, true}}) {
        const std::size_t before = usageTracked(model).size();
        // The time must be set before the call, since noteListOpened measures the gap from the
        // model's present time.
        test::setNow(model, t + s.at);
        data::noteListOpened(model, s.surface);
        EXPECT_EQ(usageTracked(model).size(), before + (s.reported ? 1 : 0)) << s.at;
    }
    // The list holds two cards, but the sample one is left out of the count.
    EXPECT_EQ(usageTracked(model)[0].properties.at("open_cards"), UsageValue(qint64(1)));
    EXPECT_EQ(usageTracked(model)[0].properties.at("surface"), UsageValue(QStringLiteral("window")));
}

TEST_F(CardEvents, NothingIsReportedWhileTheUserSharesNoUsage) {
    // The reporter has a key, so an empty queue below is due to the preference and not to a
    // missing key.
    keyedReporter();
    coreState(model).mutatePrefs([](Preferences& p) { p.shareUsage = false; });
    data::reportCardArrived(model, test::loop(QStringLiteral("a")));
    EXPECT_TRUE(usageTracked(model).empty());
    EXPECT_TRUE(listState(model).usage->pending().empty());
    // The milestone stays unmarked too. Marking it here would use it up without any event having
    // told of it.
    EXPECT_FALSE(listState(model).usage->hasMilestone(QStringLiteral("first_card")));
}

// The properties that could carry a name take only their fixed texts: an
// event with anything else under those keys is not queued at all, while
// keys without fixed texts pass as they are.
TEST_F(CardEvents, NamesNeverGoOutUnderTheFixedTextKeys) {
    keyedReporter();
    struct Row {
        const char* name;
        UsageProperties properties;
        // The key that offVocabulary should name, or empty when the event may go out.
        std::optional<const char*> refused;
    };
    // "custom" is among the fixed texts for app, while a free name such as "Acme CRM" is refused
    // under that key even though its service is fine. A number under place is refused as well,
    // since it is not one of the texts. The key "from" has no fixed texts, so a version passes.
    const Row rows[] = {
        {"account_connected", {{"service", QStringLiteral("app")}, {"app", QStringLiteral("todoist")}}, {}},
        {"account_connected", {{"service", QStringLiteral("app")}, {"app", QStringLiteral("custom")}}, {}},
        {"account_connected", {{"service", QStringLiteral("app")}, {"app", QStringLiteral("Acme CRM")}}, "app"},
        {"account_connect_failed", {{"service", QStringLiteral("Ana's server")}}, "service"},
        {"dictated", {{"place", QStringLiteral("chat")}, {"hands_free", true}}, {}},
        {"dictated", {{"place", QStringLiteral("Notes to Ana Lee")}}, "place"},
        {"dictated", {{"place", qint64(3)}}, "place"},
        {"app_updated", {{"from", QStringLiteral("1.2.3")}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> off = UsageEvent::offVocabulary(row.properties);
        EXPECT_EQ(off, row.refused ? std::optional(QString::fromLatin1(*row.refused)) : std::nullopt);
        const std::size_t before = listState(model).usage->pending().size();
        data::trackUsage(model, QString::fromLatin1(row.name), row.properties);
        EXPECT_EQ(listState(model).usage->pending().size(), before + (row.refused ? 0 : 1));
        // The model's record and the reporter's queue stay equally long, so a refused event is
        // missing from both.
        EXPECT_EQ(usageTracked(model).size(), listState(model).usage->pending().size());
    }
}

} // namespace
} // namespace brx
