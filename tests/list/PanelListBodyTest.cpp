// The panel list's sections in full: the head row with its bulk actions,
// the fold under a long list in one and two panes, the promise groups'
// headings, the waiting head's menu, the team-inbox section and the kinds
// of rows by where the list is drawn; and the presses that run them.
#include "list/PanelListSections.h"

#include "day/FoldLabel.h"
#include "list/CardStacks.h"
#include "list/WaitingSection.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "sending/RestForTomorrow.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace brx::sections_body_test {
namespace {

using list::ListPart;
using list::ListSection;
using list::PanelListFacts;
using list::PanelListInputs;
using test::q;

// The id is the letter b plus the number, so the tables below can name a card as a literal:
// bodyCard(3) is "b3". All these cards share one counterpart, the name simple rows fall back to.
Loop bodyCard(int i, Loop::Kind kind = Loop::Kind::reply) {
    Loop l;
    l.id = QStringLiteral("b%1").arg(i);
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Item %1").arg(i);
    l.counterpart = QStringLiteral("Ana Lima");
    return l;
}

// Ids run upward from the given start: bodyCards(3, 10) gives b10, b11 and b12. Lists that go into
// one input use different starts where their cards must stay apart.
std::vector<Loop> bodyCards(int n, int from = 0, Loop::Kind kind = Loop::Kind::reply) {
    std::vector<Loop> out;
    for (int i = 0; i < n; ++i)
        out.push_back(bodyCard(from + i, kind));
    return out;
}

// Returns the first section of that kind, or null when the list has none. The pointer leads into
// the vector passed in, so the vector must outlive it; a call on a temporary list has to copy the
// section or finish reading it within the same statement.
const ListSection* bodyFind(const std::vector<ListSection>& parts, ListPart part) {
    for (const ListSection& p : parts)
        if (p.part == part)
            return &p;
    return nullptr;
}

// "key" or "key(icon)" for each button, then "| " and each menu title.
QString buttonsText(const ListSection& s) {
    QStringList out;
    for (const list::PartButton& b : s.buttons)
        out.push_back(b.iconOnly ? b.key + QStringLiteral("(icon)") : b.key);
    for (const list::PartButton& m : s.menu)
        out.push_back(QStringLiteral("| ") + m.title);
    return out.join(u' ');
}

TEST(PanelListHead, TitleButtonsAndMenuByTheDay) {
    struct Case {
        const char* what;
        int cards;
        bool dayOver, classic, planDue, listed;
        qint64 putAway;
        const char* title;
        const char* buttons;
    };
    // The menu goes by putAwayCount and not by the number of cards: five cards with a count of 1
    // have none. The deck button needs two cards or more, no classic look and no plan due. It
    // shrinks to its symbol when leaveForTomorrow stands beside it, and is full again when
    // editingLoopIsListed is false and that second button goes.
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
        in.needsYou = bodyCards(c.cards);
        in.planDueHere = c.planDue;
        const auto parts = list::listSections(facts, PanelViewState{}, in);
        const ListSection* head = bodyFind(parts, ListPart::listHeader);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->title, q(c.title));
        // Minus one stands for no number beside the title; in the promise view the head can carry
        // a real count.
        EXPECT_EQ(head->count, -1);
        EXPECT_EQ(buttonsText(*head), q(c.buttons));
    }
    // The texts as the user reads them.
    PanelListFacts facts;
    // Both facts are needed for the second button: the end of the day brings it, and a listed card
    // that can be left keeps it.
    facts.dayOver = facts.editingLoopIsListed = true;
    facts.putAwayCount = 4;
    PanelListInputs in;
    in.needsYou = bodyCards(4);
    // The section is copied because the list it comes from is a temporary that ends with this
    // statement. The result isn't tested for null, so the facts above must produce a head.
    const ListSection head = *bodyFind(list::listSections(facts, PanelViewState{}, in), ListPart::listHeader);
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
    // In one pane the head row takes the title and count of the first group shown, whose own
    // heading is then empty. Owed-to-you cards make no promiseGroup section, so in the second case
    // handed off comes first and gives "Handed off 3". With nothing but owed to you, no group is
    // left and the head falls back to the day's title without a count.
    const Case cases[] = {
        {"one pane: the head carries the first group", false, false,
         {{D::youOwe, bodyCards(2)}, {D::handedOff, bodyCards(1, 10)}}, "You owe 2", {"", "Handed off 1"}},
        {"handed off first", false, false, {{D::owedToYou, bodyCards(1, 20)}, {D::handedOff, bodyCards(3, 10)}},
         "Handed off 3", {""}},
        {"only owed to you: the plain title", false, true, {{D::owedToYou, bodyCards(1, 20)}}, "Still open", {}},
        {"two panes: no head, every group headed", true, false,
         {{D::youOwe, bodyCards(2)}, {D::handedOff, bodyCards(1, 10)}}, "", {"You owe 2", "Handed off 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelListFacts facts;
        facts.dayOver = c.dayOver;
        PanelViewState state;
        state.twoPanes = c.twoPanes;
        PanelListInputs in;
        in.groupsOn = true;
        // Three cards against groups of two and one: the expected "You owe 2" shows that the
        // number comes from the group and not from this list.
        in.needsYou = bodyCards(3);
        in.groups = c.groups;
        const auto parts = list::listSections(facts, state, in);
        const ListSection* head = bodyFind(parts, ListPart::listHeader);
        // A negative count adds nothing to the title. A missing head gives a null string, which
        // QString treats as equal to the empty one in the table.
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

TEST(PanelListFold, SixAndSevenInOneAndTwoPanes) {
    struct Case {
        const char* what;
        int cards;
        bool twoPanes, showAll, groups;
        std::size_t rows;
        const char* button; // empty: no fold
        const char* help;
        bool turned;
    };
    // The fold starts at the seventh card and leaves six, so 8 cards hide 2. In one pane showing
    // all changes the button's words to "Show fewer". In two panes the words stay "1 can wait",
    // and the help and the turned flag change instead. With 12 cards and none that leads, the
    // label says the hidden six can wait.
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
        in.needsYou = bodyCards(c.cards);
        // The first group holds the same cards as needsYou, and bodyFind below returns that one.
        // The second has nine cards, more than a fold would leave, so a fold of its own would show
        // up in the count at the end.
        if (c.groups) {
            in.groupsOn = true;
            in.groups = {{PromiseLens::Direction::youOwe, in.needsYou},
                         {PromiseLens::Direction::handedOff, bodyCards(9, 50)}};
        }
        const auto parts = list::listSections({}, state, in);
        const ListSection* rows = bodyFind(parts, c.groups ? ListPart::promiseGroup : ListPart::cards);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->rows.size(), c.rows);
        const ListSection* fold = bodyFind(parts, ListPart::moreToggle);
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

TEST(PanelListFold, TheLabelSaysMoreWhileAHiddenCardLeads) {
    // The hidden cards are b6 to b10; the second argument is the size of the whole list and the
    // third the ids that lead. Nothing hidden gives a label without a number. A total of 10 says
    // more, and 11 says the cards can wait unless a leading id is among the hidden: b8 is, b0
    // isn't.
    const std::vector<Loop> hidden = bodyCards(5, 6);
    EXPECT_EQ(day::foldLabelFor({}, 12, {}), q("Show more"));
    EXPECT_EQ(day::foldLabelFor(hidden, 10, {}), q("Show 5 more"));
    EXPECT_EQ(day::foldLabelFor(hidden, 11, {}), q("Show 5 that can wait"));
    EXPECT_EQ(day::foldLabelFor(hidden, 11, {q("b8")}), q("Show 5 more"));
    EXPECT_EQ(day::foldLabelFor(hidden, 11, {q("b0")}), q("Show 5 that can wait"));

    // An open recap of a meeting that ended earlier today leads.
    AppModel model;
    // The clock is fixed so that a meeting which ended 600 seconds before it falls on the same day
    // whenever the test runs.
    model.core().exactNow = Timestamp::fromUnixSeconds(1781100000); // a midday
    std::vector<Loop> needs = bodyCards(11);
    Loop& recap = needs[8];
    recap.kind = Loop::Kind::recap;
    RecapRef ref;
    ref.meetingEnd = model.core().exactNow - 600;
    recap.recap = ref;
    EXPECT_TRUE(day::foldLeads(model, needs).contains(recap.id));
    // This drops b10 and keeps the recap b8, so the empty answer comes from the total going from
    // 11 to 10 and not from a missing recap.
    needs.pop_back();
    EXPECT_TRUE(day::foldLeads(model, needs).isEmpty()); // below 11 cards nobody is looked for
}

TEST(WaitingSection, HeadMenuStopsWaitingOnAll) {
    struct Case {
        const char* what;
        int waiting;
        bool twoPanes;
        const char* menu;
    };
    // The entry needs two follow-ups or more and a single pane: three of them in two panes still
    // give no menu.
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
        // Both lists are filled because waiting cards without follow-ups give no section at all,
        // and front() below needs a first one.
        in.followUps = in.waiting = bodyCards(c.waiting, 0, Loop::Kind::followUp);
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
        const char* toggle;
    };
    // Closed, the inbox is its heading alone, with the count still on it. The toggle comes with
    // the seventh card and stays when all are shown, so that the cards can be folded again.
    // Chevron, help and hint tell what the next press does.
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
        in.teamInbox = bodyCards(c.cards, 30);
        QStringList parts;
        for (const ListSection& p : list::listSections(facts, state, in))
            if (p.id.startsWith(QLatin1String("teamInbox")))
                parts.push_back(p.id);
        EXPECT_EQ(parts, c.parts);
        // The list is built again under a name because the pointers taken below lead into it.
        const auto all = list::listSections(facts, state, in);
        const ListSection& head = *bodyFind(all, ListPart::teamInbox);
        EXPECT_EQ(head.title, q("support@firm.example"));
        EXPECT_EQ(head.count, c.cards);
        EXPECT_EQ(head.symbol, q(c.symbol));
        EXPECT_EQ(head.help, q(c.help));
        EXPECT_EQ(head.accessibleName, QStringLiteral("support@firm.example, %1").arg(c.cards));
        EXPECT_EQ(head.accessibleHint, q(c.hint));
        const ListSection* rows = bodyFind(all, ListPart::teamInboxCards);
        if (rows) {
            EXPECT_EQ(rows->rows.size(), std::size_t(c.showAll ? c.cards : std::min(c.cards, 6)));
        }
        const ListSection* toggle = bodyFind(all, ListPart::teamInboxToggle);
        EXPECT_EQ(toggle ? toggle->button + u'/' + toggle->help : QString(), q(c.toggle));
    }
    // Never in the compact list; padded above when cards come before it.
    PanelListFacts facts;
    PanelListInputs in;
    in.teamInbox = bodyCards(2, 30);
    // Cards above the inbox give its heading a padding of 4. The same inputs with menuGlass added
    // then have no such section, so that flag alone makes the difference.
    in.needsYou = bodyCards(2);
    EXPECT_EQ(bodyFind(list::listSections(facts, PanelViewState{}, in), ListPart::teamInbox)->topPadding, 4);
    in.menuGlass = true;
    EXPECT_EQ(bodyFind(list::listSections(facts, PanelViewState{}, in), ListPart::teamInbox), nullptr);
}

// "a+" a row with the focus look, "s" selected, "o" opens, "~Name" a simple
// row, then the space above.
QString rowsText(const std::vector<list::StackRow>& rows) {
    // The marks come in a fixed order, and a space below adds a slash and its number. So "b3+@4/4"
    // is a focused card with 4 above and 4 below, and "b1so~Ana Lima@0" a selected simple row that
    // opens.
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

TEST(CardStacks, RowKindsAndSpacesByPlace) {
    // b3 gets another source than the rest, which is why it lacks the "o" that b0 to b2 carry in
    // the compact, plain and simple rows.
    std::vector<Loop> items = bodyCards(4);
    items[3].source = Loop::Source::claudeCode; // a coding agent's turn
    const std::optional<QString> second = q("b1");
    struct Case {
        const char* what;
        // A call is stored rather than its result, so that it runs in the loop under its own
        // trace. The lambdas hold references to items and second, which live to the end of the
        // test.
        std::function<std::vector<list::StackRow>()> rows;
        const char* expected;
    };
    // In the first case b0 opens the list with 0, the focused b1 stands alone with 8 above, b2
    // starts a new block with 8 and b3 follows inside it with 0. A due plan drops the focus, which
    // leaves one block. In the last case the final argument turns the focused agent's turn from a
    // simple row into a card.
    const Case cases[] = {
        {"one pane: the focused alone, 8 above a block and none within",
         [&] { return list::cardStack(items, false, second); }, "b0@0 b1+@8 b2@8 b3@0"},
        {"two panes: 2 above each", [&] { return list::cardStack(items, false, second, {.twoPanes = true}); },
         "b0@0 b1+@2 b2@2 b3@2"},
        {"detail beside: the focused is selected",
         [&] { return list::cardStack(items, false, second, {.detailBeside = true}); }, "b0@0 b1s@8 b2@8 b3@0"},
        {"plan due: none focused", [&] { return list::cardStack(items, true, second); }, "b0@0 b1@0 b2@0 b3@0"},
        {"compact cards open, but not an agent's turn",
         [&] { return list::cardStack(items, false, q("b3"), {.compact = true}); }, "b0o@0 b1o@0 b2o@0 b3+@8"},
        {"plain rows: alone, no space", [&] { return list::glassStack(items, second); }, "b0o@0 b1so@0 b2o@0 b3@0"},
        {"simple rows named from the table", [&] { return list::simpleStack(items, second, {{q("b0"), q("Bo")}}); },
         "b0o~Bo@0 b1so~Ana Lima@0 b2o~Ana Lima@0 b3~Ana Lima@0"},
        {"a focused agent's turn with a choice is a card, padded",
         [&] { return list::simpleStack(items, q("b3"), {}, true); },
         "b0o~Ana Lima@0 b1o~Ana Lima@0 b2o~Ana Lima@0 b3+@4/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsText(c.rows()).toStdString(), std::string(c.expected));
    }
}

TEST(PanelListSectionsModel, ButtonsRunTheirActionsOnlyWhileOffered) {
    AppModel model;
    std::vector<Loop> loops = bodyCards(3);
    std::vector<Loop> team = bodyCards(1, 40);
    model.core().setLoops(loops);
    PanelViewState state;
    PanelListSectionsModel sections(model, state);
    PanelListInputs in;
    // The model holds three loops but the inputs offer one card. A press goes by what the sections
    // offer, so the one below must do nothing.
    in.needsYou = bodyCards(1);
    sections.setInputs(in);
    // With one card there is no deck to start.
    sections.pressButton(q("listHeader"), q("goThrough"));
    EXPECT_FALSE(model.list().deck().has_value());

    in.needsYou = loops;
    in.teamInbox = team;
    sections.setInputs(in);
    sections.pressButton(q("listHeader"), q("goThrough"));
    ASSERT_TRUE(model.list().deck().has_value());
    EXPECT_FALSE(model.list().deck()->queue.empty());

    EXPECT_FALSE(model.list().teamInboxOpen());
    sections.press(q("teamInbox"));
    EXPECT_TRUE(model.list().teamInboxOpen());
    // Pending events run first, so that an update queued by the press reaches the sections before
    // the new stack is asked for.
    QCoreApplication::processEvents();
    EXPECT_NE(sections.stack(q("teamInboxCards")), nullptr);
}

TEST(PanelListHead, LeaveForTomorrowWaitsForACardThatCanGo) {
    AppModel model;
    std::vector<Loop> loops = bodyCards(2);
    // An agent's turn can't be left for tomorrow, which makes b0 the one card that can go. The
    // function answers true while such a card, other than the one being edited, is still listed.
    loops[1].source = Loop::Source::claudeCode;
    model.core().setLoops(loops);
    EXPECT_TRUE(sending::editingLoopIsListed(model));
    model.core().setEditingLoopID(q("b0"));
    EXPECT_FALSE(sending::editingLoopIsListed(model)); // only the edited card and an agent's turn
    // The edited card is cleared so that the last answer rests on the agent's turn alone: b1 is
    // dropped and b0 takes that source.
    model.core().setEditingLoopID(std::nullopt);
    loops.pop_back();
    loops[0].source = Loop::Source::claudeCode;
    model.core().setLoops(loops);
    EXPECT_FALSE(sending::editingLoopIsListed(model));
}

} // namespace
} // namespace brx::sections_body_test
