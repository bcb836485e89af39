// The Heads-up home: which "When to speak" rows stand and which is chosen,
// what choosing does to the settings and the panel, the preview rows'
// buttons, and bringing Heads-up back in an app.

#include "windows/pages/HeadsUpPage.h"

#include "capture/WhereYouAre.h"
#include "capture/WhereYouAreCardModel.h"
#include "capture/WhereYouAreLines.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/DemoDay.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"
#include "shell/TickSteps.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows::heads_up_page_test {
namespace {

// Runs the Heads-up page's view against a real model built on a test world, with settings kept in
// a file in a temporary folder. A test writes preferences or loops, builds a page, calls one of
// its actions and reads the result back from the preferences, the stored close counts, the tracked
// usage or the panel. Pages from page() have their panel hook replaced by a recorder, so
// panelCalls shows what they asked for. Tests that look at the card itself use the shared panel,
// which outlives a single test and is therefore hidden before use.
struct HeadsUp : ::testing::Test {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::ModelWorld world;
    // Runs while the fixture is being constructed and reads world and defaults, so both must stay
    // declared above it. The same order makes the model go first on destruction, while the
    // settings it points to still exist.
    OwnedModel modelOwned{[this] {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        return env;
    }()};
    AppModel& model = *modelOwned;
    // One entry per call of the hook: a title when a card is to be shown, nullopt when the panel
    // is to be taken down. It adds up over the whole test, so an exact comparison also proves that
    // earlier steps called nothing.
    std::vector<std::optional<QString>> panelCalls;

    void SetUp() override {
        test::setNow(model, Timestamp::fromUnixSeconds(1781000000));
        // The common starting point is demo mode off and Heads-up on; a test that needs it off
        // changes that before building its page.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.showWhereYouAre = true;
        });
    }
    // Each call gives a new view, which works out its rows afresh; comparing an old view with a
    // new one shows what lasts only for one showing. The hook captures the fixture, so a view must
    // not outlive it.
    std::unique_ptr<HeadsUpPageView> page() {
        auto view = std::make_unique<HeadsUpPageView>(model);
        view->panel = [this](const std::optional<QString>& title, const std::vector<Loop>&) { panelCalls.push_back(title); };
        return view;
    }
    // Returns a list even for the chosen rows, so that no row chosen, or two at once, fails the
    // comparison with a single title.
    static QStringList titles(const HeadsUpPageView& v, bool selectedOnly) {
        QStringList out;
        for (const HeadsUpChoiceRow& row : v.choices())
            if (!selectedOnly || row.selected)
                out.append(row.title);
        return out;
    }
};

TEST_F(HeadsUp, TheChoicesFollowTheSettingsAsThePageComesUp) {
    const QString recommended = QStringLiteral("When something's new or due");
    const QString every = QStringLiteral("Every time I open the app");
    const QString meetings = QStringLiteral("Only before meetings");
    const QString off = QStringLiteral("Off");
    // Being off wins over the stored timing: meetingsOnly with quiet set selects "Off" and doesn't
    // list the meetings row, while meetingsOnly without quiet lists four rows and selects the
    // third.
    const struct {
        HeadsUpWhen when;
        bool quiet;
        QStringList rows;
        QString selected;
    } rows[] = {
        {HeadsUpWhen::newOrDue, false, {recommended, every, off}, recommended},
        {HeadsUpWhen::everyTime, false, {recommended, every, off}, every},
        {HeadsUpWhen::meetingsOnly, false, {recommended, every, meetings, off}, meetings},
        {HeadsUpWhen::meetingsOnly, true, {recommended, every, off}, off},
        {HeadsUpWhen::newOrDue, true, {recommended, every, off}, off},
    };
    for (const auto& row : rows) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.headsUpWhen = row.when;
            p.headsUpOff = row.quiet;
        });
        // Built after the preferences are written, since the set of rows is settled as the page
        // comes up.
        const auto view = page();
        EXPECT_EQ(titles(*view, false), row.rows) << int(row.when) << row.quiet;
        EXPECT_EQ(titles(*view, true), QStringList{row.selected}) << int(row.when) << row.quiet;
    }

    // "Only before meetings" stays listed after another pick, until the page is left.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.headsUpWhen = HeadsUpWhen::meetingsOnly;
        p.headsUpOff = false;
    });
    auto view = page();
    view->choose(1);
    EXPECT_EQ(coreState(model).prefs().headsUpWhen, HeadsUpWhen::everyTime);
    EXPECT_EQ(titles(*view, false), (QStringList{recommended, every, meetings, off}));
    EXPECT_EQ(titles(*view, true), QStringList{every});
    EXPECT_EQ(titles(*page(), false), (QStringList{recommended, every, off}));

    // "Off": quiet, meetings only underneath, the panel taken down, and the
    // meetings row not brought in, then or on the next showing.
    view = page();
    // The stored timing is now everyTime, so this page has three rows and place 2 is "Off"; on a
    // page listing the meetings row it would be that row instead.
    view->choose(2);
    EXPECT_TRUE(coreState(model).prefs().headsUpOff);
    EXPECT_EQ(coreState(model).prefs().headsUpWhen, HeadsUpWhen::meetingsOnly);
    // Exactly one call over the whole test: the earlier pick of "Every time" left the panel alone.
    EXPECT_EQ(panelCalls, (std::vector<std::optional<QString>>{std::nullopt}));
    EXPECT_EQ(titles(*view, true), QStringList{off});
    EXPECT_EQ(titles(*view, false), (QStringList{recommended, every, off}));
    EXPECT_EQ(titles(*page(), false), (QStringList{recommended, every, off}));
}

TEST_F(HeadsUp, AppsQuietedByClosesOfferToBringHeadsUpBack) {
    Loop slack = test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, LoopSource::slack);
    addLoop(model, slack);
    // The counts sit on both sides of the limit: 5 closes in a row quiet an app, 4 don't. Slack
    // and Linear share a count, so only Slack's card can explain the difference between their
    // buttons.
    HeadsUpMemory::saveIgnored(&defaults, {{LoopSource::gmail, 5}, {LoopSource::slack, 4}, {LoopSource::linear, 4}});
    auto view = page();
    // Looks the row up again on each call, so it sees changes made by a press. A missing row gives
    // "?", which keeps it apart from a row whose button title is empty.
    const auto button = [&](LoopSource source) {
        for (const HeadsUpPreviewRow& row : view->previews())
            if (row.source == source)
                return row.buttonTitle;
        return QStringLiteral("?");
    };
    EXPECT_EQ(button(LoopSource::gmail), QStringLiteral("Bring back")) << "5 closes, even with no card";
    EXPECT_EQ(button(LoopSource::slack), QStringLiteral("Preview")) << "4 closes and a card";
    EXPECT_EQ(button(LoopSource::linear), QString()) << "4 closes and no card";

    view->pressRow(1);
    EXPECT_EQ(panelCalls, (std::vector<std::optional<QString>>{QStringLiteral("What needs you in Slack")}));
    // Row 0 is Gmail, whose button says "Bring back", so the press sets its count to 0 instead of
    // previewing a card.
    view->pressRow(0);
    const IgnoredInARow stored = HeadsUpMemory::loadIgnored(&defaults);
    ASSERT_TRUE(stored.contains(LoopSource::gmail)) << "the entry stays, at 0";
    EXPECT_EQ(stored.at(LoopSource::gmail), 0);
    EXPECT_EQ(stored.at(LoopSource::slack), 4);
    // With the count at 0 and no Gmail card to preview, the row has no button left.
    EXPECT_EQ(button(LoopSource::gmail), QString());
    EXPECT_NE(view->previews()[0].line, QStringLiteral("Quieter here: you kept closing it"));

    // An unreadable value or names of no source read as nothing.
    defaults.set(QStringLiteral("headsUpIgnoredInARow"), QStringLiteral("{\"gmail\": 7, \"fax\": 9}"));
    // The unknown name is dropped by itself; the valid entry beside it is kept.
    EXPECT_EQ(HeadsUpMemory::loadIgnored(&defaults), (IgnoredInARow{{LoopSource::gmail, 7}}));
    defaults.set(QStringLiteral("headsUpIgnoredInARow"), QStringLiteral("not json"));
    EXPECT_TRUE(HeadsUpMemory::loadIgnored(&defaults).empty());
}

TEST_F(HeadsUp, APreviewShowsTheCardWithItsItemsAsSamples) {
    Loop slack = test::loop(QStringLiteral("slack:1"), Loop::Kind::reply, LoopSource::slack);
    addLoop(model, slack);
    // Built directly instead of through page(), so the view keeps its own panel hook and the press
    // reaches the shared panel.
    HeadsUpPageView view(model);
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // Clears a card an earlier test may have left, which could otherwise pass for the one shown
    // here.
    panel.hide();
    view.pressRow(1);
    ASSERT_TRUE(panel.card());
    EXPECT_EQ(panel.card()->title, QStringLiteral("What needs you in Slack"));
    EXPECT_EQ(panel.card()->source, LoopSource::slack);
    ASSERT_TRUE(panel.card()->staged);
    EXPECT_EQ(panel.card()->staged->size(), 1u);
    // "Off" is the last row whether three or four are listed, so its place is counted from the
    // end.
    view.choose(int(view.choices().size()) - 1);
    EXPECT_FALSE(panel.card()) << "turning Heads-up off takes the card down";
}

TEST_F(HeadsUp, TurningOffKeepsTheChoicesAndTurningOnIsRecorded) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.showWhereYouAre = false;
        p.headsUpWhen = HeadsUpWhen::everyTime;
        p.whereYouAreFromNotch = false;
    });
    auto view = page();
    EXPECT_FALSE(view->isOn());
    for (const QVariant& row : view->exampleRows())
        EXPECT_EQ(row.toMap()[QStringLiteral("button")].toString(), QString()) << "the example offers no button";
    view->turnOn();
    EXPECT_TRUE(view->isOn());
    ASSERT_FALSE(usageTracked(model).empty());
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("product_turned_on"));
    EXPECT_EQ(usageTracked(model).back().properties,
              (UsageProperties{{QStringLiteral("product"), QStringLiteral("here")}}));
    // Taken after turning on was recorded, so the later comparison shows that turning off adds no
    // event.
    const std::size_t events = usageTracked(model).size();
    view->chooseMenu(2);
    EXPECT_FALSE(view->isOn());
    EXPECT_EQ(usageTracked(model).size(), events);
    EXPECT_EQ(coreState(model).prefs().headsUpWhen, HeadsUpWhen::everyTime);
    EXPECT_FALSE(coreState(model).prefs().headsUpOff);
    EXPECT_FALSE(coreState(model).prefs().whereYouAreFromNotch);
}

TEST_F(HeadsUp, TheExampleShowsTheDemoDaysGmailItemsAsAPreviewWhoseActionsDoNothing) {
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Sam"); });
    // An open Gmail item of the user's own, with a draft ready: it would turn up in the card if
    // the example drew on the real list.
    Loop own = test::loop(QStringLiteral("gmail:real"));
    own.draft = QStringLiteral("Yes.");
    coreState(model).setLoops({own});
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    panel.hide();
    WhereYouArePanel::Marks marks;
    marks.meetingBrief = true;
    panel.setMarks(marks);
    HeadsUpMemory& memory = HeadsUpMemory::of(model);
    // A record about another app, not engaged, so that a preview writing to the memory would show
    // in either field.
    memory.record = HeadsUpRecord{LoopSource::slack, true, false};
    QStringList requests;
    // Stands in for the real send and notes the id only. The co_return makes the lambda a
    // coroutine, as the Task return type needs.
    tickHandOffs(model).performSend = [&requests](AppModel&, QString id) -> QCoro::Task<> {
        requests << id;
        co_return;
    };
    const std::size_t events = usageTracked(model).size();

    auto view = page();
    view->chooseMenu(0);
    ASSERT_TRUE(panel.card());
    const WhereYouAreCard& card = *panel.card();
    EXPECT_EQ(card.title, QStringLiteral("What needs you in Gmail"));
    EXPECT_EQ(card.source, LoopSource::gmail);
    ASSERT_TRUE(card.staged);
    QStringList expected, shown;
    // Builds the expected samples from the same time and first name as the model holds; the ids
    // are compared in order.
    for (const Loop& l :
         openLoops(LoopSource::gmail, demoDayLoops(coreState(model).exactNow, QStringLiteral("Sam")))) {
        expected << l.id;
    }
    for (const Loop& l : *card.staged) {
        shown << l.id;
        EXPECT_TRUE(l.isDemo) << l.id.toStdString();
    }
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, expected) << "the samples, not the user's own mail";
    EXPECT_FALSE(card.settled);
    EXPECT_FALSE(card.here);
    EXPECT_FALSE(card.since);
    EXPECT_FALSE(card.opened);
    EXPECT_FALSE(panel.marks().meetingBrief) << "a brief held on screen gives way";
    // The example reaches the shared panel without going through the page's hook.
    EXPECT_TRUE(panelCalls.empty());

    // The samples are in no list of the model: sending, putting off or
    // finishing one asks nothing of Gmail and changes nothing.
    WhereYouAreCardModel preview(model, world.clock, card, panel.cardID());
    const Loop& sample = card.staged->front();
    preview.send(sample.id);
    preview.later(sample.id);
    preview.markDone(sample.id);
    preview.rowAction(sample.id, QStringLiteral("Done"));
    // Moves the clock on a minute, starts held sends and lets queued events run, so a send that
    // was only waiting would reach requests before the check.
    test::setNow(model, coreState(model).exactNow + 60);
    shell::startHeldSends(model);
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests.isEmpty());
    ASSERT_EQ(coreState(model).loops().size(), 1u);
    EXPECT_EQ(coreState(model).loops().front().status, LoopStatus::open);
    EXPECT_EQ(preview.items().size(), card.staged->size());
    EXPECT_EQ(usageTracked(model).size(), events) << "the preview records nothing";
    ASSERT_TRUE(memory.record);
    EXPECT_EQ(memory.record->source, LoopSource::slack) << "the heads-up memory is left alone";
    EXPECT_FALSE(memory.record->engaged);
    // The panel is shared, so the card must not stay up for the next test.
    panel.hide();
}

} // namespace
} // namespace brx::windows::heads_up_page_test
