// The panel's list: which parts it stacks and in what order, the empty and
// end-of-day states, what the user waits on, the card stacks' positions,
// and the rows of its list model.
#include "list/PanelListSections.h"

#include "list/CardStacks.h"
#include "list/PanelEmptyState.h"
#include "list/WaitingSection.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/records/CalendarDayNumber.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace brx {
namespace {

using list::ListSection;
using list::PanelListFacts;
using list::PanelListInputs;
using test::q;

// The id is the letter c plus the number, and tests look rows up by it, as in "c1". The
// counterpart has two words because the one-person sentence is expected to use the first of them.
Loop card(int i, Loop::Kind kind = Loop::Kind::reply) {
    Loop l;
    l.id = QStringLiteral("c%1").arg(i);
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Item %1").arg(i);
    l.counterpart = QStringLiteral("Ana Lima");
    return l;
}

// Ids begin at the given start, so cards(1, 10) holds just c10. Starts such as 10, 20 and 40 keep
// the waits, the groups and the team inbox apart from the cards that need the user.
std::vector<Loop> cards(int n, int from = 0, Loop::Kind kind = Loop::Kind::reply) {
    std::vector<Loop> out;
    for (int i = 0; i < n; ++i)
        out.push_back(card(from + i, kind));
    return out;
}

QStringList names(const std::vector<ListSection>& parts) {
    QStringList out;
    for (const ListSection& p : parts)
        out.push_back(list::listPartName(p.part));
    return out;
}

// Gives a pointer into the vector, or null for a part that isn't there; the vector must live as
// long as the pointer is used.
const ListSection* find(const std::vector<ListSection>& parts, list::ListPart part) {
    for (const ListSection& p : parts)
        if (p.part == part)
            return &p;
    return nullptr;
}

// One arrangement of the list: facts, state and inputs as a case sets them.
struct Scene {
    PanelListFacts facts;
    PanelViewState state;
    PanelListInputs in;
};

// The function changes a fresh scene, and parts is the whole expected list in order, so one
// section too many fails just as a missing one does.
struct SceneCase {
    const char* what;
    std::function<void(Scene&)> set;
    QStringList parts;
};

// The function under test is passed in, which lets the full list and the empty state share this
// check. Names are joined into one standard string so that a failure prints both lists as readable
// lines. An empty list in the table means no sections at all.
void expectParts(const SceneCase& c, const std::function<std::vector<ListSection>(Scene&)>& choose) {
    SCOPED_TRACE(c.what);
    Scene s;
    c.set(s);
    EXPECT_EQ(names(choose(s)).join(u' ').toStdString(), c.parts.join(u' ').toStdString());
}

TEST(PanelListSections, PartsInOrder) {
    Meeting meeting;
    meeting.id = q("m1");
    const SceneCase cases[] = {
        {"seven cards: six and the toggle",
         [](Scene& s) { s.in.needsYou = cards(7); },
         {"listHeader", "cards", "moreToggle"}},
        {"six cards: no toggle", [](Scene& s) { s.in.needsYou = cards(6); }, {"listHeader", "cards"}},
        {"workstreams hide the day, the list, the waits and the snoozed line",
         [](Scene& s) {
             // The other sections get their facts and cards as well, so that the single expected
             // part proves they are hidden and not just without content.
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
             // Two panes also drop the head row, and here the list ends with finalNotes.
             s.state.twoPanes = true;
             s.facts.meetingNow = meeting;
             s.facts.prepItems = cards(1, 30);
             s.in.needsYou = cards(1);
         },
         {"prepCards", "cards", "finalNotes"}},
        {"a plan with its list: the meeting but no prep cards, the feed for the list",
         [&](Scene& s) {
             // The same meeting and prep card as in the case above, now in one pane with a plan:
             // the meeting shows and the prep card goes. The gamePlan part replaces both the head
             // row and the cards, although needsYou isn't empty.
             s.facts.meetingNow = meeting;
             s.facts.prepItems = cards(1, 30);
             s.in.plan = GamePlan{};
             s.in.planHasList = s.in.anythingToShow = true;
             s.in.needsYou = cards(1);
         },
         {"meeting", "gamePlan"}},
        {"update ready and just updated: the ready notice first",
         [](Scene& s) {
             s.facts.updateShown = true;
             s.facts.justUpdatedTo = q("2.0");
             s.in.needsYou = cards(1);
         },
         {"updateReady", "updatedNote", "listHeader", "cards"}},
        {"the policy notice due hides the updated note",
         [](Scene& s) {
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
             // Three groups give two promiseGroup parts. The owed-to-you card c10 is the same one
             // that waiting holds, and it shows there instead. Without groups, as in the case
             // above, the inbox comes before the waits.
             s.in.groupsOn = true;
             s.in.needsYou = cards(2);
             s.in.groups = {{PromiseLens::Direction::youOwe, cards(2)},
                            {PromiseLens::Direction::owedToYou, cards(1, 10)},
                            {PromiseLens::Direction::handedOff, cards(1, 20)}};
             s.in.followUps = s.in.waiting = cards(1, 10, Loop::Kind::followUp);
             s.in.teamInbox = cards(1, 40);
         },
         {"listHeader", "promiseGroup", "promiseGroup", "waitingHeader", "waitingCards", "teamInbox"}},
        {"the tray's newer look: only the first rows, no waits or closing lines",
         [](Scene& s) {
             // The head row goes too, leaving the cards as the one part of this list.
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

TEST(PanelListSections, ShowAllAndTheToggle) {
    struct Case {
        int count;
        bool showAll;
        std::size_t rows;
        const char* button; // empty: no toggle
        const char* help;
    };
    // Six is the limit, so nine cards give six rows and "Show 3 more". Seven cards shown in full
    // keep the toggle, which lets the user fold the list again.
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
        EXPECT_EQ(toggle ? toggle->button : QString(), q(c.button));
        EXPECT_EQ(toggle ? toggle->help : QString(), q(c.help));
    }
    // In the newer tray look only the first three rows show (more when
    // four or more coding agents ask).
    EXPECT_EQ(list::simpleFirstRows(cards(7)).size(), 3U);
    // Five agents' turns and the plain c9 make six cards. Five rows are expected: past the usual
    // three, but still one short of the whole list.
    std::vector<Loop> agents = cards(5);
    for (Loop& l : agents)
        l.source = Loop::Source::claudeCode;
    agents.push_back(card(9));
    EXPECT_EQ(list::simpleFirstRows(agents).size(), 5U);
}

TEST(PanelEmptyState, StatesInOrder) {
    // The main state is chosen in steps: no source gives setupState unless demo mode is on, a
    // first read still running comes before the end of the day, and after that dayOver decides
    // between calmState and celebration. The parts behind the main state are extras, which some
    // looks leave out.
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
        {"day over: the checked line among the extras only",
         [](Scene& s) { s.facts.dayOver = s.facts.allClear = true; },
         {"celebration", "shareClear", "checkedLine"}},
        {"a meeting under way: no calm state, the checked line stays",
         [](Scene& s) {
             s.facts.meetingNow = Meeting{};
             s.facts.allClear = true;
         },
         {"checkedLine"}},
        {"follow-ups waiting: no calm state", [](Scene& s) { s.in.followUps = cards(1); }, {}},
        {"the day's review: its button until pressed",
         [](Scene& s) { s.facts.dayOver = s.facts.dayReview = s.facts.weekReview = true; },
         {"celebration", "shareClear", "weekReview", "yourDay"}},
        {"the day's review: the card once pressed",
         [](Scene& s) {
             // The yourDay button and the dayReview card take turns: the fact says there is a
             // review, and the view state says whether the card has replaced the button.
             s.facts.dayOver = s.facts.dayReview = true;
             s.state.showsDayReview = true;
         },
         {"celebration", "shareClear", "dayReview"}},
        {"two panes in the glass look: the celebration alone",
         [](Scene& s) {
             // In an ordinary pane these facts bring extras, as the cases above show; two panes
             // and the glass look together remove them. With the glass look in a single pane, the
             // next case has bookOffer where shareClear would be.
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

TEST(PanelEmptyState, TheDayIsOverByOverrideOrTime) {
    AppModel model;
    const QDateTime evening(QDate(2026, 6, 10), QTime(19, 0));
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    struct Case {
        const char* what;
        QDateTime now;
        std::optional<bool> override;
        bool over;
    };
    // An override decides in both directions: false keeps the evening open and true ends the
    // morning. Without one the clock decides.
    const Case cases[] = {
        {"after the wind-down time", evening, std::nullopt, true},
        {"before it", morning, std::nullopt, false},
        {"kept open by hand after it", evening, false, false},
        {"ended by hand before it", morning, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.core().exactNow = Timestamp::fromUnixSeconds(double(c.now.toSecsSinceEpoch()));
        // The model is shared, so the override is written in each round, the empty one included,
        // and the cases don't depend on their order. Its day is worked out from the model's clock,
        // which therefore has to be set first, so that the override belongs to the day under test.
        model.day().setShutdownOverride(c.override);
        model.day().setShutdownOverrideDay(Calendar::current().dayNumber(model.core().exactNow));
        const PanelListFacts facts = list::panelListFacts(model);
        EXPECT_EQ(facts.dayOver, c.over);
        // Over with nothing needing the user: the day is done.
        EXPECT_EQ(facts.dayIsDone, c.over);
    }
}

TEST(PanelEmptyState, ConnectOpensTheAccountsTab) {
    AppModel model;
    int opened = 0;
    // The function chooses the tab itself and leaves the opening to the callback, which must run
    // exactly once.
    list::openAccountSettings(model, [&] { ++opened; });
    EXPECT_EQ(model.list().settingsTab(), q("accounts"));
    EXPECT_EQ(opened, 1);
}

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
    // Folding works as in the main list but has its own flag, showAllWaiting. Once the day is
    // done, the header and all nine rows give way to the stillWaiting part, so there are no rows
    // to count and no toggle.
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
        in.followUps = in.waiting = cards(c.waiting, 0, Loop::Kind::followUp);
        const auto parts = list::waitingSection(facts, state, in);
        EXPECT_EQ(names(parts).join(u' ').toStdString(), c.parts.join(u' ').toStdString());
        const ListSection* rows = find(parts, list::ListPart::waitingCards);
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
    // Follow-ups are what brings the section; from here on it shows unless a flag hides it.
    in.followUps = in.waiting;
    for (const bool gone : {true, false}) {
        // A fresh copy gets one of the two flags in each round. The conditional below picks the
        // field itself and not its value, so the assignment writes to that field. Either flag
        // alone is enough to hide the waits.
        PanelListInputs hidden = in;
        (gone ? hidden.anythingToShow : hidden.menuGlass) = true;
        EXPECT_TRUE(list::waitingSection({}, state, hidden).empty());
    }
    // With nothing above it, the header needs no space. The card added next comes before it in the
    // list, and the padding becomes 4.
    EXPECT_EQ(list::waitingSection({}, state, in).front().topPadding, 0);
    in.needsYou = cards(1, 20);
    in.groupsOn = true;
    const ListSection header = list::waitingSection({}, state, in).front();
    EXPECT_EQ(header.topPadding, 4);
    EXPECT_EQ(header.title, q("Owed to you"));
    EXPECT_EQ(header.count, 2);

    // One card is named by the first word of its counterpart, so "Ana Lima" becomes "Ana"; two
    // give a number instead.
    EXPECT_EQ(list::stillWaitingSentence(cards(1)), q("Still waiting on Ana. Brenvix will tell you when they reply."));
    EXPECT_EQ(list::stillWaitingSentence(cards(2)),
              q("Still waiting on 2 people. Brenvix will tell you when they reply."));
}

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
    // A focused or sent card stands alone and cuts the stack, and the rows on either side form
    // blocks of their own. Of five with c2 focused, c0 and c1 are one block, c3 and c4 another. Of
    // three with c1 being sent, both neighbours are blocks of one. With the plan due, the focus on
    // c1 is dropped, so c0 to c2 stay one block while the sent c3 is still apart.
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
        // Being sent is told by the card's status, while the focus goes to cardStack as an id.
        if (c.sending)
            items[std::size_t(*c.sending)].status = Loop::Status::sending;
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

TEST(CardStacks, FocusCountsOnlyOnTheShownList) {
    AppModel model;
    model.core().setLoops(cards(2));
    model.core().setFocusedLoopID(q("c1"));
    EXPECT_EQ(list::focusedListedId(model), q("c1"));
    // No loop in the list has this id, so the focus counts as absent even though one has just been
    // set.
    model.core().setFocusedLoopID(q("gone"));
    EXPECT_EQ(list::focusedListedId(model), std::nullopt);
}

TEST(PanelListSectionsModel, RowsFollowWithoutResetAndTogglesFlipTheState) {
    AppModel model;
    model.core().setLoops(cards(7));
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    // The spy is in place before the first inputs, so the check for zero resets covers the first
    // fill as well as the later updates.
    QSignalSpy resets(&sections, &QAbstractItemModel::modelReset);
    PanelListInputs in;
    in.needsYou = cards(6);
    sections.setInputs(in);
    CardStackModel* stack = sections.stack(q("cards"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->rowCount(), 6);

    // Started after the first fill, so it counts later insertions alone. Going from six cards to
    // seven leaves six rows in the stack and adds one section.
    QSignalSpy inserted(&sections, &QAbstractItemModel::rowsInserted);
    in.needsYou = cards(7);
    sections.setInputs(in);
    EXPECT_EQ(inserted.count(), 1); // the toggle
    // The stack under a key is the same object after an update, so a view bound to it keeps its
    // rows.
    EXPECT_EQ(sections.stack(q("cards")), stack);

    QSignalSpy cardsInserted(stack, &QAbstractItemModel::rowsInserted);
    sections.press(q("moreToggle"));
    EXPECT_TRUE(state.showAll);
    // The flag flips at once, but the rows are checked after pending events have run, so that a
    // queued update has landed. The seventh card then arrives as one insertion into the same
    // stack.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->rowCount(), 7);
    EXPECT_EQ(cardsInserted.count(), 1);
    EXPECT_EQ(resets.count(), 0);

    // Each row carries its card's own view, kept while the row stays.
    const QVariant first = stack->data(stack->index(0), CardStackModel::CardRole);
    EXPECT_NE(first.value<LoopCardView*>(), nullptr);
    // A second read must return the same view object and not build another, which is why the
    // pointers are compared.
    EXPECT_EQ(stack->data(stack->index(0), CardStackModel::CardRole).value<LoopCardView*>(),
              first.value<LoopCardView*>());

    QSignalSpy rects(&sections, &PanelListSectionsModel::rowRectReported);
    sections.reportRowRect(q("c0"), 0, 10, 300, 60);
    // Reporting the same rectangle again must raise no signal, so listeners aren't called when a
    // layout repeats itself.
    sections.reportRowRect(q("c0"), 0, 10, 300, 60);
    EXPECT_EQ(rects.count(), 1);
    EXPECT_EQ(sections.rowRects().value(q("c0")), QRectF(0, 10, 300, 60));
}

// While the plan is due the list opens with the day's card: today's date
// and the button that starts the day, which puts the card away.
TEST(PanelListSectionsModel, TheDayPlanCardStartsTheDay) {
    AppModel model;
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    // The flag is enough by itself: with no cards given, the list still opens with the dayPlan
    // part.
    in.planDueHere = true;
    sections.setInputs(in);
    ASSERT_GT(sections.rowCount(), 0);
    const QModelIndex first = sections.index(0);
    const QHash<int, QByteArray> roles = sections.roleNames();
    // Finds a role's number from its name. QHash::key returns 0 for a name it doesn't hold, and 0
    // is the display role, so a misspelt name here would read other data instead of failing at the
    // lookup.
    const auto value = [&](const char* name) {
        return sections.data(first, roles.key(name)).toString();
    };
    EXPECT_EQ(value("key"), q("dayPlan"));
    EXPECT_EQ(value("delegate"), q("state"));
    // The weekday and the date, in words.
    const QString today = value("title");
    // A language can have two forms of a weekday's name, one for use alone and one for use within
    // a date, so either is accepted. The names come from the system's locale, so the test isn't
    // tied to English.
    EXPECT_TRUE(today.contains(QLocale::system().standaloneDayName(QDate::currentDate().dayOfWeek())) ||
                today.contains(QLocale::system().dayName(QDate::currentDate().dayOfWeek())))
        << today.toStdString();
    EXPECT_EQ(value("button"), q("Start my day"));
    // Checked before the press, so that the change afterwards can be put down to the press.
    EXPECT_FALSE(model.day().planStartedDay());
    sections.press(q("dayPlan"));
    EXPECT_TRUE(model.day().planStartedDay());
}

} // namespace
} // namespace brx
