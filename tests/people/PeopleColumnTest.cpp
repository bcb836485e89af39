#include "people/PeopleColumn.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "shell/MenuCommands.h"
#include "state/Preferences.h"
#include "tests/people/PeopleViewWindow.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::peopleColumnTest {
namespace {

using test::q;
using test::str;
using test::texts;

const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);

Loop withPerson(const char* id, const char* name, const char* email, double hoursAgo) {
    Loop l = test::loop(q(id));
    l.counterpart = q(name);
    l.counterpartEmail = q(email);
    l.title = q(id);
    l.receivedAt = kNow - hoursAgo * 3600;
    return l;
}

Person person(const char* name, const char* email) {
    return Person{q(name), q(email), std::nullopt};
}

PeopleBook::Row personRow(const Person& p) {
    PeopleBook::Entry e;
    e.person = p;
    e.youOwe = 1;
    return PeopleBook::Row{e};
}

PeopleBook::Row companyRow(const char* name, const char* domain, std::vector<Person> people) {
    PeopleBook::Company c{Person{q(name), std::nullopt, q(domain)}, {}};
    for (const Person& p : people)
        c.people.push_back(std::get<PeopleBook::Entry>(personRow(p).value));
    return PeopleBook::Row{c};
}

// Each row by its id, a company's people after it with "-".
std::vector<QString> shape(const std::vector<PeopleBook::Row>& rows) {
    std::vector<QString> out;
    for (const PeopleBook::Row& row : rows) {
        out.push_back(row.id());
        if (const auto* c = std::get_if<PeopleBook::Company>(&row.value))
            for (const PeopleBook::Entry& e : c->people)
                out.push_back(q("-") + e.person.key());
    }
    return out;
}

const std::vector<PeopleBook::Row> kBook{
    personRow(person("Ann Lee", "ann@other.example")),
    companyRow("Acme", "acme.example", {person("Ann Kim", "ann@acme.example"), person("Bo Diaz", "bo@acme.example")}),
    personRow(person("Cy Park", "cy@solo.example")),
};

TEST(PeopleColumnMatching, WordsNarrowCompaniesAndPeople) {
    const struct {
        const char* query;
        std::vector<QString> rows;
    } cases[] = {
        // A first name and a word of the company's domain find that person,
        // not the namesake elsewhere; case plays no part.
        {"ann acme", texts({"org:acme.example", "-ann@acme.example"})},
        {"ANN ACME", texts({"org:acme.example", "-ann@acme.example"})},
        {"ann\u00a0acme", texts({"org:acme.example", "-ann@acme.example"})},
        // The company's name keeps its whole row.
        {"acme", texts({"org:acme.example", "-ann@acme.example", "-bo@acme.example"})},
        // One person's name keeps the heading with only them.
        {"bo", texts({"org:acme.example", "-bo@acme.example"})},
        // A query of blanks filters nothing.
        {"  \t ", texts({"ann@other.example", "org:acme.example", "-ann@acme.example", "-bo@acme.example",
                         "cy@solo.example"})},
        // The company label of an address counts too.
        {"solo", texts({"cy@solo.example"})},
        {"nobody", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape(people::matching(kBook, q(c.query))), c.rows) << c.query;
    EXPECT_EQ(shape(people::companiesFirst(kBook)),
              texts({"org:acme.example", "-ann@acme.example", "-bo@acme.example", "ann@other.example",
                     "cy@solo.example"}));
}

TEST(PeopleColumnRows, ExactlyOneOthersHeadingAfterTheCompanies) {
    const auto headings = [](const std::vector<PeopleBook::Row>& rows) {
        std::vector<QString> out;
        for (const people::PeopleRowTexts& t : people::peopleColumnRows(rows, {}, kNow, Calendar::current(), {}))
            if (t.look == people::PeopleRowTexts::Look::heading)
                out.push_back(t.name);
        return out;
    };
    const PeopleBook::Row acme = kBook[1];
    const PeopleBook::Row beta = companyRow("Beta", "beta.example", {person("Di", "di@beta.example")});
    EXPECT_EQ(headings(people::companiesFirst(kBook)), texts({"Acme", "Others"}));
    EXPECT_EQ(headings({acme, beta, kBook[0], kBook[2]}), texts({"Acme", "Beta", "Others"}));
    EXPECT_EQ(headings({kBook[0], kBook[2]}), std::vector<QString>{}) << "no companies";
    EXPECT_EQ(headings({acme, beta}), texts({"Acme", "Beta"})) << "nobody outside companies";

    EXPECT_EQ(people::columnEmptyText(q("  zed\n")), QString::fromUtf8("No one matches \u201czed\u201d"));
    EXPECT_EQ(people::columnEmptyText(q(" ")), q("Nothing open with anyone"));
}

class PeopleColumnTest : public ::testing::Test {
  protected:
    PeopleColumnTest() {
        test::setNow(model, kNow);
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
        coreState(model).setLoops({withPerson("gmail:a1", "Ann Kim", "ann@acme.example", 30),
                                   withPerson("gmail:a2", "Ann Kim", "ann@acme.example", 20),
                                   withPerson("gmail:b", "Bo Diaz", "bo@acme.example", 10),
                                   withPerson("gmail:c", "Cy Park", "cy@solo.example", 5)});
        listState(model).setPeopleOpen(true);
    }
    QString beside() {
        const std::optional<Person> open = listState(model).personOpen();
        return open ? open->key() : QString();
    }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

TEST_F(PeopleColumnTest, ArrowsWalkThePeopleOrTheOpenPagesItems) {
    PeopleColumnModel column(model);
    EXPECT_EQ(column.rows()->rows().front().id, q("org:acme.example"));
    // The first person of the book stands beside while no page is open, and
    // is highlighted.
    EXPECT_TRUE(column.rows()->find(q("ann@acme.example"))->selected);
    ASSERT_TRUE(column.move(1));
    EXPECT_EQ(beside(), q("bo@acme.example"));
    column.move(1);
    column.move(1);
    EXPECT_EQ(beside(), q("cy@solo.example")) << "down on the last stays there";
    // The person beside filtered out: down opens the first of the column,
    // up the last.
    column.setQuery(q("acme"));
    column.move(-1);
    EXPECT_EQ(beside(), q("bo@acme.example"));
    column.setQuery(q("cy"));
    column.move(1);
    EXPECT_EQ(beside(), q("cy@solo.example"));
    // Return opens the first item of the page; Return again does nothing
    // while an item is open; arrows then step through the items.
    column.setQuery({});
    openPerson(model, person("Ann Kim", "ann@acme.example"));
    EXPECT_TRUE(column.openBeside());
    EXPECT_EQ(listState(model).pageItemID(), q("gmail:a1"));
    EXPECT_FALSE(column.openBeside());
    column.move(1);
    EXPECT_EQ(listState(model).pageItemID(), q("gmail:a2"));
    column.move(1);
    EXPECT_EQ(listState(model).pageItemID(), q("gmail:a2")) << "the items stop at the end";
    EXPECT_EQ(beside(), q("ann@acme.example"));
    // Escape closes the item, not the page; a second Escape closes People.
    coreState(model).setEditingLoopID(q("gmail:a2"));
    EXPECT_TRUE(column.back());
    EXPECT_FALSE(listState(model).pageItemID().has_value());
    EXPECT_FALSE(coreState(model).editingLoopID().has_value());
    EXPECT_EQ(beside(), q("ann@acme.example"));
    column.back();
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_FALSE(listState(model).personOpen().has_value());
}

TEST_F(PeopleColumnTest, ReturnWithTheOneBesideFilteredOutOpensTheFirstOfTheColumn) {
    PeopleColumnModel column(model);
    openPerson(model, person("Bo Diaz", "bo@acme.example"));
    column.setQuery(q("cy"));
    EXPECT_TRUE(column.openBeside());
    EXPECT_EQ(beside(), q("cy@solo.example"));
    EXPECT_FALSE(listState(model).pageItemID().has_value());
}

// The keys in the real column, offscreen: typed into the search field.
class PeopleColumnKeysTest : public PeopleColumnTest {
  protected:
    void show() {
        ASSERT_TRUE(window.window) << window.error;
        window.window->setProperty("column", QVariant::fromValue(&column));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fieldHasFocus(); }));
    }
    bool fieldHasFocus() const {
        QQuickItem* focused = window.window->activeFocusItem();
        return focused && focused->inherits("QQuickTextInput");
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { view.press(key, mods); }

    PeopleColumnModel column{model};
    test::PeopleViewWindow view{R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 300; height: 500; visible: true
    property var column: null
    property Item elsewhere: null
    Loader {
        active: win.column !== null
        width: win.width; height: win.height
        sourceComponent: Item {
            PeopleColumn { width: 300; height: 440; column: win.column }
            Rectangle {
                y: 450; width: 300; height: 40
                activeFocusOnTab: true
                Component.onCompleted: win.elsewhere = this
            }
        }
    }
})"};
    test::QmlWindow& window = view.window;
};

TEST_F(PeopleColumnKeysTest, TypingFiltersArrowsOpenEscapeGivesTheCardBackAndFindRefocuses) {
    // The card that had the focus before the first person page opened.
    coreState(model).setFocusedLoopID(q("gmail:c"));
    show();
    for (const Qt::Key k : {Qt::Key_B, Qt::Key_O})
        press(k);
    EXPECT_EQ(column.query(), q("bo"));
    // The first of the book (Ann) is filtered out: down opens the first of
    // the column, Acme's heading, then Bo under it.
    press(Qt::Key_Down);
    EXPECT_EQ(beside(), q("org:acme.example"));
    press(Qt::Key_Down);
    EXPECT_EQ(beside(), q("bo@acme.example"));
    coreState(model).setFocusedLoopID(q("gmail:b"));
    // Escape: no item is open, so People closes and the card comes back.
    press(Qt::Key_Escape);
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("gmail:c"));
}

TEST_F(PeopleColumnKeysTest, TheFindCommandPutsTheFocusBackInTheField) {
    show();
    QQuickItem* elsewhere = window.item("elsewhere");
    ASSERT_TRUE(elsewhere);
    for (int round = 0; round < 2; ++round) {
        elsewhere->forceActiveFocus();
        ASSERT_FALSE(fieldHasFocus());
        shell::runMenuCommand(model, MenuCommand::find);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fieldHasFocus(); })) << round;
    }
}

} // namespace
} // namespace brx::peopleColumnTest
