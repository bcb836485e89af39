/*
 * Pins how the capsule-shaped buttons look and answer the pointer, from bare functions up to
 * buttons drawn in a window. After the colours themselves, the tests feed kind, size, place and
 * state to the look functions and compare the appearance that comes back, with its colours still
 * unresolved, so those tables hold for light and dark alike. The last ones go through a
 * CapsuleLook object and through QML buttons, where colours are resolved against the shared
 * Appearance. That Appearance outlives a test, so the tests that depend on it first install a
 * FixedAppearance of their own.
 */
#include "ui/CapsuleLook.h"

#include "platform/DesktopAppearance.h"
#include "tests/support/QmlWindow.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace brx {
namespace {

using Role = Paper::Role;
using PanelKind = PanelButtonKind;
using PanelSize = PanelButtonSize;
using Capsule = CapsuleColor;

constexpr auto kHand = Qt::PointingHandCursor;
constexpr auto kArrow = Qt::ArrowCursor;

// The roles the looks name hold the colours the panel was drawn with, light
// and dark: the wash under the pointer is role 5, not the field of role 6.
TEST(CapsuleLook, NamedRolesHoldThePanelsColours) {
    struct Case {
        Role role;
        Paper::RGBA light;
        Paper::RGBA dark;
    };
    const Case cases[] = {
        {Role::sea, {0.094, 0.353, 0.455}, {0.498, 0.761, 0.871}},
        {Role::seaWash, {0.890, 0.933, 0.953}, {0.133, 0.204, 0.235}},
        {Role::seaWashHover, {0.827, 0.898, 0.929}, {0.165, 0.255, 0.294}},
        {Role::sand, {0.933, 0.925, 0.906}, {0.184, 0.176, 0.165}},
        {Role::sandHover, {0.894, 0.882, 0.855}, {0.224, 0.212, 0.200}},
        {Role::sandInk, {0.157, 0.196, 0.235}, {0.894, 0.878, 0.855}},
        {Role::seaTint, {0.831, 0.902, 0.933}, {0.173, 0.275, 0.322}},
        {Role::seaTintInk, {0.055, 0.204, 0.271}, {0.894, 0.953, 0.980}},
    };
    for (const Case& c : cases)
        for (const bool dark : {false, true}) {
            const Paper::RGBA want = dark ? c.dark : c.light;
            const Paper::RGBA got = Paper::resolve(c.role, {.dark = dark});
            // The table is rounded to three places, and 0.002 is about half an 8-bit step (1/255
            // is 0.0039). So 24/255 = 0.0941 passes for the sea's 0.094, while the next shade
            // down, 23/255 = 0.0902, fails.
            EXPECT_NEAR(got.red, want.red, 0.002) << Paper::roleName(c.role) << " dark " << dark;
            EXPECT_NEAR(got.green, want.green, 0.002) << Paper::roleName(c.role) << " dark " << dark;
            EXPECT_NEAR(got.blue, want.blue, 0.002) << Paper::roleName(c.role) << " dark " << dark;
        }
    EXPECT_EQ(resolveCapsuleColor(Capsule::cardSurface(), {}), QColor(Qt::white));
    EXPECT_EQ(resolveCapsuleColor(Capsule::cardSurface(), {.dark = true}), toQColor({0.04, 0.10, 0.14, 1}));
    EXPECT_EQ(resolveCapsuleColor(Capsule::none(), {}).alpha(), 0);
    // A share of a role's colour goes into the alpha. The tolerance is tight: 0.06 rounded to 8
    // bits would be 15/255 = 0.0588, off by more than 0.001, while the 16 bits a QColor keeps per
    // channel pass.
    EXPECT_NEAR(resolveCapsuleColor(Capsule::paper(Role::ink, 0.06), {}).alphaF(), 0.06, 0.001);
}

TEST(PanelButtonLook, SizesSetTheFontAndPaddingAndKindsTheWeight) {
    struct Case {
        PanelSize size;
        double points;
        double paddingX;
        double paddingY;
    };
    const Case cases[] = {
        {PanelSize::regular, 13.5, 13, 7}, {PanelSize::small, 13, 11, 5}, {PanelSize::mini, 11.5, 9, 3}};
    for (const Case& c : cases)
        for (const PanelKind kind :
             {PanelKind::quiet, PanelKind::tint, PanelKind::primary, PanelKind::chosen}) {
            const CapsuleAppearance a = panelButtonLook(kind, c.size, true, false, false);
            EXPECT_EQ(baseSize(a.font), c.points) << int(c.size);
            EXPECT_EQ(a.paddingX, c.paddingX) << int(c.size);
            EXPECT_EQ(a.paddingY, c.paddingY) << int(c.size);
            EXPECT_EQ(a.height, 0) << "the height follows the label";
            EXPECT_EQ(a.weight, kind == PanelKind::quiet ? QFont::Medium : QFont::DemiBold) << int(kind);
            // The symbol is in the sea, but on the sea fill of a primary
            // button in the word's colour, or it could not be seen.
            EXPECT_EQ(a.symbolInk, kind == PanelKind::primary ? a.ink : Capsule::paper(Role::sea)) << int(kind);
        }
}

TEST(PanelButtonLook, FillInkScaleAndPointerByKindAndState) {
    // The flags stand in the order panelButtonLook takes them. Ink and fill are kept as unresolved
    // CapsuleColor values, so the rows compare roles and their shares, not the colours these come
    // to in one look.
    struct Case {
        PanelKind kind;
        bool enabled, hovered, pressed;
        Capsule ink, fill;
        double scale;
        Qt::CursorShape cursor;
    };
    const Capsule sand = Capsule::paper(Role::sand);
    const Capsule sandInk = Capsule::paper(Role::sandInk);
    const Capsule sea = Capsule::paper(Role::sea);
    const Capsule tintInk = Capsule::paper(Role::seaTintInk);
    const Capsule tint = Capsule::paper(Role::seaTint);
    // Hover and press take separate paths in an enabled button: a quiet one deepens to sandHover
    // for either, but shrinks to 0.97 only when pressed; a primary one thins the sea to 0.92 under
    // the pointer and to 0.82 when pressed.
    const Case cases[] = {
        {PanelKind::quiet, true, false, false, sandInk, sand, 1, kHand},
        {PanelKind::quiet, true, true, false, sandInk, Capsule::paper(Role::sandHover), 1, kHand},
        {PanelKind::quiet, true, false, true, sandInk, Capsule::paper(Role::sandHover), 0.97, kHand},
        // Off: the rest look (the whole button fades), whatever the pointer.
        {PanelKind::quiet, false, true, true, sandInk, sand, 1, kArrow},
        {PanelKind::tint, true, false, false, sea, Capsule::paper(Role::seaWash), 1, kHand},
        {PanelKind::tint, true, true, false, sea, Capsule::paper(Role::seaWashHover), 1, kHand},
        {PanelKind::tint, false, true, false, sea, Capsule::paper(Role::seaWash), 1, kArrow},
        {PanelKind::primary, true, false, false, Capsule::cardSurface(), Capsule::paper(Role::sea, 1), 1, kHand},
        {PanelKind::primary, true, true, false, Capsule::cardSurface(), Capsule::paper(Role::sea, 0.92), 1, kHand},
        // The press wins over the hover.
        {PanelKind::primary, true, true, true, Capsule::cardSurface(), Capsule::paper(Role::sea, 0.82), 0.97,
         kHand},
        {PanelKind::primary, true, false, true, Capsule::cardSurface(), Capsule::paper(Role::sea, 0.82), 0.97,
         kHand},
        // Disabled: still the sea, but no brightening, no shrinking.
        {PanelKind::primary, false, true, true, Capsule::cardSurface(), Capsule::paper(Role::sea, 1), 1, kArrow},
        // Chosen does not answer the pointer; only the press shows.
        {PanelKind::chosen, true, true, false, tintInk, tint, 1, kHand},
        {PanelKind::chosen, true, true, true, tintInk, tint, 0.97, kHand},
        {PanelKind::chosen, false, false, false, tintInk, tint, 1, kArrow},
    };
    for (const Case& c : cases) {
        // The size must not reach colours, scale, pointer or opacity, so the same row has to hold
        // at the largest and at the smallest size.
        for (const PanelSize size : {PanelSize::regular, PanelSize::mini}) {
            const CapsuleAppearance a = panelButtonLook(c.kind, size, c.enabled, c.hovered, c.pressed);
            const std::string at = "kind " + std::to_string(int(c.kind)) + " enabled " +
                                   std::to_string(c.enabled) + " hovered " + std::to_string(c.hovered) +
                                   " pressed " + std::to_string(c.pressed);
            EXPECT_EQ(a.ink, c.ink) << at;
            EXPECT_EQ(a.fill, c.fill) << at;
            EXPECT_EQ(a.scale, c.scale) << at;
            EXPECT_EQ(a.cursor, c.cursor) << at;
            EXPECT_EQ(a.opacity, c.enabled ? 1 : 0.45) << at;
        }
    }
}

TEST(GlassWordLook, BarAndPageByActiveEnabledHotAndPressed) {
    using G = GlassActions;
    // The flag hot covers hover and press together, as the pill test below passes hovered ||
    // pressed for it. So pressed is set here only in rows where hot is set too.
    struct Case {
        G place;
        bool active, enabled, hot, pressed;
        Capsule ink, fill;
        double scale;
        Qt::CursorShape cursor;
    };
    const Capsule sea = Capsule::paper(Role::sea);
    const Capsule wash = Capsule::paper(Role::seaWash);
    const Case cases[] = {
        // In a bar a resting word has no fill at all; under the pointer, sand.
        {G::bar, false, true, false, false, Capsule::paper(Role::sandInk), Capsule::none(), 1, kHand},
        {G::bar, false, true, true, false, Capsule::paper(Role::sandInk), Capsule::paper(Role::sand), 1, kHand},
        {G::bar, false, true, true, true, Capsule::paper(Role::sandInk), Capsule::paper(Role::sand), 0.97, kHand},
        // Disabled: never hot, its rest look, the default pointer.
        {G::bar, false, false, true, true, Capsule::paper(Role::sandInk), Capsule::none(), 1, kArrow},
        // Active keeps its wash and the sea whether hot or not.
        {G::bar, true, true, false, false, sea, wash, 1, kHand},
        {G::bar, true, true, true, true, sea, wash, 0.97, kHand},
        {G::onPage, false, true, false, false, Capsule::paper(Role::ink), Capsule::none(), 1, kHand},
        {G::onPage, false, true, true, false, Capsule::paper(Role::ink), Capsule::paper(Role::ink, 0.06), 1, kHand},
        {G::onPage, false, false, true, false, Capsule::paper(Role::ink), Capsule::none(), 1, kArrow},
        {G::onPage, true, true, true, false, sea, wash, 1, kHand},
        // Off while it stands for the chosen state: still the chosen wash.
        {G::onPage, true, false, false, false, sea, wash, 1, kArrow},
    };
    for (const Case& c : cases) {
        const CapsuleAppearance a = glassWordLook(c.place, c.active, c.enabled, c.hot, c.pressed);
        const std::string at = "onPage " + std::to_string(c.place == G::onPage) + " active " +
                               std::to_string(c.active) + " enabled " + std::to_string(c.enabled) + " hot " +
                               std::to_string(c.hot) + " pressed " + std::to_string(c.pressed);
        EXPECT_EQ(a.ink, c.ink) << at;
        // On glass the symbol takes the word's ink, unlike a panel button, whose symbol is in the
        // sea unless the button is primary.
        EXPECT_EQ(a.symbolInk, c.ink) << at;
        EXPECT_EQ(a.fill, c.fill) << at;
        EXPECT_EQ(a.scale, c.scale) << at;
        EXPECT_EQ(a.cursor, c.cursor) << at;
        EXPECT_EQ(a.opacity, c.enabled ? 1 : 0.4) << at;
        // Weight, padding and height hang on the place alone. As the state does not enter them, a
        // word keeps its laid-out size when it becomes active, hot or disabled.
        const bool onPage = c.place == G::onPage;
        EXPECT_EQ(baseSize(a.font), 13.5) << at;
        EXPECT_EQ(a.weight, onPage ? QFont::DemiBold : QFont::Medium) << at;
        EXPECT_EQ(a.paddingX, onPage ? 14 : 12) << at;
        EXPECT_EQ(a.height, onPage ? 32 : 28) << at;
    }
}

TEST(ItemPillLook, OnThePageTheWordLookElseAChosenOrQuietRegularButton) {
    for (const bool chosen : {false, true})
        for (const bool hovered : {false, true})
            for (const bool pressed : {false, true}) {
                const std::string at = "chosen " + std::to_string(chosen) + " hovered " +
                                       std::to_string(hovered) + " pressed " + std::to_string(pressed);
                // The expected look is built from glassWordLook, so a change there must carry over
                // to the pill. The word has one flag for hot where the pill has hover and press,
                // hence the or: a press without hover counts as hot as well.
                CapsuleAppearance word =
                    glassWordLook(GlassActions::onPage, chosen, true, hovered || pressed, pressed);
                // The one difference from the word. It matters when the pill is not chosen, for
                // there the word would colour its symbol with Role::ink; a chosen pill, as an
                // active word, has the sea already.
                word.symbolInk = Capsule::paper(Role::sea);
                EXPECT_EQ(itemPillLook(chosen, GlassActions::onPage, true, hovered, pressed), word) << at;
                EXPECT_EQ(itemPillLook(chosen, GlassActions::bar, true, hovered, pressed),
                          panelButtonLook(chosen ? PanelKind::chosen : PanelKind::quiet, PanelSize::regular,
                                          true, hovered, pressed))
                    << at;
            }
    // On the page a chosen pill is the active word; the symbol stays in the sea.
    const CapsuleAppearance chosen = itemPillLook(true, GlassActions::onPage, true, false, false);
    // The loop sets one function against another and would still pass if both changed together;
    // these fixed values would not.
    EXPECT_EQ(chosen.fill, Capsule::paper(Role::seaWash));
    EXPECT_EQ(chosen.height, 32);
    EXPECT_EQ(itemPillLook(false, GlassActions::onPage, true, false, false).symbolInk,
              Capsule::paper(Role::sea));
    EXPECT_EQ(itemPillLook(false, GlassActions::onPage, false, true, false).ink, Capsule::paper(Role::ink));
}

// Off, a capsule of any body and kind is its rest look drawn faded (a panel
// button at 45 %, a word on glass at 40 %): the pointer changes nothing, and
// only the opacity and the pointer differ.
TEST(CapsuleLook, ADisabledCapsuleIsItsRestLookFaded) {
    const auto offMatchesRest = [](CapsuleAppearance off, CapsuleAppearance rest, double faded, const std::string& at) {
        EXPECT_EQ(off.opacity, faded) << at;
        EXPECT_EQ(off.cursor, kArrow) << at;
        EXPECT_EQ(rest.opacity, 1) << at;
        // With opacity and pointer made equal, the last comparison is left to find a difference
        // elsewhere, such as a scale of 0.97 or a hover fill still on a disabled capsule.
        off.opacity = rest.opacity;
        off.cursor = rest.cursor;
        EXPECT_EQ(off, rest) << at;
    };
    // The disabled look is asked for with hover and press both set, the rest look with neither, so
    // a flag that leaks through shows up as a difference.
    for (const PanelKind kind : {PanelKind::quiet, PanelKind::tint, PanelKind::primary, PanelKind::chosen})
        offMatchesRest(panelButtonLook(kind, PanelSize::small, false, true, true),
                       panelButtonLook(kind, PanelSize::small, true, false, false), 0.45,
                       "panel " + std::to_string(int(kind)));
    for (const GlassActions place : {GlassActions::bar, GlassActions::onPage})
        for (const bool active : {false, true}) {
            const std::string at = "word onPage " + std::to_string(place == GlassActions::onPage) + " active " +
                                   std::to_string(active);
            offMatchesRest(glassWordLook(place, active, false, true, true), glassWordLook(place, active, true, false, false),
                           0.4, at);
            // A pill is a word on the page, else a panel button.
            offMatchesRest(itemPillLook(active, place, false, true, true), itemPillLook(active, place, true, false, false),
                           place == GlassActions::onPage ? 0.4 : 0.45, "pill " + at);
        }
}

TEST(CapsuleLook, TheCapsuleIsTheHitArea) {
    // A capsule of 100 by 30 has ends of radius 15 around (15, 15) and (85, 15). The point (2, 4)
    // lies in the rectangle but 13 across and 11 up from the first centre, a distance of about 17,
    // so it is outside; (15, 0.5) is 14.5 away and inside.
    const QSizeF size(100, 30);
    struct Case {
        QPointF point;
        bool inside;
    };
    const Case cases[] = {
        {{50, 15}, true},  {{1, 15}, true}, {{99, 15}, true},  {{15, 0.5}, true},  {{1, 1}, false},
        {{99, 29}, false}, {{2, 4}, false}, {{-1, 15}, false}, {{101, 15}, false}, {{50, 31}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capsuleContains(size, c.point), c.inside) << c.point.x() << "," << c.point.y();
    // Taller than wide: the round ends are at the top and bottom.
    EXPECT_TRUE(capsuleContains({20, 60}, {10, 1}));
    // Here the radius is 10 and the upper centre (10, 10): from there (1, 2) is about 12 away and
    // outside, while (10, 1), at 9, is inside.
    EXPECT_FALSE(capsuleContains({20, 60}, {1, 2}));
}

// The QML object follows its inputs and the appearance.
TEST(CapsuleLook, TheViewObjectPicksTheBodyAndFollowsTheAppearance) {
    auto source = std::make_unique<FixedAppearance>();
    // The Appearance takes over the source, so a plain pointer is kept to change it later. It
    // holds good only while no other source is set.
    FixedAppearance* fixed = source.get();
    Appearance::shared().setSource(std::move(source));
    CapsuleLook look;
    int changes = 0;
    QObject::connect(&look, &CapsuleLook::changed, [&] { ++changes; });
    look.setKind(CapsuleLook::Primary);
    look.setHovering(true);
    // No body was set, and the look answers as a panel button: a hovered primary one, hence the
    // sea at 0.92.
    EXPECT_EQ(look.fill(), resolveCapsuleColor(Capsule::paper(Role::sea, 0.92), {}));
    look.setBody(CapsuleLook::Pill);
    look.setPlace(CapsuleLook::OnPage);
    look.setActive(true);
    // The kind is still Primary, but the pill does not follow it. Its height of 32 comes from the
    // page and its ink, the sea, from being active; a primary button would have the ink of the
    // card surface.
    EXPECT_EQ(look.height(), 32);
    EXPECT_EQ(look.ink(), toQColor(Paper::resolve(Role::sea, {})));
    look.setEnabled(false);
    EXPECT_EQ(look.cursor(), int(Qt::ArrowCursor));
    const int before = changes;
    look.setEnabled(false);
    EXPECT_EQ(changes, before) << "an equal value announces nothing";
    fixed->set({.dark = true});
    // Nothing was set on the look itself: the news comes through the shared Appearance. How many
    // times it is told is left open, so more than before is enough.
    EXPECT_GT(changes, before);
    // Off, the chosen pill keeps its wash in the dark look, faded.
    EXPECT_EQ(look.fill(), toQColor(Paper::resolve(Role::seaWash, {.dark = true})));
    EXPECT_EQ(look.opacity(), 0.4);
    // The source stays in the shared Appearance when the test ends, so it is put back to the
    // default look.
    fixed->set({});
}

// The drawn primary button: the sea itself, and the sea faded when disabled.
TEST(PanelButtonView, ThePrimaryFillIsTheSeaAndFadesWhenDisabled) {
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    // The two properties of type Item are how w.item() finds the buttons by name. The white window
    // matters too: the faded sea is worked out over white further down.
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 300; height: 100; visible: true
    color: "white"
    property Item enabledButton: on
    property Item disabledButton: off
    PanelButton { id: on; x: 10; y: 10; kind: CapsuleLook.Primary; text: "Send" }
    PanelButton { id: off; x: 10; y: 60; kind: CapsuleLook.Primary; text: "Send"; enabled: false }
})");
    ASSERT_TRUE(w.window) << w.error;
    const QImage image = w.window->grabWindow();
    ASSERT_FALSE(image.isNull());
    // The grabbed image is in device pixels while items are placed in logical ones. At a ratio of
    // 2 the point at y 13 is read from row 26.
    const qreal ratio = image.devicePixelRatio();
    // In the capsule, in the padding above the label.
    const auto sample = [&](const char* name) {
        QQuickItem* item = w.item(name);
        // Half the width keeps clear of the round ends, and 3 from the top lies within the
        // vertical padding of a regular button (7) or a small one (5), so no letter is hit.
        const QPointF at = item->mapToScene({item->width() / 2, 3});
        return image.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
    };
    // The capsule takes the clicks, not its square corners.
    QQuickItem* button = w.item("enabledButton");
    EXPECT_TRUE(button->contains({button->width() / 2, button->height() / 2}));
    EXPECT_FALSE(button->contains({1, 1}));

    const QColor sea = toQColor(Paper::resolve(Role::sea, {}));
    const auto near = [](QColor got, QColor want) {
        return std::abs(got.red() - want.red()) <= 3 && std::abs(got.green() - want.green()) <= 3 &&
               std::abs(got.blue() - want.blue()) <= 3;
    };
    const QColor on = sample("enabledButton");
    EXPECT_TRUE(near(on, sea)) << on.name().toStdString();
    const QColor off = sample("disabledButton");
    // Fading the item equals laying the sea at 0.45 over the white behind it. With an opaque sea,
    // red goes from 0.094 to 0.094 * 0.45 + 0.55 = 0.592, about 151 of 255.
    Paper::RGBA faded = Paper::resolve(Role::sea, {});
    faded.alpha *= 0.45;
    const QColor want = toQColor(Paper::over(faded, {1, 1, 1, 1}));
    EXPECT_TRUE(near(off, want)) << off.name().toStdString() << " wanted " << want.name().toStdString();
}

// The pointer over a button reaches its look: a quiet button deepens its
// fill and shows the hand; a disabled one stays as it rests.
TEST(PanelButtonView, HoverReachesTheLookUnlessDisabled) {
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 300; height: 100; visible: true
    property Item enabledButton: on
    property Item disabledButton: off
    PanelButton { id: on; x: 10; y: 10; text: "Later" }
    GlassWordButton { id: off; x: 10; y: 60; text: "Send"; enabled: false }
})");
    ASSERT_TRUE(w.window) << w.error;
    const auto lookOf = [&](const char* name) { return w.item(name)->findChild<CapsuleLook*>(); };
    const auto centre = [&](const char* name) {
        QQuickItem* item = w.item(name);
        return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
    };
    CapsuleLook* quiet = lookOf("enabledButton");
    CapsuleLook* word = lookOf("disabledButton");
    ASSERT_TRUE(quiet && word);
    EXPECT_EQ(quiet->fill(), toQColor(Paper::resolve(Role::sand, {})));

    QTest::mouseMove(w.window, centre("enabledButton"));
    EXPECT_TRUE(quiet->hovering());
    EXPECT_EQ(quiet->fill(), toQColor(Paper::resolve(Role::sandHover, {})));
    EXPECT_EQ(quiet->cursor(), int(Qt::PointingHandCursor));

    // One move does two things: it leaves the quiet button, whose hover must drop, and enters the
    // disabled word, which must keep its empty fill and the arrow.
    QTest::mouseMove(w.window, centre("disabledButton"));
    EXPECT_FALSE(quiet->hovering());
    EXPECT_EQ(word->fill().alpha(), 0);
    EXPECT_EQ(word->cursor(), int(Qt::ArrowCursor));
}

} // namespace
} // namespace brx
