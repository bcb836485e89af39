// Arriving somewhere: the heads-up's decision to open or settle the card and
// what it remembers and reports, backing off a source, a listening dictation
// keeping arrivals off the panel, the front-tab reading
// with a late read across a browser switch, and that window titles reach no
// log line and no usage event.

#include "capture/HeadsUp.h"
#include "capture/WhereYouAre.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/Meeting.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"
#include "platform/WorkspaceEvents.h"
#include "speech/DictationPanel.h"
#include "state/Preferences.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows::heads_up_test {
namespace {

using Source = Loop::Source;
// Drives the arrival logic against a model with a settable clock and checks the outcome on the
// shared panel, in the usage events the model recorded and in the memory kept for it. Tests enter
// at three depths: headsUp for the decision itself, arrive for coming and going between places,
// and signals on events for the full path, where a browser coming to the front asks the front-tab
// reader for a title and the answer becomes an arrival. The panel, the dictation panel and the
// reader outlive a single test, so they are put back to a neutral state.
const Timestamp kNoon = Timestamp::fromUnixSeconds(1781092800); // a Wednesday, UTC
const QString kShown = QStringLiteral("where_you_are_shown");

// Declaration order matters: defaults needs the path from dir, and the lambda that builds the
// model reads world and defaults at once. Members are destroyed in reverse, so the model goes
// before the things it was built on.
struct HeadsUpArrival : ::testing::Test {
    test::ScopedTimeZone zone{"UTC"};
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    ModelHolder model = makeModel([this] {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        return env;
    }());
    WorkspaceEvents events;
    WhereYouArePanel& panel = WhereYouArePanel::shared();

    void SetUp() override {
        panel.hide();
        // The time and the preferences are set before watching starts, so no signal is handled
        // with demo mode on or the feature switched off.
        now(kNoon);
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.showWhereYouAre = true;
        });
        watchWhereYouAre(*model, events);
    }
    void TearDown() override {
        panel.hide();
        // Tests install readers that capture their own local variables by reference. Replacing the
        // reader here with one that answers refused keeps a later call from reaching a vector that
        // no longer exists.
        setFrontTabReader([](std::function<void(FrontTabRead)> done) { done({FrontTabRead::Kind::refused, {}}); });
    }
    void now(Timestamp t) { test::setNow(*model, t); }
    static Loop card(const char* id, Source source = Source::gmail) {
        Loop l = test::loop(QString::fromLatin1(id), Loop::Kind::reply, source);
        l.counterpart = QStringLiteral("Ana Kim");
        l.receivedAt = kNoon - 7200;
        return l;
    }
    void cards(std::vector<Loop> list) { coreState(*model).setLoops(std::move(list)); }
    // Keeps the recorded order, so back() is the latest event of that name and size() counts them
    // since the model was made.
    std::vector<TrackedUsage> events_(const QString& name) const {
        std::vector<TrackedUsage> out;
        for (const TrackedUsage& u : usageTracked(*model)) {
            if (u.name == name) {
                out.push_back(u);
            }
        }
        return out;
    }
    // False when no card is up, as shownOpen is too, so a false answer from one does not imply the
    // other.
    bool shownSettled() const { return panel.card() && panel.card()->settled; }
    bool shownOpen() const { return panel.card() && !panel.card()->settled; }
};

TEST_F(HeadsUpArrival, TheFirstArrivalOpensTheCardAndTheNextOfTheDayComesSettled) {
    cards({card("a"), card("b")});
    headsUp(*model, Source::gmail, std::nullopt, false);
    ASSERT_TRUE(shownOpen());
    EXPECT_EQ(panel.card()->title, QStringLiteral("What needs you in Gmail"));
    EXPECT_EQ(panel.card()->items, (std::vector<QString>{"a", "b"}));
    ASSERT_EQ(events_(kShown).size(), 1u);
    // Comparing the whole map also proves what is absent: a first arrival carries no minutes_away,
    // which the second arrival below does.
    EXPECT_EQ(events_(kShown).back().properties,
              (UsageProperties{{"source", QStringLiteral("gmail")}, {"open_cards", qint64(2)}, {"new_cards", qint64(0)},
                               {"on_item", false}, {"drawn_in", false}}));

    // 90 seconds is 1.5 minutes and is reported as 1, so part minutes are dropped. The card's
    // since must be the time of the first arrival, not of this one.
    now(kNoon + 90);
    headsUp(*model, Source::gmail, std::nullopt, false);
    ASSERT_TRUE(shownSettled());
    EXPECT_EQ(panel.card()->since, kNoon);
    const UsageProperties second = events_(kShown).back().properties;
    EXPECT_EQ(second.at(QStringLiteral("drawn_in")), UsageValue(true));
    EXPECT_EQ(second.at(QStringLiteral("minutes_away")), UsageValue(qint64(1)));
    EXPECT_TRUE(HeadsUpMemory::of(*model).record->told);
}

TEST_F(HeadsUpArrival, SettingsAndEmptySourcesHideThePanel) {
    struct Case {
        const char* name;
        bool off;
        HeadsUpWhen when;
        bool withCards;
        bool visitRecorded;
    };
    for (const Case& c : {Case{"off", true, HeadsUpWhen::everyTime, true, false},
                          Case{"nothing open", false, HeadsUpWhen::everyTime, false, false},
                          Case{"meetings only", false, HeadsUpWhen::meetingsOnly, true, true}}) {
        // The cases share one model, so stored visits and the in-memory record are both dropped;
        // otherwise a visit left by one case could decide the next.
        defaults.clear();
        delete &HeadsUpMemory::of(*model);
        // A card is put up first so that finding none afterwards proves headsUp took it down, not
        // merely that it showed nothing.
        panel.show({});
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.headsUpOff = c.off;
            p.headsUpWhen = c.when;
        });
        cards(c.withCards ? std::vector<Loop>{card("a")} : std::vector<Loop>{});
        headsUp(*model, Source::gmail, std::nullopt, false);
        EXPECT_FALSE(panel.card()) << c.name;
        // Meetings only hides the card but still records the visit, unlike the other two cases,
        // which leave no trace of the arrival.
        EXPECT_EQ(HeadsUpMemory::loadLastVisits(&defaults).contains(Source::gmail), c.visitRecorded) << c.name;
        // Usage is not cleared between cases, so an event from an earlier case would fail here as
        // well.
        EXPECT_TRUE(events_(kShown).empty()) << c.name;
    }
    // A page at a source with nothing else open still shows its item.
    coreState(*model).mutatePrefs([](Preferences& p) { p.headsUpWhen = HeadsUpWhen::newOrDue; });
    cards({});
    // The page's item is passed in directly and is not in the model's list, which is empty, so the
    // card can only take it from the argument.
    headsUp(*model, Source::gmail, card("page"), false);
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->here, QStringLiteral("page"));
}

// While a dictation listens, arriving at a source does not cover its pill
// and arriving nowhere does not take it down.
TEST_F(HeadsUpArrival, AListeningDictationKeepsArrivalsOffThePanel) {
    cards({card("a")});
    panel.beginShow(true);
    // The number identifies what the panel is showing. Comparing it later catches a pill that was
    // replaced by another card while the panel stayed up.
    const quint64 pill = panel.cardID();
    speech::DictationPanel& voice = speech::sharedDictationPanel();
    voice.holdsLiveCard = true;
    arrive(*model, PlaceInFront::at(Source::gmail), std::nullopt, false);
    arrive(*model, PlaceInFront::nowhere(), std::nullopt, false);
    EXPECT_TRUE(panel.isUp());
    EXPECT_EQ(panel.cardID(), pill);
    EXPECT_TRUE(events_(kShown).empty());
    // Releasing the flag and repeating the same arrival shows that the flag alone held the card
    // back. It also leaves the shared dictation panel neutral for later tests.
    voice.holdsLiveCard = false;
    arrive(*model, PlaceInFront::at(Source::gmail), std::nullopt, false);
    EXPECT_TRUE(shownOpen());
}

TEST_F(HeadsUpArrival, AnUrgentItemOpensABackedOffSourceOnceADay) {
    // Starts the source at a count of five untouched heads-ups, the number at which it is backed
    // off, without playing five rounds.
    HeadsUpMemory::of(*model).setIgnored(Source::slack, 5);
    Loop asked = card("asked", Source::slack);
    // Being asked twice is what makes this item urgent enough to open the card in spite of the
    // back-off.
    asked.timesAsked = 2;
    cards({asked});
    headsUp(*model, Source::slack, std::nullopt, false);
    EXPECT_TRUE(shownOpen());
    arrive(*model, PlaceInFront::nowhere(), std::nullopt, false);
    headsUp(*model, Source::slack, std::nullopt, false);
    EXPECT_TRUE(shownSettled());
    // The next day it opens again; new items alone would not.
    arrive(*model, PlaceInFront::nowhere(), std::nullopt, false);
    // 86400 seconds is one full day, and the zone is fixed to UTC, so this is noon on the next
    // calendar date.
    now(kNoon + 86400);
    headsUp(*model, Source::slack, std::nullopt, false);
    EXPECT_TRUE(shownOpen());
}

TEST_F(HeadsUpArrival, ACallUnderWayKeepsTheCardSettledAndDraftsOpenOnlyOutsideGmail) {
    Meeting call;
    call.id = QStringLiteral("m");
    // The call runs from ten minutes before the current time to ten minutes after it, so it is
    // under way at each arrival here. The tentative copy differs in one flag, which isolates that
    // flag as the reason the card may open.
    call.start = kNoon - 600;
    call.end = kNoon + 600;
    call.attendees.push_back({QStringLiteral("Ana"), QStringLiteral("ana@example.com"), std::nullopt, false});
    Meeting tentative = call;
    tentative.isTentative = true;
    Loop gmail = card("g");
    gmail.draft = QStringLiteral("Yes.");
    Loop slack = card("s", Source::slack);
    slack.draft = QStringLiteral("Yes.");
    cards({gmail, slack});

    coreState(*model).setMeetings({tentative});
    headsUp(*model, Source::gmail, gmail, false);
    EXPECT_TRUE(shownOpen());
    // Both items carry a draft, but the Gmail one stays folded while the Slack one below is opened
    // by its id.
    EXPECT_EQ(panel.card()->opened, std::nullopt);
    headsUp(*model, Source::slack, slack, false);
    EXPECT_EQ(panel.card()->opened, QStringLiteral("s"));

    coreState(*model).setMeetings({call});
    // Clears the record left by the two arrivals above, so the next one begins without it.
    HeadsUpMemory::of(*model).record.reset();
    headsUp(*model, Source::gmail, gmail, false);
    EXPECT_TRUE(shownSettled());
    EXPECT_EQ(events_(kShown).back().properties.at(QStringLiteral("drawn_in")), UsageValue(true));
}

TEST_F(HeadsUpArrival, FiveUntouchedHeadsUpsInARowBackTheSourceOffOnce) {
    cards({card("a", Source::slack)});
    coreState(*model).mutatePrefs([](Preferences& p) { p.headsUpWhen = HeadsUpWhen::everyTime; });
    // Five rounds of arriving and leaving untouched reach the limit, and the sixth shows that
    // passing it does not report the back-off again.
    for (int i = 0; i < 6; ++i) {
        arrive(*model, PlaceInFront::at(Source::slack), std::nullopt, false);
        arrive(*model, PlaceInFront::nowhere(), std::nullopt, false);
    }
    const auto backedOff = events_(QStringLiteral("heads_up_backed_off"));
    ASSERT_EQ(backedOff.size(), 1u);
    EXPECT_EQ(backedOff.front().properties, (UsageProperties{{"source", QStringLiteral("slack")}}));
    // Coming back before going elsewhere keeps the engaged mark.
    arrive(*model, PlaceInFront::at(Source::slack), std::nullopt, false);
    HeadsUpMemory::of(*model).markEngaged();
    arrive(*model, PlaceInFront::at(Source::slack), std::nullopt, true);
    EXPECT_TRUE(HeadsUpMemory::of(*model).record->engaged);
    arrive(*model, PlaceInFront::nowhere(), std::nullopt, false);
    // Leaving after an engaged heads-up sets the count back to 0, so what is counted is an
    // unbroken run and not a total.
    EXPECT_EQ(HeadsUpMemory::of(*model).ignoredAt(Source::slack), 0);
}

TEST_F(HeadsUpArrival, ALateTabReadOfTheBrowserBeforeIsDropped) {
    Loop budget = card("budget");
    budget.gmail = GmailRef{};
    budget.gmail->subject = QStringLiteral("Budget Q3");
    cards({budget, card("s", Source::slack)});
    std::vector<std::function<void(FrontTabRead)>> pending;
    // Holds the callbacks instead of answering, so the test decides when and in which order the
    // reads complete.
    setFrontTabReader([&pending](std::function<void(FrontTabRead)> done) { pending.push_back(std::move(done)); });

    emit events.frontAppChanged(QStringLiteral("google-chrome"));
    emit events.frontAppChanged(QStringLiteral("firefox"));
    // One read per browser switch. The assertion also guards the indexing below.
    ASSERT_EQ(pending.size(), 2u);
    // Chrome's read comes back after Firefox came to the front.
    pending[0]({FrontTabRead::Kind::title, QStringLiteral("Budget Q3 - ana@example.com - Gmail - Google Chrome")});
    // This title would have matched the budget item, so an empty panel means the answer was
    // dropped because its browser was no longer in front.
    EXPECT_FALSE(panel.card());
    pending[1]({FrontTabRead::Kind::title, QStringLiteral("general (Channel) - Acme - Slack \u2014 Mozilla Firefox")});
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->source, Source::slack);

    // The same page read again stays quiet; a Gmail thread finds its item.
    const std::size_t shown = events_(kShown).size();
    emit events.frontTitleChanged();
    pending.back()({FrontTabRead::Kind::title, QStringLiteral("general (Channel) - Acme - Slack \u2014 Mozilla Firefox")});
    EXPECT_EQ(events_(kShown).size(), shown);
    emit events.frontTitleChanged();
    // The part of the title before the account equals the item's subject, Budget Q3, and that is
    // how the page is tied to the item with id budget.
    pending.back()({FrontTabRead::Kind::title, QStringLiteral("Budget Q3 - ana@example.com - Gmail \u2014 Mozilla Firefox")});
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->here, QStringLiteral("budget"));

    // Refused: the browser is no longer read until another application.
    emit events.frontTitleChanged();
    pending.back()({FrontTabRead::Kind::refused, {}});
    // The refusal has been delivered by now, so an unchanged count after the next title change
    // means no new read was even asked for.
    const std::size_t reads = pending.size();
    emit events.frontTitleChanged();
    EXPECT_EQ(pending.size(), reads);
}

TEST_F(HeadsUpArrival, WindowTitlesReachNoLogLineAndNoUsageEvent) {
    test::LogCapture log;
    Loop secret = card("secret");
    secret.gmail = GmailRef{};
    // The marker is in the item's subject as well as in the window title, so a leak from either
    // one is caught.
    secret.gmail->subject = QStringLiteral("SECRET123 plans");
    cards({secret});
    setFrontTabReader([](std::function<void(FrontTabRead)> done) {
        done({FrontTabRead::Kind::title, QStringLiteral("SECRET123 plans - ana@example.com - Gmail \u2014 Mozilla Firefox")});
    });
    emit events.frontAppChanged(QStringLiteral("firefox"));
    emit events.frontTitleChanged();
    emit events.frontAppChanged(QStringLiteral("slack"));
    // Without an event the checks below would pass with nothing to look at, so this makes sure at
    // least one arrival was reported.
    ASSERT_FALSE(events_(kShown).empty());
    EXPECT_FALSE(log.all().contains(QStringLiteral("SECRET123")));
    for (const TrackedUsage& u : usageTracked(*model)) {
        for (const auto& [key, value] : u.properties) {
            // Numbers and booleans cannot hold a title, so just the text values are searched. The
            // key is printed on failure to show which property carried it.
            if (const QString* text = std::get_if<QString>(&value)) {
                EXPECT_FALSE(text->contains(QStringLiteral("SECRET123"))) << key.toStdString();
            }
        }
    }
}

} // namespace
} // namespace brx::windows::heads_up_test
