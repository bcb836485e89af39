#include "model/AppModel.h"
#include "model/CoreState.h"
#include "people/PersonLedger.h"
#include "platform/WorkspaceEvents.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "capture/WhereYouAre.h"

#include <gtest/gtest.h>

#include <memory>

namespace brx::windows {
namespace {

using Marks = WhereYouArePanel::Marks;
using Labelled = std::vector<std::pair<QString, std::optional<QString>>>;

Labelled labelled(const std::vector<MeetingBrief::Item>& items) {
    Labelled out;
    for (const MeetingBrief::Item& item : items)
        out.emplace_back(item.loop.id, item.label);
    return out;
}

Loop withAda(Loop loop, double rank = 0.5, double received = 760000000) {
    loop.counterpart = QStringLiteral("Ada Lovelace");
    loop.counterpartEmail = QStringLiteral("ada@example.com");
    loop.rank = rank;
    loop.receivedAt = Timestamp{received};
    return loop;
}

const Person kAda{QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), std::nullopt};

void setShowWhereYouAre(AppModel& model, bool on, bool headsUpOff = false) {
    model.core().mutatePrefs([&](Preferences& p) {
        p.showWhereYouAre = on;
        p.headsUpOff = headsUpOff;
    });
}

TEST(MeetingBriefItems, TheFirstThreeOpenItemsWithThePersonInTheBriefsOrder) {
    using Kind = Loop::Kind;
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        Labelled expected;
    };
    const std::optional<QString> none;
    const std::optional<QString> promised = QStringLiteral("You promised");
    const std::optional<QString> waiting = QStringLiteral("Waiting on them");
    Loop someoneElse = withAda(test::loop("other", Kind::reply), 0.99);
    someoneElse.counterpart = QStringLiteral("Grace Hopper");
    someoneElse.counterpartEmail = QStringLiteral("grace@example.com");
    const std::vector<Case> cases = {
        {"nothing open", {someoneElse}, {}},
        {"replies by rank, then the best promise",
         {withAda(test::loop("p1", Kind::promise), 0.1), withAda(test::loop("r1", Kind::reply), 0.4),
          withAda(test::loop("p2", Kind::promise), 0.8), someoneElse, withAda(test::loop("p3", Kind::promise), 0.5),
          withAda(test::loop("r2", Kind::reply), 0.9), withAda(test::loop("p4", Kind::promise), 0.3)},
         {{"r2", none}, {"r1", none}, {"p2", promised}}},
        {"the three oldest waits",
         {withAda(test::loop("f5", Kind::followUp), 0.9, 760000500),
          withAda(test::loop("f1", Kind::followUp), 0.1, 760000100),
          withAda(test::loop("f4", Kind::followUp), 0.8, 760000400),
          withAda(test::loop("f2", Kind::followUp), 0.2, 760000200),
          withAda(test::loop("f3", Kind::followUp), 0.7, 760000300)},
         {{"f1", waiting}, {"f2", waiting}, {"f3", waiting}}},
    };
    for (const Case& c : cases) {
        AppModel model(test::modelEnv());
        test::setNow(model, Timestamp{770000000});
        model.core().setLoops(c.cards);
        EXPECT_EQ(labelled(meetingBriefItems(model, kAda)), c.expected) << c.name;
    }
}

TEST(MeetingBriefItems, EachItemIsLabelledByItsKindAndAReviewByItsSource) {
    using Kind = Loop::Kind;
    using Source = Loop::Source;
    people::PersonLedger ledger;
    ledger.owe = {test::loop("invite", Kind::review, Source::calendar),
                  test::loop("issue", Kind::review, Source::linear),
                  test::loop("github-changes:1", Kind::review, Source::github),
                  test::loop("github:2", Kind::review, Source::github),
                  test::loop("mail", Kind::reply, Source::gmail)};
    ledger.promised = {test::loop("promise", Kind::promise)};
    ledger.waitingOn = {test::loop("wait", Kind::followUp)};
    ledger.toRaise = {test::loop("raise", Kind::reminder)};
    const Labelled expected = {{"invite", QStringLiteral("Invitation")},
                               {"issue", QStringLiteral("In Linear")},
                               {"github-changes:1", QStringLiteral("Changes requested")},
                               {"github:2", QStringLiteral("You owe a review")},
                               {"mail", std::nullopt},
                               {"promise", QStringLiteral("You promised")},
                               {"wait", QStringLiteral("Waiting on them")},
                               {"raise", QStringLiteral("To raise")}};
    EXPECT_EQ(labelled(MeetingBrief::ledgerItems(ledger)), expected);
}

class WhereYouAreWatch : public ::testing::Test {
  protected:
    void SetUp() override {
        panel.hide();
        panel.setFrontApp(std::nullopt);
        setNow(Timestamp{780000000});
        setShowWhereYouAre(*model, true);
        watchWhereYouAre(*model, events);
    }
    void setNow(Timestamp t) { test::setNow(*model, t); }

    WhereYouArePanel& panel = WhereYouArePanel::shared();
    test::ModelWorld world;
    std::unique_ptr<AppModel> model = std::make_unique<AppModel>(world.env());
    WorkspaceEvents events;
};

TEST_F(WhereYouAreWatch, TheApplicationInFrontReachesThePanelWhileTheSettingIsOn) {
    emit events.frontAppChanged(QStringLiteral("firefox"));
    EXPECT_EQ(panel.frontApp(), QStringLiteral("firefox"));
    emit events.frontAppChanged(std::nullopt);
    EXPECT_EQ(panel.frontApp(), std::nullopt);

    // A brief on show outlasts the switch; with nothing of its own the panel hides.
    panel.setMarks({.meetingBrief = true});
    emit events.frontAppChanged(QStringLiteral("Gnome-terminal"));
    EXPECT_TRUE(panel.marks().meetingBrief);
    EXPECT_EQ(panel.frontApp(), QStringLiteral("Gnome-terminal"));

    setShowWhereYouAre(*model, false);
    emit events.frontAppChanged(QStringLiteral("firefox"));
    EXPECT_EQ(panel.frontApp(), std::nullopt);

    // Held weakly: once the model is gone a switch does nothing.
    setShowWhereYouAre(*model, true);
    emit events.frontAppChanged(QStringLiteral("firefox"));
    model.reset();
    emit events.frontAppChanged(QStringLiteral("Code"));
    EXPECT_EQ(panel.frontApp(), QStringLiteral("firefox"));
}

TEST_F(WhereYouAreWatch, AScreenChangeHidesThePanelWhateverItShowsAndWhateverTheSetting) {
    for (const bool on : {true, false}) {
        setShowWhereYouAre(*model, on);
        panel.setMarks({.meetingBrief = true, .ask = true, .ownContent = true});
        emit events.screensChanged();
        EXPECT_FALSE(panel.marks().any()) << on;
    }
    model.reset();
    panel.setMarks({.ownContent = true});
    emit events.screensChanged();
    EXPECT_FALSE(panel.marks().any());
}

TEST_F(WhereYouAreWatch, TheMeetingClockBeatsEveryThirtySecondsWhateverTheSetting) {
    const Timestamp now{780000000};
    std::vector<Meeting> meetings = {test::halfHourMeeting("clock-1", now + 100, {"ada@example.com"}),
                                     test::halfHourMeeting("clock-2", now + 100, {"ada@example.com"})};
    model->core().setMeetings(meetings);

    world.clock.advance(29.9);
    EXPECT_FALSE(panel.tookMeeting("clock-1")) << "not at once";
    world.clock.advance(0.1);
    EXPECT_TRUE(panel.tookMeeting("clock-1"));
    EXPECT_FALSE(panel.tookMeeting("clock-2")) << "one meeting a beat";

    setShowWhereYouAre(*model, false);
    world.clock.advance(30);
    EXPECT_FALSE(panel.tookMeeting("clock-2"));
    setShowWhereYouAre(*model, true);
    world.clock.advance(30);
    EXPECT_TRUE(panel.tookMeeting("clock-2"));

    const int waits = world.clock.pendingWaits();
    model.reset();
    world.clock.advance(30);
    EXPECT_LT(world.clock.pendingWaits(), waits) << "the clock ends with its model";
}

TEST_F(WhereYouAreWatch, TheClockTakesTheFirstMeetingWithPeopleAboutToBegin) {
    const Timestamp now{780000000};
    const auto meeting = [&](const char* id, double startsIn, bool people = true) {
        return test::halfHourMeeting(id, now + startsIn, people ? TextList{"ada@example.com"} : TextList{});
    };
    Meeting tentative = meeting("take-tentative", 60);
    tentative.isTentative = true;
    struct Case {
        const char* name;
        Meeting meeting;
        bool taken;
        Marks marks = {};
        bool headsUpOff = false;
    };
    const std::vector<Case> cases = {
        {"in two minutes", meeting("take-120", 120), true},
        {"in a minute", meeting("take-60", 60), true},
        {"just after two minutes", meeting("take-late", 120.5), false},
        {"begins now", meeting("take-0", 0), false},
        {"began", meeting("take-past", -60), false},
        {"nobody invited", meeting("take-alone", 60, false), false},
        {"tentative", tentative, false},
        {"heads-up off", meeting("take-off", 60), false, {}, true},
        {"the Ask panel shows", meeting("take-ask", 60), false, {.ask = true}},
        {"content of its own", meeting("take-own", 60), false, {.ownContent = true}},
    };
    for (const Case& c : cases) {
        setShowWhereYouAre(*model, true, c.headsUpOff);
        panel.setMarks(c.marks);
        model->core().setMeetings({c.meeting});
        checkMeetingBrief(*model);
        EXPECT_EQ(panel.tookMeeting(c.meeting.id), c.taken) << c.name;
    }

    // Taken once in the run: the next look passes over it to the one after.
    setShowWhereYouAre(*model, true);
    panel.hide();
    model->core().setMeetings({meeting("take-120", 120), meeting("take-next", 90)});
    checkMeetingBrief(*model);
    EXPECT_TRUE(panel.tookMeeting("take-next"));
}

} // namespace
} // namespace brx::windows
