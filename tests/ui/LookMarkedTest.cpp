// Marked text: which spans get a mark, where the highlights sit as the text
// is laid out (also when only the marks are drawn, under an editor with
// spaced lines), a line cut in the middle and its marks, their opacity at
// rest and at the height of a pulse, and that only a change of the pulse
// counter plays a pulse.
#include "tests/support/QmlWindow.h"
#include "ui/LookMarked.h"
#include "ui/TextLineSpacing.h"

#include <QFontMetricsF>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Spans are half-open and counted in UTF-16 units. They are taken in the order given, and one that
// starts before the last kept end is dropped, not clipped or sorted. The text is 28 units long, so
// {22, 40} goes whole instead of stopping at 28, while {0, 3} and {3, 4} only touch and both stay.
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
    // The units are a at 0, the emoji at 1 and 2, e at 3, its accent at 4 and z at 5.
    ASSERT_EQ(text.size(), 6);
    // A span that starts or ends inside a character is widened to the whole of it: 2 is the second
    // half of the emoji, so the start moves back to 1. Below, an end at 4 would part e from its
    // accent and moves on to 5.
    EXPECT_EQ(keptLookSpans(text, {{2, 3}}), (std::vector<LookSpan>{{1, 3}}));
    EXPECT_EQ(keptLookSpans(text, {{3, 4}}), (std::vector<LookSpan>{{3, 5}}));
    // Widening back into a kept mark skips the span.
    EXPECT_EQ(keptLookSpans(text, {{0, 2}, {2, 3}}), (std::vector<LookSpan>{{0, 3}}));
}

TEST(LookMarked, RestingOpacityAndThePulsesReach) {
    EXPECT_DOUBLE_EQ(lookMarkRest(std::nullopt, false), 0.16);
    EXPECT_DOUBLE_EQ(lookMarkRest(std::nullopt, true), 0.22);
    // An opacity that is given wins over both defaults, whatever the flag says.
    EXPECT_DOUBLE_EQ(lookMarkRest(0.3, true), 0.3);
    EXPECT_DOUBLE_EQ(lookMarkRest(0.3, false), 0.3);
    const QRectF run(10, 20, 30, 12);
    // At rest a mark reaches 2 past the run at each side and 1 above and below; at the height of a
    // pulse both double, so the left edge goes from 10 to 8 and then to 6.
    EXPECT_EQ(lookMarkRect(run, 0), QRectF(8, 19, 34, 14));
    EXPECT_EQ(lookMarkRect(run, 1), QRectF(6, 18, 38, 16));
    EXPECT_DOUBLE_EQ(lookMarkOpacity(0.16, 1), 0.36);
    // A span may come as a pair or as a map with start and end; the bare number and the list of
    // one are skipped without disturbing the others.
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
    // No width has been set yet, so the text stays on one line and its span gives one mark.
    EXPECT_EQ(item.lineCount(), 1);
    EXPECT_EQ(item.markCount(), 1);
    item.setWidth(200);
    ASSERT_GT(item.lineCount(), 1);
    EXPECT_GE(item.markCount(), 2);

    // The marks alone sit where the glyphs would be.
    const QVariantList drawn = item.markRects();
    item.setDrawsText(false);
    EXPECT_EQ(item.markRects(), drawn);
    // Lays out the first line by hand to learn where the glyph at index 10 falls. Font, wrap mode
    // and width, less the room at both sides, have to match the item's own, or the line would
    // break elsewhere.
    QTextLayout layout(item.text(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(200 - 2 * LookMarkedText::markRoomX);
    layout.endLayout();
    const QRectF firstMark = drawn.front().toRectF();
    // The item insets its text by markRoomX, and a resting mark starts 2 before its first glyph.
    EXPECT_NEAR(firstMark.left(), LookMarkedText::markRoomX + first.cursorToX(10) - 2, 0.01);
}

TEST(LookMarked, ALineCutInTheMiddleKeepsItsMarksOnTheWordsStillShown) {
    QFont font(QStringLiteral("sans"));
    font.setPointSize(11);
    const QString text = QStringLiteral("To Ana Kim, Bo Lind, Cy Park, Dee Moss, Eve Ng, Fay Roe and billing@acme.com");
    const auto at = [&](const char* word) {
        // qstrlen counts bytes and the span counts UTF-16 units, which agree only because the
        // words looked up here are ASCII.
        const int start = int(text.indexOf(QString::fromUtf8(word)));
        return LookSpan{start, start + int(qstrlen(word))};
    };
    const LookSpan first = at("Ana");
    const LookSpan middle = at("Dee Moss");
    const LookSpan alsoMiddle = at("Eve");
    const LookSpan last = at("billing@acme.com");
    const LookSpan across = {at("Bo").start, at("Fay").end};

    EXPECT_EQ(middleElided(text, {first}, font, 10000), (MiddleElided{text, {first}})) << "a line that fits";

    const QFontMetricsF metrics(font);
    // Half the room the whole line needs, so a cut is certain.
    const double width = metrics.horizontalAdvance(text) / 2;
    const MiddleElided cut = middleElided(text, {first, middle, alsoMiddle, last}, font, width);
    // The ellipsis is a single UTF-16 unit, so the kept end of the line begins at dots + 1.
    const int dots = int(cut.text.indexOf(QChar(0x2026)));
    ASSERT_GT(dots, 0);
    EXPECT_TRUE(text.startsWith(cut.text.left(dots)));
    EXPECT_TRUE(text.endsWith(cut.text.mid(dots + 1)));
    EXPECT_LE(metrics.horizontalAdvance(cut.text), width + 1);
    EXPECT_GT(metrics.horizontalAdvance(cut.text), width * 0.8) << "the start and the end share the room";
    ASSERT_EQ(cut.spans.size(), 3u) << "the two names cut out share one mark";
    EXPECT_EQ(cut.spans[0], first);
    EXPECT_EQ(cut.spans[1], (LookSpan{dots, dots + 1})) << "a mark cut out whole marks the ellipsis";
    // Spans after the cut are shifted to the shortened text. Reading the word back through the
    // moved span checks that shift without working out how much was removed.
    const LookSpan moved = cut.spans[2];
    EXPECT_EQ(cut.text.mid(moved.start, moved.end - moved.start), QStringLiteral("billing@acme.com"));

    const MiddleElided partly = middleElided(text, {across}, font, width);
    ASSERT_EQ(partly.spans.size(), 1u);
    const int partDots = int(partly.text.indexOf(QChar(0x2026)));
    EXPECT_EQ(partly.spans[0].start, across.start) << "a mark partly cut out keeps its shown start";
    EXPECT_GT(partly.spans[0].end, partDots) << "and covers the ellipsis";

    // The view cuts its line to its width and marks what the cut keeps.
    LookMarkedText item;
    item.setFont(font);
    item.setWraps(false);
    item.setText(text);
    item.setSpans(QVariantList{QVariant(QVariantList{last.start, last.end})});
    // The room for marks is added on both sides, so the text itself gets exactly the width that
    // middleElided is given below.
    item.setWidth(width + 2 * LookMarkedText::markRoomX);
    EXPECT_EQ(item.lineCount(), 1);
    EXPECT_EQ(item.shownText(), middleElided(text, {last}, font, width).text);
    EXPECT_EQ(item.markCount(), 1);
    EXPECT_GE(item.implicitWidth(), metrics.horizontalAdvance(text)) << "it still asks for the whole line";
    item.setWraps(true);
    EXPECT_EQ(item.shownText(), text);
    EXPECT_GT(item.lineCount(), 1);
}

TEST(LookMarked, MarksAndSizingFollowAnEditorsSpacedLines) {
    // Both items share width, font and spacing, so their lines break alike. The space added to the
    // editor's text gives the line after the final break a character of its own.
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 320; height: 400; visible: true
    property alias editor: editor
    property alias marks: marks
    TextEdit {
        id: editor
        width: 300
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        font.family: "serif"
        font.pointSize: 17
        text: "We can go up to four thousand five hundred dollars\nfor the launch\n"
    }
    LookMarked {
        id: marks
        width: 300
        font: editor.font
        lineSpacing: 4
        drawsText: false
        text: editor.text + " "
        spans: [[editor.text.indexOf("launch"), editor.text.indexOf("launch") + 6]]
        tint: "coral"
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* editor = w.item("editor");
    QQuickItem* marks = w.item("marks");
    auto* document = editor->property("textDocument").value<QQuickTextDocument*>();
    ASSERT_TRUE(document);
    // Read before the spacing is applied, as spaceTextLines changes the editor's document in
    // place.
    const double plainHeight = editor->property("contentHeight").toDouble();
    spaceTextLines(document->textDocument(), 4, editor);
    w.layOut();
    const double spacedHeight = editor->property("contentHeight").toDouble();
    const int lines = marks->property("lineCount").toInt();
    ASSERT_GE(lines, 4) << "two wrapped lines, one more and the empty last one";
    EXPECT_GT(spacedHeight, plainHeight);

    // The mark lies on the word as the editor places it.
    auto* painter = marks->findChild<LookMarkedText*>();
    ASSERT_TRUE(painter);
    ASSERT_EQ(painter->markRects().size(), 1);
    // The painter's rectangles count from its own corner, which includes the room for marks;
    // taking that off gives positions comparable with the editor's.
    const QRectF mark = painter->markRects().front().toRectF().translated(-LookMarkedText::markRoomX,
                                                                         -LookMarkedText::markRoomY);
    QRectF word;
    // Called by name because the C++ class behind TextEdit is not part of Qt's public API.
    QMetaObject::invokeMethod(editor, "positionToRectangle", Q_RETURN_ARG(QRectF, word),
                              Q_ARG(int, int(editor->property("text").toString().indexOf(QStringLiteral("launch")))));
    // Adding 1 here and 2 below undoes the margin a resting mark has around its run.
    EXPECT_NEAR(mark.top() + 1, word.top(), 0.5);
    EXPECT_NEAR(mark.left() + 2, word.left(), 0.5);

    // The sizing text is as tall as the editor's spaced lines, the empty
    // last line included; the editor's document also spaces its last line
    // from the end, which is blank.
    EXPECT_NEAR(marks->implicitHeight() + 4, spacedHeight, 1.0);
    QTextDocument* text = document->textDocument();
    EXPECT_EQ(text->lastBlock().blockFormat().lineHeight(), 4);

    // A line the user adds is spaced too, and undoing the edit takes it back.
    QTextCursor cursor(text);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\nBest, Robin"));
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight)) << block.text().toStdString();
    // One undo has to take back the text together with its spacing. Were the spacing a separate
    // step, this call would remove only that and leave the name in place.
    text->undo();
    EXPECT_FALSE(text->toPlainText().contains(QStringLiteral("Robin")));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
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
    // Read as markup, the br tag would have made a second line.
    EXPECT_EQ(marked->property("lineCount").toInt(), 1) << "outside text is drawn as it stands";
    EXPECT_EQ(marked->property("markCount").toInt(), 1);
    EXPECT_FALSE(pulsing->property("running").toBool()) << "a new view starts at rest";
    // The text and the tint change while the counter stays put, so an animation running after this
    // could only have come from them.
    marked->setProperty("text", QStringLiteral("Pay $5,000 by Friday"));
    marked->setProperty("tint", QColor(Qt::blue));
    EXPECT_FALSE(pulsing->property("running").toBool());
    marked->setProperty("pulse", 1);
    EXPECT_TRUE(pulsing->property("running").toBool());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx
