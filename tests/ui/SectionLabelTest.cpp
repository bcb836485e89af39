#include "tests/support/QmlWindow.h"
#include "tests/support/WindowItems.h"
#include "ui/SectionLabel.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(SectionLabel, GlassSeaPaddingFollowsTheInsetNeverBelowZero) {
    for (const auto& [inset, side] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {16.0, 14.0}}) {
        const SectionLabelLook look = sectionLabelLook(true, inset);
        EXPECT_EQ(look.padLeft, side);
        EXPECT_EQ(look.padRight, side);
    }
    const SectionLabelLook glass = sectionLabelLook(true, 16);
    EXPECT_EQ(glass.fontSize, 12);
    EXPECT_EQ(sectionLabelLook(true, 16, TypeSize::xSmall).fontSize, 11); // never below the floor
    EXPECT_EQ(glass.padTop, 14);
    EXPECT_EQ(glass.padBottom, 4);
    EXPECT_TRUE(glass.header);
    EXPECT_FALSE(glass.upperCase);
    // The whole glass row is semibold, its parts 5 apart.
    EXPECT_EQ(glass.trailingWeight, QFont::DemiBold);
    EXPECT_EQ(glass.spacing, 5);

    const SectionLabelLook plain = sectionLabelLook(false, 16);
    EXPECT_TRUE(plain.upperCase);
    EXPECT_TRUE(plain.trailingAtEnd);
    EXPECT_FALSE(plain.header);
    EXPECT_EQ(plain.fontSize, 10.5);
    EXPECT_EQ(plain.trailingSize, 11.5);
    EXPECT_EQ(plain.trailingWeight, QFont::Normal);
    EXPECT_EQ(plain.spacing, 6);
    EXPECT_EQ(plain.padLeft, 16);
    EXPECT_EQ(plain.padTop, 4);
    EXPECT_EQ(plain.padBottom, 0);
}

// The layout tells its look and its title each only when what it names
// reads otherwise: an input that moves nothing drawn tells nothing.
TEST(SectionLabel, TheLayoutTellsOnlyWhatMoved) {
    struct Case {
        const char* what;
        std::function<void(SectionLabelLayout&)> change;
        int look, title;
    };
    const std::vector<Case> cases = {
        {"a new title", [](SectionLabelLayout& l) { l.setTitle(QStringLiteral("Later")); }, 0, 1},
        {"the same title", [](SectionLabelLayout& l) { l.setTitle(QStringLiteral("Today")); }, 0, 0},
        {"the plain look's inset", [](SectionLabelLayout& l) { l.setInset(12); }, 1, 0},
        // Capitals go with the plain look.
        {"the glass look", [](SectionLabelLayout& l) { l.setGlassSea(true); }, 1, 1},
        // In the glass look the padding is the inset less 2, never below 0.
        {"an inset the glass look pads alike", [](SectionLabelLayout& l) {
             l.setGlassSea(true);
             l.setInset(2);
         }, 1, 1},
    };
    for (const Case& c : cases) {
        SectionLabelLayout layout;
        layout.setTitle(QStringLiteral("Today"));
        QSignalSpy look(&layout, &SectionLabelLayout::lookChanged);
        QSignalSpy title(&layout, &SectionLabelLayout::titleChanged);
        c.change(layout);
        EXPECT_EQ(look.count(), c.look) << c.what;
        EXPECT_EQ(title.count(), c.title) << c.what;
    }
}

TEST(SectionLabel, ScrollFadesShowWhileContentLiesBeyondAnEdge) {
    struct Case {
        double offset, content, view;
        ScrollFades fades;
    };
    for (const Case& c : {Case{0, 1000, 300, {0, 14}}, Case{1, 1000, 300, {0, 14}}, Case{2, 1000, 300, {20, 14}},
                          Case{699.5, 1000, 300, {20, 0}}, Case{0, 200, 300, {0, 0}}})
        EXPECT_EQ(scrollEdgeFades(c.offset, c.content, c.view), c.fades) << c.offset << " " << c.content;
}

// A section label and a button report their title's baseline, so that a row
// of text and buttons can stand on it; a symbol before the title does not
// move it to the label's top.
TEST(SectionLabel, ItAndAButtonTellTheirTitlesBaseline) {
    test::QmlWindow w(R"qml(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 400; height: 300; visible: true
    Column {
        spacing: 8
        SectionLabel { objectName: "plain"; width: 300; title: "Waiting on"; trailing: "3" }
        SectionLabel { objectName: "glass"; width: 300; Environment.glassSea: true; inset: 12; title: "Waiting on"; trailing: "3" }
        QuietButton { objectName: "symbol"; symbol: "rectangle.stack"; text: "Go through them" }
        QuietButton { objectName: "title"; text: "Go through them" }
    }
}
)qml");
    ASSERT_TRUE(w.window) << w.error;
    const auto baseline = [](QQuickItem* item) { return item->mapToScene({0, item->baselineOffset()}).y(); };
    // The plain look shows its title in capitals.
    for (const auto& [name, words] : {std::pair{"plain", "WAITING ON"}, {"glass", "Waiting on"},
                                      {"symbol", "Go through them"}, {"title", "Go through them"}}) {
        QQuickItem* item = w.named(name);
        ASSERT_TRUE(item) << name;
        QQuickItem* title = test::shownItem(item, "QQuickText", "text", QString::fromUtf8(words));
        ASSERT_TRUE(title) << name;
        EXPECT_GT(item->baselineOffset(), 0) << name;
        EXPECT_NEAR(baseline(item), baseline(title), 0.01) << name;
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx
