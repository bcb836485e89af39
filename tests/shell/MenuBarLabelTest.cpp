// The pill in the tray: the texts beside the icon and the parts of the icon,
// worked out from the pill alone; and the parts as they are drawn.
#include "shell/MenuBarLabel.h"

#include "shared/BrandMark.h"

#include <QImage>
#include <gtest/gtest.h>

namespace brx {
namespace {

using shell::PillPicture;

TEST(MenuBarLabel, TextsAndPartsOfEachPill) {
    struct Case {
        Pill pill;
        QString label;
        QString toolTip;
        QString menuLine;
        PillPicture picture;
    };
    const QString mark = QStringLiteral("brenvix.mark");
    // A pill is a symbol, a text and a flag. The flag adds a bullet to the text and a dot to the
    // picture. The picture's digits are the number the text starts with: "12 left" gives 12, "4
    // agents need you" gives 4, and 150 is cut to "99+" in the picture while the texts keep it
    // whole. With no text, the tool tip and the menu line fall back to the app's name.
    const std::vector<Case> cases = {
        // The mark alone: no text, no gap for one.
        {{mark, "", false}, "", "Brenvix", "Brenvix", {mark, false, ""}},
        {{mark, "3", true}, "3 \u2022", "3 \u2022", "3 \u2022", {mark, true, "3"}},
        {{mark, "3", false}, "3", "3", "3", {mark, false, "3"}},
        {{mark, "150", false}, "150", "150", "150", {mark, false, "99+"}},
        {{mark, "All clear", false}, "All clear", "All clear", "All clear", {mark, false, ""}},
        {{"moon", "12 left", false}, "12 left", "12 left", "12 left", {"moon", false, "12"}},
        {{"terminal", "Agent needs you", false},
         "Agent needs you", "Agent needs you", "Agent needs you", {"terminal", false, ""}},
        {{"terminal", "4 agents need you", false},
         "4 agents need you", "4 agents need you", "4 agents need you", {"terminal", false, "4"}},
        // A meeting's text is never a count, even when its title starts with
        // a number.
        {{"video", "1 on 1 in 5 min", false}, "1 on 1 in 5 min", "1 on 1 in 5 min", "1 on 1 in 5 min",
         {"video", false, ""}},
        // A symbol the tray does not draw shows the mark.
        {{"sparkles", "2", false}, "2", "2", "2", {mark, false, "2"}},
        // A title is shown as it stands: markup escaped in the tool tip, an
        // ampersand doubled in the menu.
        {{"video", "<b>Q&A</b> now", false},
         "<b>Q&A</b> now",
         "<qt>&lt;b&gt;Q&amp;A&lt;/b&gt; now</qt>",
         "<b>Q&&A</b> now",
         {"video", false, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pill.symbol.toStdString() + " / " + c.pill.text.toStdString());
        EXPECT_EQ(shell::pillLabelText(c.pill), c.label);
        EXPECT_EQ(shell::pillToolTip(c.pill), c.toolTip);
        EXPECT_EQ(shell::pillMenuLine(c.pill), c.menuLine);
        EXPECT_EQ(shell::pillPicture(c.pill), c.picture);
    }
}

TEST(MenuBarLabel, TheDotSitsTopRightAndTheBadgeGrowsWithItsDigits) {
    struct Case {
        PillPicture picture;
        QRectF dot;
        QRectF badge;
    };
    const QString mark = QStringLiteral("brenvix.mark");
    // In a square of 24 the dot is 9 wide from x 15, so it ends at the right edge. The badge is 12
    // high at the bottom and keeps its right edge at 24 as it widens: one character takes 12 from
    // x 12, two take 18 from x 6, three take the full 24 from x 0. The dot ends at y 9 and the
    // badge starts at y 12, so they stay 3 apart.
    const std::vector<Case> cases = {
        {{mark, false, ""}, {}, {}},
        {{mark, true, ""}, {15, 0, 9, 9}, {}},
        {{mark, false, "7"}, {}, {12, 12, 12, 12}},
        {{mark, true, "42"}, {15, 0, 9, 9}, {6, 12, 18, 12}},
        {{mark, false, "99+"}, {}, {0, 12, 24, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.digits.toStdString());
        const shell::PillLayout layout = shell::pillLayout(c.picture, 24);
        // The outer parentheses are needed: the macro would take the commas inside the braces as
        // separators between its arguments.
        EXPECT_EQ(layout, (shell::PillLayout{QRectF(0, 0, 24, 24), c.dot, c.badge}));
        EXPECT_FALSE(layout.dot.intersects(layout.badge));
    }
}

TEST(MenuBarLabel, EachPartIsDrawnWhereItsLayoutPutsIt) {
    // Each channel may differ by up to 9, so small rounding in the image does not fail the test.
    // Alpha is compared as well as the colours.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 10 && std::abs(a.green() - b.green()) < 10 &&
               std::abs(a.blue() - b.blue()) < 10 && std::abs(a.alpha() - b.alpha()) < 10;
    };
    const QColor sun = BrandMark::sunColor();
    // The points are for an image of 32, where the layout of 24 grows by 4/3: the dot covers x 20
    // to 32 and y 0 to 12, with its middle at (26, 6), and a badge of one digit covers 16 to 32
    // both ways. (18, 24) lies near the badge's left edge, clear of the digit drawn in its middle.
    const QPoint inDot(26, 6), inBadgeBesideDigits(18, 24), inDome(9, 15), outside(1, 30);
    struct Case {
        PillPicture picture;
        bool dot;
        bool badge;
    };
    for (const QString& symbol : {QStringLiteral("brenvix.mark"), QStringLiteral("moon")}) {
        for (const Case& c : std::vector<Case>{{{symbol, false, ""}, false, false},
                                               {{symbol, true, ""}, true, false},
                                               {{symbol, true, "3"}, true, true}}) {
            SCOPED_TRACE(symbol.toStdString() + (c.dot ? " dot" : "") + (c.badge ? " badge" : ""));
            const QImage image = shell::renderPill(c.picture, 32);
            ASSERT_EQ(image.size(), QSize(32, 32));
            EXPECT_TRUE(near(image.pixelColor(inDome), shell::pillInk()));
            EXPECT_EQ(image.pixelColor(outside).alpha(), 0);
            // Compared with the case's flag, so this also checks that the sun colour is absent
            // when there is no dot.
            EXPECT_EQ(near(image.pixelColor(inDot), sun), c.dot);
            EXPECT_EQ(near(image.pixelColor(inBadgeBesideDigits), sun), c.badge);
        }
    }
    // The icon comes in the sizes trays ask for.
    const QIcon icon = shell::pillIcon({QStringLiteral("brenvix.mark"), true, "3"});
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));
}

TEST(MenuBarLabel, EachDrawnSymbolHasItsOwnOutline) {
    const QRectF square(0, 0, 24, 24);
    const QPainterPath mark = shell::pillSymbolPath(QStringLiteral("brenvix.mark"), square);
    EXPECT_EQ(mark, BrandMark::path(square));
    EXPECT_EQ(shell::pillSymbolPath(QStringLiteral("anything"), square), mark);
    for (const QString& symbol : {QStringLiteral("video"), QStringLiteral("terminal"), QStringLiteral("moon")}) {
        SCOPED_TRACE(symbol.toStdString());
        const QPainterPath path = shell::pillSymbolPath(symbol, square);
        EXPECT_FALSE(path.isEmpty());
        // An unknown name gives the mark's outline, which is not empty either, so it takes this
        // comparison to notice a symbol that has lost its own.
        EXPECT_NE(path, mark);
        EXPECT_TRUE(square.contains(path.boundingRect()));
    }
}

} // namespace
} // namespace brx
