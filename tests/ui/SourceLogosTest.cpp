/*
 * Checks the lookup from a loop's source to its logo asset, the painting of that asset, and the
 * card style used for messages. The lookup yields an asset name with a flag saying whether the
 * logo is a template to be coloured, or nothing when the source has no logo. Painting is judged by
 * reading pixels back from an image, and card styles by comparing plain and glass values.
 */
#include "ui/SourceLogos.h"
#include "model/Loop.h"

#include "tests/support/LoopFixtures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(SourceLogos, EachSourceHasItsLogoAndTheTemplatesTakeTheInk) {
    struct Case {
        LoopSource source;
        const char* asset;
        // True for a template, which is drawn in the ink colour; false for a logo that keeps its
        // own colours.
        bool ink;
    };
    for (const Case& c : {Case{LoopSource::gmail, "LogoGmail", false}, Case{LoopSource::slack, "LogoSlack", false},
                          Case{LoopSource::github, "LogoGitHub", true}, Case{LoopSource::claudeCode, "LogoClaudeCode", false},
                          Case{LoopSource::codex, "LogoCodex", true}, Case{LoopSource::granola, "LogoGranola", true},
                          Case{LoopSource::linear, "LogoLinear", true}, Case{LoopSource::calendar, "LogoCalendar", false}}) {
        const auto logo = logoAsset(c.source);
        // Must stop the test here, since the optional is dereferenced next.
        ASSERT_TRUE(logo) << c.asset;
        EXPECT_EQ(*logo, (LogoAsset{c.asset, c.ink}));
        // The picture is there and draws.
        QSvgRenderer svg(logoResource(logo->asset));
        EXPECT_TRUE(svg.isValid()) << c.asset;
    }
    EXPECT_FALSE(logoAsset(LoopSource::added));
    EXPECT_FALSE(logoAsset(LoopSource::cursor));

    Loop mail = test::loop("m", Loop::Kind::reply, Loop::Source::gmail);
    EXPECT_EQ(logoAsset(mail), logoAsset(LoopSource::gmail));
    // Merely having a connector is enough to lose the logo, even an empty one and with the source
    // still gmail.
    mail.connector = ConnectorRef{};
    EXPECT_FALSE(logoAsset(mail)); // one of the user's own connectors: its symbol instead
}

TEST(SourceLogos, ATemplateLogoIsDrawnInTheInkAndAFaceFillsItsShare) {
    SourceLogoImage logo;
    logo.setAsset(QStringLiteral("LogoGitHub"));
    logo.setInk(true);
    logo.setColor(QColor(200, 0, 0));
    logo.setSize(QSizeF(40 * kLogoFaceShare, 40 * kLogoFaceShare));
    // 40 points times a face share of 0.72; the image below is 29 pixels a side so that all of it
    // fits.
    EXPECT_DOUBLE_EQ(logo.width(), 28.8);
    QImage image(29, 29, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    logo.paint(&painter);
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only fully opaque pixels are compared, because antialiased edges mix the ink with
            // the clear background.
            if (c.alpha() == 255) {
                ++inked;
                EXPECT_EQ(c, QColor(200, 0, 0));
            }
        }
    // Guards against an empty drawing, for which the colour check above would pass without looking
    // at a pixel.
    EXPECT_GT(inked, 20);
}

TEST(SourceLogos, AMessageCardHasABorderAndShadowOnlyInTheGlassLook) {
    const auto plain = messageCardStyle(false, {});
    EXPECT_EQ(plain.radii, (std::array<double, 4>{14, 14, 14, 14}));
    EXPECT_EQ(plain.fill, Paper::surfaceColor(Paper::Surface::message, {}));
    EXPECT_EQ(plain.borderWidth, 0);
    EXPECT_EQ(plain.shadow.alpha, 0);
    const auto glass = messageCardStyle(true, {});
    EXPECT_EQ(glass.border, Paper::resolve(Paper::Role::rule, {}));
    EXPECT_EQ(glass.borderWidth, 1);
    EXPECT_EQ(glass.shadow, (Paper::RGBA{0, 0, 0, 0.07}));
    EXPECT_EQ(glass.shadowRadius, 6);
    EXPECT_EQ(glass.shadowY, 2);
    // The dark look needs a much stronger shadow, 0.30 against 0.07 in the light one.
    EXPECT_EQ(messageCardStyle(true, {.dark = true}).shadow.alpha, 0.30);
}

} // namespace
} // namespace brx
