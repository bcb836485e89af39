/*
 * Tests the measurement that finds texts and switches too faint to read. The ratio and the
 * blending are checked first with known colours. Then small QML bodies are shown in a window,
 * grabbed as a picture and passed to contrastShortfalls, and the findings are compared by name.
 * The texts cut to a stub are listed after those, so a row's expected list has to keep that order.
 */
#include "ui/ReadingContrast.h"

#include "ui/Paper.h"

#include "tests/support/SnippetWindow.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(PaperContrast, RatioAndOver) {
    // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio two colours can have.
    EXPECT_NEAR(Paper::contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-9);
    EXPECT_NEAR(Paper::contrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0, 1e-9); // either order
    // Just above the 4.5:1 that WCAG asks of ordinary text.
    EXPECT_NEAR(Paper::contrastRatio(Paper::RGBA::bytes(118, 118, 118), {1, 1, 1, 1}), 4.54, 0.01);
    EXPECT_EQ(Paper::over({0, 0, 0, 0.5}, {1, 1, 1, 1}), (Paper::RGBA{0.5, 0.5, 0.5, 1}));
}

// Each row: a QML body, and the texts (or switch names) found short.
struct Case {
    const char* name;
    const char* body;
    // An empty list means the body reads well. The underscore keeps the name clear of the keyword
    // short.
    std::vector<QString> short_;
};

std::vector<QString> measured(const char* body) {
    std::vector<QString> out;
    test::inSnippetWindow("import QtQuick\nimport QtQuick.Controls.Basic\n", body, [&](QQuickWindow& window) {
        for (const ContrastShortfall& s : contrastShortfalls(window, window.grabWindow()))
            out.push_back(s.what);
        // The prefix tells a text that is cut short from one that is too faint, as both go into
        // the same list.
        for (const QString& stub : stubTexts(window))
            out.push_back(QStringLiteral("stub ") + stub);
    });
    return out;
}

TEST(ReadingContrast, FindsWhatCannotBeRead) {
    // On white, #8a8a8a comes to about 3.45:1, which passes where 3:1 is asked but not at 4.5:1.
    // #cccccc comes to about 1.6:1 and fails both, so the disabled button passes because it is
    // exempt and not because of a lower limit.
    const std::vector<Case> cases{
        {"black on white reads", R"(Text { text: "Fine"; font.pixelSize: 14 })", {}},
        {"light grey on white does not", R"(Text { text: "Faint"; color: "#aaaaaa"; font.pixelSize: 14 })",
         {QStringLiteral("Faint")}},
        {"the opacity counts",
         R"(Item { opacity: 0.3; Text { text: "Faded"; font.pixelSize: 14 } })", {QStringLiteral("Faded")}},
        {"the ground under the glyphs counts, not the window's",
         R"(Rectangle { width: 100; height: 30; color: "#303030"; Text { text: "Dark"; font.pixelSize: 14 } })",
         {QStringLiteral("Dark")}},
        {"large text needs 3:1",
         R"(Text { text: "Large"; color: "#8a8a8a"; font.pixelSize: 26 })", {}},
        {"a symbol needs 3:1", R"(Text { text: "✓"; color: "#8a8a8a"; font.pixelSize: 14 })", {}},
        {"a disabled control is exempt, faded as it may be",
         R"(Button { enabled: false; opacity: 0.45; contentItem: Text { text: "Off"; color: "#cccccc"; font.pixelSize: 14 } })",
         {}},
        {"what is turned off but no control still has to read",
         R"(Item { enabled: false; Text { text: "Off"; color: "#cccccc"; font.pixelSize: 14 } })",
         {QStringLiteral("Off")}},
        {"at 3:1",
         R"(Item { enabled: false; Text { text: "Off"; color: "#8a8a8a"; font.pixelSize: 14 } })", {}},
        {"a hidden text is not measured",
         R"(Text { visible: false; text: "Gone"; color: "white" })", {}},
        {"under a modal prompt's dimmer only the prompt is read",
         R"(Item { width: 300; height: 160
                   Text { text: "Behind"; color: "#777777"; font.pixelSize: 14 }
                   Popup { visible: true; modal: true; x: 60; y: 40; width: 200; height: 80
                           Text { text: "Ask"; color: "#aaaaaa"; font.pixelSize: 14 } } })",
         {QStringLiteral("Ask")}},
        {"a knob that sinks into its track does not read",
         R"(Switch { text: ""; checked: true
                     indicator: Rectangle { width: 40; height: 20; color: "#888888"
                         Rectangle { x: 22; y: 2; width: 16; height: 16; color: "#999999" } } })",
         {QStringLiteral("switch  (knob on track)")}},
        {"a switch scrolled out of its view is not measured",
         R"(Item { width: 100; height: 40; clip: true
                   Switch { y: 60; text: ""; checked: true
                     indicator: Rectangle { width: 40; height: 20; color: "#888888"
                         Rectangle { x: 22; y: 2; width: 16; height: 16; color: "#999999" } } } })",
         {}},
        {"a label cut to a stub", R"(Text { width: 30; elide: Text.ElideRight; text: "Homes and more"; font.pixelSize: 14 })",
         {QStringLiteral("stub Homes and more")}},
    };
    // Two rows depend on what is left out. "Behind" in #777777 is about 4.48:1 on white, a little
    // short of 4.5:1, so it would be listed if the dimmed content were measured. The scrolled-out
    // switch has the same colours as the reported one, #999999 on #888888 or about 1.24:1, so its
    // position alone keeps it off the list.
    for (const Case& c : cases)
        EXPECT_EQ(measured(c.body), c.short_) << c.name;
}

} // namespace
} // namespace brx
