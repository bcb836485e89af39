// The panel's list: which parts it stacks and in what order, the empty and
// end-of-day states, what the user waits on, the card stacks' positions,
// and the rows of its list model; the head row with its bulk actions, the
// fold in one and two panes, the promise groups' headings, the waiting
// head's menu, the team-inbox section, the kinds of rows by place, and the
// presses that run them.
#include "panel/PanelListSections.h"
#include "model/records/DataAccess.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LateKeyStart.h"
#include "card/CardView.h"

#include "day/DayPlanCard.h"
#include "day/FoldLabel.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/CardStacks.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "model/records/PromiseLens.h"
#include "panel/PanelEmptyState.h"
#include "panel/PanelView.h"
#include "panel/WaitingSection.h"
#include "sending/RestForTomorrow.h"
#include "state/Preferences.h"
#include "day/LeftOutLine.h"
#include "model/records/LeftOut.h"
#include "tests/support/LeftOutIds.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::ListPart;
using list::ListSection;
using list::PanelListFacts;
using list::PanelListInputs;
using test::q;

// The number becomes the id, so card(3) is "c3" with the title "Item 3", and later tests find,
// focus or change cards by spelling that id. Every card shares the counterpart Ana Lima, which the
// waiting sentence and the simple rows' names rely on. Source stays at its default; a case that
// needs a coding agent's card sets it afterwards.
Loop card(int i, Loop::Kind kind = Loop::Kind::reply) {
    Loop l;
    l.id = QStringLiteral("c%1").arg(i);
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Item %1").arg(i);
    l.counterpart = QStringLiteral("Ana Lima");
    return l;
}

// Ids run on from the start number: cards(2, 10) gives c10 and c11. Scenes that fill several lists
// use different starts, such as 10 for waits, 30 for prep cards and 40 for the team inbox, so that
// no two lists hold the same id by accident. With n at 0 the result is empty.
std::vector<Loop> cards(int n, int from = 0, Loop::Kind kind = Loop::Kind::reply) {
    std::vector<Loop> out;
    for (int i = 0; i < n; ++i)
        out.push_back(card(from + i, kind));
    return out;
}

// Repeated parts stay repeated, so two promise groups give "promiseGroup" twice. That lets a test
// check how many there are as well as where they stand.
QStringList names(const std::vector<ListSection>& parts) {
    QStringList out;
    for (const ListSection& p : parts)
        out.push_back(list::listPartName(p.part));
    return out;
}

// Gives the first section of that part, or null when there is none. The pointer leads into the
// vector passed in, so it must not outlive it: a caller that passes a temporary has to read or
// copy the section within the same statement, as several tests below do.
const ListSection* find(const std::vector<ListSection>& parts, list::ListPart part) {
    for (const ListSection& p : parts)
        if (p.part == part)
            return &p;
    return nullptr;
}

// One arrangement of the list: facts, state and inputs as a case sets them.
struct Scene {
    // All three start out default-made for each case, so a case sets just what differs from an
    // empty, quiet list. The functions under test take the three separately: facts about the
    // model, the panel's own view state, and the card lists already chosen.
    PanelListFacts facts;
    PanelViewState state;
    PanelListInputs in;
};

// One row of a table: set changes a fresh Scene, and parts holds the expected part names in full
// and in order. An empty parts list is a real expectation, meaning that nothing at all is shown.
struct SceneCase {
    const char* what;
    std::function<void(Scene&)> set;
    QStringList parts;
};

// The caller passes the function under test as choose, so the same table shape serves both
// listSections and emptyListParts. Names are joined into one string before comparing, so a failure
// prints the whole order on both sides, and an extra, absent or swapped part fails the case.
void expectParts(const SceneCase& c, const std::function<std::vector<ListSection>(Scene&)>& choose) {
    SCOPED_TRACE(c.what);
    Scene s;
    c.set(s);
    EXPECT_EQ(names(choose(s)).join(u' ').toStdString(), c.parts.join(u' ').toStdString());
}

// Goes through the parts of a list that has something to show. Several cases switch on more than
// they expect to see, because the point is which part hides another. Their lambdas hold the
// meeting by reference, which works because the table and the meeting live in the same scope.
TEST(PanelListSections, PartsInOrder) {
    Meeting meeting;
    meeting.id = q("m1");
    const SceneCase cases[] = {
        {"seven cards: six and the toggle",
         [](Scene& s) { s.in.needsYou = cards(7); },
         {"listHeader", "cards", "moreToggle"}},
        {"six cards: no toggle", [](Scene& s) { s.in.needsYou = cards(6); }, {"listHeader", "cards"}},
        {"seven in two panes: no head row, the fold under the cards",
         [](Scene& s) {
             // Two panes drop the head row but keep the toggle after the cards, and the final
             // notes close the list. The one-pane case above, with the same seven cards, has the
             // head row and no final notes.
             s.state.twoPanes = true;
             s.in.needsYou = cards(7);
         },
         {"cards", "moreToggle", "finalNotes"}},
        {"workstreams hide the day, the list, the waits and the snoozed line",
         [](Scene& s) {
             // Everything that could bring up another part is switched on in this case: cards,
             // waits, a due plan, the snoozed line and the day's review. The workstreams standing
             // alone therefore shows that they suppress the rest, not that the rest had nothing to
             // show.
             s.in.workstreamsHere = s.in.anythingToShow = true;
             s.in.needsYou = cards(2);
             s.in.followUps = s.in.waiting = cards(2, 10, Loop::Kind::followUp);
             s.in.planDueHere = true;
             s.facts.snoozedShown = true;
             s.facts.dayOver = s.facts.dayReview = true;
         },
         {"workstreams"}},
        {"two panes: the meeting left out, its prep cards kept",
         [&](Scene& s) {
             // The meeting is set here too, yet just its prep cards appear. In the next case, one
             // pane with a plan, it is the other way round: the meeting shows and the prep cards
             // do not.
             s.state.twoPanes = true;
             s.facts.meetingNow = meeting;
             s.facts.prepItems = cards(1, 30);
             s.in.needsYou = cards(1);
         },
         {"prepCards", "cards", "finalNotes"}},
        {"a plan with its list: the meeting but no prep cards, the feed for the list",
         [&](Scene& s) {
             s.facts.meetingNow = meeting;
             s.facts.prepItems = cards(1, 30);
             // An empty plan is enough here, because planHasList is what makes the feed stand in
             // for the list. The one card in needsYou brings neither a head row nor a cards part.
             s.in.plan = GamePlan{};
             s.in.planHasList = s.in.anythingToShow = true;
             s.in.needsYou = cards(1);
         },
         {"meeting", "gamePlan"}},
        {"a plan with its list whose sections hold the meeting: neither meeting nor prep cards",
         [&](Scene& s) {
             s.facts.meetingNow = meeting;
             s.facts.prepItems = cards(1, 30);
             GamePlan plan;
             GamePlan::Section section;
             section.id = q("meeting-m1");
             // This id ties the plan's section to the meeting under way. Since the feed already
             // shows that meeting, a separate meeting card would show it twice, so it is dropped
             // and the prep cards go with it.
             section.meetingID = meeting.id;
             plan.sections = {section};
             s.in.plan = plan;
             s.in.planHasList = s.in.anythingToShow = true;
             s.in.needsYou = cards(1);
         },
         {"gamePlan"}},
        {"the same plan shown without its list: the meeting card stays",
         [&](Scene& s) {
             // The section names the same meeting as in the case above, but planHasList stays
             // false. The feed is then not shown, so its section cannot stand in for the meeting
             // card, and the ordinary head row and cards come back.
             s.facts.meetingNow = meeting;
             GamePlan plan;
             GamePlan::Section section;
             section.meetingID = meeting.id;
             plan.sections = {section};
             s.in.plan = plan;
             s.in.needsYou = cards(1);
         },
         {"meeting", "listHeader", "cards"}},
        {"update ready and just updated: the ready notice first",
         [](Scene& s) {
             s.facts.updateShown = true;
             s.facts.justUpdatedTo = q("2.0");
             s.in.needsYou = cards(1);
         },
         {"updateReady", "updatedNote", "listHeader", "cards"}},
        {"the policy notice due hides the updated note",
         [](Scene& s) {
             // The version just updated to is still set, so the updated note would show if the
             // policy notice did not take its place.
             s.facts.justUpdatedTo = q("2.0");
             s.facts.showsPolicyNotice = true;
             s.in.needsYou = cards(1);
         },
         {"policyNotice", "listHeader", "cards"}},
        {"plan due: the day plan card above the list",
         [](Scene& s) {
             s.in.planDueHere = true;
             s.in.needsYou = cards(1);
         },
         {"dayPlan", "listHeader", "cards"}},
        {"team inbox before the waits, day review after hours, the closing lines",
         [](Scene& s) {
             s.in.needsYou = cards(1);
             // Without promise groups the team inbox comes before the waiting section; the next
             // case turns the groups on and the two change places. The inbox is closed in both, so
             // its heading appears without its cards.
             s.in.teamInbox = cards(1, 40);
             s.in.followUps = s.in.waiting = cards(1, 10, Loop::Kind::followUp);
             s.facts.dayOver = s.facts.dayReview = true;
             s.facts.letGoShown = true;
             s.facts.snoozedShown = true;
         },
         {"listHeader", "cards", "teamInbox", "waitingHeader", "waitingCards", "dayReview", "letGoLine",
          "snoozedLine"}},
        {"promise groups: owed to you goes to the waits, the team inbox after them",
         [](Scene& s) {
             s.in.groupsOn = true;
             s.in.needsYou = cards(2);
             // Three groups go in and two promiseGroup parts come out. The owed-to-you card, c10,
             // is shown by the waiting section instead, so the same card is also given in
             // followUps and waiting. The plain cards part is absent, since the groups take over
             // what needsYou would show.
             s.in.groups = {{PromiseLens::Direction::youOwe, cards(2)},
                            {PromiseLens::Direction::owedToYou, cards(1, 10)},
                            {PromiseLens::Direction::handedOff, cards(1, 20)}};
             s.in.followUps = s.in.waiting = cards(1, 10, Loop::Kind::followUp);
             s.in.teamInbox = cards(1, 40);
         },
         {"listHeader", "promiseGroup", "promiseGroup", "waitingHeader", "waitingCards", "teamInbox"}},
        {"the tray's newer look: only the first rows, no waits or closing lines",
         [](Scene& s) {
             // The compact look is given waits, a snoozed line and a let-go line that would
             // otherwise close the list. It keeps just the cards, without even the head row or a
             // toggle for its five cards.
             s.in.menuGlass = true;
             s.in.needsYou = cards(5);
             s.in.followUps = s.in.waiting = cards(1, 10, Loop::Kind::followUp);
             s.facts.snoozedShown = true;
             s.facts.letGoShown = true;
         },
         {"cards"}},
    };
    for (const SceneCase& c : cases)
        expectParts(c, [](Scene& s) { return list::listSections(s.facts, s.state, s.in); });
}

// The list folds after six cards. Seven leave one hidden, giving "Show 1 more", and nine leave
// three. Six show whole with no toggle, as a fold that hides nothing would be a dead button. Once
// all are shown the toggle stays, so that the list can be folded again.
TEST(PanelListSections, ShowAllAndTheToggle) {
    struct Case {
        int count;
        bool showAll;
        std::size_t rows;
        const char* button; // empty: no toggle
        const char* help;
    };
    const Case cases[] = {
        {6, false, 6, "", ""},
        {7, false, 6, "Show 1 more", "Show everything that needs you"},
        {9, false, 6, "Show 3 more", "Show everything that needs you"},
        {7, true, 7, "Show fewer", "Show only the first 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PanelViewState state;
        state.showAll = c.showAll;
        PanelListInputs in;
        in.needsYou = cards(c.count);
        const auto parts = list::listSections({}, state, in);
        ASSERT_NE(find(parts, list::ListPart::cards), nullptr);
        EXPECT_EQ(find(parts, list::ListPart::cards)->rows.size(), c.rows);
        const ListSection* toggle = find(parts, list::ListPart::moreToggle);
        // An absent toggle is compared as an empty string, so one line covers both outcomes. Qt
        // treats a null QString and an empty one as equal, which is why QString() matches q("")
        // here.
        EXPECT_EQ(toggle ? toggle->button : QString(), q(c.button));
        EXPECT_EQ(toggle ? toggle->help : QString(), q(c.help));
    }
    // In the newer tray look only the first three rows show (more when
    // four or more coding agents ask).
    EXPECT_EQ(list::glanceItems(cards(7)).size(), 3U);
    // Five agents' cards, c0 to c4, are followed by one ordinary card, c9. Five rows come back:
    // all of the agents' cards, beyond the usual three, while the list of six is still cut short.
    std::vector<Loop> agents = cards(5);
    for (Loop& l : agents)
        l.source = Loop::Source::claudeCode;
    agents.push_back(card(9));
    EXPECT_EQ(list::glanceItems(agents).size(), 5U);
}

// With no cards needing the user the list shows a state instead, and these cases fix which one
// wins. A source that is not connected gives the setup, unless demo mode is on; the first read
// beats the end of the day; then come the celebration or the calm state, with their extras after
// them.
TEST(PanelEmptyState, StatesInOrder) {
    const SceneCase cases[] = {
        {"nothing connected", [](Scene& s) { s.facts.noSourceConnected = true; }, {"setupState"}},
        {"demo mode counts as connected",
         [](Scene& s) { s.facts.noSourceConnected = s.facts.demoMode = true; },
         {"calmState"}},
        {"the first read wins over the end of the day",
         [](Scene& s) { s.facts.readingFirstInbox = s.facts.dayOver = true; },
         {"readingState"}},
        {"day kept open: calm, and the checked line when all is clear",
         [](Scene& s) { s.facts.allClear = true; },
         {"calmState", "checkedLine"}},
        {"day over, cleared today: the share and the checked line among the extras",
         [](Scene& s) { s.facts.dayOver = s.facts.allClear = s.facts.shareable = true; },
         {"celebration", "shareClear", "checkedLine"}},
        {"a meeting under way: no calm state, the checked line stays",
         [](Scene& s) {
             // A default-made meeting is enough: it is the meeting's presence that takes the calm
             // state away, and nothing in it has to be filled in. The checked line follows
             // allClear and so remains.
             s.facts.meetingNow = Meeting{};
             s.facts.allClear = true;
         },
         {"checkedLine"}},
        {"follow-ups waiting: no calm state", [](Scene& s) { s.in.followUps = cards(1); }, {}},
        {"the day's review: its button until pressed; not cleared today, nothing to share",
         [](Scene& s) { s.facts.dayOver = s.facts.dayReview = s.facts.weekReview = true; },
         {"celebration", "weekReview", "yourDay"}},
        {"the day's review: the card once pressed",
         [](Scene& s) {
             // The review has two forms. Until the user presses its button the list offers
             // "yourDay", as in the case above; with showsDayReview set, the review card stands in
             // that place. Sharing depends on its own flag, so it appears here and not above.
             s.facts.dayOver = s.facts.dayReview = s.facts.shareable = true;
             s.state.showsDayReview = true;
         },
         {"celebration", "shareClear", "dayReview"}},
        {"two panes in the glass look: the celebration alone",
         [](Scene& s) {
             // The review and the checked line are both due here, and the two-pane glass look
             // still leaves them out. With one glass pane, in the next case, the celebration is
             // followed by the book offer.
             s.facts.dayOver = s.facts.dayReview = s.facts.allClear = true;
             s.state.twoPanes = s.state.glassSea = true;
         },
         {"celebration"}},
        {"one glass pane: the book offer", [](Scene& s) { s.facts.dayOver = s.state.glassSea = true; },
         {"celebration", "bookOffer"}},
        {"the tray's newer look: the celebration alone",
         [](Scene& s) { s.facts.dayOver = s.facts.dayReview = s.in.menuGlass = true; },
         {"celebration"}},
    };
    for (const SceneCase& c : cases)
        expectParts(c, [](Scene& s) { return list::emptyListParts(s.facts, s.state, s.in); });
}

// The detail line follows what is still open: with a follow-up left it speaks of a plan in either
// look, and with none the glass look leaves it blank. The pill follows the streak: 5 reads as "the
// last 5 work days", 3 as "3 of the last 5", while 1 and the negative value give no pill.
TEST(PanelEmptyState, TheCelebrationsLinesAndItsPillByTheLook) {
    struct Case {
        bool glass;
        bool later;
        qint64 streak;
        const char* detail;
        const char* pill;
    };
    const Case cases[] = {
        {false, false, 5, "Nothing is open. Enjoy the quiet.", "Brenvix the last 5 work days"},
        {true, false, 3, "", "Brenvix 3 of the last 5 work days"},
        {true, true, 1, "Everything open has a plan.", ""},
        {false, true, -2, "Everything open has a plan.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        PanelListFacts facts;
        facts.dayOver = true;
        facts.streak = c.streak;
        // The ready-made moment passes through to the faint line unchanged; the list does not work
        // out the time itself.
        facts.clearMoment = QStringLiteral("Clear at 3:10 PM");
        PanelViewState state;
        state.glassSea = c.glass;
        PanelListInputs in;
        // A single follow-up is what makes the card say that everything open has a plan. It does
        // not take the celebration away, whereas in the table above a follow-up does take away the
        // calm state.
        if (c.later)
            in.followUps = cards(1);
        const auto parts = list::emptyListParts(facts, state, in);
        const ListSection* card = find(parts, list::ListPart::celebration);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->title, QStringLiteral("You're clear"));
        EXPECT_EQ(card->detail, q(c.detail));
        EXPECT_EQ(card->faint, QStringLiteral("Clear at 3:10 PM"));
        EXPECT_EQ(card->pill, q(c.pill));
    }
}

// The setup has one main button and a separate list of further buttons, each found by its key. The
// "trySample" key matters beyond this test, since the section model's pressButton is called with
// the same key to turn the sample cards on.
TEST(PanelEmptyState, TheSetupOffersSampleDataAndTheReadingLineFollowsTheNotifications) {
    PanelListFacts facts;
    facts.noSourceConnected = true;
    const auto setup = list::emptyListParts(facts, PanelViewState{}, {});
    ASSERT_EQ(setup.size(), 1U);
    EXPECT_EQ(setup[0].button, q("Connect accounts"));
    ASSERT_EQ(setup[0].buttons.size(), 1U);
    EXPECT_EQ(setup[0].buttons[0].key, q("trySample"));
    EXPECT_EQ(setup[0].buttons[0].title, q("Try with sample data"));
    EXPECT_EQ(setup[0].buttons[0].help, q("Fill the list with sample cards; turn them off in Settings"));

    // Clearing the facts first matters: noSourceConnected would otherwise still be set from the
    // setup check, and the reading state would be tested on a mixed set of facts.
    facts = {};
    facts.readingFirstInbox = true;
    for (const bool notified : {false, true}) {
        SCOPED_TRACE(notified);
        PanelViewState state;
        // This flag changes just the wording. The promise to tell the user when the reading is
        // done is made only when a notification can reach them; otherwise the line says that
        // things will appear here.
        state.notificationsAllowed = notified;
        const auto parts = list::emptyListParts(facts, state, {});
        ASSERT_EQ(parts.size(), 1U);
        EXPECT_EQ(parts[0].detail,
                  notified ? q("The first look takes a minute or two. Close this if you like: Brenvix tells you "
                               "when it's done.")
                           : q("The first look takes a minute or two. Anything that needs you will appear here."));
    }
}

// An override, when there is one, decides alone: false keeps the evening open and true ends the
// morning. Without one the clock decides, with 19:00 over and 10:00 not. The times are built as
// local times, so they mean evening and morning in whatever time zone the test runs.
TEST(PanelEmptyState, TheDayIsOverByOverrideOrTime) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    const QDateTime evening(QDate(2026, 6, 10), QTime(19, 0));
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    struct Case {
        const char* what;
        QDateTime now;
        std::optional<bool> override;
        bool over;
    };
    const Case cases[] = {
        {"after the wind-down time", evening, std::nullopt, true},
        {"before it", morning, std::nullopt, false},
        {"kept open by hand after it", evening, false, false},
        {"ended by hand before it", morning, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock has to be set before the override's day below, which is worked out from it.
        // One model serves all the cases, so the clock and the override are both set anew each
        // time, including back to no override.
        coreState(model).exactNow = Timestamp::fromUnixSeconds(double(c.now.toSecsSinceEpoch()));
        dayState(model).setShutdownOverride(c.override);
        // An override is kept together with the number of the day it was made for. Here that is
        // the model's own current day, so the override in each case concerns the very day being
        // asked about.
        dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(model).exactNow));
        const PanelListFacts facts = list::panelListFacts(model);
        EXPECT_EQ(facts.dayOver, c.over);
        // Over with nothing needing the user: the day is done.
        EXPECT_EQ(facts.dayIsDone, c.over);
    }
}

// The function does two separate things: it picks the tab in the model and runs the caller's
// callback to open the window. The counter shows that the callback runs exactly once.
TEST(PanelEmptyState, ConnectOpensTheAccountsTab) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    int opened = 0;
    list::openAccountSettings(model, [&] { ++opened; });
    EXPECT_EQ(listState(model).settingsTab(), q("accounts"));
    EXPECT_EQ(opened, 1);
}

// The waits fold after six, just as the cards do, but with their own flag, showAllWaiting, and
// their own help text. When the day is done the whole section shrinks to one sentence: nine waits
// give no header, no rows and no toggle.
TEST(WaitingSection, SixSevenAndTheDayDone) {
    struct Case {
        const char* what;
        int waiting;
        bool showAll;
        bool dayDone;
        QStringList parts;
        std::size_t rows;
        const char* button;
        const char* help;
    };
    const Case cases[] = {
        {"six", 6, false, false, {"waitingHeader", "waitingCards"}, 6, "", ""},
        {"seven", 7, false, false, {"waitingHeader", "waitingCards", "waitingToggle"}, 6, "Show 1 more",
         "Show everyone you're waiting on"},
        {"seven, all shown", 7, true, false, {"waitingHeader", "waitingCards", "waitingToggle"}, 7, "Show fewer",
         "Show only the first 6"},
        {"the day done: one sentence", 9, false, true, {"stillWaiting"}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelListFacts facts;
        facts.dayIsDone = c.dayDone;
        PanelViewState state;
        state.showAllWaiting = c.showAll;
        PanelListInputs in;
        // Both lists are filled because they play different parts: the next test shows that
        // waiting items without follow-ups bring up no section at all.
        in.followUps = in.waiting = cards(c.waiting, 0, Loop::Kind::followUp);
        const auto parts = list::waitingSection(facts, state, in);
        EXPECT_EQ(names(parts).join(u' ').toStdString(), c.parts.join(u' ').toStdString());
        const ListSection* rows = find(parts, list::ListPart::waitingCards);
        // A section that is absent counts as zero rows, so the case with the single sentence can
        // use the same check as the others.
        EXPECT_EQ(rows ? rows->rows.size() : 0U, c.rows);
        const ListSection* toggle = find(parts, list::ListPart::waitingToggle);
        EXPECT_EQ(toggle ? toggle->button : QString(), q(c.button));
        EXPECT_EQ(toggle ? toggle->help : QString(), q(c.help));
    }
}

TEST(WaitingSection, AbsentHeaderPaddingAndSentence) {
    const PanelViewState state;
    PanelListInputs in;
    in.waiting = cards(2, 0, Loop::Kind::followUp);
    // Waiting items from the owed-to-you group, but no follow-ups.
    EXPECT_TRUE(list::waitingSection({}, state, in).empty());
    in.followUps = in.waiting;
    for (const bool gone : {true, false}) {
        // The conditional picks one of the two fields and the assignment sets it, so the first
        // round hides the section through anythingToShow and the second through menuGlass. Working
        // on a copy keeps each flag on its own and leaves the original inputs usable below.
        PanelListInputs hidden = in;
        (gone ? hidden.anythingToShow : hidden.menuGlass) = true;
        EXPECT_TRUE(list::waitingSection({}, state, hidden).empty());
    }
    // With no cards above it the section needs no gap. Once a card needs the user, in the lines
    // below, the header gets a padding of 4 to stand apart from what comes before it.
    EXPECT_EQ(list::waitingSection({}, state, in).front().topPadding, 0);
    in.needsYou = cards(1, 20);
    in.groupsOn = true;
    // The header is copied out, because the vector it comes from is gone once the statement ends.
    // With promise groups on, its title becomes "Owed to you" in place of "Waiting on", and its
    // count is the two waiting cards.
    const ListSection header = list::waitingSection({}, state, in).front();
    EXPECT_EQ(header.topPadding, 4);
    EXPECT_EQ(header.title, q("Owed to you"));
    EXPECT_EQ(header.count, 2);

    // For one card the sentence uses the first name alone, so Ana Lima becomes Ana. For several it
    // gives a number instead. That number follows the cards and not distinct names: both cards
    // here belong to Ana Lima and the line still says 2 people.
    EXPECT_EQ(list::stillWaitingSentence(cards(1)), q("Still waiting on Ana. Brenvix will tell you when they reply."));
    EXPECT_EQ(list::stillWaitingSentence(cards(2)),
              q("Still waiting on 2 people. Brenvix will tell you when they reply."));
}

// A focused card and a card being sent each stand alone and split the run around them. With five
// cards and the third focused, the two above become first and last, and so do the two below. With
// the middle one of three being sent, each neighbour is left alone too. A due plan drops the
// focus, so c1 is an ordinary middle row there.
TEST(CardStacks, PositionsAroundTheFocusedAndTheSent) {
    using P = RowPosition;
    struct Case {
        const char* what;
        int count;
        std::optional<int> sending;
        std::optional<int> focused;
        bool planDue;
        std::vector<P> positions;
        std::optional<int> shownFocus;
    };
    const Case cases[] = {
        {"focused in the middle of five", 5, {}, 2, false, {P::first, P::last, P::alone, P::first, P::last}, 2},
        {"one being sent between two", 3, 1, {}, false, {P::alone, P::alone, P::alone}, {}},
        {"one card", 1, {}, {}, false, {P::alone}, {}},
        {"plan due: nothing focused, the sent still apart", 4, 3, 1, true, {P::first, P::middle, P::last, P::alone},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Loop> items = cards(c.count);
        if (c.sending)
            items[std::size_t(*c.sending)].status = Loop::Status::sending;
        // The case gives an index, which is turned into the card's id here because cardStack finds
        // the focused card by id. No index becomes an empty optional, meaning that nothing is
        // focused.
        const std::optional<QString> focused =
            c.focused ? std::optional<QString>(items[std::size_t(*c.focused)].id) : std::nullopt;
        const auto rows = list::cardStack(items, c.planDue, focused);
        std::vector<P> positions;
        std::optional<int> shown;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            positions.push_back(rows[i].position);
            if (rows[i].focused)
                shown = int(i);
        }
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(shown, c.shownFocus);
    }
}

// The stored focus can name a card that is no longer in the list. It is then treated as no focus,
// so callers do not have to check for a stale id themselves.
TEST(CardStacks, FocusCountsOnlyOnTheShownList) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops(cards(2));
    coreState(model).setFocusedLoopID(q("c1"));
    EXPECT_EQ(list::focusedListedId(model), q("c1"));
    coreState(model).setFocusedLoopID(q("gone"));
    EXPECT_EQ(list::focusedListedId(model), std::nullopt);
}

// A run of cards follows a new order with as few moves as a person would
// count: one card going down or coming up is one move, whichever way.
TEST(CardStackModel, ACardChangingItsPlaceIsOneMove) {
    struct Case {
        const char* from;
        const char* to;
        // An upper limit, not an exact count. Turning "abcdef" into "fedcba" allows five moves,
        // since one card can stay put while the others move round it. "bdcfe" allows two: a is
        // removed, which is no move, and then the pairs c, d and e, f swap.
        int moves;
    };
    const Case cases[] = {
        {"abcdef", "bcdefa", 1}, {"abcdef", "bcdaef", 1}, {"abcdef", "fabcde", 1}, {"abcdef", "bacdef", 1},
        {"abcdef", "acdxbef", 1}, {"abcdef", "fedcba", 5}, {"abcdef", "bdcfe", 2},
    };
    // Each letter becomes a row whose id is that letter, so an order can be written as a word and
    // read back as one.
    const auto rowsOf = [](const char* ids) {
        std::vector<list::StackRow> rows;
        for (const char* c = ids; *c; ++c) {
            list::StackRow row;
            row.id = QString(QChar::fromLatin1(*c));
            rows.push_back(row);
        }
        return rows;
    };
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    for (const Case& c : cases) {
        CardStackModel stack(model);
        // The starting order goes in before the tester and the spy are attached, so what gets
        // counted is just the step from one order to the next. A new stack for each case keeps the
        // counts apart.
        stack.follow(rowsOf(c.from));
        // The tester listens to the model's signals and checks that they agree with its rows. In
        // fatal mode a mismatch ends the program at once, so a move announced with wrong positions
        // cannot pass merely because the final order is right.
        QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy moves(&stack, &QAbstractItemModel::rowsMoved);
        stack.follow(rowsOf(c.to));
        QString shown;
        for (int i = 0; i < stack.rowCount(); ++i)
            shown += stack.data(stack.index(i), CardStackModel::IdRole).toString();
        EXPECT_EQ(shown, q(c.to)) << c.from << " to " << c.to;
        EXPECT_LE(moves.count(), c.moves) << c.from << " to " << c.to;
    }
}

// Only the rows the focus may reach next make the focused part ahead: two
// either side of the focused row, the first two without one. As the focus
// or the order moves, exactly the rows whose answer changed are told.
TEST(CardStackModel, PreparedRowsFollowTheFocus) {
    // For "abcdefgh" with e focused, two rows either side gives c to g. At the ends the window is
    // cut short: a gives "abc" and h gives "fgh". Moving h to the top without changing the focus
    // gives "hab", so the window follows the row's place and not just its id.
    struct Case {
        const char* ids;      // the rows, in order
        char focused;         // the focused row's id, or 0
        const char* prepared; // the rows prepared, in order
    };
    // Each case follows the one before in the same stack.
    const Case cases[] = {
        {"abcdefgh", 0, "ab"},         {"abcdefgh", 'e', "cdefg"}, {"abcdefgh", 'a', "abc"},
        {"abcdefgh", 'h', "fgh"},      {"habcdefg", 'h', "hab"},   {"habcdefg", 0, "ha"},
        {"xhabcdefg", 'c', "abcde"},
    };
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    CardStackModel stack(model);
    QAbstractItemModelTester tester(&stack, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QString before;
    for (const Case& c : cases) {
        std::vector<list::StackRow> rows;
        for (const char* id = c.ids; *id; ++id) {
            list::StackRow row;
            row.id = QString(QChar::fromLatin1(*id));
            // A case without a focus holds 0, which matches no letter because the loop stops at
            // the string's closing zero. Every row then stays unfocused.
            row.focused = *id == c.focused;
            rows.push_back(row);
        }
        // A new spy for each case, made before the stack changes, holds just the signals of this
        // one step.
        QSignalSpy told(&stack, &QAbstractItemModel::dataChanged);
        stack.follow(std::move(rows));
        QString prepared;
        QSet<QString> toldIds;
        // The third argument of dataChanged lists the roles that changed; signals that do not name
        // PreparedRole are passed over. The first argument gives the row, so one signal counts for
        // its top row alone. Ids are looked up after follow has returned, and so against the final
        // order.
        for (const QList<QVariant>& signal : told)
            if (signal.at(2).value<QList<int>>().contains(CardStackModel::PreparedRole))
                toldIds.insert(signal.at(0).toModelIndex().data(CardStackModel::IdRole).toString());
        for (int i = 0; i < stack.rowCount(); ++i) {
            const QString id = stack.data(stack.index(i), CardStackModel::IdRole).toString();
            const bool on = stack.data(stack.index(i), CardStackModel::PreparedRole).toBool();
            if (on)
                prepared += id;
            // A row is told exactly when its answer differs from before
            // (a new row is read afresh by its view).
            if (before.contains(id) || toldIds.contains(id)) {
                EXPECT_EQ(toldIds.contains(id), on != before.contains(id)) << c.ids << " row " << id.toStdString();
            }
        }
        EXPECT_EQ(prepared, q(c.prepared)) << c.ids << " focused " << c.focused;
        // Carries this answer into the next case, where it decides which rows ought to be told.
        // The order of the table therefore matters, and a case added in the middle changes what
        // the one after it checks.
        before = prepared;
    }
}

// Views bound to the list must keep their place while it changes, so rows come and go one at a
// time and the model never resets here. The inner stack keeps its identity as well: the same
// CardStackModel serves the cards before and after the toggle appears.
TEST(PanelListSectionsModel, RowsFollowWithoutResetAndTogglesFlipTheState) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops(cards(7));
    PanelViewState state;
    // The model works on the caller's own view state, since pressing the toggle below changes this
    // very variable. The state must therefore outlive the model, which declaring it first ensures.
    PanelListSectionsModel sections(model, state);
    QSignalSpy resets(&sections, &QAbstractItemModel::modelReset);
    PanelListInputs in;
    in.needsYou = cards(6);
    sections.setInputs(in);
    CardStackModel* stack = sections.stack(q("cards"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->rowCount(), 6);

    QSignalSpy inserted(&sections, &QAbstractItemModel::rowsInserted);
    // The seventh card does not reach the stack, which stays folded at six. The one visible change
    // in the outer list is the new toggle row, hence a single insertion.
    in.needsYou = cards(7);
    sections.setInputs(in);
    EXPECT_EQ(inserted.count(), 1); // the toggle
    EXPECT_EQ(sections.stack(q("cards")), stack);

    QSignalSpy cardsInserted(stack, &QAbstractItemModel::rowsInserted);
    sections.press(q("moreToggle"));
    EXPECT_TRUE(state.showAll);
    // Lets queued work run before the rows are counted. The flag flips as soon as the toggle is
    // pressed, and the stack is checked after this turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->rowCount(), 7);
    EXPECT_EQ(cardsInserted.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    // Each row carries its card's own view, kept while the row stays.
    const QVariant first = stack->data(stack->index(0), CardStackModel::CardRole);
    EXPECT_NE(first.value<LoopCardView*>(), nullptr);
    EXPECT_EQ(stack->data(stack->index(0), CardStackModel::CardRole).value<LoopCardView*>(),
              first.value<LoopCardView*>());

    QSignalSpy rects(&sections, &PanelListSectionsModel::rowRectReported);
    // The same rectangle is reported twice on purpose. A repeat that changes nothing must not be
    // announced again, or listeners would be woken on each layout pass for no reason.
    sections.reportRowRect(q("c0"), 0, 10, 300, 60);
    sections.reportRowRect(q("c0"), 0, 10, 300, 60);
    EXPECT_EQ(rects.count(), 1);
    EXPECT_EQ(sections.rowRects().value(q("c0")), QRectF(0, 10, 300, 60));
}

// One card changing tells only that card's view: the other rows of the run
// keep what they show and are not drawn again. A card's view that shows
// nothing new tells nothing, and one whose focus flips tells it.
TEST(PanelListSectionsModel, OneCardChangingTellsOnlyItsOwnView) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops(cards(5));
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    in.needsYou = cards(5);
    sections.setInputs(in);
    CardStackModel* stack = sections.stack(q("cards"));
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->rowCount(), 5);
    std::vector<LoopCardView*> views;
    // The spies are held by pointer because a QSignalSpy cannot be copied into a vector. Each is
    // tied to one card's view, so the counts below line up with the rows c0 to c4.
    std::vector<std::unique_ptr<QSignalSpy>> told;
    for (int i = 0; i < 5; ++i) {
        views.push_back(stack->data(stack->index(i), CardStackModel::CardRole).value<LoopCardView*>());
        ASSERT_NE(views.back(), nullptr);
        told.push_back(std::make_unique<QSignalSpy>(views.back(), &LoopCardView::changed));
    }
    // Counts add up over the whole test and are not cleared between steps. The 1 for c2 therefore
    // appears again in the later expectations, and only a number that has grown means something
    // new.
    const auto counts = [&told] {
        std::vector<int> out;
        for (const auto& spy : told)
            out.push_back(int(spy->count()));
        return out;
    };

    changeLoop(model, q("c2"), [](Loop& l) { l.title = QStringLiteral("Budget, the second draft"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(views[2]->title(), q("Budget, the second draft"));

    // A change to nothing any card shows tells none.
    changeLoop(model, q("c3"), [](Loop& l) { l.title = QStringLiteral("Item 3"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 1, 0, 0}));

    // Focus is set directly on the view and not through the model, so its signal is expected at
    // once, without turning the event loop.
    views[4]->setFocused(true);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 1, 0, 1}));
}

// While the plan is due the list opens with the day's card: today's date
// and the button that starts the day, which puts the card away.
TEST(PanelListSectionsModel, TheDayPlanCardStartsTheDay) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    in.planDueHere = true;
    sections.setInputs(in);
    ASSERT_GT(sections.rowCount(), 0);
    const QModelIndex first = sections.index(0);
    const QHash<int, QByteArray> roles = sections.roleNames();
    // Looks a role up by its name, as a QML view would, so the names themselves are under test as
    // well as the values.
    const auto value = [&](const char* name) {
        return sections.data(first, roles.key(name)).toString();
    };
    EXPECT_EQ(value("key"), q("dayPlan"));
    EXPECT_EQ(value("delegate"), q("dayPlan"));
    // The weekday and the date, in words.
    const QString today = value("title");
    // Some languages spell a weekday differently on its own and within a date. Either form is
    // accepted, so the test does not depend on the language of the machine it runs on.
    EXPECT_TRUE(today.contains(QLocale::system().standaloneDayName(QDate::currentDate().dayOfWeek())) ||
                today.contains(QLocale::system().dayName(QDate::currentDate().dayOfWeek())))
        << today.toStdString();
    EXPECT_EQ(value("button"), q("Start my day"));
    EXPECT_FALSE(dayState(model).planStartedDay());
    // Pressing a section by its key runs that section's main action. For the day plan that marks
    // the day as started in the model; the view state is not involved.
    sections.press(q("dayPlan"));
    EXPECT_TRUE(dayState(model).planStartedDay());
}

// The day plan card reads the model only while its part shows: hidden, it
// follows no change; shown again, it shows the list as it is now.
TEST(PanelListSectionsModel, TheDayPlanCardCatchesUpWhenItsPartComesBack) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    in.planDueHere = true;
    sections.setInputs(in);
    DayPlanCardView* card = sections.dayPlanCard();
    ASSERT_TRUE(card->drawn());
    const QString before = card->card().value(q("summary")).toString();

    // Taking the part out of the list is what stops the card from being drawn. The card object
    // itself stays, which is why the same pointer can still be asked below for its last summary.
    in.planDueHere = false;
    sections.setInputs(in);
    EXPECT_FALSE(card->drawn());
    QSignalSpy changed(card, &DayPlanCardView::changed);
    coreState(model).setLoops(cards(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0) << "a hidden card reads nothing";
    EXPECT_EQ(card->card().value(q("summary")).toString(), before);

    in.planDueHere = true;
    // The inputs are built by hand in this test, so the list of cards has to be fetched again from
    // the model that changed meanwhile. Otherwise the section would be given an empty list beside
    // a model with three loops.
    in.needsYou = needsYou(model);
    sections.setInputs(in);
    EXPECT_TRUE(card->drawn());
    // Coming back into view brings one catch-up signal, however much was missed while hidden.
    EXPECT_EQ(changed.count(), 1);
    const QString now = card->card().value(q("summary")).toString();
    EXPECT_NE(now, before);
    EXPECT_EQ(now, day::dayPlanCardModel(model).summary);
    // Shown, it follows each change again.
    coreState(model).setLoops(cards(1));
    // Compared with a summary worked out afresh from the model, and without turning the event loop
    // first, so a card that is shown is expected to be up to date straight away.
    EXPECT_EQ(card->card().value(q("summary")).toString(), day::dayPlanCardModel(model).summary);
}

// "key" or "key(icon)" for each button, then "| " and each menu title.
QString buttonsText(const ListSection& s) {
    // Buttons appear by key and menu entries by title, so an expected text can read
    // "goThrough(icon) leaveForTomorrow | Not for me: all 3". A section with neither gives an
    // empty string.
    QStringList out;
    for (const list::PartButton& b : s.buttons)
        out.push_back(b.iconOnly ? b.key + QStringLiteral("(icon)") : b.key);
    for (const list::PartButton& m : s.menu)
        out.push_back(QStringLiteral("| ") + m.title);
    return out.join(u' ');
}

// Going through the cards needs at least two of them, no classic look and no due plan. The menu
// goes by putAwayCount instead: 1 or 0 gives none, and 2 or more gives "Not for me". When the day
// is over the title turns to "Still open", and the deck shrinks to its symbol only if "Leave for
// tomorrow" stands beside it.
TEST(PanelListHead, TitleButtonsAndMenuByTheDay) {
    struct Case {
        const char* what;
        int cards;
        bool dayOver, classic, planDue, listed;
        // Given apart from the number of cards, because the two can differ: the due-plan case has
        // five cards but just one to put away, so no menu is offered.
        qint64 putAway;
        const char* title;
        const char* buttons;
    };
    const Case cases[] = {
        {"one card: nothing to go through", 1, false, false, false, true, 1, "Up next", ""},
        {"two cards", 2, false, false, false, true, 2, "Up next", "goThrough | Not for me: all 2"},
        {"classic look hides the deck", 5, false, true, false, true, 5, "Up next", "| Not for me: all 5"},
        {"plan due hides the deck", 5, false, false, true, true, 1, "Up next", ""},
        {"winding down with a card left: the deck as its symbol, and tomorrow", 3, true, false, false, true, 3,
         "Still open", "goThrough(icon) leaveForTomorrow | Not for me: all 3"},
        {"winding down with only agents or the edited card left", 3, true, false, false, false, 0, "Still open",
         "goThrough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelListFacts facts;
        facts.dayOver = c.dayOver;
        facts.classicLook = c.classic;
        facts.editingLoopIsListed = c.listed;
        facts.putAwayCount = c.putAway;
        PanelListInputs in;
        in.needsYou = cards(c.cards);
        in.planDueHere = c.planDue;
        const auto parts = list::listSections(facts, PanelViewState{}, in);
        const ListSection* head = find(parts, ListPart::listHeader);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->title, q(c.title));
        // A count of -1 means that the head shows no number. The promise view's test relies on the
        // same rule when it leaves a negative count out of the text.
        EXPECT_EQ(head->count, -1);
        EXPECT_EQ(buttonsText(*head), q(c.buttons));
    }
    // The texts as the user reads them.
    PanelListFacts facts;
    facts.dayOver = facts.editingLoopIsListed = true;
    facts.putAwayCount = 4;
    PanelListInputs in;
    in.needsYou = cards(4);
    // The star copies the section while the temporary vector still exists. Keeping the pointer
    // instead would leave it dangling after this statement.
    const ListSection head = *find(list::listSections(facts, PanelViewState{}, in), ListPart::listHeader);
    ASSERT_EQ(head.buttons.size(), 2U);
    EXPECT_EQ(head.buttons[0].title, q("Go through them"));
    EXPECT_EQ(head.buttons[0].symbol, q("rectangle.stack"));
    EXPECT_EQ(head.buttons[0].help, q("One card at a time: Return does it, L puts it off to tomorrow, S skips"));
    EXPECT_EQ(head.buttons[1].title, q("Leave for tomorrow"));
    EXPECT_EQ(head.buttons[1].symbol, q("moon.zzz"));
    EXPECT_EQ(head.buttons[1].help,
              q("Everything left (but coding agents) comes back with tomorrow's plan, with Undo"));
    EXPECT_EQ(head.menuHelp, q("More for everything in the list"));
    EXPECT_EQ(head.menu.at(0).help, q("Put away everything in the list, waiting on included, with Undo. Agents "
                                      "waiting for an answer stay."));
}

// In one pane the head row takes over the title and count of the first group that is not owed to
// the user, and that group's own heading is then blank to avoid saying it twice. Owed-to-you
// groups are skipped even when they come first. In two panes there is no head to carry it, so each
// group keeps its heading.
TEST(PanelListHead, PromiseViewTitlesAndGroupHeadings) {
    using D = PromiseLens::Direction;
    struct Case {
        const char* what;
        bool twoPanes;
        bool dayOver;
        std::vector<PromiseLens::Group> groups;
        const char* head; // empty: no head row
        QStringList groupTitles;
    };
    const Case cases[] = {
        {"one pane: the head carries the first group", false, false,
         {{D::youOwe, cards(2)}, {D::handedOff, cards(1, 10)}}, "You owe 2", {"", "Handed off 1"}},
        {"handed off first", false, false, {{D::owedToYou, cards(1, 20)}, {D::handedOff, cards(3, 10)}},
         "Handed off 3", {""}},
        {"only owed to you: the plain title", false, true, {{D::owedToYou, cards(1, 20)}}, "Still open", {}},
        {"two panes: no head, every group headed", true, false,
         {{D::youOwe, cards(2)}, {D::handedOff, cards(1, 10)}}, "", {"You owe 2", "Handed off 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelListFacts facts;
        facts.dayOver = c.dayOver;
        PanelViewState state;
        state.twoPanes = c.twoPanes;
        PanelListInputs in;
        in.groupsOn = true;
        // These three cards are not the ones in the groups. The counts expected in the headings
        // come from the groups, so a head that counted needsYou would show 3 and fail the first
        // case.
        in.needsYou = cards(3);
        in.groups = c.groups;
        const auto parts = list::listSections(facts, state, in);
        const ListSection* head = find(parts, ListPart::listHeader);
        // Title and count are joined as "You owe 2". A missing head and an empty expectation both
        // come out as an empty string, so the two-pane case needs no check of its own.
        EXPECT_EQ(head ? (head->title + (head->count < 0 ? QString() : QStringLiteral(" %1").arg(head->count)))
                       : QString(),
                  q(c.head));
        QStringList titles;
        for (const ListSection& p : parts)
            if (p.part == ListPart::promiseGroup)
                titles.push_back(p.title.isEmpty() ? QString() : p.title + QStringLiteral(" %1").arg(p.count));
        EXPECT_EQ(titles, c.groupTitles);
    }
}

// Both layouts fold after six cards but label it differently. In one pane the text itself changes
// between "Show 1 more" and "Show fewer". In two panes it stays "1 can wait", and the turned flag
// and the help text tell whether the fold is open. At twelve cards the one-pane label also speaks
// of the six hidden ones as things that can wait.
TEST(PanelListFold, SixAndSevenInOneAndTwoPanes) {
    struct Case {
        const char* what;
        int cards;
        bool twoPanes, showAll, groups;
        std::size_t rows;
        const char* button; // empty: no fold
        const char* help;
        // Set only for an open fold in two panes. In one pane it stays false even when everything
        // shows, since the label already says so.
        bool turned;
    };
    const Case cases[] = {
        {"six: whole, no fold", 6, false, false, false, 6, "", "", false},
        {"six in two panes", 6, true, false, false, 6, "", "", false},
        {"seven", 7, false, false, false, 6, "Show 1 more", "Show everything that needs you", false},
        {"seven, all shown", 7, false, true, false, 7, "Show fewer", "Show only the first 6", false},
        {"seven in two panes", 7, true, false, false, 6, "1 can wait", "Show the 1 that can wait", false},
        {"seven in two panes, all shown", 7, true, true, false, 7, "1 can wait", "Fold away the 1 that can wait",
         true},
        {"what you owe folds the same", 8, false, false, true, 6, "Show 2 more", "Show everything that needs you",
         false},
        {"a busy list of things that can wait", 12, false, false, false, 6, "Show 6 that can wait",
         "Show everything that needs you", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelViewState state;
        state.twoPanes = c.twoPanes;
        state.showAll = c.showAll;
        PanelListInputs in;
        in.needsYou = cards(c.cards);
        // What the user owes takes the place of the plain cards and folds by the same rule. The
        // handed-off group has nine cards, well past six, to show that it is not folded.
        if (c.groups) {
            in.groupsOn = true;
            in.groups = {{PromiseLens::Direction::youOwe, in.needsYou},
                         {PromiseLens::Direction::handedOff, cards(9, 50)}};
        }
        const auto parts = list::listSections({}, state, in);
        // For groups this finds the first one, which is what the user owes. The handed-off group
        // has the same part and comes later, so its nine rows are not the ones counted here.
        const ListSection* rows = find(parts, c.groups ? ListPart::promiseGroup : ListPart::cards);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->rows.size(), c.rows);
        const ListSection* fold = find(parts, ListPart::moreToggle);
        EXPECT_EQ(fold ? fold->button : QString(), q(c.button));
        EXPECT_EQ(fold ? fold->help : QString(), q(c.help));
        EXPECT_EQ(fold && fold->turned, c.turned);
        if (fold) {
            EXPECT_EQ(fold->look, c.twoPanes ? q("link") : q("quiet"));
        }
        if (c.groups) { // the handed-off group shows whole, with no fold of its own
            EXPECT_EQ(std::count_if(parts.begin(), parts.end(),
                                    [](const ListSection& p) { return p.part == ListPart::moreToggle; }),
                      1);
        }
    }
}

// The label depends on the hidden cards, the length of the whole list and the ids that lead. Five
// hidden out of 10 gives "more"; out of 11 they "can wait". A leading card among the hidden, c8,
// turns it back to "more", while c0 does not, as it is already in view. With nothing hidden there
// is no number to give.
TEST(PanelListFold, TheLabelSaysMoreWhileAHiddenCardLeads) {
    const std::vector<Loop> hidden = cards(5, 6);
    EXPECT_EQ(day::foldLabelFor({}, 12, {}), q("Show more"));
    EXPECT_EQ(day::foldLabelFor(hidden, 10, {}), q("Show 5 more"));
    EXPECT_EQ(day::foldLabelFor(hidden, 11, {}), q("Show 5 that can wait"));
    EXPECT_EQ(day::foldLabelFor(hidden, 11, {q("c8")}), q("Show 5 more"));
    EXPECT_EQ(day::foldLabelFor(hidden, 11, {q("c0")}), q("Show 5 that can wait"));

    // An open recap of a meeting that ended earlier today leads.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).exactNow = Timestamp::fromUnixSeconds(1781100000); // a midday
    // Eleven is the smallest list in which leading cards are looked for, so taking one card away
    // further down is enough to switch the search off.
    std::vector<Loop> needs = cards(11);
    // The ninth card lies past the first six and so would sit under the fold. It becomes a recap
    // whose meeting ended shortly before the model's present moment.
    Loop& recap = needs[8];
    recap.kind = Loop::Kind::recap;
    RecapRef ref;
    ref.meetingEnd = coreState(model).exactNow - 600;
    recap.recap = ref;
    EXPECT_TRUE(day::foldLeads(model, needs).contains(recap.id));
    // Removes the last card, c10, and not the recap, which is still in the list. The empty answer
    // that follows is therefore due to the length alone.
    needs.pop_back();
    EXPECT_TRUE(day::foldLeads(model, needs).isEmpty()); // below 11 cards nobody is looked for
}

// The menu acts on all the waits at once, so it is offered from two upwards and in one pane alone.
// Its title carries the number of waits that it would close.
TEST(WaitingSection, HeadMenuStopsWaitingOnAll) {
    struct Case {
        const char* what;
        int waiting;
        bool twoPanes;
        const char* menu;
    };
    const Case cases[] = {
        {"one: no menu", 1, false, ""},
        {"two", 2, false, "| Stop waiting on all 2"},
        {"two panes: no menu", 3, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelViewState state;
        state.twoPanes = c.twoPanes;
        PanelListInputs in;
        in.followUps = in.waiting = cards(c.waiting, 0, Loop::Kind::followUp);
        const auto parts = list::waitingSection({}, state, in);
        const ListSection& head = parts.front();
        EXPECT_EQ(head.title, q("Waiting on"));
        EXPECT_EQ(buttonsText(head), q(c.menu));
        if (!head.menu.empty()) {
            EXPECT_EQ(head.menuHelp, q("More for everyone you're waiting on"));
            EXPECT_EQ(head.menu[0].help, q("Close every follow-up you're waiting on, with Undo"));
        }
    }
}

TEST(TeamInboxSection, HeadingChevronsAndFold) {
    struct Case {
        const char* what;
        int cards;
        bool open, showAll;
        QStringList parts;
        const char* symbol;
        const char* help;
        const char* hint;
        // Holds the button's text and its help joined by a slash, or nothing when no toggle is
        // expected.
        const char* toggle;
    };
    const Case cases[] = {
        {"closed", 3, false, false, {"teamInbox"}, "chevron.down",
         "Show mail to your team inbox. It doesn't count toward what needs you.", "Shows its cards", ""},
        {"open", 3, true, false, {"teamInbox", "teamInboxCards"}, "chevron.up", "Hide mail to your team inbox",
         "Hides its cards", ""},
        {"open with seven", 7, true, false, {"teamInbox", "teamInboxCards", "teamInboxToggle"}, "chevron.up",
         "Hide mail to your team inbox", "Hides its cards", "Show 1 more/Show all the mail to your team inbox"},
        {"open with seven, all shown", 7, true, true, {"teamInbox", "teamInboxCards", "teamInboxToggle"},
         "chevron.up", "Hide mail to your team inbox", "Hides its cards", "Show fewer/Show only the first 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelListFacts facts;
        facts.teamInboxName = q("support@firm.example");
        facts.teamInboxOpen = c.open;
        PanelViewState state;
        state.showAllTeam = c.showAll;
        PanelListInputs in;
        in.teamInbox = cards(c.cards, 30);
        QStringList parts;
        // The heading, the cards and the toggle all have ids that begin with "teamInbox", so the
        // prefix picks out this section's parts and ignores whatever else the list holds. The
        // table therefore lists ids here, not part names.
        for (const ListSection& p : list::listSections(facts, state, in))
            if (p.id.startsWith(QLatin1String("teamInbox")))
                parts.push_back(p.id);
        EXPECT_EQ(parts, c.parts);
        const auto all = list::listSections(facts, state, in);
        const ListSection& head = *find(all, ListPart::teamInbox);
        EXPECT_EQ(head.title, q("support@firm.example"));
        EXPECT_EQ(head.count, c.cards);
        EXPECT_EQ(head.symbol, q(c.symbol));
        EXPECT_EQ(head.help, q(c.help));
        EXPECT_EQ(head.accessibleName, QStringLiteral("support@firm.example, %1").arg(c.cards));
        EXPECT_EQ(head.accessibleHint, q(c.hint));
        const ListSection* rows = find(all, ListPart::teamInboxCards);
        if (rows) {
            // Seven cards give six rows while folded and seven when all are shown; three give
            // three either way. The heading's count above is the full number in each case,
            // whatever the fold hides.
            EXPECT_EQ(rows->rows.size(), std::size_t(c.showAll ? c.cards : std::min(c.cards, 6)));
        }
        const ListSection* toggle = find(all, ListPart::teamInboxToggle);
        EXPECT_EQ(toggle ? toggle->button + u'/' + toggle->help : QString(), q(c.toggle));
    }
    // Never in the compact list; padded above when cards come before it.
    PanelListFacts facts;
    PanelListInputs in;
    in.teamInbox = cards(2, 30);
    in.needsYou = cards(2);
    // The pointer leads into a temporary, which lives until the end of the statement, so reading
    // one field here works. Storing the pointer for later would not.
    EXPECT_EQ(find(list::listSections(facts, PanelViewState{}, in), ListPart::teamInbox)->topPadding, 4);
    in.menuGlass = true;
    EXPECT_EQ(find(list::listSections(facts, PanelViewState{}, in), ListPart::teamInbox), nullptr);
}

// "a+" a row with the focus look, "s" selected, "o" opens, "~Name" a simple
// row, then the space above.
QString rowsText(const std::vector<list::StackRow>& rows) {
    // Reads as id, marks, name and then spaces: "c0o~Bo@0" is card c0, which opens, in a simple
    // row named Bo with no space above. The space below is written just when there is some, so
    // "c3+@4/4" has the focus look with 4 above and 4 below.
    QStringList out;
    for (const list::StackRow& r : rows) {
        QString t = r.id;
        if (r.focused)
            t += u'+';
        if (r.selected)
            t += u's';
        if (r.opens)
            t += u'o';
        if (r.simple)
            t += u'~' + r.name;
        t += QStringLiteral("@%1").arg(r.spaceAbove);
        if (r.spaceBelow > 0)
            t += QStringLiteral("/%1").arg(r.spaceBelow);
        out.push_back(t);
    }
    return out.join(u' ');
}

// The same four cards go through each kind of stack. In one pane the focused c1 splits the run: it
// gets 8 above, c2 starts a new block with 8, and c3 joins that block with 0. With the detail
// beside the list, c1 is selected but does not take the focus look. The fourth card, an agent's
// turn, never opens in these cases.
TEST(CardStacks, RowKindsAndSpacesByPlace) {
    std::vector<Loop> items = cards(4);
    items[3].source = Loop::Source::claudeCode; // a coding agent's turn
    const std::optional<QString> second = q("c1");
    struct Case {
        const char* what;
        // Held as a function so that each stack is built inside its own trace. The lambdas refer
        // to the shared cards, which have to be complete before the table runs.
        std::function<std::vector<list::StackRow>()> rows;
        const char* expected;
    };
    const Case cases[] = {
        {"one pane: the focused alone, 8 above a block and none within",
         [&] { return list::cardStack(items, false, second); }, "c0@0 c1+@8 c2@8 c3@0"},
        {"two panes: 2 above each", [&] { return list::cardStack(items, false, second, {.twoPanes = true}); },
         "c0@0 c1+@2 c2@2 c3@2"},
        {"detail beside: the focused is selected",
         [&] { return list::cardStack(items, false, second, {.detailBeside = true}); }, "c0@0 c1s@8 c2@8 c3@0"},
        {"plan due: none focused", [&] { return list::cardStack(items, true, second); }, "c0@0 c1@0 c2@0 c3@0"},
        {"compact cards open, but not an agent's turn",
         [&] { return list::cardStack(items, false, q("c3"), {.compact = true}); }, "c0o@0 c1o@0 c2o@0 c3+@8"},
        {"plain rows: alone, no space", [&] { return list::glassStack(items, second); }, "c0o@0 c1so@0 c2o@0 c3@0"},
        {"simple rows named from the table", [&] { return list::simpleStack(items, second, {{q("c0"), q("Bo")}}); },
         "c0o~Bo@0 c1so~Ana Lima@0 c2o~Ana Lima@0 c3~Ana Lima@0"},
        {"a focused agent's turn with a choice is a card, padded",
         [&] { return list::simpleStack(items, q("c3"), {}, true); },
         "c0o~Ana Lima@0 c1o~Ana Lima@0 c2o~Ana Lima@0 c3+@4/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsText(c.rows()).toStdString(), std::string(c.expected));
    }
}

// The compact list's simple rows name their people from the simple look's
// table: a known person's name for an address, "For you" for a promise made
// for the user; a name that is not an address stays as it is.
TEST(PanelListSectionsModel, CompactRowsTakeTheirNamesFromTheSimpleTable) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    knownDisplayNames(model) = {{q("ana@example.com"), q("Ana Lima")}};
    std::vector<Loop> loops = cards(3);
    loops[0].counterpart = q("ana@example.com");
    loops[1].counterpart = q("Bo Chen");
    loops[2].kind = Loop::Kind::promise;
    loops[2].counterpart = q("ana@example.com");
    loops[2].promise = PromiseRef{};
    // This card has the same known address as the first one, so its name could have come from the
    // table. That it reads "For you" shows that a promise made for the user goes before the
    // lookup.
    loops[2].promise->forMe = true;
    coreState(model).setLoops(loops);
    coreState(model).mutatePrefs([](Preferences& p) { p.simpleWindow = true; });
    PanelViewState state; // the tray's drop-down, without the glass sea
    PanelListSectionsModel sections(model, state);
    // The inputs are worked out from the model here and not filled in by hand, so the preference
    // and the known names reach the rows the way they do in the panel.
    sections.setInputs(list::computeListInputs(model, state));
    CardStackModel* stack = sections.stack(q("cards"));
    ASSERT_NE(stack, nullptr);
    QStringList shown;
    for (int i = 0; i < stack->rowCount(); ++i)
        shown << stack->data(stack->index(i), CardStackModel::IdRole).toString() + u'=' +
                     stack->data(stack->index(i), CardStackModel::NameRole).toString();
    // The model chooses the order of its cards and this test is about their names, so the pairs
    // are sorted by id before comparing.
    shown.sort();
    EXPECT_EQ(shown.join(u' ').toStdString(), "c0=Ana Lima c1=Bo c2=For you");
}

// A press names a section and a button, and it has effect only if that button is on offer at the
// moment. With one card the head has no deck button, so the same press that works with three cards
// does nothing.
TEST(PanelListSectionsModel, ButtonsRunTheirActionsOnlyWhileOffered) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    std::vector<Loop> loops = cards(3);
    // The team's card goes into the inputs alone and is not among the model's loops. That is
    // enough for the section to appear, since its heading and cards come from the inputs.
    std::vector<Loop> team = cards(1, 40);
    coreState(model).setLoops(loops);
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    in.needsYou = cards(1);
    sections.setInputs(in);
    // With one card there is no deck to start.
    sections.pressButton(q("listHeader"), q("goThrough"));
    EXPECT_FALSE(listState(model).deck().has_value());

    in.needsYou = loops;
    in.teamInbox = team;
    sections.setInputs(in);
    sections.pressButton(q("listHeader"), q("goThrough"));
    // An assertion, because the next line reads inside the optional and must not run without a
    // deck.
    ASSERT_TRUE(listState(model).deck().has_value());
    EXPECT_FALSE(listState(model).deck()->queue.empty());

    EXPECT_FALSE(listState(model).teamInboxOpen());
    sections.press(q("teamInbox"));
    EXPECT_TRUE(listState(model).teamInboxOpen());
    // The heading's press changes the model at once; the row of cards and its stack are looked for
    // after the queued work has run.
    QCoreApplication::processEvents();
    EXPECT_NE(sections.stack(q("teamInboxCards")), nullptr);
}

// The parts the list's view makes itself name no file; every other part
// names its view's file, which the views' module has, and the list names
// each file of its present parts once, for loading ahead.
TEST(PanelListSectionsModel, PartsNameTheirViewsFilesAndTheListNamesEachOnce) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops(cards(7));
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    in.needsYou = cards(7);
    sections.setInputs(in);
    // Files are gathered in the order in which their rows first appear. The comparison at the end
    // is of whole lists, so partViews must give that same order and not merely the same set.
    QStringList files;
    bool sawCards = false;
    for (int i = 0; i < sections.rowCount(); ++i) {
        const QString delegate = sections.data(sections.index(i), PanelListSectionsModel::DelegateRole).toString();
        const QString view = sections.data(sections.index(i), PanelListSectionsModel::ViewRole).toString();
        SCOPED_TRACE(delegate.toStdString());
        if (delegate == q("cards") || delegate == q("head") || delegate == q("finalNotes")) {
            sawCards = sawCards || delegate == q("cards");
            EXPECT_TRUE(view.isEmpty());
            continue;
        }
        ASSERT_FALSE(view.isEmpty());
        // The name is looked up among the resources built into the program, so a QML file that was
        // renamed or not added to the module fails here and not when the part is first shown.
        EXPECT_TRUE(QFile::exists(q(":/qt/qml/Brenvix/panel/qml/") + view)) << view.toStdString();
        if (!files.contains(view)) files << view;
    }
    // Guards the loop itself: without a row of cards the check that such a row names no file would
    // never have run, and the test would pass on nothing.
    EXPECT_TRUE(sawCards);
    EXPECT_TRUE(files.contains(q("PanelSectionToggle.qml")));
    const std::vector<QString> ahead = sections.partViews();
    EXPECT_EQ(QStringList(ahead.begin(), ahead.end()), files);
}

// The row of the list model that shows `part`, or -1.
int rowOf(const PanelListSectionsModel& sections, const char* part) {
    // Goes by the part's name and not by its key, and gives the first match. Callers assert that
    // the answer is 0 or more before using it as an index.
    for (int i = 0; i < sections.rowCount(); ++i)
        if (sections.data(sections.index(i), PanelListSectionsModel::PartRole).toString() == q(part))
            return i;
    return -1;
}

// Two lines share one text: the section gives when the list was last checked, and the left-out
// line puts that in front of its own count. The test takes the section's title as it is and builds
// both expected texts from it, so it does not depend on how the time is worded.
TEST(PanelListSectionsModel, TheClearListsCheckedLineLeadsTheLeftOutLine) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    test::setNow(model, now);
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@example.com"))});
    sourcesState(model).setLeftOut({test::leftOutMail(now - 600)});

    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    sections.setInputs({});
    const int row = rowOf(sections, "checkedLine");
    ASSERT_GE(row, 0);
    EXPECT_EQ(sections.data(sections.index(row), PanelListSectionsModel::ViewRole).toString(),
              q("PanelCheckedLine.qml"));
    const QString checked = sections.data(sections.index(row), PanelListSectionsModel::TitleRole).toString();
    // An empty title would let the comparisons below pass without any leading text, so this has to
    // hold first.
    ASSERT_FALSE(checked.isEmpty());
    triage::LeftOutLineModel& line = *sections.checkedLine();
    EXPECT_EQ(line.heading(), checked + q(" · 1 left out"));
    line.toggle();
    EXPECT_EQ(line.rows()->rowCount(), 1);

    sourcesState(model).setLeftOut({});
    // The line is asked to read the model again before it is checked. With nothing left out it
    // offers emptyText, which still begins with the same checked title.
    line.refresh();
    EXPECT_TRUE(line.nothingLeftOut());
    EXPECT_EQ(line.emptyText(), checked + q(" · nothing left out"));
}

TEST(PanelListSectionsModel, TheStatesTurnOnSampleDataAndAskWhetherNotificationsReach) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // Demo mode counts as connected, so with it on the setup state would not appear. Pressing the
    // sample-data button below turns it on again, which is how the press is seen to have worked.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    sections.setInputs({});
    QCoreApplication::processEvents();
    const int setup = rowOf(sections, "setupState");
    ASSERT_GE(setup, 0);
    // The press goes by the row's own key, read from the model as a view would read it, and not by
    // the name of the part.
    const QString setupKey = sections.data(sections.index(setup), PanelListSectionsModel::KeyRole).toString();
    EXPECT_TRUE(sections.data(sections.index(setup), PanelListSectionsModel::StateLookRole).toMap()[q("logo")].toBool());
    sections.pressButton(setupKey, q("trySample"));
    EXPECT_TRUE(coreState(model).prefs().demoMode);

    // The first read under way: its line waits for the notification server.
    for (const auto answer : {Notifier::Authorization::denied, Notifier::Authorization::authorized}) {
        SCOPED_TRACE(int(answer));
        // Each answer gets its own model, view state and list, so that a permission learned in the
        // first round cannot show up in the second.
        OwnedModel readerOwned;
        AppModel& reader = *readerOwned;
        // Stands in for the system's answer about notifications. The value is captured by copy, so
        // the function does not depend on the loop variable.
        listState(reader).notifier->authorization = [answer] { return answer; };
        GoogleAccount account;
        account.email = q("sam@example.com");
        sourcesState(reader).setGoogleAccounts({account});
        sourcesState(reader).setReadingFirstInbox(true);
        PanelViewState readerState;
        PanelListSectionsModel list(reader, readerState);
        list.setInputs({});
        QCoreApplication::processEvents();
        const int reading = rowOf(list, "readingState");
        ASSERT_GE(reading, 0);
        // Before the state is shown, the line keeps to the cautious wording even when
        // notifications are allowed, because nobody has asked yet.
        EXPECT_FALSE(list.data(list.index(reading), PanelListSectionsModel::DetailRole)
                         .toString()
                         .contains(q("Close this if you like")));
        // Telling the model that the state is on screen is what sets off the question about
        // notifications. The answer is written into the caller's view state, and the line's
        // wording follows from there.
        list.stateShown(list.data(list.index(reading), PanelListSectionsModel::KeyRole).toString());
        QCoreApplication::processEvents();
        // A second turn of the event loop runs whatever the first one queued, so both the answer
        // and the change it brings to the row are in place before the checks.
        QCoreApplication::processEvents();
        const bool allowed = answer == Notifier::Authorization::authorized;
        EXPECT_EQ(readerState.notificationsAllowed, allowed);
        EXPECT_EQ(list.data(list.index(rowOf(list, "readingState")), PanelListSectionsModel::DetailRole)
                      .toString()
                      .contains(q("Close this if you like")),
                  allowed);
    }
}

// What is asked is whether some card could be left for tomorrow: one that is neither being edited
// nor an agent's turn. With c0 ordinary and c1 an agent's the answer is yes; editing c0 leaves
// none. The function's name does not say this, so go by these cases.
TEST(PanelListHead, LeaveForTomorrowWaitsForACardThatCanGo) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    std::vector<Loop> loops = cards(2);
    loops[1].source = Loop::Source::claudeCode;
    coreState(model).setLoops(loops);
    EXPECT_TRUE(sending::editingLoopIsListed(model));
    coreState(model).setEditingLoopID(q("c0"));
    EXPECT_FALSE(sending::editingLoopIsListed(model)); // only the edited card and an agent's turn
    // The edit is cleared first so that the last answer rests on one reason alone: the single card
    // left, c0, is now an agent's turn.
    coreState(model).setEditingLoopID(std::nullopt);
    loops.pop_back();
    loops[0].source = Loop::Source::claudeCode;
    coreState(model).setLoops(loops);
    EXPECT_FALSE(sending::editingLoopIsListed(model));
}

} // namespace
} // namespace brx

namespace brx {
namespace {

// Saved files read once the list shows (their key came late) bring the whole
// list in one turn: the list is told once, so that its parts stand at once
// as with the first frame; a list that had nothing to wait for is never told.
TEST(PanelListSections, AListReadLateIsToldOnceSoItsPartsStandAtOnce) {
    // The callback puts one loop into the start's model, so that the late read has something to
    // bring into the list.
    test::LateKeyStart start([](AppModel& model) {
        addLoop(model, test::gmailReply(QStringLiteral("gmail:1"), QStringLiteral("See you Friday.")));
    });
    PanelViewState state;
    PanelListSectionsModel late(start.model(), state);
    // Listening starts before the data is opened, since the one signal expected comes from that
    // opening.
    QSignalSpy told(&late, &PanelListSectionsModel::listRead);
    ASSERT_TRUE(start.open());
    EXPECT_EQ(told.count(), 1);
    // Data access leaves the open state and returns to it. That is not a first read, so the count
    // must stay at 1.
    coreState(start.model()).setDataAccess(DataAccess::unsaved);
    coreState(start.model()).setDataAccess(DataAccess::open);
    EXPECT_EQ(told.count(), 1);

    // This list is made once the data is already open, so it had nothing to wait for. The same
    // change of access and back must leave it silent, even though the earlier list was told once.
    PanelListSectionsModel opened(start.model(), state);
    QSignalSpy never(&opened, &PanelListSectionsModel::listRead);
    coreState(start.model()).setDataAccess(DataAccess::unsaved);
    coreState(start.model()).setDataAccess(DataAccess::open);
    EXPECT_EQ(never.count(), 0);
}

} // namespace
} // namespace brx
