/*
 * Pins the look tables of the theme: text and glyph sizes for each text size category, fonts,
 * colours and animations. The free functions take every input as an argument, while a Theme object
 * serves QML with plain integers and follows the shared Appearance for the desktop's scaling.
 * Sizes are worked out in design points, and Theme multiplies them by its point scale when it
 * builds a QFont. Tests that change the shared Appearance must put a default one back.
 */
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <array>

namespace brx {
namespace {

// Ordered from smallest to largest; the expected arrays below rely on this order, with `large`
// fourth as the unscaled size.
constexpr std::array kSizes{TypeSize::xSmall, TypeSize::small,   TypeSize::medium,  TypeSize::large,
                            TypeSize::xLarge, TypeSize::xxLarge, TypeSize::xxxLarge};

// Gives one step's size in all seven categories. It is a template so that text steps and glyph
// steps, which are different enums, can share it.
template <typename Step> std::array<double, 7> sizes(Step step) {
    std::array<double, 7> out{};
    for (std::size_t i = 0; i < kSizes.size(); ++i)
        out[i] = glassSize(step, kSizes[i]);
    return out;
}

TEST(Theme, TextAndGlyphSizesFollowTheTextSizeInHalfPoints) {
    using A = std::array<double, 7>;
    // The floor for text is 11 points, so the label stays there up to `large` and grows only after
    // it.
    EXPECT_EQ(sizes(GlassType::label), (A{11, 11, 11, 11, 12.5, 13.5, 15}));
    EXPECT_EQ(sizes(GlassType::body), (A{11, 11.5, 12, 13, 14.5, 16, 17.5})); // 10.5 raised to the floor
    EXPECT_EQ(sizes(GlassType::hero), (A{26.5, 28, 30, 32, 36, 39.5, 43.5}));
    // At the smallest category the dot is 5 points, far below the text floor, so that floor must
    // not be applied to glyphs.
    EXPECT_EQ(sizes(GlassGlyph::dot), (A{5, 5.5, 5.5, 6, 6.5, 7.5, 8})); // glyphs have no floor
    EXPECT_EQ(sizes(GlassGlyph::symbol), (A{8, 9, 9.5, 10, 11, 12.5, 13.5}));
}

TEST(Theme, GlassFontsTakeTheStepsSizeWithTheirWeightAndDesign) {
    struct Case {
        GlassType type;
        TypeSize typeSize;
        // Left empty when the caller asks for no particular weight; the expected look then has its
        // default weight. The design works the same way.
        std::optional<int> weight;
        std::optional<FontDesign> design;
        FontLook expected;
    };
    const Case cases[] = {
        {GlassType::label, TypeSize::large, std::nullopt, std::nullopt, {.size = 11}},
        {GlassType::label, TypeSize::xSmall, std::nullopt, std::nullopt, {.size = 11}}, // 9 raised to the floor
        {GlassType::headline, TypeSize::xLarge, QFont::DemiBold, std::nullopt, {.size = 19, .weight = QFont::DemiBold}},
        {GlassType::headline, TypeSize::xxxLarge, std::nullopt, FontDesign::rounded,
         {.size = 23, .design = FontDesign::rounded}},
        {GlassType::hero, TypeSize::xxLarge, QFont::Bold, FontDesign::serif,
         {.size = 39.5, .weight = QFont::Bold, .design = FontDesign::serif}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glassFont(c.type, c.typeSize, c.weight, c.design), c.expected) << int(c.type);

    // For QML: -1 leaves the weight and the face as they are; sizes are in
    // the views' pixels.
    Theme theme;
    // The arguments are step, weight, design and text size, all as integers because QML passes
    // enums that way.
    const QFont plain = theme.glassFont(int(GlassType::headline), -1, -1, int(TypeSize::xLarge));
    // The headline is 19 points at `xLarge`; the factor converts it to the views' pixels.
    EXPECT_EQ(plain.pointSizeF(), 19 * theme.pointScale());
    EXPECT_EQ(plain.weight(), QFont::Normal);
    const QFont serif = theme.glassFont(int(GlassType::hero), QFont::DemiBold, int(FontDesign::serif),
                                        int(TypeSize::xxLarge));
    EXPECT_EQ(serif.pointSizeF(), 39.5 * theme.pointScale());
    EXPECT_EQ(serif.weight(), QFont::DemiBold);
    EXPECT_EQ(serif.family(), QStringLiteral("serif"));
}

TEST(Theme, TheDesktopsTextScalingPicksTheCategory) {
    // Scalings beyond either end take the end category: 0.5 gives `xSmall`, and 3.0 gives the same
    // `xxxLarge` as 1.5.
    const std::array<std::pair<double, TypeSize>, 8> cases{{{0.5, TypeSize::xSmall},
                                                            {0.9, TypeSize::small},
                                                            {0.95, TypeSize::medium},
                                                            {1.0, TypeSize::large},
                                                            {1.1, TypeSize::xLarge},
                                                            {1.25, TypeSize::xxLarge},
                                                            {1.5, TypeSize::xxxLarge},
                                                            {3.0, TypeSize::xxxLarge}}};
    for (const auto& [scaling, expected] : cases)
        EXPECT_EQ(typeSizeForScaling(scaling), expected) << scaling;
}

TEST(Theme, TheRunsTextSizesFollowTheDesktopsScaling) {
    // The source is set before the Theme is made, so the first reads already see 1.25, which is
    // `xxLarge`.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.textScaling = 1.25}));
    Theme theme;
    EXPECT_EQ(theme.typeSize(), int(TypeSize::xxLarge));
    EXPECT_EQ(theme.textSize(int(GlassType::body)), 16);
    // A text size passed explicitly wins over the desktop's: body is 13 at `large`, though the
    // desktop asks for 16.
    EXPECT_EQ(theme.textSize(int(GlassType::body), int(TypeSize::large)), 13);
    EXPECT_EQ(theme.glyphSize(int(GlassGlyph::dot)), 7.5);
    // Puts the default appearance back for later tests, and shows that an existing Theme follows
    // the change: body returns from 16 to 13.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    EXPECT_EQ(theme.textSize(int(GlassType::body)), 13);
}

TEST(Theme, NeutralColoursByLook) {
    const Paper::Look contrast{.highContrast = true};
    const Paper::Look darkContrast{.dark = true, .highContrast = true};
    // Channels and alpha run from 0 to 1. The hairline turns from black to white in the dark look,
    // with a slightly higher alpha.
    EXPECT_EQ(themeColor(ThemeColor::hairline, contrast), (Paper::RGBA{0, 0, 0, 0.32}));
    EXPECT_EQ(themeColor(ThemeColor::hairline, darkContrast), (Paper::RGBA{1, 1, 1, 0.36}));
    // Colours without a high-contrast pair keep their light and dark values.
    EXPECT_EQ(themeColor(ThemeColor::cardFill, contrast), (Paper::RGBA{1, 1, 1, 0.78}));
    EXPECT_EQ(themeColor(ThemeColor::cardFill, darkContrast), (Paper::RGBA{1, 1, 1, 0.065}));
    // An empty Look means light with normal contrast.
    EXPECT_EQ(themeColor(ThemeColor::windowPaper, {}), (Paper::RGBA{0.953, 0.953, 0.941, 1}));
}

TEST(Theme, ReducedMotionEasesEveryAnimationInsteadOfDroppingIt) {
    // With motion reduced, springs and eases alike become the same 150 ms ease, whatever their
    // normal length.
    for (const auto animation : {ThemeAnimation::quickEase, ThemeAnimation::settleSpring, ThemeAnimation::slowSpring})
        EXPECT_EQ(themeAnimation(animation, true), (Motion{150, QEasingCurve::InOutQuad}));
    EXPECT_EQ(themeAnimation(ThemeAnimation::settleSpring, false).milliseconds, 700);
    EXPECT_EQ(themeAnimation(ThemeAnimation::slowSpring, false).milliseconds, 1600);
}

TEST(Theme, FixedFonts) {
    EXPECT_EQ(themeFont(ThemeFont::roundedNumber),
              (FontLook{.size = 22, .weight = QFont::DemiBold, .design = FontDesign::rounded, .monospacedDigits = true}));
    EXPECT_EQ(themeFont(ThemeFont::serifBody), (FontLook{.size = 13.5, .design = FontDesign::serif}));
    // For QML, in the views' pixels as the glass fonts are.
    Theme theme;
    // Goes through the same point scale as glassFont, so fixed and scaled text agree in size on
    // screen.
    EXPECT_EQ(theme.font(int(ThemeFont::serifBody)).pointSizeF(), 13.5 * theme.pointScale());
}

} // namespace
} // namespace brx
