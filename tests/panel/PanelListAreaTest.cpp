/*
 * Checks the panel list's layout and scrolling, the rows it pins, its toasts, and the two notes
 * that can stand with it. Free functions in `list` are tried first on plain values, in tables that
 * sit on both sides of a limit. The models built over them are then driven the way a view drives
 * them: inputs are set, rows report their places, scrolling is reported, and the tests read back
 * the model, the shared `PanelViewState` or a signal. Time is whatever a test sets from one fixed
 * moment, so nothing waits on a real clock. Worlds are declared before the models that refer to
 * them, so they outlive them.
 */
#include "panel/PanelListArea.h"
#include "panel/PolicyNotice.h"
#include "panel/UpdatedNote.h"

#include "data/DataSharing.h"
#include "day/DaySection.h"
#include "day/GlassDayCard.h"
#include "day/NextMeetingRow.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "model/records/PromiseLens.h"
#include "platform/LinkOpener.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"
#include "ui/SectionLabel.h"

#include <QSignalSpy>

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::ListAreaFrame;
using list::ListAreaPlace;
using test::q;

// Times below are offsets in seconds from this moment: a meeting at `kNow + 600` reads "in 10
// min", and 86400 is one day.
constexpr Timestamp kNow{800000000};

// The list's height and margins in the tray and in the window.
TEST(PanelListAreaTest, HeightCapAndMarginsFollowTheContent) {
    // In the tray the height follows the content between 120 and a cap of 560, or 432 while the
    // list is clear. The 96 margin comes only once the content passes the cap: 560 of content
    // gives 0, while 433 against the cap of 432 gives 96. In the window no height is given and the
    // margin is 28 whatever the content.
    const struct {
        const char* what;
        ListAreaPlace place;
        std::optional<double> height;
        double bottom;
    } cases[] = {
        {"little content in the tray", {.contentHeight = 80}, 120, 0},
        {"tall content", {.contentHeight = 900}, 560, 96},
        {"tall content while the list is clear", {.listClear = true, .contentHeight = 900}, 432, 96},
        {"content exactly at the cap", {.contentHeight = 560}, 560, 0},
        {"content just over the clear cap", {.listClear = true, .contentHeight = 433}, 432, 96},
        {"the window, tall content", {.inWindow = true, .contentHeight = 900}, std::nullopt, 28},
        {"the window, little content", {.inWindow = true, .contentHeight = 80}, std::nullopt, 28},
    };
    for (const auto& c : cases) {
        const ListAreaFrame frame = list::listAreaFrame(c.place);
        EXPECT_EQ(frame.height, c.height) << c.what;
        EXPECT_EQ(frame.bottomMargin, c.bottom) << c.what;
    }

    // Fields left out of the initializer keep their defaults, so what differs between this frame
    // and the plain window below comes from the three pane flags alone.
    const ListAreaFrame pane = list::listAreaFrame({.inWindow = true, .twoPanes = true, .glassSea = true,
                                                    .listPaneOn = true});
    EXPECT_EQ(pane.topMargin, 4);
    EXPECT_EQ(pane.spacing, 2);
    EXPECT_EQ(pane.padding, 8);
    EXPECT_FALSE(pane.widthLimit);
    EXPECT_FALSE(pane.indicators);
    const ListAreaFrame plainWindow = list::listAreaFrame({.inWindow = true});
    EXPECT_EQ(plainWindow.topMargin, 0);
    EXPECT_EQ(plainWindow.widthLimit, 600);
    EXPECT_TRUE(plainWindow.indicators);
}

// The flags need more than one point, and the fades follow them.
TEST(PanelListAreaTest, ScrollFlagsNeedMoreThanOnePointAndDrawTheFades) {
    // A flag turns on when strictly more than one point is hidden on its side. With offset 0, view
    // 100 and content 101.5, 1.5 points lie below, so `below` is true. With offset 1 and content
    // 101, one point lies above and none below, so both stay off. The struct holds the view before
    // the content, while `scrollEdges` takes the content first.
    const struct {
        double offset, view, content;
        bool above, below;
    } cases[] = {
        {1, 100, 101, false, false},
        {1.5, 100, 300, true, true},
        {0, 100, 101.5, false, true},
        {200, 100, 300, true, false},
    };
    for (const auto& c : cases) {
        const ScrollEdges edges = scrollEdges(c.offset, c.content, c.view);
        EXPECT_EQ(edges.above, c.above) << c.offset << " " << c.content;
        EXPECT_EQ(edges.below, c.below) << c.offset << " " << c.content;
    }
    // The arguments are the quiet look, then the flags above and below; the result is the top
    // fade, then the bottom one. The quiet look swaps the balance, 18 over 22 instead of 28 over
    // 14, and a side with nothing hidden gets 0.
    EXPECT_EQ(list::listFades(false, true, true), (list::ListFades{28, 14}));
    EXPECT_EQ(list::listFades(true, true, true), (list::ListFades{18, 22}));
    EXPECT_EQ(list::listFades(true, false, false), (list::ListFades{0, 0}));
}

TEST(PanelListAreaTest, ARowCountsAsVisibleFromNinetyPercentOfItsHeight) {
    const std::vector<list::RowRect> rows{
        {q("a"), QRectF(12, 0, 300, 100)},   // 90 shown
        {q("b"), QRectF(12, 100, 300, 100)}, // wholly shown
        {q("c"), QRectF(12, 189, 300, 100)}, // 89 shown
        {q("gone"), QRectF(12, 120, 300, 0)},
    };
    // The view runs from 10 to 278, so "a" shows 90 of its 100 points and just passes, since the
    // limit itself counts, while "c" shows 89 and fails. The row of no height lies inside the view
    // but has no share to measure, so it must not be counted.
    const QSet<QString> shown = list::visibleIds(rows, QRectF(0, 10, 320, 268), 0.9);
    EXPECT_EQ(shown, (QSet<QString>{q("a"), q("b")}));
}

TEST(PanelListAreaTest, ScrollingToARowMovesTheLeastOrPutsItOnTop) {
    // The arguments after the row are whether to put it on top, the current offset, the view's
    // height and the content's height. A row ending at 450 in a view of 300 needs an offset of 450
    // - 300 = 150.
    EXPECT_EQ(list::scrollOffsetFor(QRectF(0, 400, 10, 50), false, 0, 300, 1000), 150) << "below: its bottom shows";
    EXPECT_EQ(list::scrollOffsetFor(QRectF(0, 100, 10, 50), false, 300, 300, 1000), 100) << "above: its top shows";
    EXPECT_EQ(list::scrollOffsetFor(QRectF(0, 350, 10, 50), false, 200, 300, 1000), 200) << "shown: no move";
    EXPECT_EQ(list::scrollOffsetFor(QRectF(0, 350, 10, 50), true, 200, 300, 1000), 350);
    // Putting the row on top would ask for 900, but the last offset that still fills the view is
    // 1000 - 300 = 700.
    EXPECT_EQ(list::scrollOffsetFor(QRectF(0, 900, 10, 50), true, 0, 300, 1000), 700) << "within the content";
}

// Ids are the prefix and a count from zero, so "n5" is the sixth card and "n6" the seventh. The
// fold tests rely on this order.
std::vector<Loop> cards(const char* prefix, int count) {
    std::vector<Loop> out;
    for (int i = 0; i < count; ++i)
        out.push_back(test::loop(QString::fromLatin1(prefix) + QString::number(i)));
    return out;
}

// What a change of the focused card opens and where the list scrolls.
TEST(PanelListAreaTest, RevealingTheFocusedCardOpensItsListAndScrolls) {
    // A folded list shows six cards, so eight in each list leave two past the fold. `shown` gives
    // the order in which the card before the focused one is looked up.
    list::PanelListInputs inputs;
    inputs.needsYou = cards("n", 8);
    inputs.followUps = cards("f", 8);
    inputs.teamInbox = cards("t", 8);
    const std::vector<QString> shown{q("n0"), q("n1"), q("n2")};
    PanelViewState state;
    // Captures by reference, so the later changes to `state` and `inputs` reach the calls that
    // follow them. The steps of this test therefore depend on their order.
    const auto reveal = [&](const char* id, bool planDue = false) {
        return list::revealFocused(q(id), planDue, state, inputs, shown);
    };

    EXPECT_FALSE(list::revealFocused(std::nullopt, false, state, inputs, shown));
    EXPECT_FALSE(reveal("n6", true)) << "nothing moves while the plan is due";
    EXPECT_EQ(reveal("n5"), (list::Reveal{.scrollTo = q("n5")})) << "the sixth card is never folded";
    // Index 6 is the first place past the fold. Each of the three lists has its own flag, so a
    // card in one of them asks for that list to be opened.
    EXPECT_TRUE(reveal("n6")->showAll);
    EXPECT_TRUE(reveal("f7")->showAllWaiting);
    EXPECT_TRUE(reveal("t6")->showAllTeam);
    EXPECT_EQ(reveal("n2"), (list::Reveal{.scrollTo = q("n1"), .toTop = true})) << "hidden: the card before goes on top";
    EXPECT_EQ(reveal("n0"), (list::Reveal{.scrollTo = q("n0")})) << "the first card scrolls only into view";

    // The result asks for a change, not for the state wanted: with the list already whole,
    // `showAll` in it stays false. With "n2" now on screen, the scroll aims at the card itself and
    // no longer puts "n1" on top.
    state.showAll = true;
    state.visibleCardIds = {q("n2")};
    EXPECT_FALSE(reveal("n6")->showAll) << "a list shown whole is left alone";
    EXPECT_EQ(reveal("n2"), (list::Reveal{.scrollTo = q("n2")}));
    // With the detail beside the list, the card itself is the target even though it is not among
    // the visible ones, so no card of context is put above it.
    state.visibleCardIds.clear();
    state.detailBeside = true;
    EXPECT_EQ(reveal("n2"), (list::Reveal{.scrollTo = q("n2")}));

    // Each folded list is opened on its own: a card 7th among the needs-you
    // cards and in the team inbox opens both.
    state.showAll = false;
    // The team inbox gets the same ids as the needs-you cards, which makes "n6" seventh in two
    // lists at once. Stopping at the first list that holds the card would leave the other folded.
    list::PanelListInputs both = inputs;
    both.teamInbox = cards("n", 8);
    EXPECT_EQ(list::unfoldToReveal(q("n6"), state, both), (list::Unfold{.showAll = true, .showAllTeam = true}));

    // "n6" is still seventh in `needsYou`, yet nothing unfolds: while groups are on, the place
    // within the group decides. "g6" is the seventh and last card of the group the user owes, so
    // it is the one past the fold.
    inputs.groupsOn = true;
    inputs.groups = {{PromiseLens::Direction::owedToYou, cards("n", 8)}, {PromiseLens::Direction::youOwe, cards("g", 7)}};
    state.showAll = false;
    EXPECT_FALSE(reveal("n6")->showAll) << "by promise groups, only the group the user owes folds";
    EXPECT_TRUE(reveal("g6")->showAll);
}

// A model and a view state at `kNow`, with the samples and the glass preference off. `model` is a
// reference into `modelOwned`, so the owner must stay declared first. The preference is separate
// from `state.glassSea`, which tests set themselves when they want the glass look.
struct AreaWorld {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    PanelViewState state;
    AreaWorld() {
        // Both the exact and the shown time are set, so that whatever reads either of them agrees
        // on the moment.
        coreState(model).exactNow = kNow;
        coreState(model).setShownNow(kNow);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.glassSea = false;
        });
    }
};

// The meeting is left out only when a section of the plan carries its id. A plan with no sections
// hides nothing, and a section without a meeting id is passed over until the matching one is
// found. The fixture's name serves as the meeting's id, which is why "Planning" matches.
TEST(PanelListAreaTest, TheMeetingOfTheMomentIsPinnedUnlessThePlanShowsIt) {
    AreaWorld w;
    EXPECT_FALSE(list::pinnedMeeting(w.model, std::nullopt));
    coreState(w.model).setMeetings({test::halfHourMeeting(q("Planning"), kNow + 600)});
    ASSERT_TRUE(list::pinnedMeeting(w.model, std::nullopt));
    GamePlan plan;
    EXPECT_TRUE(list::pinnedMeeting(w.model, plan));
    plan.sections = {{.meetingID = std::nullopt}, {.meetingID = q("Planning")}};
    EXPECT_FALSE(list::pinnedMeeting(w.model, plan));

    // The arguments are two panes, the glass look, and whether a meeting is pinned. One pane gets
    // no day row at all. The next-meeting row needs a meeting, while the glass day card takes its
    // place even without one.
    EXPECT_EQ(list::dayRow(false, true, true), list::DayRow::none);
    EXPECT_EQ(list::dayRow(true, false, false), list::DayRow::none);
    EXPECT_EQ(list::dayRow(true, false, true), list::DayRow::nextMeeting);
    EXPECT_EQ(list::dayRow(true, true, false), list::DayRow::glassDayCard);
}

// Two panes outside the glass look pin the meeting of the moment as its
// next-meeting row: its start, how soon, its title and the items with its
// people. The row follows each meeting pinned after, and the glass look
// makes none.
TEST(PanelListAreaTest, TwoPanesWithoutTheGlassLookPinTheNextMeetingsRow) {
    AreaWorld w;
    coreState(w.model).setMeetings({test::halfHourMeeting(q("Planning"), kNow + 600, {q("ana@example.com")})});
    // The loop's address is the same as the attendee's, and that match is what gives the row its
    // lines below.
    Loop owed = test::loop(q("gmail:ana"));
    owed.counterpart = q("Ana Lima");
    owed.counterpartEmail = q("ana@example.com");
    coreState(w.model).setLoops({owed});
    // Written straight into the state because no area exists yet to be told of it. Once an area
    // has been built, tests change the state through `set`, which the area follows.
    w.state.twoPanes = true;
    PanelListAreaModel area(w.model, w.state);
    area.setInputs({});
    EXPECT_EQ(area.dayRowName(), q("nextMeeting"));
    NextMeetingRowView* row = area.meetingRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), q("Planning"));
    EXPECT_FALSE(row->startText().isEmpty());
    EXPECT_EQ(row->subline(), q("in 10 min"));
    EXPECT_FALSE(row->lines().isEmpty());

    // Only the model changes here; `setInputs` is not called again. The row must follow by itself
    // and stay the same object, since a view may be holding the pointer.
    coreState(w.model).setMeetings({test::halfHourMeeting(q("Review"), kNow + 1200)});
    EXPECT_EQ(area.meetingRow(), row);
    EXPECT_EQ(row->title(), q("Review"));
    EXPECT_EQ(row->subline(), q("in 20 min"));

    AreaWorld glass;
    coreState(glass.model).setMeetings({test::halfHourMeeting(q("Planning"), kNow + 600)});
    glass.state.twoPanes = true;
    glass.state.glassSea = true;
    PanelListAreaModel glassArea(glass.model, glass.state);
    glassArea.setInputs({});
    EXPECT_EQ(glassArea.meetingRow(), nullptr);
}

// The glass day card is told the pinned meeting and whether it sits in the
// list's glass pane.
TEST(PanelListAreaTest, TheGlassDayCardTakesThePinnedMeetingAndThePane) {
    AreaWorld w;
    coreState(w.model).setMeetings({test::halfHourMeeting(q("Planning"), kNow + 600)});
    w.state.twoPanes = true;
    w.state.glassSea = true;
    PanelListAreaModel area(w.model, w.state);
    // `listPaneOn` is what puts the card in the pane. The empty inputs set further down return it
    // to its default, so `inPane` turns false along with the loss of the meeting.
    list::PanelListInputs inputs;
    inputs.listPaneOn = true;
    area.setInputs(inputs);
    EXPECT_EQ(area.dayRowName(), q("glassDayCard"));
    ASSERT_TRUE(area.dayCard()->pinned());
    EXPECT_EQ(area.dayCard()->title(), q("Planning"));
    EXPECT_TRUE(area.dayCard()->inPane());
    coreState(w.model).setMeetings({});
    area.setInputs({});
    // The card's state; as it leaves, the card still draws the meeting it showed.
    EXPECT_FALSE(area.dayCard()->state().meeting.has_value());
    EXPECT_FALSE(area.dayCard()->inPane());
}

// The rest of today below the list is worked out only once something asks
// for it, and then holds what the list told it before.
TEST(PanelListAreaTest, TheDayBelowTheListIsMadeWhenFirstAskedForWithWhatItWasTold) {
    AreaWorld w;
    coreState(w.model).setMeetings({test::halfHourMeeting(q("Planning"), kNow + 600)});
    w.state.twoPanes = true;
    w.state.columnHeight = 480;
    PanelListAreaModel area(w.model, w.state);
    area.setInputs({});
    // Looks through the direct children instead of calling `daySection()`, because that call would
    // itself make the section.
    EXPECT_TRUE(area.findChildren<DaySectionView*>(Qt::FindDirectChildrenOnly).isEmpty());
    DaySectionView* day = area.daySection();
    ASSERT_NE(day, nullptr);
    // Asking again must return the same section, not make a second one.
    EXPECT_EQ(area.daySection(), day);
    EXPECT_EQ(day->pinnedId(), q("Planning"));
    EXPECT_EQ(day->columnHeight(), 480);
    // Once made, the section is kept up to date too: with the meeting gone and the inputs set
    // again, its pinned id empties.
    coreState(w.model).setMeetings({});
    area.setInputs({});
    EXPECT_EQ(day->pinnedId(), QString());
}

// The toast stays for its lifetime on the clock's tick, and never on the
// list of the two-pane glass layout, whose bar shows it.
TEST(PanelListAreaTest, TheToastShowsForItsLifetimeOnTheTick) {
    AreaWorld w;
    PanelListAreaModel area(w.model, w.state);
    coreState(w.model).setToast(Toast::plain(q("Done"), kNow));
    EXPECT_TRUE(area.toastShown());
    EXPECT_EQ(area.toastText(), u"Done");
    // The tick is what ends the toast: at 4.5 seconds it still shows, and at exactly 5 it is gone.
    list::advanceClock(w.model, kNow + 4.5);
    EXPECT_TRUE(area.toastShown());
    list::advanceClock(w.model, kNow + 5);
    EXPECT_FALSE(area.toastShown());

    // Made at `kNow + 5`, so the tick at 12.5 finds it 7.5 seconds old, past the plain 5 seconds
    // but within the 8 of an offer.
    Toast offer = Toast::plain(q("Stopped waiting"), kNow + 5);
    offer.offer = ToastOffer::fewerFrom(q("dana@acme.com"), q("Dana"));
    coreState(w.model).setToast(offer);
    list::advanceClock(w.model, kNow + 12.5);
    EXPECT_TRUE(area.toastShown()) << "an offer stays 8 seconds";
    EXPECT_FALSE(area.offerTitle().isEmpty());

    // The offer still has half a second left, so only the change of layout can hide it. It takes
    // both flags.
    w.state.set(&PanelViewState::twoPanes, true);
    w.state.set(&PanelViewState::glassSea, true);
    EXPECT_FALSE(area.toastShown());
}

// The list area keeps the panel's scroll flags and visible cards, and
// scrolls to a newly focused card, once its row has reported its place.
TEST(PanelListAreaTest, TheModelKeepsThePanelsScrollStateAndScrollsToTheFocus) {
    AreaWorld w;
    coreState(w.model).setLoops(cards("c", 8));
    // The inputs are taken from the model's own list so that the ids focused later through the
    // model are the ones the area knows.
    list::PanelListInputs inputs;
    inputs.needsYou = listLoops(w.model);
    ASSERT_EQ(inputs.needsYou.size(), 8u);
    PanelListAreaModel area(w.model, w.state);
    area.setInputs(inputs);
    // The spy must exist before the first scroll request, as it records only signals sent after it
    // is made. The counts below run on through the whole test.
    QSignalSpy scrolls(&area, &PanelListAreaModel::scrollRequested);

    // The content height goes into the shared view state, and the tray's cap and margin follow
    // from it: 900 is over 560.
    area.setContentHeight(900);
    EXPECT_EQ(w.state.contentHeight, 900);
    EXPECT_EQ(area.listHeight(), 560);
    EXPECT_EQ(area.bottomMargin(), 96);
    // Six rows of 100 points from the top of the sections, in a view of 300.
    for (int i = 0; i < 6; ++i)
        area.rowRectReported(inputs.needsYou[std::size_t(i)].id, 0, 100 * i, 300, 100);
    // Rows report places within the sections, which start 12 points down the scrolled content. The
    // view covers 1.5 to 301.5, so "c2", at 212 to 312, shows 89.5 of its 100 points and misses
    // the 90 percent. Without the padding it would wrongly count as visible.
    area.scrollMoved(1.5, 320, 300, 996);
    EXPECT_TRUE(w.state.listScrolled);
    EXPECT_TRUE(w.state.moreBelow);
    EXPECT_EQ(area.topFade(), 28);
    EXPECT_EQ(w.state.visibleCardIds, (QSet<QString>{q("c0"), q("c1")}));
    area.listShown();
    EXPECT_EQ(scrolls.count(), 0) << "nothing is focused";

    // "c4" is off screen, so the card before it goes on top: "c3" was reported at 300, and the
    // padding makes it 312. Changing the focus in the model is enough to ask for the scroll.
    coreState(w.model).setFocusedLoopID(q("c4"));
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls[0][0].toDouble(), 312) << "c3 on top: 300 down, past the padding";
    EXPECT_TRUE(scrolls[0][1].toBool());

    // The 7th card of the folded list: the list unfolds and the 6th goes
    // on top (one card of context above the focused one).
    coreState(w.model).setFocusedLoopID(q("c6"));
    EXPECT_TRUE(w.state.showAll);
    ASSERT_EQ(scrolls.count(), 2);
    EXPECT_EQ(scrolls[1][0].toDouble(), 512) << "c5 on top";

    // The request is kept, not dropped, when the row it needs has no place yet. The reports of
    // "c6" and "c7" then release it once, at 600 + 12 = 612, within the furthest offset of 996 -
    // 300 = 696.
    coreState(w.model).setFocusedLoopID(q("c7"));
    EXPECT_EQ(scrolls.count(), 2) << "the card before it has no row laid out yet";
    area.rowRectReported(q("c6"), 0, 600, 300, 100);
    area.rowRectReported(q("c7"), 0, 700, 300, 100);
    ASSERT_EQ(scrolls.count(), 3);
    EXPECT_EQ(scrolls[2][0].toDouble(), 612) << "c6 on top";

    // A card on screen moves the list the least: it is already in view.
    area.scrollMoved(612, 320, 300, 996);
    // With the view at 612 to 912, "c6" lies wholly inside it, so the offset asked for is the
    // current one. The signal is still sent, and the count goes up although nothing moves.
    coreState(w.model).setFocusedLoopID(q("c6"));
    ASSERT_EQ(scrolls.count(), 4);
    EXPECT_EQ(scrolls[3][0].toDouble(), 612);

    // Folding the list again, and a card leaving it, take their rows off
    // the screen: the rows report nothing more once gone.
    EXPECT_TRUE(w.state.visibleCardIds.contains(q("c6")));
    // "c6" is seventh, so folding takes its row away. The area has to drop the id itself, or a
    // card no longer drawn would go on counting as visible.
    w.state.set(&PanelViewState::showAll, false);
    EXPECT_FALSE(w.state.visibleCardIds.contains(q("c6")));
    w.state.set(&PanelViewState::showAll, true);
    // The row reports its place afresh after unfolding, as a newly laid out row would, and only
    // then is the card expected among the visible ones.
    area.rowRectReported(q("c6"), 0, 600, 300, 100);
    EXPECT_TRUE(w.state.visibleCardIds.contains(q("c6")));
    // Here the list stays unfolded, so the id must go because the card has left the inputs. "c7"
    // moves up to seventh place, still past the fold, which lets the next step show that a due
    // plan prevents unfolding.
    std::erase_if(inputs.needsYou, [](const Loop& l) { return l.id == u"c6"; });
    area.setInputs(inputs);
    EXPECT_FALSE(w.state.visibleCardIds.contains(q("c6")));

    inputs.planDueHere = true;
    area.setInputs(inputs);
    w.state.set(&PanelViewState::showAll, false);
    coreState(w.model).setFocusedLoopID(q("c7"));
    EXPECT_EQ(scrolls.count(), 4) << "nothing moves while the plan is due";
    EXPECT_FALSE(w.state.showAll) << "nor unfolds";
    coreState(w.model).setFocusedLoopID(q("not-in-the-list"));
    EXPECT_EQ(scrolls.count(), 4);
}

// The top fade starts past one point of scroll, 18 high under the quiet
// glass list and 28 otherwise; the bottom one while more lies below.
TEST(PanelListAreaTest, TheFadesFollowTheScrollAndTheQuietGlassList) {
    // With 1000 of content in a view of 300, an offset of 700 is the very end, so nothing lies
    // below and the bottom fade is 0. At the top, an offset of 1 gives no fade and 2 gives the
    // full one.
    const struct {
        double offset;
        bool quiet;
        double top, bottom;
    } cases[] = {
        {1, false, 0, 14},
        {1, true, 0, 22},
        {2, false, 28, 14},
        {2, true, 18, 22},
        {700, false, 28, 0},
        {700, true, 18, 0},
    };
    for (const auto& c : cases) {
        AreaWorld w;
        PanelListAreaModel area(w.model, w.state);
        list::PanelListInputs inputs;
        // The list pane alone selects the quiet fades here; the view state's own pane and glass
        // flags stay at their defaults.
        inputs.listPaneOn = c.quiet;
        area.setInputs(inputs);
        area.scrollMoved(c.offset, 320, 300, 1000);
        EXPECT_EQ(area.topFade(), c.top) << c.offset << " quiet " << c.quiet;
        EXPECT_EQ(area.bottomFade(), c.bottom) << c.offset << " quiet " << c.quiet;
    }
}

// A toast lives 5 seconds, 8 with an offer, from when it was first shown
// (else from when it was made); at its lifetime it is gone. The two-pane
// glass layout never floats it: its bar shows it.
TEST(PanelListAreaTest, TheFloatingToastLivesItsLifetimeFromWhenItShowed) {
    // Each toast is made at `kNow`, so `after` counts from the making. One first shown at `kNow +
    // 3` is only 4.5 seconds into its life at 7.5 and reaches its 5 seconds at 8, where it is
    // gone.
    const auto toast = [](bool offer, std::optional<Timestamp> shownFrom) {
        Toast t = Toast::plain(q("Done"), kNow);
        if (offer)
            t.offer = ToastOffer::fewerFrom(q("dana@acme.com"), q("Dana"));
        t.shownFrom = shownFrom;
        return std::optional<Toast>(t);
    };
    const struct {
        const char* what;
        std::optional<Toast> toast;
        double after;
        bool twoPanes, glassSea;
        bool shown;
    } cases[] = {
        {"no toast", std::nullopt, 0, false, false, false},
        {"just made", toast(false, std::nullopt), 0, false, false, true},
        {"5.5 s without an offer", toast(false, std::nullopt), 5.5, false, false, false},
        {"exactly 5 s", toast(false, std::nullopt), 5, false, false, false},
        {"5.5 s with an offer", toast(true, std::nullopt), 5.5, false, false, true},
        {"7.9 s with an offer", toast(true, std::nullopt), 7.9, false, false, true},
        {"exactly 8 s with an offer", toast(true, std::nullopt), 8, false, false, false},
        {"shown 3 s after it was made", toast(false, kNow + 3), 7.5, false, false, true},
        {"shown 3 s after, at its lifetime", toast(false, kNow + 3), 8, false, false, false},
        {"glass two-pane: in the bar", toast(true, std::nullopt), 1, true, true, false},
        {"two panes without glass", toast(false, std::nullopt), 1, true, false, true},
        {"glass in one pane", toast(false, std::nullopt), 1, false, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::toastOnList(c.twoPanes, c.glassSea, c.toast, kNow + c.after), c.shown) << c.what;
}

// The bottom's separator and day column, and what lies behind the list.
TEST(PanelListAreaTest, TheBottomAndTheBackgroundFollowThePanesAndTheLook) {
    using list::BottomSeparator;
    // The arguments are two panes and the glass look. One pane gives the same faint divider with
    // or without glass; glass matters only with two panes, where it removes both the day column
    // and the separator.
    EXPECT_EQ(list::listBottom(false, false), (list::ListBottom{false, BottomSeparator::divider, 1, 0.6}));
    EXPECT_EQ(list::listBottom(false, true), (list::ListBottom{false, BottomSeparator::divider, 1, 0.6}));
    EXPECT_EQ(list::listBottom(true, false), (list::ListBottom{true, BottomSeparator::bar, 1, 1}));
    EXPECT_EQ(list::listBottom(true, true), (list::ListBottom{false, BottomSeparator::none, 0, 1}));

    // The first flag decides before the window flag is looked at: paper is drawn although the
    // third argument is true.
    EXPECT_EQ(list::listBackground(true, false, true), list::ListBackground::paper);
    EXPECT_EQ(list::listBackground(false, true, false), list::ListBackground::glanceSky);
    EXPECT_EQ(list::listBackground(false, false, false), list::ListBackground::skyGlow);
    // The window's single pane: its see-through cards lie on nothing more.
    EXPECT_EQ(list::listBackground(false, false, true), list::ListBackground::none);
}

// Adds a pending update note and a link handler that records addresses instead of opening them.
// The handler is shared by the whole program, so `saved` takes the old one before the
// constructor's body replaces it, and the destructor puts it back. The new handler captures
// `this`, so a world must not be copied or moved while it is in place.
struct NoteWorld : AreaWorld {
    std::vector<QUrl> opened;
    LinkHandler saved = linkHandler();
    bool accepts = true;
    NoteWorld() {
        sourcesState(model).brenvixServer.base = Url(q("https://api.brenvix.example"));
        listState(model).setJustUpdatedTo(q("2.14.0"));
        linkHandler() = [this](const QUrl& url) {
            opened.push_back(url);
            return accepts;
        };
    }
    ~NoteWorld() { linkHandler() = saved; }
};

// The page's address is derived from the server's: the "api." label is dropped, the scheme becomes
// https and the path is replaced. A fresh world is built for each pass because opening the page
// clears the note.
TEST(UpdatedNoteTest, WhatsNewOpensTheServicesPageOverHttpsAndClearsTheNote) {
    for (const bool accepts : {true, false}) {
        NoteWorld w;
        w.accepts = accepts;
        UpdatedNoteModel note(w.model);
        EXPECT_TRUE(note.shown());
        EXPECT_EQ(note.title(), u"Updated to Brenvix 2.14.0");
        EXPECT_EQ(note.whatsNewHelp(), u"See what changed, on brenvix.example");
        note.openWhatsNew();
        ASSERT_EQ(w.opened.size(), 1u);
        EXPECT_EQ(w.opened[0].toString(), u"https://brenvix.example/whats-new");
        EXPECT_FALSE(listState(w.model).justUpdatedTo()) << "cleared whether a browser took the page or not";
        EXPECT_FALSE(note.shown());
    }
    // A plain http address with a port still yields an https page, and text that cannot be read as
    // an address yields no page at all.
    EXPECT_EQ(list::whatsNewPage(Url(q("http://127.0.0.1:4123")))->scheme(), u"https");
    EXPECT_FALSE(list::whatsNewPage(Url(q("not an address"))));
}

TEST(UpdatedNoteTest, PuttingAwayOpensNothingAndThePolicyNoticeHidesTheNote) {
    NoteWorld w;
    UpdatedNoteModel note(w.model);
    PolicyNoticeModel notice(w.model);
    // An agreement given a day ago at version 0 makes the policy notice due, and being due is
    // enough to hide the note, which has not itself been cleared.
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.dataSharingAgreedAt = kNow - 86400;
        p.dataSharingVersion = 0;
    });
    EXPECT_TRUE(notice.shown());
    EXPECT_FALSE(note.shown()) << "the policy notice stands in its place";
    int settingsOpened = 0;
    // The notice has no settings window of its own: it chooses the tab and the pending sheet in
    // the list state, then calls this hook once.
    notice.openSettings = [&settingsOpened] { ++settingsOpened; };
    notice.review();
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(listState(w.model).settingsTab(), u"accounts");
    EXPECT_EQ(listState(w.model).pendingSetup(), SetupSheet::sharing);

    notice.notNow();
    EXPECT_FALSE(notice.shown());
    EXPECT_TRUE(note.shown()) << "the note comes back once the notice is no longer due";
    note.putAway();
    EXPECT_FALSE(listState(w.model).justUpdatedTo());
    EXPECT_FALSE(note.shown());
    // The title survives after the stored version is cleared, so the model must keep its own copy
    // of the words. Opening then has to check whether the note is shown, not whether it still has
    // a title.
    EXPECT_EQ(note.title(), u"Updated to Brenvix 2.14.0") << "the note keeps its words while it fades out";
    note.openWhatsNew();
    EXPECT_TRUE(w.opened.empty()) << "a note put away, still fading out, opens nothing";
}

TEST(PolicyNoticeTest, TellsWhatIsNewSinceTheAgreementAndComesBackAWeekAfterNotNow) {
    // The current version is 9, and the notice lists the changes after the agreed one: 9 - 5 = 4
    // and 9 - 8 = 1. A missing version counts as the first, giving 8. A further version would
    // change these counts, the 9 expected after agreeing and perhaps the text expected last.
    const struct {
        const char* name;
        std::optional<qint64> version;
        qsizetype changes;
        const char* agree;
    } cases[] = {
        {"agreed before versions were recorded", std::nullopt, 8, "Agree and turn on"},
        {"agreed at the fifth", 5, 4, "Agree and turn on"},
        {"agreed at the eighth", 8, 1, "Agree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoteWorld w;
        coreState(w.model).mutatePrefs([&](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = kNow - 86400;
            p.dataSharingVersion = c.version;
        });
        PolicyNoticeModel notice(w.model);
        ASSERT_TRUE(notice.shown());
        EXPECT_EQ(notice.changes().size(), c.changes);
        EXPECT_TRUE(notice.changes().back().contains(u"search index")) << "the newest change comes last";
        EXPECT_EQ(notice.agreeTitle(), QString::fromUtf8(c.agree));
        EXPECT_FALSE(notice.searchLine().isEmpty());

        // Moves the exact and the shown time together, as the world's constructor sets them, so
        // the notice and the recorded times use one moment.
        const auto at = [&](Timestamp t) {
            coreState(w.model).exactNow = t;
            coreState(w.model).setShownNow(t);
        };
        // On screen: recorded once, in time.
        data::markPolicyNoticeShown(w.model);
        EXPECT_EQ(coreState(w.model).prefs().contextNoticeShownAt, kNow);
        at(kNow + 60);
        // Marking again a minute later must keep the first time, so repeated calls while the
        // notice is on screen do no harm to the record.
        data::markPolicyNoticeShown(w.model);
        EXPECT_EQ(coreState(w.model).prefs().contextNoticeShownAt, kNow);

        // Not now: due again exactly seven days later. The notice put off,
        // still fading out, records no agreement and opens nothing.
        notice.notNow();
        EXPECT_FALSE(notice.shown());
        int settingsOpened = 0;
        notice.openSettings = [&settingsOpened] { ++settingsOpened; };
        notice.agree();
        notice.review();
        EXPECT_EQ(coreState(w.model).prefs().dataSharingVersion, c.version);
        EXPECT_EQ(settingsOpened, 0);
        // Not now was pressed at `kNow + 60`, so the seven days run from there: 604800 seconds
        // later the notice is due, and one second earlier it is still hidden.
        at(kNow + 60 + 7 * 86400 - 1);
        EXPECT_FALSE(notice.shown());
        at(kNow + 60 + 7 * 86400);
        EXPECT_TRUE(notice.shown());

        // The same call that did nothing while the notice was put off now records version 9,
        // because the notice is shown again.
        notice.agree();
        EXPECT_FALSE(notice.shown());
        EXPECT_EQ(coreState(w.model).prefs().dataSharingVersion, 9);
        notice.notNow();
        EXPECT_FALSE(coreState(w.model).prefs().policyNoticeHiddenUntil) << "agreed, its Not now puts nothing off";
    }
    // The samples never show it, and then it is not recorded as shown.
    NoteWorld w;
    // The agreement is old and has no version, which made the notice due in the first case above.
    // Only the samples being on differs, so that alone keeps it hidden and unrecorded.
    coreState(w.model).mutatePrefs([](Preferences& p) {
        p.demoMode = true;
        p.dataSharingAgreedAt = kNow - 86400;
    });
    PolicyNoticeModel notice(w.model);
    EXPECT_FALSE(notice.shown());
    data::markPolicyNoticeShown(w.model);
    EXPECT_FALSE(coreState(w.model).prefs().contextNoticeShownAt);
}

} // namespace
} // namespace brx
