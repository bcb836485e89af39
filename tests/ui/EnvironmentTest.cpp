// The glass look read from the environment: the nearest item above that
// gives it, else the window; followed as givers change and items move.
#include "tests/support/QmlWindow.h"
#include "tests/support/WindowItems.h"
#include "ui/Environment.h"

#include <QQmlProperty>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Whether the object of the object name `name` reads the glass look: found
// through the items' tree (a list's delegates, a pop-up's content in the
// overlay) as well as the objects'.
bool glassAt(const test::QmlWindow& w, const char* name) {
    QObject* reader = nullptr;
    for (QObject* o : test::objectsOf(w.window))
        if (o->objectName() == QLatin1String(name))
            reader = o;
    EXPECT_TRUE(reader) << name;
    return reader && QQmlProperty::read(reader, QStringLiteral("sea")).toBool();
}

// Each reader is an item (or an object) that reads its environment as `sea`.
const char* const kLooks = R"(import QtQuick
import QtQuick.Controls
import Brenvix
Window {
    id: window
    width: 200; height: 200
    visible: true
    Environment.glassSea: true
    component Reader: Item { property bool sea: Environment.glassSea }

    Reader { objectName: "underWindow" }
    Item {
        id: paper
        objectName: "paper"
        Environment.glassSea: false
        Reader { objectName: "underPaper" }
        Item {
            id: middle
            Reader { objectName: "deep" }
        }
        // An object that is no item reads the item it is declared in.
        QtObject { objectName: "object"; property bool sea: Environment.glassSea }
        Loader { sourceComponent: Reader { objectName: "loaded" } }
        Repeater { model: 2; delegate: Reader { objectName: "repeated" } }
        ListView {
            width: 50; height: 50
            model: 1
            delegate: Reader { objectName: "listed" }
        }
        // Its content lies in the window's overlay, and reads the paper
        // item that the pop-up belongs to.
        Popup {
            objectName: "popup"
            Reader { objectName: "popped" }
        }
        // A pop-up may give the look itself.
        Popup {
            objectName: "glassPopup"
            Environment.glassSea: true
            Reader { objectName: "poppedGlass" }
        }
    }
    Item { id: glass; objectName: "glass" }
    function moveMiddle(to) { middle.parent = to }
    function resetWindow() { window.Environment.glassSea = undefined }
    function resetPaper() { paper.Environment.glassSea = undefined }
    function givePaper(on) { paper.Environment.glassSea = on }
}
)";

TEST(Environment, ItemsReadTheNearestGiverAboveThemOrTheirWindow) {
    test::QmlWindow w(kLooks);
    ASSERT_TRUE(w.window) << w.error;
    for (const char* name : {"popup", "glassPopup"}) {
        auto* popup = w.window->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_TRUE(popup) << name;
        QMetaObject::invokeMethod(popup, "open");
    }
    QCoreApplication::processEvents();

    // (reader, in the glass look)
    const std::pair<const char*, bool> rows[] = {
        {"underWindow", true}, {"underPaper", false}, {"deep", false},  {"object", false},
        {"loaded", false},     {"repeated", false},   {"listed", false}, {"popped", false},
        {"poppedGlass", true},
    };
    for (const auto& [reader, glass] : rows)
        EXPECT_EQ(glassAt(w, reader), glass) << reader;
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST(Environment, ReadersHearGiversChangeAndItemsOnTheWayUpMove) {
    test::QmlWindow w(kLooks);
    ASSERT_TRUE(w.window) << w.error;
    auto* glass = w.window->findChild<QQuickItem*>(QStringLiteral("glass"));
    auto* paper = w.window->findChild<QQuickItem*>(QStringLiteral("paper"));
    ASSERT_TRUE(glass && paper);

    // The item between a reader and its giver moves: the reader follows.
    QMetaObject::invokeMethod(w.window, "moveMiddle", Q_ARG(QVariant, QVariant::fromValue(glass)));
    EXPECT_TRUE(glassAt(w, "deep"));
    QMetaObject::invokeMethod(w.window, "moveMiddle", Q_ARG(QVariant, QVariant::fromValue(paper)));
    EXPECT_FALSE(glassAt(w, "deep"));

    // The giver says otherwise, then nothing: its items take the window's.
    QMetaObject::invokeMethod(w.window, "givePaper", Q_ARG(QVariant, true));
    EXPECT_TRUE(glassAt(w, "deep"));
    EXPECT_TRUE(glassAt(w, "repeated"));
    QMetaObject::invokeMethod(w.window, "givePaper", Q_ARG(QVariant, false));
    EXPECT_FALSE(glassAt(w, "listed"));
    QMetaObject::invokeMethod(w.window, "resetPaper");
    EXPECT_TRUE(glassAt(w, "underPaper"));
    EXPECT_TRUE(glassAt(w, "object"));
    // A window that says nothing is in the paper look.
    QMetaObject::invokeMethod(w.window, "resetWindow");
    EXPECT_FALSE(glassAt(w, "underWindow"));
    EXPECT_FALSE(glassAt(w, "loaded"));

    // An item taken out of every window keeps what it read, and reads again
    // where it is put.
    QMetaObject::invokeMethod(w.window, "givePaper", Q_ARG(QVariant, true));
    auto* deep = w.window->findChild<QQuickItem*>(QStringLiteral("deep"));
    ASSERT_TRUE(deep);
    QQuickItem* middle = deep->parentItem();
    middle->setParentItem(nullptr);
    EXPECT_TRUE(QQmlProperty::read(deep, QStringLiteral("sea")).toBool());
    middle->setParentItem(glass);
    EXPECT_FALSE(QQmlProperty::read(deep, QStringLiteral("sea")).toBool());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx
