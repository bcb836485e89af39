/*
 * Checks how a card in a list is shaped, coloured and sized, first in the functions that work it
 * out and then in the QML items that draw it. rowPositions gives a row its place in a run,
 * cardLookKind picks the family of look, and cardStyle turns both, with focus, accent and hover,
 * into numbers. In a CardFrame a CardLook carries such numbers to a CardSurface, and the frame
 * tests count change signals to hold that work to one pass. The WashRow test covers rows that a
 * list keeps for reuse.
 */
#include "ui/CardLook.h"
#include "ui/CardSurface.h"
#include "ui/Theme.h"

#include "tests/support/QmlWindow.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

const Paper::Look light{};
const Paper::Look dark{.dark = true};
const Paper::RGBA coral{1, 0.4, 0.3, 1};

TEST(RowPositions, FocusedAndApartRowsStandAloneAndTheirNeighboursCloseUp) {
    using P = RowPosition;
    struct Case {
        QStringList ids;
        std::optional<QString> focused;
        QSet<QString> apart;
        std::vector<P> expected;
    };
    const QStringList abc{"a", "b", "c"};
    const QStringList abcd{"a", "b", "c", "d"};
    // A row that stands alone cuts its list into runs. With b focused, a has nobody left beside it
    // and is alone too, while c and d form a run of their own, first and last. A focused id that
    // is not in the list cuts nothing.
    for (const Case& c : {Case{abc, {}, {}, {P::first, P::middle, P::last}},
                          Case{{"a"}, {}, {}, {P::alone}},
                          Case{abcd, QString("b"), {}, {P::alone, P::alone, P::first, P::last}},
                          Case{abc, {}, {"a", "b", "c"}, {P::alone, P::alone, P::alone}},
                          Case{abcd, {}, {"c"}, {P::first, P::last, P::alone, P::alone}},
                          Case{abc, QString("gone"), {}, {P::first, P::middle, P::last}}}) {
        const auto positions = rowPositions(c.ids, c.focused, c.apart);
        // value() gives a default position for an id that is absent, which could pass for a right
        // answer, so the size is settled first. It can equal the number of ids because no case
        // here names one twice.
        ASSERT_EQ(positions.size(), c.ids.size());
        for (qsizetype i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(positions.value(c.ids[i]), c.expected[std::size_t(i)]) << c.ids.join(',').toStdString() << " " << i;
    }
    // An id given twice: its later place decides.
    EXPECT_EQ(rowPositions({"a", "b", "a"}, {}, {}).value("a"), P::last);
}

TEST(CardLook, OutsideTheFinalListEveryCardIsAGroupedRow) {
    // The first argument, when false, outweighs the other two. When it is true the second decides
    // next: without it the cards are plain even though the third is set, and with it the third
    // chooses pane rows over glass cards.
    EXPECT_EQ(cardLookKind(false, true, true), CardLookKind::groupedRows);
    EXPECT_EQ(cardLookKind(true, true, true), CardLookKind::paneRows);
    EXPECT_EQ(cardLookKind(true, true, false), CardLookKind::glassCards);
    EXPECT_EQ(cardLookKind(true, false, true), CardLookKind::plainCards);
}

TEST(CardLook, GroupedRowsRoundTheEndsOfTheirRunAndSeparateTheRest) {
    const auto middle = cardStyle(CardLookKind::groupedRows, {.position = RowPosition::middle}, light);
    EXPECT_EQ(middle.radii, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(middle.separator);
    EXPECT_EQ(middle.separatorInset, 48);
    EXPECT_EQ(middle.separatorHeight, 0.5);
    EXPECT_EQ(middle.fill, themeColor(ThemeColor::raisedFill, light));
    EXPECT_EQ(middle.border.alpha, 0);

    const auto first = cardStyle(CardLookKind::groupedRows, {.position = RowPosition::first}, light);
    // The four radii go clockwise from the top left, so {14, 14, 0, 0} rounds the top of the run
    // and {0, 0, 14, 14} its bottom.
    EXPECT_EQ(first.radii, (std::array<double, 4>{14, 14, 0, 0}));
    // A row with another above it in its run has the separator and the first has none, so a run of
    // three rows shows two lines.
    EXPECT_FALSE(first.separator);
    const auto last = cardStyle(CardLookKind::groupedRows, {.position = RowPosition::last}, light);
    EXPECT_EQ(last.radii, (std::array<double, 4>{0, 0, 14, 14}));
    EXPECT_TRUE(last.separator);

    // Focused: lifted out of its group whatever its position says.
    const auto focused = cardStyle(CardLookKind::groupedRows, {.focused = true, .position = RowPosition::middle}, light);
    EXPECT_EQ(focused.radii, (std::array<double, 4>{14, 14, 14, 14}));
    EXPECT_FALSE(focused.separator);
    EXPECT_EQ(focused.fill, themeColor(ThemeColor::solidFill, light));
    EXPECT_EQ(focused.shadow, (Paper::RGBA{0, 0, 0, 0.1}));
    EXPECT_EQ(focused.shadowRadius, 10);
    EXPECT_EQ(focused.shadowY, 4);
    EXPECT_EQ(focused.border, themeColor(ThemeColor::hairline, light));
    EXPECT_EQ(focused.borderWidth, 0.5);

    const auto accented = cardStyle(CardLookKind::groupedRows, {.accent = coral, .position = RowPosition::last}, light);
    EXPECT_EQ(accented.border, (Paper::RGBA{1, 0.4, 0.3, 0.6}));
    EXPECT_EQ(accented.borderWidth, 1.2);
    EXPECT_FALSE(accented.tracksHover);
    // A grouped row takes no notice of the pointer: its fill is the same hovered or not.
    // tracksHover above says the same, and the two have to be changed together.
    EXPECT_EQ(cardStyle(CardLookKind::groupedRows, {.hovering = true}, light).fill,
              cardStyle(CardLookKind::groupedRows, {}, light).fill);
}

TEST(CardLook, FinalListLooksFollowFocusAccentAndHover) {
    const Paper::RGBA ink = Paper::resolve(Paper::Role::ink, light);
    const auto pane = cardStyle(CardLookKind::paneRows, {.focused = true}, light);
    EXPECT_EQ(pane.fill, (Paper::RGBA{ink.red, ink.green, ink.blue, 0.08}));
    EXPECT_EQ(pane.borderWidth, 0); // focus alone draws no border
    EXPECT_NEAR(cardStyle(CardLookKind::paneRows, {.focused = true}, dark).fill.alpha, 0.11, 1e-12);
    EXPECT_NEAR(cardStyle(CardLookKind::paneRows, {.hovering = true}, light).fill.alpha, 0.04, 1e-12);
    EXPECT_EQ(cardStyle(CardLookKind::paneRows, {}, light).fill.alpha, 0);
    const auto paneAccent = cardStyle(CardLookKind::paneRows, {.accent = coral}, light);
    EXPECT_EQ(paneAccent.border, (Paper::RGBA{1, 0.4, 0.3, 0.7}));
    EXPECT_EQ(paneAccent.borderWidth, 1.5);

    const auto rest = cardStyle(CardLookKind::glassCards, {}, light);
    const auto hover = cardStyle(CardLookKind::glassCards, {.hovering = true}, light);
    // Focus wins over hover: with both set the glass is the lifted one, and of the three looks it
    // alone has a shadow.
    const auto lifted = cardStyle(CardLookKind::glassCards, {.focused = true, .hovering = true}, light);
    EXPECT_EQ(rest.glass, GlassKind::row);
    EXPECT_EQ(hover.glass, GlassKind::rowHover);
    EXPECT_EQ(lifted.glass, GlassKind::rowLifted);
    EXPECT_EQ(rest.shadow.alpha, 0);
    EXPECT_EQ(hover.shadow.alpha, 0);
    EXPECT_EQ(lifted.shadow, (Paper::RGBA{0, 0, 0, 0.16}));
    EXPECT_EQ(lifted.border, (Paper::RGBA{Paper::resolve(Paper::Role::sea, light).red,
                                          Paper::resolve(Paper::Role::sea, light).green,
                                          Paper::resolve(Paper::Role::sea, light).blue, 0.7}));
    // The space outside the card is the same in all three states. The frame counts it twice in its
    // height, so a value that changed under the pointer would move the rows below.
    for (const auto& s : {rest, hover, lifted})
        EXPECT_EQ(s.outerPadY, 2);

    const Paper::RGBA raised = Paper::resolve(Paper::Role::card, light);
    const auto plain = cardStyle(CardLookKind::plainCards, {.focused = true}, light);
    EXPECT_EQ(plain.fill, raised);
    EXPECT_EQ(plain.shadow, (Paper::RGBA{0, 0, 0, 0.06}));
    EXPECT_EQ(cardStyle(CardLookKind::plainCards, {.focused = true}, dark).shadow.alpha, 0);
    EXPECT_NEAR(cardStyle(CardLookKind::plainCards, {.hovering = true}, light).fill.alpha, 0.55, 1e-12);
    EXPECT_NEAR(plain.border.alpha, 0.35, 1e-12);
    EXPECT_EQ(cardStyle(CardLookKind::plainCards, {}, light).fill.alpha, 0);
}

TEST(CardLook, WashOutDriftsAndBlursUnlessStill) {
    // With the second argument true the row is in place: opacity 1 and nothing else. With it false
    // the row goes to opacity 0 while it drifts and blurs; if the first argument is true as well,
    // those two stay at 0 and only the fade is left.
    EXPECT_EQ(washOut(false, true), (WashOutEffect{1, 0, 0}));
    EXPECT_EQ(washOut(false, false), (WashOutEffect{0, 26, 3}));
    EXPECT_EQ(washOut(true, false), (WashOutEffect{0, 0, 0}));
}

// Forty rows in a list that keeps the rows scrolled out for those scrolled
// in, each washing out as it leaves.
constexpr const char* kReusedRows = R"(import QtQuick
import Brenvix
Window {
    width: 300; height: 200; visible: true
    property alias list: list
    ListModel { id: rows }
    function removeFirst() { rows.remove(0) }
    Component.onCompleted: {
        for (let i = 0; i < 40; ++i)
            rows.append({ name: "row " + i })
    }
    ListView {
        id: list
        anchors.fill: parent
        model: rows
        reuseItems: true
        cacheBuffer: 0
        remove: WashOut {}
        delegate: WashRow {
            required property string name
            objectName: name
            width: ListView.view.width
            height: 40
        }
    }
})";

// A row kept for reuse after it washed out comes back whole: drawn, and
// taking clicks and keys.
TEST(WashRow, ARowReusedAfterItWashedOutIsWholeAndTakesInput) {
    // The window is 200 high and a row 40, so five rows fill it, and cacheBuffer 0 asks for none
    // to be made ahead. Scrolling then has to bring rows in while others leave.
    test::QmlWindow w(kReusedRows);
    ASSERT_TRUE(w.window) << w.error;
    auto* list = w.item("list");
    ASSERT_TRUE(list);
    // The list's rows, drawn or kept.
    const auto washRows = [&] {
        std::vector<QQuickItem*> found;
        // A type written in QML gets a class name such as WashRow_QMLTYPE_5, whose number is not
        // fixed, so only the start of the name is compared.
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems())
            if (QByteArray(row->metaObject()->className()).startsWith("WashRow_QMLTYPE"))
                found.push_back(row);
        return found;
    };
    QTest::qWait(20);
    QQuickItem* leaving = nullptr;
    for (QQuickItem* row : washRows())
        if (row->objectName() == QStringLiteral("row 0"))
            leaving = row;
    ASSERT_TRUE(leaving);
    QMetaObject::invokeMethod(w.window, "removeFirst");
    // The removal runs the WashOut transition. At wash 1 the row is wholly washed out, which is
    // the state it must not bring back when it is used again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leaving->property("wash").toDouble() == 1; }));
    // Scrolled down the list, the rows coming in take those kept.
    for (int y = 40; y <= 800; y += 40) {
        // One row's height at a time, so that at each step a row goes out at the top and another
        // comes in below. The 39 rows left are 1560 high, so the last view, from 800 to 1000, is
        // still within the list.
        list->setProperty("contentY", y);
        QTest::qWait(10);
    }
    std::vector<QQuickItem*> shown;
    // A row counts when its lower edge is below the top of the view: at contentY 800 the row at
    // 760 ends just there and is left out.
    for (QQuickItem* row : washRows())
        if (row->isVisible() && row->y() + row->height() > list->property("contentY").toDouble())
            shown.push_back(row);
    ASSERT_FALSE(shown.empty());
    for (QQuickItem* row : shown) {
        SCOPED_TRACE(row->objectName().toStdString());
        // These are the traces washing out could leave: its progress, the flag of a row on its way
        // out, and the opacity. If one stayed, the reused row would be faded or still be treated
        // as leaving.
        EXPECT_EQ(row->property("wash").toDouble(), 0);
        EXPECT_FALSE(row->property("leaving").toBool());
        EXPECT_EQ(row->opacity(), 1);
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// An engine of the app's views, keeping what it warned of.
struct ViewsEngine {
    QQmlEngine engine;
    QList<QQmlError> warnings;
    ViewsEngine() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The connection captures this, so the object must stay where it was made. The engine, a
        // QObject, cannot be copied, and that keeps the struct from being copied or moved as well.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& w) { warnings += w; });
    }
};

// A card frame made with the values of the list it stands in works its look
// out once: the look tells at most one change while the frame is made, and
// the surface takes the whole look at once and draws it; a later change of
// one value reaches the surface as one change.
TEST(CardFrame, IsMadeWithItsLookWorkedOutOnceAndFollowsItAtOnce) {
    const struct {
        const char* name;
        bool focused;
        CardLook::Position position;
        bool finalList;
        bool glassSea;
        // This is QML source put into the component's text, so no accent is the bare word
        // undefined and a colour carries its own quotes.
        const char* accent;
        bool focusRedraws; // an accent highlights the card already
    } cases[] = {
        {"grouped row", false, CardLook::Middle, false, false, "undefined", true},
        {"focused grouped row", true, CardLook::First, false, true, "undefined", true},
        {"glass card", true, CardLook::Alone, true, true, "undefined", true},
        {"plain card with an accent", false, CardLook::Last, true, false, "\"#ff6040\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewsEngine views;
        QQmlEngine& engine = views.engine;
        const QList<QQmlError>& warnings = views.warnings;
        QQmlComponent component(&engine);
        // The frame's values come from its holder, as a list gives them.
        component.setData(QStringLiteral("import QtQuick\nimport Brenvix\n"
                                         "Item {\n"
                                         "    property bool focused: %1\n"
                                         "    property int position: %2\n"
                                         "    property bool finalList: %3\n"
                                         "    Environment.glassSea: %4\n"
                                         "    CardFrame {\n"
                                         "        width: 300\n"
                                         "        focused: parent.focused\n"
                                         "        position: parent.position\n"
                                         "        finalList: parent.finalList\n"
                                         "        accent: %5\n"
                                         "        Item { width: 200; height: 40 }\n"
                                         "    }\n"
                                         "}\n")
                              .arg(QLatin1String(c.focused ? "true" : "false"))
                              .arg(int(c.position))
                              .arg(QLatin1String(c.finalList ? "true" : "false"))
                              .arg(QLatin1String(c.glassSea ? "true" : "false"))
                              .arg(QLatin1String(c.accent))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Frame.qml")));
        // Creation is split in two so that the counters can be connected in between: after
        // beginCreate the objects exist, and completeCreate finishes their bindings. With a single
        // create() the changes made on the way would be over before a signal could be connected.
        std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto* look = root->findChild<CardLook*>();
        auto* surface = root->findChild<CardSurface*>();
        ASSERT_TRUE(look && surface);
        int lookChanges = 0, surfaceChanges = 0, marginChanges = 0;
        QObject::connect(look, &CardLook::changed, [&] { ++lookChanges; });
        QObject::connect(surface, &CardSurface::changed, [&] { ++surfaceChanges; });
        QObject::connect(surface, &CardSurface::marginChanged, [&] { ++marginChanges; });
        component.completeCreate();
        // At most one, not exactly one: a frame whose values leave the look as it was made has
        // nothing to tell.
        EXPECT_LE(lookChanges, 1);
        EXPECT_LE(surfaceChanges, 1);
        EXPECT_LE(marginChanges, 1);
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << w.toString().toStdString();

        // The surface draws the look the values give.
        CardLook expected;
        expected.setFocused(c.focused);
        expected.setPosition(c.position);
        expected.setFinalList(c.finalList);
        expected.setGlassSea(c.glassSea);
        // The accent is read back from the frame's look, so undefined and the colour's text go
        // through QML's conversion and the test need not repeat it.
        expected.setAccent(look->accent());
        EXPECT_EQ(surface->property("fill").value<QColor>(), expected.fill());
        EXPECT_EQ(surface->property("radii").toList(), expected.radii());
        EXPECT_EQ(surface->property("border").value<QColor>(), expected.border());
        EXPECT_EQ(surface->property("borderWidth").toDouble(), expected.borderWidth());
        EXPECT_EQ(surface->property("shadow").value<QColor>(), expected.shadow());
        EXPECT_EQ(surface->property("separator").toBool(), expected.separator());
        EXPECT_EQ(surface->property("separatorColor").value<QColor>(), expected.separatorColor());
        auto* frame = qobject_cast<QQuickItem*>(look->parent());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->implicitHeight(), 40 + 2 * expected.padY() + 2 * expected.outerPadY());

        // A change of focus afterwards: one change, drawn.
        surfaceChanges = 0;
        // The property is set on the holder and reaches the look by a binding, which runs before
        // setProperty returns, so the count can be read at once.
        root->setProperty("focused", !c.focused);
        expected.setFocused(!c.focused);
        // With an accent, focus finds the highlight already drawn: nothing differs, so the surface
        // tells no change. Fill and radii still have to match the focused look.
        EXPECT_EQ(surfaceChanges, c.focusRedraws ? 1 : 0);
        EXPECT_EQ(surface->property("fill").value<QColor>(), expected.fill());
        EXPECT_EQ(surface->property("radii").toList(), expected.radii());
    }
}

// A frame made with its values and content: its look has every value before
// anything reads its numbers, so it tells no change while the frame is made;
// the content's width, worked out from the frame's width and padding, runs
// once; the frame's size is worked out once, from the content in place. Once
// made, the frame's size follows its content and its look; an implicit width
// its holder gives it stays the holder's.
TEST(CardFrame, IsMadeWithItsSizeWorkedOutOnceAndFollowsItsContent) {
    const struct {
        const char* name;
        bool finalList;
        bool glassSea;
        bool ownWidth; // the holder gives the frame's implicit width
    } cases[] = {
        {"grouped row", false, false, false},
        {"plain card", true, false, false},
        {"glass card", true, true, false},
        {"glass card of a width of its own", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewsEngine views;
        QQmlEngine& engine = views.engine;
        const QList<QQmlError>& warnings = views.warnings;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Brenvix\n"
                                         "Item {\n"
                                         "    property bool finalList: %1\n"
                                         "    Environment.glassSea: %2\n"
                                         "    property int lowerHeight: 30\n"
                                         "    property real ownWidth: 250\n"
                                         "    property var runs: ({ content: 0 })\n"
                                         "    function ran(what) { runs[what] += 1; return 0 }\n"
                                         "    CardFrame {\n"
                                         "        id: frame\n"
                                         "        width: 300\n"
                                         "        position: CardLook.First\n"
                                         "        finalList: parent.finalList\n"
                                         "        %3\n"
                                         "        Column {\n"
                                         "            objectName: \"content\"\n"
                                         "            width: frame.width - 2 * frame.padX + ran(\"content\")\n"
                                         "            spacing: 4\n"
                                         "            Item { width: parent.width; height: 20 }\n"
                                         "            Item { width: parent.width; height: lowerHeight }\n"
                                         "        }\n"
                                         "    }\n"
                                         "}\n")
                              .arg(QLatin1String(c.finalList ? "true" : "false"))
                              .arg(QLatin1String(c.glassSea ? "true" : "false"))
                              .arg(QLatin1String(c.ownWidth ? "implicitWidth: parent.ownWidth" : ""))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/SizedFrame.qml")));
        // Without a width from the holder, the implicit width is content plus padding: (300 - 2 *
        // padX) + 2 * padX = 300, whatever the look's padding is.
        const double width = c.ownWidth ? 250 : 300;
        std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        auto* look = root->findChild<CardLook*>();
        ASSERT_TRUE(look);
        auto* frame = qobject_cast<QQuickItem*>(look->parent());
        ASSERT_TRUE(frame);
        int lookChanges = 0, widthChanges = 0, heightChanges = 0;
        QObject::connect(look, &CardLook::changed, [&] { ++lookChanges; });
        QObject::connect(frame, &QQuickItem::implicitWidthChanged, [&] { ++widthChanges; });
        QObject::connect(frame, &QQuickItem::implicitHeightChanged, [&] { ++heightChanges; });
        component.completeCreate();
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << w.toString().toStdString();

        CardLook expected;
        expected.setPosition(CardLook::First);
        expected.setFinalList(c.finalList);
        expected.setGlassSea(c.glassSea);
        const double padX = expected.padX(), padY = expected.padY(), outer = expected.outerPadY();
        // None at all, where the test above allows one. The counter was connected before
        // completeCreate, so a change told while the values come in would be counted.
        EXPECT_EQ(lookChanges, 0);
        // The content's width binding adds ran("content"), which returns 0 and so leaves the width
        // as it is, but counts the run. The count is changed inside the object and the property
        // runs is not assigned again, so counting does not itself set the binding off. A 2 here
        // would mean the width was worked out twice.
        EXPECT_EQ(root->property("runs").toMap().value(QStringLiteral("content")).toInt(), 1);
        EXPECT_LE(widthChanges, 1);
        EXPECT_LE(heightChanges, 1);
        auto* content = root->findChild<QQuickItem*>(QStringLiteral("content"));
        ASSERT_TRUE(content);
        EXPECT_EQ(content->width(), 300 - 2 * padX);
        EXPECT_EQ(frame->implicitWidth(), width);
        EXPECT_EQ(frame->implicitHeight(), 20 + 4 + 30 + 2 * padY + 2 * outer);

        // The content grows: the frame with it, at once.
        root->setProperty("lowerHeight", 50);
        // A column places its items when it is laid out.
        QMetaObject::invokeMethod(content, "forceLayout");
        EXPECT_EQ(frame->implicitHeight(), 20 + 4 + 50 + 2 * padY + 2 * outer);

        // The look changes its padding: the frame's size and the content's
        // width follow.
        root->setProperty("finalList", !c.finalList);
        // padX, padY and outer hold the numbers of the look before the change, so from here on
        // they are read from expected again.
        expected.setFinalList(!c.finalList);
        EXPECT_EQ(content->width(), 300 - 2 * expected.padX());
        // What the padding takes the content gives up, or the other way round, so the sum stays
        // 300; a width given by the holder stays 250.
        EXPECT_EQ(frame->implicitWidth(), width);
        EXPECT_EQ(frame->implicitHeight(), 20 + 4 + 50 + 2 * expected.padY() + 2 * expected.outerPadY());
        if (c.ownWidth) {
            root->setProperty("ownWidth", 260);
            EXPECT_EQ(frame->implicitWidth(), 260);
        }
    }
}

TEST(CardSurface, CornerPathRoundsOnlyTheCornersAsked) {
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The radii again go clockwise from the top left. At the top right the circle of radius 14 is
    // centred on (106, 14), about 19 from the middle of pixel (119, 0), so that pixel stays empty.
    // The painter does not smooth edges unless asked, so a pixel is filled whole or not at all,
    // hence exactly 255 or 0.
    painter.fillPath(cornerPath(QRectF(0, 0, 120, 40), {0, 14, 14, 0}), Qt::black);
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);   // square top left
    EXPECT_EQ(qAlpha(image.pixel(119, 0)), 0);   // rounded top right
    EXPECT_EQ(qAlpha(image.pixel(119, 39)), 0);  // rounded bottom right
    EXPECT_EQ(qAlpha(image.pixel(0, 39)), 255);  // square bottom left
}

} // namespace
} // namespace brx
