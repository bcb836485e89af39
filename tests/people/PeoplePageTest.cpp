/*
 * Checks the texts, faces, row list and keyboard walk of the People page, first through plain
 * functions and then through the page model and a real QML window. The fixture fills an app model
 * with four loops from four people and opens People, and the page model turns these into company
 * and person rows. A pick moves inside the page model alone, while opening a person or closing
 * People goes through the shared list state, where the tests read the result. The key tests load
 * the view only once the page model is set on the window.
 */
#include "people/PeopleColumn.h"
#include "people/PeoplePage.h"
#include "people/PeopleRows.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "panel/PanelPages.h"
#include "panel/PanelViewState.h"
#include "state/Preferences.h"
#include "tests/people/PeopleViewWindow.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::peoplePageTest {
namespace {

using test::q;
using test::str;

const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);

// The id doubles as the title, so a loop can be told apart by one string. The age is turned into
// seconds before the fixed present: 30 hours ago is kNow minus 108000.
Loop withPerson(const char* id, const char* name, const char* email, double hoursAgo = 2) {
    Loop l = test::loop(q(id));
    l.counterpart = q(name);
    l.counterpartEmail = q(email);
    l.title = q(id);
    l.receivedAt = kNow - hoursAgo * 3600;
    return l;
}

const Person kAnn{q("Ann Lee"), q("ann@acme.example"), std::nullopt};
const Person kAcme{q("Acme"), std::nullopt, q("acme.example")};

// The face each look draws, and the texts of help and speech.
TEST(PeopleRows, FacesAndTexts) {
    const Url photo(q("https://photos.example/ann.png"));
    // The cases pin which face wins. A photo beats a logo, and a company in a row keeps its
    // building symbol even when a logo is given, while the same company on a card shows the logo.
    // Sizes are 34 for a row, 28 for a company's card and 26 for a person's card. The help text
    // uses a person's first name but a company's whole name.
    const struct {
        const char* label;
        bool card;
        Person person;
        bool withPhoto, withLogo;
        bool faceIsLogo;
        const char* symbol;
        double size;
        const char* help;
    } cases[] = {
        {"row person, logo", false, kAnn, false, true, true, "", 34, "Everything with Ann"},
        {"row person, photo wins", false, kAnn, true, true, false, "", 34, "Everything with Ann"},
        {"row company keeps its building", false, kAcme, false, true, false, "building.2", 34,
         "Everyone at Acme, together"},
        {"card company shows the logo", true, kAcme, false, true, true, "", 28, "Everything with Acme"},
        {"card photo wins", true, kAnn, true, true, false, "", 26, "Everything with Ann"},
        {"card without logo", true, kAnn, false, false, false, "", 26, "Everything with Ann"},
    };
    for (const auto& c : cases) {
        people::PeopleFace face;
        if (c.withPhoto)
            face.photo = photo;
        // The logo's value doesn't matter to these checks, only that one is set, so a single id
        // serves people and companies alike.
        if (c.withLogo)
            face.logo = q("gmail");
        face.line = q("You owe a reply");
        const people::PeopleRowTexts t =
            c.card ? people::peopleCard(c.person, face, false) : people::peopleRow(c.person, face, false);
        EXPECT_EQ(t.faceIsLogo, c.faceIsLogo) << c.label;
        EXPECT_EQ(t.avatarSymbol, q(c.symbol)) << c.label;
        EXPECT_EQ(t.faceSize, c.size) << c.label;
        EXPECT_EQ(t.help, q(c.help)) << c.label;
        EXPECT_EQ(t.spoken, c.person.name + q(", You owe a reply")) << c.label;
        EXPECT_EQ(t.id, c.person.key()) << c.label;
    }
    // An address standing as a name is cut in the middle; a heading without
    // an action offers nothing.
    EXPECT_TRUE(people::peopleRow(Person{q("sam@harbor.example"), q("sam@harbor.example"), {}}, {}, false).elideMiddle);
    // The third argument is true, yet the heading must come back unselected: with nothing to open
    // there is nothing to select.
    const people::PeopleRowTexts others = people::peopleGroupHeading(q("Others"), std::nullopt, true, q("others:"));
    EXPECT_FALSE(others.opens);
    EXPECT_FALSE(others.selected);
    EXPECT_TRUE(others.help.isEmpty());
}

// The people are three at one domain and one alone at another, the smallest set here that gives
// both a company with people under it and a person outside any company. The clock is set before
// the loops, so their ages are measured from kNow. The owner is declared before the reference
// because the reference is bound from it.
class PeoplePageTest : public ::testing::Test {
  protected:
    PeoplePageTest() {
        test::setNow(model, kNow);
        coreState(model).setLoops({withPerson("gmail:1", "Ann Lee", "ann@acme.example", 30),
                                   withPerson("gmail:2", "Bo Diaz", "bo@acme.example", 20),
                                   withPerson("gmail:3", "Cy Park", "cy@acme.example", 10),
                                   withPerson("gmail:4", "Dee Moss", "dee@solo.example", 5)});
        listState(model).setPeopleOpen(true);
    }
    std::vector<QString> ids(const PeopleListModel& rows) {
        std::vector<QString> out;
        for (const people::PeopleRowTexts& r : rows.rows())
            out.push_back(r.id);
        return out;
    }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// The five rows are one company and four people, and the count line says 4, so the company's own
// row isn't counted. The key order must equal the drawn order, or an arrow would jump past a
// neighbour. Ann stands indented under Acme and names no company again, while Dee, outside any
// group, gets "Solo" from solo.example.
TEST_F(PeoplePageTest, ACompanyOfThreeCountsItsPeopleAndWalksThemInTheOrderDrawn) {
    PeoplePageModel page(model);
    EXPECT_EQ(page.countLine(), q("4 people with something open"));
    const std::vector<QString> drawn{q("org:acme.example"), q("ann@acme.example"), q("bo@acme.example"),
                                     q("cy@acme.example"), q("dee@solo.example")};
    EXPECT_EQ(ids(*page.rows()), drawn);
    EXPECT_EQ(page.keys()->order(), QStringList(drawn.begin(), drawn.end()));
    const people::PeopleRowTexts& company = page.rows()->rows().front();
    // Only the start is compared; what follows the dot is left open here.
    EXPECT_TRUE(company.line.startsWith(q("3 people \u00b7 "))) << str(company.line);
    EXPECT_FALSE(company.indented);
    EXPECT_TRUE(page.rows()->rows()[1].indented);
    EXPECT_TRUE(page.rows()->rows()[1].company.isEmpty());
    EXPECT_EQ(page.rows()->rows()[4].company, q("Solo"));

    EXPECT_EQ(people::peopleCountLine(0), q("Nothing open with anyone"));
    EXPECT_EQ(people::peopleCountLine(1), q("One person with something open"));
    EXPECT_EQ(people::peopleCountLine(2), q("2 people with something open"));
}

TEST_F(PeoplePageTest, RowsComeAndGoWithoutAResetAndThePickHolds) {
    PeoplePageModel page(model);
    page.keys()->setPicked(q("dee@solo.example"));
    // The spies are attached after the page is built, so they count only what the later change
    // causes. A reset would make a view drop its rows and rebuild them, which is why the change
    // must arrive as inserts and removals.
    QSignalSpy resets(page.rows(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(page.rows(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(page.rows(), &QAbstractItemModel::rowsRemoved);
    std::vector<Loop> loops = coreState(model).loops();
    loops.push_back(withPerson("gmail:5", "Eve Hart", "eve@other.example", 40));
    loops.erase(loops.begin() + 2); // Cy leaves Acme with two people
    coreState(model).setLoops(loops);
    // The rows may follow the loops with a delay, so the test waits for Eve's row before it reads
    // any count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.rows()->indexOf(q("eve@other.example")) >= 0; }));
    EXPECT_EQ(resets.count(), 0);
    // How many ranges the change is split into is left open, so one or more will do.
    EXPECT_GE(inserts.count(), 1);
    EXPECT_GE(removals.count(), 1);
    EXPECT_EQ(page.rows()->indexOf(q("cy@acme.example")), -1);
    EXPECT_EQ(page.picked(), q("dee@solo.example"));
    EXPECT_TRUE(page.rows()->find(q("dee@solo.example"))->selected);
    // One person came and one went: Ann, Bo, Dee and Eve make four again.
    EXPECT_EQ(page.countLine(), q("4 people with something open"));
}

// The panel's main area makes the page each time People comes, with
// nothing picked, and lets it go when People goes.
TEST_F(PeoplePageTest, ThePanelMakesThePageAfreshEachTimePeopleShows) {
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    PanelViewState state;
    PanelPagesModel pages(model, state);
    ASSERT_EQ(pages.page(), q("people"));
    auto* first = qobject_cast<PeoplePageModel*>(pages.people());
    ASSERT_TRUE(first);
    // The pick marks this page model, so an empty pick on the next one shows that it was made
    // anew. The old pointer isn't used once People has closed.
    first->keys()->setPicked(q("dee@solo.example"));
    listState(model).setPeopleOpen(false);
    EXPECT_EQ(pages.people(), nullptr);
    listState(model).setPeopleOpen(true);
    auto* again = qobject_cast<PeoplePageModel*>(pages.people());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->picked().isEmpty());
    // Beside an item's detail the column stands in its place.
    state.glassSea = true;
    state.detailBeside = true;
    // The fields above are plain assignments that announce nothing themselves, so the signal is
    // sent by hand, after both are set.
    emit state.changed();
    EXPECT_EQ(pages.page(), q("peopleColumn"));
    EXPECT_EQ(pages.people(), nullptr);
    EXPECT_TRUE(qobject_cast<PeopleColumnModel*>(pages.peopleColumn()));
}

// The keys on the real page, offscreen.
class PeopleViewKeysTest : public PeoplePageTest {
  protected:
    // The property must be set first, since the Loader stays inactive while it is null. Key
    // presses go to the item with the focus, so the wait keeps the first one from being lost.
    void show() {
        ASSERT_TRUE(view.window.window) << view.window.error;
        view.window.window->setProperty("page", QVariant::fromValue(&page));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.window.window->activeFocusItem() != nullptr; }));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { view.press(key, mods); }

    // Declared before the window, so it is destroyed after it and the QML never outlives the page
    // it is bound to.
    PeoplePageModel page{model};
    test::PeopleViewWindow view{R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 400; height: 500; visible: true
    property var page: null
    Loader {
        active: win.page !== null
        width: win.width
        sourceComponent: PeopleView { page: win.page }
    }
})"};
};

// Follows one pick through the whole walk: Down lands on the first row when nothing is picked, "j"
// moves on like Down, and two Ups from Ann reach Acme and stay there. Only Return writes the open
// person to the list state, and Escape then clears both that person and People.
TEST_F(PeopleViewKeysTest, ArrowsPickReturnOpensEscapeCloses) {
    show();
    press(Qt::Key_Down);
    EXPECT_EQ(page.picked(), q("org:acme.example"));
    press(Qt::Key_J);
    EXPECT_EQ(page.picked(), q("ann@acme.example"));
    // "j" with Ctrl is left to its own shortcut.
    press(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(page.picked(), q("ann@acme.example"));
    EXPECT_FALSE(listState(model).personOpen().has_value()) << "moving only picks";
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(page.picked(), q("org:acme.example")) << "the walk stops at the top";
    press(Qt::Key_Return);
    ASSERT_TRUE(listState(model).personOpen().has_value());
    EXPECT_EQ(listState(model).personOpen()->key(), q("org:acme.example"));
    EXPECT_TRUE(page.rows()->find(q("org:acme.example"))->selected);
    press(Qt::Key_Escape);
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_FALSE(listState(model).personOpen().has_value());
}

// Whether a popup is showing anywhere in the window.
bool popupShown(QQuickItem* item) {
    // The class is matched by name because Qt keeps it private. A popup that exists but is closed
    // must not count, hence the visibility check as well.
    if (item->inherits("QQuickPopupItem") && item->isVisible())
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::ranges::any_of(children, [](QQuickItem* child) { return popupShown(child); });
}

TEST_F(PeopleViewKeysTest, TheMenuKeyOpensThePickedPersonsMenu) {
    show();
    press(Qt::Key_Menu);
    EXPECT_FALSE(popupShown(view.window.window->contentItem())) << "nothing picked, no menu";
    press(Qt::Key_Down);
    press(Qt::Key_Menu);
    // The menu may take a few turns of the event loop to appear, so the search is repeated until
    // it does or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popupShown(view.window.window->contentItem()); }));
}

} // namespace
} // namespace brx::peoplePageTest
