/*
 * Drives the view of one person or company, first through its model and then through the real QML:
 * grouping open items into sections, picking rows by key, starring, files, prep and chat. Most
 * tests share a fixture that pins the clock to kNow and loads Ann's six items; a test that wants
 * other items replaces the whole list. The open person lives in the list state, where opening a
 * row or leaving clears it, while the focused item lands in the core state. The view is expected
 * to follow model changes and setPerson without being rebuilt.
 */
#include "people/PersonView.h"
#include "chat/ChatHubPlaces.h"
#include "people/PrepControlsView.h"

#include "panel/PanelPages.h"
#include "panel/PanelViewState.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/PrepKey.h"
#include "model/records/PrepTarget.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeDrive.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "tests/support/WindowItems.h"

#include <QQmlContext>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::personViewTest {
namespace {

using test::q;

const Timestamp kNow = Timestamp::fromUnixSeconds(1778608800);
constexpr double kHour = 3600;

const Person kAnn{q("Ann Lee"), q("ann@example.com"), std::nullopt};
const Person kExample{q("Example"), std::nullopt, q("example.com")};

// An item with Ann unless another name and address are given. The id doubles as the title. Items
// made here share one arrival time, two hours before kNow, so rank is what tells their order
// apart.
Loop withAnn(const char* id, Loop::Kind kind, double rank, const char* who = "Ann Lee",
             const char* email = "ann@example.com") {
    Loop l = test::loop(q(id), kind);
    l.counterpart = q(who);
    l.counterpartEmail = q(email);
    l.title = q(id);
    l.receivedAt = kNow - 2 * kHour;
    l.rank = rank;
    return l;
}

// Ann's items: two replies and a promise owed (the promise ranked between
// the replies), a wait that is a promise she made and a plain one, and an
// item set aside until tomorrow.
std::vector<Loop> annsItems() {
    // A wait that holds a PromiseRef counts as a promise the other side made. The kind stays
    // followUp, so this field is what sets it apart from wait:plain.
    Loop theirs = withAnn("wait:promised", Loop::Kind::followUp, 0.3);
    theirs.promise = PromiseRef{};
    Loop later = withAnn("later", Loop::Kind::reply, 0.2);
    // 20 hours ahead of kNow, so this reply goes under Later and is left out of the owed count,
    // which would otherwise be 4.
    later.snoozedUntil = kNow + 20 * kHour;
    return {withAnn("reply:high", Loop::Kind::reply, 0.9), withAnn("promise", Loop::Kind::promise, 0.6),
            withAnn("reply:low", Loop::Kind::reply, 0.4), theirs, withAnn("wait:plain", Loop::Kind::followUp, 0.1),
            later};
}

// Joins the title and count of each section, as in "You owe Ann 3", so a single list comparison
// checks the sections, their order and their sizes.
QStringList titlesOf(const QVariantList& sections) {
    QStringList titles;
    for (const QVariant& section : sections)
        titles << section.toMap().value(q("title")).toString() + q(" ") +
                      section.toMap().value(q("count")).toString();
    return titles;
}

class PersonViewTest : public ::testing::Test {
  protected:
    PersonViewTest() {
        test::setNow(model, kNow);
        coreState(model).setLoops(annsItems());
    }
    // Has to stand before the reference below: members are set up in the order they are declared,
    // and model is bound by dereferencing this owner.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(PersonViewTest, SectionsSplitTheWaitsInTheGlassLookOnly) {
    // The third argument turns the glass look on; the fourth says whether the view stands in a
    // window.
    PersonViewModel plain(model, kAnn, false, false);
    EXPECT_EQ(titlesOf(plain.sections()),
              (QStringList{q("You owe Ann 3"), q("Waiting on Ann 2"), q("Later 1")}));
    PersonViewModel glass(model, kAnn, true, false);
    EXPECT_EQ(titlesOf(glass.sections()),
              (QStringList{q("You owe Ann 3"), q("Ann promised you 1"), q("Waiting on Ann 1"), q("Later 1")}));
    // The owed rows stand in rank order, promises tinted apart.
    const QVariantList owed = glass.sections().front().toMap().value(q("rows")).toList();
    // Stops the test here, since the indexing below would run past the end of a shorter list.
    // Ranks 0.9, 0.6 and 0.4 put the promise in the middle.
    ASSERT_EQ(owed.size(), 3);
    EXPECT_EQ(owed[1].toMap().value(q("id")).toString(), q("promise"));
    EXPECT_EQ(owed[1].toMap().value(q("tint")).toString(), q("seaglass"));
    EXPECT_EQ(owed[0].toMap().value(q("tint")).toString(), q("dusk"));
    EXPECT_TRUE(plain.nothingOpen().isEmpty());
    EXPECT_TRUE(plain.emptyText().isEmpty());
}

TEST_F(PersonViewTest, ACompanyNamesWhoOnEachRowAndGetsTheBuilding) {
    Loop bob = withAnn("bob", Loop::Kind::reply, 0.5, "Bob Stone", "bob@example.com");
    bob.source = Loop::Source::slack;
    // With no reason text on the item, the row's second line is made of the person's name and the
    // source.
    bob.why = QString();
    // Bob belongs to Example through the domain of his address alone; his name says nothing of the
    // company.
    coreState(model).setLoops({bob});
    PersonViewModel view(model, kExample, true, false);
    ASSERT_EQ(titlesOf(view.sections()), QStringList{q("You owe Example 1")});
    const QVariantMap row = view.sections().front().toMap().value(q("rows")).toList().front().toMap();
    EXPECT_EQ(row.value(q("secondLine")).toString(), q("Bob Stone · Slack"));
    EXPECT_EQ(view.face().value(q("symbol")).toString(), q("building.2"));
    EXPECT_EQ(view.nameNote(), q("example.com"));
    EXPECT_EQ(view.starHelp(), q("Put everyone at Example first: their cards come first, and more of what they send shows"));
}

TEST_F(PersonViewTest, NothingOpenSaysSoInTheHeaderAndTheBody) {
    // Replaces the fixture's items, so no section is left to show.
    coreState(model).setLoops({});
    PersonViewModel view(model, kAnn, false, false);
    EXPECT_EQ(view.nothingOpen(), q("Nothing open right now"));
    EXPECT_EQ(view.emptyText(), q("Nothing open with Ann. When there is, it shows here."));
    EXPECT_TRUE(view.sections().isEmpty());
    // A meeting ahead is something to show, though nothing stands open.
    Meeting meeting = test::halfHourMeeting(q("Design review"), kNow + kHour, {q("ann@example.com")});
    // The same view is asked again without a rebuild. The header line speaks of open items only,
    // so the meeting leaves it as it was.
    coreState(model).setMeetings({meeting});
    EXPECT_TRUE(view.emptyText().isEmpty());
    EXPECT_EQ(view.nothingOpen(), q("Nothing open right now"));
}

TEST(PersonViewLines, RelationshipLines) {
    // Keeps just the texts, in order; the help that goes with a line is checked on its own.
    const auto texts = [](const std::optional<Relationship>& r, bool company) {
        QStringList out;
        for (const people::RelationshipLine& line : people::relationshipLines(r, company))
            out << line.text;
        return out;
    };
    Relationship rarely;
    // Five dismissals with no answers set are enough for "rarely". A reply time of 1800 seconds is
    // half an hour, hence "within an hour", and one promise kept plus one dropped make "1 of 2".
    rarely.dismissed = 5;
    rarely.theyAnswered = 2;
    rarely.theirReplyTime = 1800;
    rarely.promisesKept = 1;
    rarely.promisesDropped = 1;
    EXPECT_EQ(texts(rarely, false), (QStringList{q("You rarely answer them"), q("Answers you within an hour"),
                                                 q("Kept 1 of 2 promises to you")}));
    EXPECT_EQ(people::relationshipLines(rarely, false).front().help,
              q("You've closed most of their cards without replying, so only their clearer asks become cards. "
                "Star them to see more."));
    // A company loses the line on how you answer and keeps the two about their side.
    EXPECT_EQ(texts(rarely, true), (QStringList{q("Answers you within an hour"), q("Kept 1 of 2 promises to you")}));
    // Three answers against four dismissals make the "rarely" line give way to your usual reply
    // time; 7200 seconds, two hours, reads as "a few hours".
    Relationship fewer = rarely;
    fewer.dismissed = 4;
    fewer.answered = 3;
    fewer.yourReplyTime = 7200;
    EXPECT_EQ(texts(fewer, false).front(), q("You usually reply within a few hours"));
    // No relationship at all says nothing, never "rarely".
    EXPECT_TRUE(texts(std::nullopt, false).isEmpty());
    // A record with nothing filled in is treated like none: its default values must not add up to
    // a line.
    EXPECT_TRUE(texts(Relationship{}, false).isEmpty());
}

TEST_F(PersonViewTest, OpeningARowLeavesTheViewAndFocusesTheItemBringingBackWhatIsSetAside) {
    listState(model).setPersonOpen(kAnn);
    PersonViewModel view(model, kAnn, false, false);
    view.open(q("later"));
    EXPECT_FALSE(listState(model).personOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("later"));
    // Focus alone would not do: the item would still be set aside for another 20 hours.
    EXPECT_FALSE(findLoop(model, q("later"))->snoozedUntil);

    // The first open cleared the person, so it is set again before trying a row that was never set
    // aside.
    listState(model).setPersonOpen(kAnn);
    view.open(q("reply:low"));
    EXPECT_FALSE(listState(model).personOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("reply:low"));
}

TEST_F(PersonViewTest, StarPutsThePersonFirstAndBack) {
    PersonViewModel view(model, kAnn, false, false);
    EXPECT_FALSE(view.priority());
    view.togglePriority();
    // The preference holds the address, which is Ann's key, and not the name on show.
    EXPECT_EQ(coreState(model).prefs().priorityPeople, TextList{q("ann@example.com")});
    EXPECT_TRUE(view.priority());
    EXPECT_EQ(view.starHelp(), q("Priority: back among everyone else"));
    view.togglePriority();
    EXPECT_TRUE(coreState(model).prefs().priorityPeople.empty());
}

// The view in a window, with the keys pressed on it.
const char* kViewWindow = R"(
import QtQuick
import Brenvix
Window {
    width: 400; height: 500; visible: true
    Loader {
        anchors.fill: parent
        active: personView !== null
        focus: true
        sourceComponent: PersonView { view: personView }
    }
})";

// In the floating panel and in a window (where the view fills the window's
// height) alike.
TEST_F(PersonViewTest, KeysPickOpenAndLeaveOnTheRealView) {
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "in the floating panel");
        // Both passes share the fixture's model and the first ends with the person closed, so the
        // items and the open person are set afresh each time.
        coreState(model).setLoops(annsItems());
        listState(model).setPersonOpen(kAnn);
        // Declared ahead of the window so that it is destroyed after it: the QML holds only a
        // pointer, and the engine takes no ownership of a context property.
        PersonViewModel view(model, kAnn, false, inWindow);
        test::QmlWindow shown(kViewWindow, {}, [&](QQmlEngine& engine) {
            engine.rootContext()->setContextProperty(q("personView"), &view);
        });
        ASSERT_TRUE(shown.window) << shown.error;
        QQuickWindow* window = shown.window;
        // Gives the event loop time to run before the first key is sent.
        QTest::qWait(20);

        // The keys walk owed, then promised, then the waits; not what is set aside.
        const QStringList walk{q("reply:high"), q("reply:low"), q("promise"), q("wait:promised"), q("wait:plain")};
        QTest::keyClick(window, Qt::Key_Up);
        EXPECT_EQ(view.picked(), walk[0]) << "up with nothing picked takes the first row";
        QTest::keyClick(window, Qt::Key_Up);
        EXPECT_EQ(view.picked(), walk[0]) << "up on the first row stays";
        // J moves down like the Down key. It goes from reply:high to reply:low although the
        // promise ranks between them, because the keys take the replies before the promise.
        QTest::keyClick(window, Qt::Key_J);
        EXPECT_EQ(view.picked(), walk[1]);
        QTest::keyClick(window, Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(view.picked(), walk[1]) << "Ctrl+J is not a move";
        // Six presses from the second of five rows: three reach the last one, and the other three
        // must leave the pick there instead of wrapping round.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(window, Qt::Key_Down);
        EXPECT_EQ(view.picked(), walk[4]) << "down on the last row stays";
        QTest::keyClick(window, Qt::Key_K);
        EXPECT_EQ(view.picked(), walk[3]);

        // Return acts on the picked row, here wait:promised, with the same result as calling
        // view.open with its id.
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_FALSE(listState(model).personOpen());
        EXPECT_EQ(coreState(model).focusedLoopID(), walk[3]);

        // Return closed the person, but the view object still stands and its window still takes
        // keys. The person is opened again to give Escape something to close.
        listState(model).setPersonOpen(kAnn);
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(listState(model).personOpen());
    }
}

// In the floating panel a long list of what is open scrolls: the row the
// keys pick comes into view, going down and coming back up.
TEST_F(PersonViewTest, ThePickedRowScrollsIntoView) {
    // Ranks fall from 1 to 0.81 in steps of 0.01, which fixes the row order to that of the
    // zero-padded ids, reply:00 to reply:19.
    std::vector<Loop> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(withAnn(QStringLiteral("reply:%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                               Loop::Kind::reply, 1 - i * 0.01));
    coreState(model).setLoops(many);
    listState(model).setPersonOpen(kAnn);
    PersonViewModel view(model, kAnn, false, false);
    test::QmlWindow shown(kViewWindow, {}, [&](QQmlEngine& engine) {
        engine.rootContext()->setContextProperty(q("personView"), &view);
    });
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickItem* flick = test::itemNamed(shown.window, q("personScroll"));
    // The check below maps rows into this item, so the test cannot go on without it.
    ASSERT_TRUE(flick);
    // Finds the item flagged as picked and measures it in the coordinates of the scroll area
    // itself, so the scroll offset counts. Half a pixel of slack is allowed at both edges; with no
    // picked item the answer is false.
    const auto pickedInView = [&] {
        for (QObject* o : test::objectsOf(shown.window))
            if (auto* item = qobject_cast<QQuickItem*>(o); item && item->property("keyPicked").toBool()) {
                const double top = item->mapToItem(flick, QPointF(0, 0)).y();
                return top >= -0.5 && top + item->height() <= flick->height() + 0.5;
            }
        return false;
    };
    // The first press only picks reply:00, so nineteen presses end on reply:18, one short of the
    // last row.
    for (int i = 0; i < 19; ++i)
        QTest::keyClick(shown.window, Qt::Key_Down);
    EXPECT_EQ(view.picked(), q("reply:18"));
    // Polls for up to two seconds, since the scroll may still be under way when the key call
    // returns.
    EXPECT_TRUE(QTest::qWaitFor(pickedInView, 2000));
    // Eighteen presses are enough to get back to reply:00; the nineteenth has to stay there.
    for (int i = 0; i < 19; ++i)
        QTest::keyClick(shown.window, Qt::Key_Up);
    EXPECT_EQ(view.picked(), q("reply:00"));
    EXPECT_TRUE(QTest::qWaitFor(pickedInView, 2000));
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
}

// The panel's page area holds the person view while a person is open, turns
// it to another person, and lets it go with the page.
TEST_F(PersonViewTest, ThePanelsPersonPageHoldsTheView) {
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    PanelViewState state;
    PanelPagesModel pages(model, state);
    EXPECT_EQ(pages.personView(), nullptr);
    listState(model).setPersonOpen(kAnn);
    ASSERT_EQ(pages.page(), u"person");
    PersonViewModel* view = pages.personView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->person(), kAnn);
    listState(model).setPersonOpen(kExample);
    // The same object is turned to the new person instead of a second one being made, so a pointer
    // taken earlier stays good across the change.
    EXPECT_EQ(pages.personView(), view);
    EXPECT_EQ(view->person(), kExample);
    // From here on only the accessor is asked, as nothing promises that the earlier pointer
    // outlives the page.
    listState(model).setPersonOpen(std::nullopt);
    EXPECT_EQ(pages.personView(), nullptr);
}

TEST(PersonViewFiles, ThreeOfSevenAndNoneOfAnEarlierPersonsLateAnswer) {
    test::FakeDrive drive;
    // Seven files are shared under Ann's address and none under Bob's, so a file seen while Bob is
    // shown could come only from Ann's search.
    drive.share(q("ann@example.com"), q("a"), 7);
    drive.share(q("bob@example.com"), q("b"), 0);
    const Person bob{q("Bob Stone"), q("bob@example.com"), std::nullopt};
    PersonViewModel view(*drive.model, kAnn, false, false);
    // The files do not have to be there at once, so the test runs the event loop until the list
    // fills with the three it shows of the seven.
    ASSERT_TRUE(test::spinUntil([&] { return view.files().size() == 3; }));
    EXPECT_EQ(view.files().front().toMap().value(q("label")).toString(), q("a1 · PDF"));

    // Ann's next search hangs; the view turns to Bob at once.
    drive.answerWith(q("ann@example.com"), test::FakeDrive::Answer::hang);
    // Leaving Ann and coming back starts the search that hangs; turning to Bob then leaves it
    // unfinished behind the view.
    view.setPerson(kExample);
    view.setPerson(kAnn);
    view.setPerson(bob);
    EXPECT_TRUE(view.files().isEmpty());
    // A late answer would show by now.
    test::spinUntil([] { return false; }, 300);
    EXPECT_TRUE(view.files().isEmpty());
}

TEST_F(PersonViewTest, PrepIsOfferedForSomeoneOutsideTheCompanyOnly) {
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@northwind.com"))});
    PersonViewModel view(model, kAnn, false, false);
    ASSERT_NE(view.prep(), nullptr);
    PrepControlsModel* annsPrep = view.prep();
    EXPECT_TRUE(annsPrep->leadHelp().contains(q("a brief on Ann")));

    const Person bo{q("Bo Tan"), q("bo@northwind.com"), std::nullopt};
    view.setPerson(bo);
    EXPECT_EQ(view.prep(), nullptr) << "a colleague is not prepped for";
    // A prep for them that runs all the same (started before they counted
    // as a colleague) keeps its controls, but no steps are offered.
    dayState(model).setPreppingIn({{prepKey(PrepTarget::forPerson(bo)), LoopSource::codex}});
    EXPECT_NE(view.prep(), nullptr);
    EXPECT_EQ(view.prepSteps(), nullptr);
    // With the run gone from the day state, nothing keeps the controls up for a colleague.
    dayState(model).setPreppingIn({});
    EXPECT_EQ(view.prep(), nullptr);
    view.setPerson(kExample);
    ASSERT_NE(view.prep(), nullptr);
    EXPECT_TRUE(view.prep()->leadHelp().contains(q("everyone at Example")));
}

// The chat block follows the person shown, and shows only with context
// search on.
TEST_F(PersonViewTest, TheChatIsAboutThePersonShown) {
    PersonViewModel view(model, kAnn, false, false);
    // The cast doubles as a check that the view hands out the block made for a person's chat.
    auto* chat = qobject_cast<chat::PersonChatSectionModel*>(view.chat());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->scopeTitle(), kAnn.name);
    EXPECT_FALSE(chat->shown());
    // The three values are set in one go, so this shows that together they bring the block up, not
    // which of them was holding it back.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 9;
        p.contextSearch = true;
    });
    EXPECT_TRUE(chat->shown());
    view.setPerson(kExample);
    // Read from the block fetched before the turn, so that same object must take on the new name.
    EXPECT_EQ(chat->scopeTitle(), kExample.name);
}

} // namespace
} // namespace brx::personViewTest
