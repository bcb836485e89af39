/*
 * Loads small QML scenes into a real window, grabs its picture and checks which texts are reported
 * as running into each other or cut by the window's edge. The detector gets both the window and
 * the grabbed image, so the scene must be shown and rendered first. Its findings are flattened to
 * short strings and compared with a table of cases, many of which expect no finding.
 */
#include "ui/TextOverlap.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

// Each row: a QML body in a window of 240 by 120, and what the check finds:
// "A > B" for a text A running into B, "A | right" for A cut by the edge.
struct OverlapCase {
    const char* name;
    const char* body;
    // Expected findings in the order reported; empty when the scene is fine.
    std::vector<QString> found;
};

// Returns the findings for one QML body as strings. A body that doesn't load gives an empty list,
// which would look like a clean scene, so it also records a failure.
std::vector<QString> overlaps(const char* body) {
    // Qt takes the graphics API only before the first window's scene graph starts, so this comes
    // ahead of the window. The software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray("import QtQuick\n") + body, QUrl(QStringLiteral("file:///overlap.qml")));
    // Declared after the engine and before the window, so the window goes first and the engine
    // outlives the item.
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    if (!item) {
        ADD_FAILURE() << component.errorString().toStdString();
        return {};
    }
    QQuickWindow window;
    window.setColor(Qt::white);
    // Sets only the visual parent; the unique_ptr still owns the item.
    item->setParentItem(window.contentItem());
    window.resize(240, 120);
    window.show();
    std::vector<QString> out;
    // An empty `other` means that no second text is involved, and `edge` then names the side of
    // the window that cuts the text.
    for (const TextOverlap& o : textOverlaps(window, window.grabWindow()))
        out.push_back(o.other.isEmpty() ? o.text + QStringLiteral(" | ") + o.edge : o.text + QStringLiteral(" > ") + o.other);
    return out;
}

TEST(TextOverlap, FindsTextsThatRunIntoEachOtherOrPastTheWindow) {
    // Most scenes come in contrast to another. The label of width 40 paints on past its width and
    // reaches the text at x 60, but eliding it removes the finding. At x 200 only 40 pixels are
    // left before the right edge, so the text is cut, while at x 400 it lies wholly outside and
    // isn't reported.
    const std::vector<OverlapCase> cases{
        {"two texts side by side stand clear",
         R"(Item { Text { text: "Left"; font.pixelSize: 14 } Text { x: 80; text: "Right"; font.pixelSize: 14 } })", {}},
        {"a label neither elided nor wrapped runs into the next",
         R"(Item { Text { width: 40; text: "Ask about today"; font.pixelSize: 14 }
                   Text { x: 60; text: "Ctrl+K"; font.pixelSize: 14 } })",
         {QStringLiteral("Ask about today > Ctrl+K")}},
        {"an elided label stays in its width",
         R"(Item { Text { width: 40; elide: Text.ElideRight; text: "Ask about today"; font.pixelSize: 14 }
                   Text { x: 60; text: "Ctrl+K"; font.pixelSize: 14 } })", {}},
        {"a text over a hidden one", R"(Item { Text { text: "Shown"; font.pixelSize: 14 }
                                              Text { visible: false; text: "Gone"; font.pixelSize: 14 } })", {}},
        {"a text over a see-through one", R"(Item { Text { text: "Shown"; font.pixelSize: 14 }
                                                   Text { opacity: 0; text: "Gone"; font.pixelSize: 14 } })", {}},
        {"a text covered by what is drawn over it",
         R"(Item { Text { text: "Under"; font.pixelSize: 14 }
                   Rectangle { width: 120; height: 40; color: "white"
                       Text { text: "Over"; font.pixelSize: 14 } } })", {}},
        {"a text clipped away by its parent",
         R"(Item { Text { text: "Kept"; font.pixelSize: 14 }
                   Item { x: 100; width: 20; height: 20; clip: true
                       Text { x: -100; text: "Clipped away"; font.pixelSize: 14 } } })", {}},
        {"a text cut by the window's right edge", R"(Text { x: 200; text: "Too far right"; font.pixelSize: 14 })",
         {QStringLiteral("Too far right | right")}},
        {"a text cut by the window's bottom edge", R"(Text { y: 110; text: "Too low"; font.pixelSize: 14 })",
         {QStringLiteral("Too low | bottom")}},
        {"a list scrolled past the bottom is not cut",
         R"(Flickable { width: 240; height: 100; contentHeight: 200
                        Text { y: 90; text: "Row below"; font.pixelSize: 14 } })", {}},
        {"a page parked outside the window is not drawn",
         R"(Text { x: 400; text: "Parked"; font.pixelSize: 14 })", {}},
    };
    // Each case builds its own engine and window, so no scene can affect the next.
    for (const OverlapCase& c : cases)
        EXPECT_EQ(overlaps(c.body), c.found) << c.name;
}

} // namespace
} // namespace brx
