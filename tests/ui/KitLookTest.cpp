/*
 * Checks the values a kit style yields for a state and a look: ink, fill, stroke, scale, weight
 * and padding. Most tests pass a KitState to the plain function kitLook and compare the result
 * with colours resolved from the palette or theme for the same look, so a palette change moves
 * both sides together. The press test drives a KitLook object through its setters instead, because
 * whether a change animates depends on what came before it. Alphas are compared within 0.001,
 * since QColor rounds its channels to 16 bits.
 */
#include "ui/KitLook.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

QColor role(Paper::Role r, const Paper::Look& look) { return toQColor(Paper::resolve(r, look)); }
QColor theme(ThemeColor c, const Paper::Look& look) { return toQColor(themeColor(c, look)); }

TEST(KitLook, ChipsWriteInTheDeeperColourOfThePaleTints) {
    for (const Paper::Look look : {Paper::Look{}, Paper::Look{.dark = true}}) {
        // The braces in ink({}) make a default QColor, which is invalid; that is how a chip
        // without a tint is asked for.
        const auto ink = [&](QColor tint) { return kitLook(KitStyle::chip, {.tint = tint}, look).ink; };
        EXPECT_EQ(ink({}), theme(ThemeColor::secondary, look));
        EXPECT_EQ(ink(toQColor(Paper::duskColor)), role(Paper::Role::coral, look));
        EXPECT_EQ(ink(toQColor(Paper::seaglassColor)), role(Paper::Role::kelp, look));
        // Red is neither of the two pale tints with a deeper partner, so it comes back unchanged
        // as the ink.
        EXPECT_EQ(ink(Qt::red), QColor(Qt::red));
        // The wash is the tint itself, not the ink.
        const QColor wash = kitLook(KitStyle::chip, {.tint = toQColor(Paper::duskColor)}, look).fill;
        // rgb() leaves the alpha out, so this compares the hue alone and the wash's strength is
        // checked on its own below.
        EXPECT_EQ(wash.rgb(), toQColor(Paper::duskColor).rgb());
        EXPECT_NEAR(wash.alphaF(), 0.13, 0.001);
    }
}

TEST(KitLook, QuietButtonsTakeTheTintOverTheGlass) {
    const Paper::Look look;
    const KitAppearance glass = kitLook(KitStyle::quiet, {.glassSea = true}, look);
    EXPECT_EQ(glass.ink, role(Paper::Role::inkSoft, look));
    EXPECT_EQ(glass.weight, QFont::Medium);
    // With both set, the tint beats the glass for the ink and also raises the weight from Medium
    // to DemiBold.
    const KitAppearance tinted = kitLook(KitStyle::quiet, {.tint = Qt::blue, .glassSea = true}, look);
    EXPECT_EQ(tinted.ink, QColor(Qt::blue));
    EXPECT_EQ(tinted.weight, QFont::DemiBold);
    EXPECT_EQ(kitLook(KitStyle::quiet, {.pressed = true}, look).fill, theme(ThemeColor::subtleFill, look));
    EXPECT_EQ(kitLook(KitStyle::quiet, {.pressed = true}, look).scale, 1); // the wash is its only press
}

TEST(KitLook, ChoicesAndIconButtonsByState) {
    const Paper::Look look;
    const QColor sea = role(Paper::Role::sea, look);
    for (const bool hovering : {false, true}) {
        // Selection outranks the pointer: the same stroke and fill are expected with and without a
        // hover.
        const KitAppearance selected = kitLook(KitStyle::choice, {.hovering = hovering, .selected = true}, look);
        EXPECT_EQ(selected.strokeWidth, 1.2);
        // The share is multiplied by the sea colour's own alpha, so the check also holds for a
        // role that is not opaque.
        EXPECT_NEAR(selected.stroke.alphaF(), 0.7 * sea.alphaF(), 0.001);
        EXPECT_NEAR(selected.fill.alphaF(), 0.1 * sea.alphaF(), 0.001);
    }
    const KitAppearance hovered = kitLook(KitStyle::choice, {.hovering = true}, look);
    EXPECT_EQ(hovered.strokeWidth, 0.8);
    EXPECT_NEAR(hovered.stroke.alphaF(), 0.45 * sea.alphaF(), 0.001);
    EXPECT_EQ(kitLook(KitStyle::choice, {}, look).stroke, theme(ThemeColor::hairline, look));

    const KitAppearance on = kitLook(KitStyle::icon, {.hovering = true, .selected = true}, look);
    EXPECT_EQ(on.ink, sea);
    // Unlike a chosen choice, an icon that is on does answer the pointer: its wash goes from 0.14
    // to 0.2 of the sea colour's alpha.
    EXPECT_NEAR(on.fill.alphaF(), 0.2 * sea.alphaF(), 0.001);
    EXPECT_NEAR(kitLook(KitStyle::icon, {.selected = true}, look).fill.alphaF(), 0.14 * sea.alphaF(), 0.001);
    EXPECT_EQ(kitLook(KitStyle::icon, {.hovering = true, .glassSea = true}, look).ink, role(Paper::Role::ink, look));
    EXPECT_EQ(kitLook(KitStyle::icon, {}, look).fill.alpha(), 0);
}

TEST(KitLook, FilledButtonsShrinkAndDimWhenPressed) {
    const Paper::Look dark{.dark = true};
    const KitAppearance pressed = kitLook(KitStyle::primary, {.tint = Qt::blue, .pressed = true}, dark);
    EXPECT_EQ(pressed.scale, 0.97);
    EXPECT_NEAR(pressed.fill.alphaF(), 0.9, 0.001);
    EXPECT_EQ(pressed.ink, toQColor({0.04, 0.10, 0.14, 1})); // the card surface, dark
    EXPECT_NEAR(kitLook(KitStyle::soft, {.tint = Qt::blue}, dark).fill.alphaF(), 0.12, 0.001);
    EXPECT_EQ(kitLook(KitStyle::sourceTag, {}, dark).paddingX, 4);
    EXPECT_EQ(kitLook(KitStyle::sourceTag, {.showsName = true}, dark).paddingX, 6);
}

// Off, every kind of button reads at 3:1 on the window's surfaces in the
// three looks, and its label stands 1.3:1 apart from the enabled one, so an
// off button can be told from an on one; it answers no pointer.
TEST(KitLook, DisabledButtonsStillReadAndLookOff) {
    // Tints are resolved once, in the default look, and stay fixed while the looks below change,
    // so the dark surfaces are tried with these same colours.
    const QColor sea = toQColor(Paper::resolve(Paper::Role::sea, {}));
    const struct {
        const char* what;
        KitStyle style;
        KitState state;
    } buttons[] = {
        {"primary", KitStyle::primary, {.tint = sea}},
        {"soft", KitStyle::soft, {.tint = toQColor(Paper::resolve(Paper::Role::coral, {}))}},
        {"quiet", KitStyle::quiet, {}},
        {"quiet in a tint", KitStyle::quiet, {.tint = sea}},
        {"quiet on glass", KitStyle::quiet, {.glassSea = true}},
        {"choice", KitStyle::choice, {}},
        {"chosen choice", KitStyle::choice, {.selected = true}},
        {"link", KitStyle::link, {}},
        {"icon", KitStyle::icon, {}},
        {"icon that is on", KitStyle::icon, {.selected = true}},
    };
    const Paper::Look looks[] = {{}, {.dark = true}, {.dark = true, .highContrast = true}};
    const auto rgba = [](const QColor& c) { return Paper::RGBA{c.redF(), c.greenF(), c.blueF(), c.alphaF()}; };
    for (const auto& b : buttons)
        for (const Paper::Look& look : looks)
            for (const Paper::Surface surface : {Paper::Surface::panel, Paper::Surface::list}) {
                const std::string at = std::string(b.what) + (look.dark ? " dark" : " light") +
                                       (look.highContrast ? " contrast" : "") + " surface " +
                                       std::to_string(int(surface));
                const Paper::RGBA ground = Paper::opaqueSurfaceColor(surface, look);
                // Only the enabled flag and the hover differ from the state under test, so the
                // tint, selection and glass carry over.
                KitState off = b.state;
                off.enabled = false;
                off.hovering = true;
                const KitAppearance on = kitLook(b.style, b.state, look);
                const KitAppearance disabled = kitLook(b.style, off, look);
                // Fills and inks can be translucent, so they are laid down in order, surface,
                // fill, label, and contrast is measured on what results. A resting icon, for
                // example, has a fill of alpha 0, which leaves its label on the bare surface.
                const Paper::RGBA onFill = Paper::over(rgba(on.fill), ground);
                const Paper::RGBA offFill = Paper::over(rgba(disabled.fill), ground);
                const Paper::RGBA onLabel = Paper::over(rgba(on.ink), onFill);
                const Paper::RGBA offLabel = Paper::over(rgba(disabled.ink), offFill);
                EXPECT_GE(Paper::contrastRatio(offLabel, offFill), 3.0) << at;
                EXPECT_GE(Paper::contrastRatio(offLabel, onLabel), 1.3) << at;
                // The same off state with a press in place of the hover. It is spelled out field
                // by field, so a field newly used in the table above has to be added here too, or
                // the comparison fails for want of it.
                const KitState pressed{
                    .tint = off.tint, .pressed = true, .selected = off.selected, .glassSea = off.glassSea, .enabled = false};
                EXPECT_EQ(disabled, kitLook(b.style, pressed, look)) << at << ": the pointer changes nothing";
            }
}

// A hover moves with the press motion in every style; a press alone moves
// only a filled or soft button. A choice shrinks at once under the press.
TEST(KitLook, OnlyFilledAndSoftButtonsMoveWithAPressAlone) {
    struct Case {
        KitLook::Style style;
        bool hoverFirst;
        // Expected of animates() after the press and again after the release.
        bool pressMoves;
        double pressedScale;
    };
    // A filled button answers no hover; a quiet button pressed from the
    // keyboard washes at once.
    const Case cases[] = {
        {KitLook::Primary, false, true, 0.97},
        {KitLook::Soft, false, true, 0.97},
        {KitLook::Choice, true, false, 0.985},
        {KitLook::Quiet, false, false, 1},
    };
    for (const Case& c : cases) {
        KitLook look;
        look.setStyle(c.style);
        look.setTint(QColor(Qt::blue));
        if (c.hoverFirst) {
            look.setHovering(true);
            // animates() speaks for the latest change: a choice says true here, then false once
            // the press follows, even though the pointer is still on it.
            EXPECT_TRUE(look.animates()) << int(c.style) << ": a hover moves";
        }
        look.setPressed(true);
        EXPECT_EQ(look.animates(), c.pressMoves) << int(c.style);
        EXPECT_EQ(look.scale(), c.pressedScale) << int(c.style);
        look.setPressed(false);
        EXPECT_EQ(look.animates(), c.pressMoves) << int(c.style) << ": nor the release";
    }
}

TEST(Theme, ReducedMotionEasesInsteadOfTheSpring) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(pressAnimation(true), (Motion{150, QEasingCurve::InOutQuad}));
    EXPECT_EQ(pressAnimation(false).milliseconds, 200);
    EXPECT_EQ(changeAnimation(false).milliseconds, 300);
    EXPECT_EQ(themeColor(ThemeColor::hairline, {.dark = true, .highContrast = true}), (Paper::RGBA{1, 1, 1, 0.36}));
    EXPECT_EQ(themeColor(ThemeColor::hoverWash, {.highContrast = true}), (Paper::RGBA{0, 0, 0, 0.035}));
}

} // namespace
} // namespace brx
