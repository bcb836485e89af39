// The history and person pages as drawn: the keys reach their list column
// and search field, and nothing the views draw makes QML warn.
#include "foundation/APIError.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "windows/SimpleHistory.h"
#include "windows/SimplePerson.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>
#include <optional>

namespace brx::simple_pages_view_test {
using namespace brx::windows;
namespace {

using test::q;

// The time is `ago` before the fixed t0, so a larger value makes an older entry: 60, then 120,
// then 180 gives a log running from newest to oldest, the order in which the tests below hand it
// over.
Activity logged(const char* id, double ago, const char* title) {
    Activity a;
    a.id = q(id);
    a.kind = Activity::Kind::markedDone;
    a.source = LoopSource::gmail;
    a.counterpart = q("Ann Smith");
    a.title = q(title);
    a.at = test::t0 - ago;
    return a;
}

// A window `height` high holding the page view `view`, its model given as
// the view's property `property`.
struct PageWindow : test::QmlWindow {
    // The bytes from qml() are a temporary that lives until the base constructor returns, so the
    // pointer into them is good only during that call. The model goes in as an initial value
    // because the QML declares it as a required property, without which the window can't be
    // created. QML gets a bare pointer, so the tests declare the model before the window, and the
    // window is destroyed first.
    PageWindow(const char* view, const char* property, QObject* model, int height)
        : QmlWindow(qml(view, property, height).constData(), {{QStringLiteral("model"), QVariant::fromValue(model)}}) {}
    // The first arg() fills the lowest marker, %1, with the height; the second call then fills %2
    // and %3 together. With "SimpleHistory", "history" and 600 the window gets `height: 600` and
    // holds `SimpleHistory { anchors.fill: parent; history: win.model }`. Filling both names in
    // one call keeps text put in for %2 from being searched for markers.
    static QByteArray qml(const char* view, const char* property, int height) {
        return QStringLiteral("import QtQuick\nimport Brenvix\nWindow {\n    id: win\n    required property QtObject model\n"
                              "    width: 900; height: %1; visible: true\n    %2 { anchors.fill: parent; %3: win.model }\n}\n")
            .arg(height)
            .arg(QLatin1String(view), QLatin1String(property))
            .toUtf8();
    }
};

TEST(SimplePagesView, HistoryIsWalkedAndSearchedFromTheKeyboard) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    listState(model).setActivity(
        {logged("a", 60, "Budget"), logged("b", 120, "Roadmap"), logged("c", 180, "Offsite")});
    listState(model).setHistoryOpen(true);
    HistoryListModel history(model);
    PageWindow w("SimpleHistory", "history", &history, 600);
    ASSERT_TRUE(w.window) << w.error;

    // Row a counts as selected before the first key, so one J lands on b.
    QTest::keyClick(w.window, Qt::Key_J);
    EXPECT_EQ(history.selectedId(), q("b"));
    QTest::keyClick(w.window, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(history.selectedId(), q("b")) << "Ctrl+J does not walk";
    QTest::keyClick(w.window, Qt::Key_Down);
    EXPECT_EQ(history.selectedId(), q("c"));

    // Ctrl+F puts the keys into the search; Escape there ends it, a second
    // Escape on the list closes History.
    QTest::keyClick(w.window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(history.searching());
    // The letters go to the window, not to the search field, so they reach the query only if
    // Ctrl+F really moved the focus there.
    for (const char c : {'r', 'o', 'a', 'd'}) {
        QTest::keyClick(w.window, c);
    }
    EXPECT_EQ(history.query(), q("road"));
    // Of the three titles only "Roadmap" contains "road", and it matches although its first letter
    // is a capital.
    EXPECT_EQ(history.count(), 1);
    QTest::keyClick(w.window, Qt::Key_Escape);
    EXPECT_FALSE(history.searching());
    EXPECT_EQ(history.query(), QString());
    EXPECT_TRUE(listState(model).historyOpen());
    QTest::keyClick(w.window, Qt::Key_Escape);
    EXPECT_FALSE(listState(model).historyOpen());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

// Whether an animation of `list`'s own contentY runs: the page's glide.
bool gliding(QQuickItem* list) {
    // The animation class is private to Qt, so it is recognised by its class name and read through
    // properties. The target must be this very list and the animated property contentY; otherwise
    // an animation of something inside a row would count as the page's glide.
    for (QObject* o : list->findChildren<QObject*>())
        if (o->inherits("QQuickPropertyAnimation") && o->property("target").value<QObject*>() == list &&
            o->property("property").toString() == u"contentY" && o->property("running").toBool())
            return true;
    return false;
}

// Walks `steps` rows down the list `rows` of the page in `w`, then one
// more past its bottom: that row comes into view as a short glide, not a
// jump.
void expectGlideDown(test::QmlWindow& w, const char* rows, int steps) {
    QQuickItem* list = w.named(rows);
    // ASSERT returns from this helper only, so the calling test carries on after a failure here.
    // Code added after a call to the helper can't rely on it having got to its end.
    ASSERT_TRUE(list);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(w.window, Qt::Key_Down);
    // Both conditions are needed: a position above 0 is already true halfway through a glide, and
    // "not gliding" is also true before the first one starts. Only together do they mean that the
    // list has scrolled and come to rest, which makes the position read next a steady starting
    // point.
    EXPECT_TRUE(test::spinUntil([&] { return list->property("contentY").toDouble() > 0 && !gliding(list); }))
        << "the list never came to rest on the selection";
    const double before = list->property("contentY").toDouble();
    ASSERT_GT(before, 0) << "the list followed the selection";
    QTest::keyClick(w.window, Qt::Key_Down);
    // Read straight after the key, the position may have moved by less than 1; a jump would
    // already have added far more. The wait below then wants the same limit of 1 passed, so a list
    // that stays put fails there.
    EXPECT_LT(list->property("contentY").toDouble(), before + 1) << "no jump";
    EXPECT_TRUE(test::spinUntil([&] { return list->property("contentY").toDouble() > before + 1; }, 1000));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST(SimplePagesView, HistoryGlidesToTheChosenRow) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    std::vector<Activity> log;
    // Forty rows are far more than 300 of height can show, and the walk ends well short of the
    // last one: twenty steps from e0 reach e20, and the extra step reaches e21. A list already at
    // its bottom could not scroll any further for that step.
    for (int i = 0; i < 40; ++i)
        log.push_back(logged(qPrintable(QStringLiteral("e%1").arg(i)), 60 * (i + 1), "Budget"));
    listState(model).setActivity(log);
    listState(model).setHistoryOpen(true);
    HistoryListModel history(model);
    PageWindow w("SimpleHistory", "history", &history, 300);
    ASSERT_TRUE(w.window) << w.error;
    expectGlideDown(w, "historyRows", 20);
}

// Another entry gets a fresh page, from its top; what was sent keeps its
// lines 4 points apart.
TEST(SimplePagesView, EachHistoryEntryGetsAFreshPage) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    QString long_;
    // Sixty lines overflow the window's height of 400, so the page has something to scroll and the
    // offset of 300 set below is a real position in it.
    for (int i = 0; i < 60; ++i)
        long_ += QStringLiteral("Line %1 of what was sent\n").arg(i);
    Activity a = logged("a", 60, "Budget");
    a.kind = Activity::Kind::replied;
    a.text = long_;
    Activity b = logged("b", 120, "Roadmap");
    b.kind = Activity::Kind::replied;
    b.text = long_;
    listState(model).setActivity({a, b});
    listState(model).setHistoryOpen(true);
    HistoryListModel history(model);
    PageWindow w("SimpleHistory", "history", &history, 400);
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* scroll = w.named("entryScroll");
    ASSERT_TRUE(scroll);
    scroll->setProperty("contentY", 300);
    QTest::keyClick(w.window, Qt::Key_Down);
    ASSERT_EQ(history.selectedId(), q("b"));
    QCoreApplication::processEvents();
    // The item is looked up again because choosing another entry may have replaced it, and the old
    // pointer could then refer to a destroyed page.
    scroll = w.named("entryScroll");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);
    bool spaced = false;
    // The spacing is read from the block formats of the text documents under the page, where a
    // single block with a line height of 4 is enough.
    for (QQuickTextDocument* document : scroll->findChildren<QQuickTextDocument*>())
        for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next())
            spaced = spaced || block.blockFormat().lineHeight() == 4;
    EXPECT_TRUE(spaced) << "the sent text's lines are spaced";
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST(SimplePagesView, APersonsPageIsWalkedAndLeftFromTheKeyboard) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    coreState(model).setLoops({test::gmailReply(q("r1")), test::gmailReply(q("r2"))});
    listState(model).setActivity({logged("a", 60, "Budget")});
    const Person ann{q("Ann Smith"), q("ann@acme.com"), std::nullopt};
    openPerson(model, ann);
    SimplePersonModel page(model, ann);
    PageWindow w("SimplePerson", "page", &page, 600);
    ASSERT_TRUE(w.window) << w.error;
    // The two items come first and the history entry last. From the first row, two presses of J
    // therefore reach index 2, the entry, and one K goes back to index 1, an item.
    ASSERT_EQ(page.order().size(), 3u);

    QTest::keyClick(w.window, Qt::Key_J);
    QTest::keyClick(w.window, Qt::Key_J);
    EXPECT_EQ(page.shown().pick, page.order()[2]);
    EXPECT_EQ(page.detail(), q("entry"));
    QTest::keyClick(w.window, Qt::Key_K);
    EXPECT_EQ(page.detail(), q("item"));
    QTest::keyClick(w.window, Qt::Key_Escape);
    EXPECT_FALSE(listState(model).personOpen());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST(SimplePagesView, APersonsPageGlidesToThePickedRow) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    std::vector<Loop> loops;
    for (int i = 0; i < 30; ++i)
        loops.push_back(test::gmailReply(QStringLiteral("r%1").arg(i)));
    coreState(model).setLoops(loops);
    const Person ann{q("Ann Smith"), q("ann@acme.com"), std::nullopt};
    openPerson(model, ann);
    SimplePersonModel page(model, ann);
    PageWindow w("SimplePerson", "page", &page, 300);
    ASSERT_TRUE(w.window) << w.error;
    // Fifteen steps and the one extra end at index 16 of 30, so there are still rows below to
    // scroll towards.
    ASSERT_EQ(page.order().size(), 30u);
    expectGlideDown(w, "personRows", 15);
}

} // namespace
} // namespace brx::simple_pages_view_test
