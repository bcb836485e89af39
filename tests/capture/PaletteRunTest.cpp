// Running a palette row's command: which commands leave a window to the
// view, the links it opens and refuses, the day book's page, the "Copied"
// notice, and a wait chosen twice while the first still runs.

#include "capture/PaletteRun.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/ProductHome.h"
#include "platform/LinkOpener.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/Async.h"
#include "tests/support/MailboxModel.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx::capture::palette_run_test {
namespace {

using test::q;

// Records what reaches the desktop's link handler and the step-page opener.
struct OpenedLinks {
    QStringList opened;
    // Copied before the constructor body replaces the handler, so it holds the one that was in
    // place earlier.
    LinkHandler saved = linkHandler();
    explicit OpenedLinks(AppModel& model) {
        // The handler keeps a pointer to this object, so the object must stay where it is for as
        // long as the handler is installed. Returning true reports the link as opened.
        linkHandler() = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        // Step pages are sent through openLink too, so they land in the same list. This lambda
        // captures nothing and can stay in the model after this object is gone.
        agentsState(model).openStepPage = [](const Url& url) { return openLink(url); };
    }
    // Without this the global handler would go on pointing at a destroyed object in later tests.
    ~OpenedLinks() { linkHandler() = saved; }
};

TEST(PaletteRun, JoinAndFoundLinksOpenOnlyHttpsAndTheAppsOwnLinks) {
    // Only an https link with a host, or the app's own scheme, gets through. Plain http, an https
    // link with an empty host and an address without a scheme are all refused.
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://meet.example.com/abc-defg", true},
        {"brenvix://open/card/1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://meet.example.com/abc", false},
        {"mailto:ann@example.com", false},
        {"https:///no-host", false},
        {"meet.example.com/abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        test::PaletteWorld w;
        // Declared after the world, so it is destroyed first and the handler is restored while the
        // model still exists.
        OpenedLinks links(w.model);
        Meeting meeting;
        meeting.id = q("m1");
        meeting.joinURL = Url{q(c.link)};
        // Join carries only an id, so the meeting must be in the model for its link to be found.
        coreState(w.model).setMeetings({meeting});
        // Both commands return true even for a refused link. The result says the command was dealt
        // with, not that a page opened, so the list of opened links is what tells the cases apart.
        EXPECT_TRUE(runPaletteCommand(w.model, palette::Join{q("m1")}));
        EXPECT_TRUE(runPaletteCommand(w.model, palette::OpenLink{Url{q(c.link)}}));
        // An accepted link is opened once by each of the two commands, which gives two entries.
        EXPECT_EQ(links.opened.size(), c.opens ? 2 : 0);
    }
}

TEST(PaletteRun, WindowCommandsAndMostSetupsAreLeftToTheView) {
    const struct {
        const char* what;
        PaletteItem::Command command;
        // The window the view should bring up after the run; empty means none.
        std::optional<QString> window;
        const char* tab;
        std::optional<SetupSheet> pending;
    } cases[] = {
        {"settings", palette::OpenSettings{}, q("settings"), "general", std::nullopt},
        {"window", palette::OpenWindow{}, q("main"), "general", std::nullopt},
        {"Slack", palette::SetUp{SetupSheet::slack}, q("settings"), "accounts", SetupSheet::slack},
        {"Google, no client", palette::SetUp{SetupSheet::google}, q("settings"), "accounts", SetupSheet::google},
        {"history", palette::ShowHistory{}, std::nullopt, "general", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case: a setup moves the settings tab to "accounts" and leaves a
        // pending sheet, which would spoil the "general" and empty values expected of the history
        // case.
        test::PaletteWorld w;
        const bool done = runPaletteCommand(w.model, c.command);
        // The result of the run is passed on, because the window depends on the command and on
        // whether the model already handled it.
        EXPECT_EQ(windowAfterRun(c.command, done), c.window);
        EXPECT_EQ(listState(w.model).settingsTab(), q(c.tab));
        EXPECT_EQ(listState(w.model).pendingSetup(), c.pending);
    }
}

TEST(PaletteRun, ARecordingOpensOnTheMeetingsPage) {
    test::PaletteWorld w;
    // People starts open so that the check below can show the command closing it.
    listState(w.model).setPeopleOpen(true);
    EXPECT_TRUE(runPaletteCommand(w.model, palette::OpenMeeting{q("rec-1")}));
    EXPECT_EQ(listState(w.model).meetingToOpen(), q("rec-1"));
    EXPECT_EQ(listState(w.model).productHome(), ProductHome::meetings);
    EXPECT_FALSE(listState(w.model).peopleOpen());
    // The record is not a calendar meeting whose notebook opens.
    EXPECT_EQ(dayState(w.model).openMeetingID(), std::nullopt);
}

TEST(PaletteRun, AnEntryOpensTheDayBookOnItsDay) {
    test::PaletteWorld w;
    const auto entry = [](const char* id, Timestamp at) {
        Activity a;
        a.id = q(id);
        a.at = at;
        return a;
    };
    // One entry is at 8:00 on the palette's day, the other at 15:00 six days earlier.
    listState(w.model).setActivity(
        {entry("today", test::paletteDay(8)), entry("tuesday", test::paletteDay(15, 0, -6))});
    // An entry from today turns to the today page, not to a dated one. The older entry's 15:00 is
    // reduced to the start of its day, since a page stands for a whole day.
    const struct {
        const char* id;
        std::optional<Book::Page> page;
    } cases[] = {
        {"today", Book::Page::of(Book::Page::Kind::today)},
        {"tuesday", Book::Page::onDay(test::paletteDay(0, 0, -6))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both flags are put back before each run, so the second case cannot pass on what the
        // first one left.
        listState(w.model).setHistoryOpen(false);
        listState(w.model).setPaletteOpen(true);
        EXPECT_TRUE(runPaletteCommand(w.model, palette::ShowInRewind{q(c.id)}));
        EXPECT_TRUE(listState(w.model).historyOpen());
        EXPECT_FALSE(listState(w.model).paletteOpen());
        EXPECT_EQ(listState(w.model).bookTurnedTo(), c.page);
    }
    listState(w.model).setHistoryOpen(false);
    // An id that matches no entry still counts as handled, but the day book stays closed.
    EXPECT_TRUE(runPaletteCommand(w.model, palette::ShowInRewind{q("gone")}));
    EXPECT_FALSE(listState(w.model).historyOpen());
}

TEST(PaletteRun, CopyingShowsANewCopiedNoticeEachTime) {
    test::PaletteWorld w;
    ASSERT_TRUE(runPaletteCommand(w.model, palette::CopySaid{q("the words")}));
    const std::optional<Toast> first = coreState(w.model).toast();
    ASSERT_TRUE(runPaletteCommand(w.model, palette::CopySaid{q("the words")}));
    const std::optional<Toast> second = coreState(w.model).toast();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->text, q("Copied"));
    // The text is the same both times, so only a new id shows that the second copy raised a notice
    // of its own.
    EXPECT_NE(first->id, second->id);
    EXPECT_FALSE(second->undoAdded);
}

TEST(PaletteRun, WindDownAndBackLeaveTheDayAsItWas) {
    test::PaletteWorld w;
    const std::optional<bool> before = dayState(w.model).shutdownOverride();
    runPaletteCommand(w.model, palette::WindDown{});
    // The override must really change first, or the return below would prove nothing.
    EXPECT_NE(dayState(w.model).shutdownOverride(), before);
    runPaletteCommand(w.model, palette::BackToToday{});
    // An empty override and one set to false both mean not wound down, so they are compared as
    // equal.
    EXPECT_EQ(dayState(w.model).shutdownOverride().value_or(false), before.value_or(false));
}

TEST(PaletteRun, AWaitChosenAgainWhileTheFirstRunsIsNotStartedTwice) {
    test::MailboxModel w;
    triage::WaitFor wait;
    wait.person = Person{q("Dana Ray"), q("dana@client.example"), std::nullopt};
    wait.by = coreState(*w.model).exactNow + 86400;
    wait.words = q("tomorrow");
    const PaletteItem::Command command = palette::WaitFor{wait};
    EXPECT_TRUE(runPaletteCommand(*w.model, command));
    // The event loop has not run since the first call, so that wait is still in progress. The
    // repeat is accepted with true but starts no work.
    EXPECT_TRUE(runPaletteCommand(*w.model, command));
    // The notice marks the end of the first run. Counting listings only after it gives a second
    // run, had one started, time to show up.
    ASSERT_TRUE(test::spinUntil([&] { return coreState(*w.model).toast().has_value(); }));
    EXPECT_EQ(w.listings().size(), 1);
    // Once it has ended, the same wait can be chosen again.
    EXPECT_TRUE(runPaletteCommand(*w.model, command));
    // The second listing proves that the finished wait no longer blocks an equal one.
    ASSERT_TRUE(test::spinUntil([&] { return w.listings().size() == 2; }));
}

} // namespace
} // namespace brx::capture::palette_run_test
