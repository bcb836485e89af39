// Marked text: which spans get a mark, where the highlights sit as the text
// is laid out (also when only the marks are drawn), their opacity at rest and
// at the height of a pulse, and that only a change of the pulse counter
// plays a pulse.
#include "tests/support/QmlWindow.h"
#include "ui/LookMarked.h"

#include <QTextLayout>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(LookMarked, OverlappingOutOfOrderAndOverlongSpansAreSkipped) {
    const QString text = QStringLiteral("Pay $5,000 to Dana by Friday");
    const struct {
        const char* name;
        std::vector<LookSpan> given;
        std::vector<LookSpan> kept;
    } cases[] = {
        {"none", {}, {}},
        {"two apart", {{4, 10}, {14, 18}}, {{4, 10}, {14, 18}}},
        {"the second overlaps the first", {{4, 10}, {8, 12}}, {{4, 10}}},
        {"out of order", {{14, 18}, {4, 10}}, {{14, 18}}},
        {"past the end, earlier ones kept", {{4, 10}, {22, 40}}, {{4, 10}}},
        {"touching", {{0, 3}, {3, 4}}, {{0, 3}, {3, 4}}},
        {"empty and backwards", {{5, 5}, {9, 6}}, {}},
        {"negative start", {{-1, 3}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keptLookSpans(text, c.given), c.kept) << c.name;
}

TEST(LookMarked, AMarkNeverSplitsASurrogatePairOrACluster) {
    // "a" U+1F600 (two UTF-16 units) "e" U+0301 "z"
    const QString text = QStringLiteral("a\U0001F600e\u0301z");
    ASSERT_EQ(text.size(), 6);
    EXPECT_EQ(keptLookSpans(text, {{2, 3}}), (std::vector<LookSpan>{{1, 3}}));
    EXPECT_EQ(keptLookSpans(text, {{3, 4}}), (std::vector<LookSpan>{{3, 5}}));
    // Widening back into a kept mark skips the span.
    EXPECT_EQ(keptLookSpans(text, {{0, 2}, {2, 3}}), (std::vector<LookSpan>{{0, 3}}));
}

TEST(LookMarked, RestingOpacityAndThePulsesReach) {
    EXPECT_DOUBLE_EQ(lookMarkRest(std::nullopt, false), 0.16);
    EXPECT_DOUBLE_EQ(lookMarkRest(std::nullopt, true), 0.22);
    EXPECT_DOUBLE_EQ(lookMarkRest(0.3, true), 0.3);
    EXPECT_DOUBLE_EQ(lookMarkRest(0.3, false), 0.3);
    const QRectF run(10, 20, 30, 12);
    EXPECT_EQ(lookMarkRect(run, 0), QRectF(8, 19, 34, 14));
    EXPECT_EQ(lookMarkRect(run, 1), QRectF(6, 18, 38, 16));
    EXPECT_DOUBLE_EQ(lookMarkOpacity(0.16, 1), 0.36);
    EXPECT_EQ(lookSpansFrom({QVariantList{1, 3}, QVariantMap{{"start", 4}, {"end", 6}}, QVariant(7),
                             QVariantList{1}}),
              (std::vector<LookSpan>{{1, 3}, {4, 6}}));
}

TEST(LookMarked, AMarkThatWrapsIsOneHighlightPerLineAndFollowsTheGlyphs) {
    LookMarkedText item;
    QFont font(QStringLiteral("serif"));
    font.setPointSize(17);
    item.setFont(font);
    item.setText(QStringLiteral("We can go up to four thousand five hundred dollars for the launch"));
    item.setSpans(QVariantList{QVariant(QVariantList{10, 50})});
    EXPECT_EQ(item.lineCount(), 1);
    EXPECT_EQ(item.markCount(), 1);
    item.setWidth(200);
    ASSERT_GT(item.lineCount(), 1);
    EXPECT_GE(item.markCount(), 2);

    // The marks alone sit where the glyphs would be.
    const QVariantList drawn = item.markRects();
    item.setDrawsText(false);
    EXPECT_EQ(item.markRects(), drawn);
    QTextLayout layout(item.text(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(200 - 2 * LookMarkedText::markRoomX);
    layout.endLayout();
    const QRectF firstMark = drawn.front().toRectF();
    EXPECT_NEAR(firstMark.left(), LookMarkedText::markRoomX + first.cursorToX(10) - 2, 0.01);
}

TEST(LookMarked, OnlyAChangeOfThePulseCounterPlaysAPulse) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 400; height: 100; visible: true
    property alias marked: marked
    LookMarked { id: marked; x: 10; y: 10; width: 380; text: "<b>a</b><br>b<img src=http://127.0.0.1:9/x>"; spans: [[0, 8]]; tint: "coral" }
})");
    ASSERT_TRUE(w.window) << w.error;
    auto* marked = w.made->property("marked").value<QQuickItem*>();
    ASSERT_TRUE(marked);
    auto* pulsing = marked->findChild<QObject*>(QStringLiteral("pulsing"));
    ASSERT_TRUE(pulsing);
    EXPECT_EQ(marked->property("lineCount").toInt(), 1) << "outside text is drawn as it stands";
    EXPECT_EQ(marked->property("markCount").toInt(), 1);
    EXPECT_FALSE(pulsing->property("running").toBool()) << "a new view starts at rest";
    marked->setProperty("text", QStringLiteral("Pay $5,000 by Friday"));
    marked->setProperty("tint", QColor(Qt::blue));
    EXPECT_FALSE(pulsing->property("running").toBool());
    marked->setProperty("pulse", 1);
    EXPECT_TRUE(pulsing->property("running").toBool());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx
