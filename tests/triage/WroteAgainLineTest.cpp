// The wrote-again line's model: shown only with a line, "Keep aside" puts the
// card aside once and the line goes, and the fade follows the motion setting.

#include "triage/WroteAgainLine.h"

#include <QEasingCurve>
#include <gtest/gtest.h>

namespace brx::wrote_again_line_test {
namespace {

using triage::WroteAgainLineModel;

TEST(WroteAgainLine, ShownOnlyWithALineAndGoneOnceKeptAside) {
    std::optional<QString> line = QStringLiteral("Ann wrote again \u00B7 you'd set this aside until 5:00 PM");
    int keptAside = 0;
    WroteAgainLineModel model({[&] { return line; },
                               [&] {
                                   ++keptAside;
                                   line.reset();
                               }},
                              11.5);
    EXPECT_TRUE(model.shown());
    EXPECT_EQ(model.text(), *line);
    int changes = 0;
    QObject::connect(&model, &WroteAgainLineModel::changed, [&] { ++changes; });

    model.keepAside();
    EXPECT_EQ(keptAside, 1);
    EXPECT_FALSE(model.shown());
    // The words stay while the row fades out.
    EXPECT_EQ(model.text(), QStringLiteral("Ann wrote again \u00B7 you'd set this aside until 5:00 PM"));
    EXPECT_EQ(changes, 1);
    // Without a line the link does nothing.
    model.keepAside();
    EXPECT_EQ(keptAside, 1);

    WroteAgainLineModel none({[] { return std::optional<QString>(); }, [&] { ++keptAside; }}, 11.5);
    EXPECT_FALSE(none.shown());
    none.keepAside();
    EXPECT_EQ(keptAside, 1);
}

TEST(WroteAgainLine, FadesQuickerWithLessMotion) {
    WroteAgainLineModel model({[] { return std::optional<QString>(QStringLiteral("x")); }, [] {}}, 11.5);
    model.setReduceMotion(false);
    EXPECT_EQ(model.fadeMilliseconds(), 300);
    EXPECT_EQ(model.fadeEasing(), int(QEasingCurve::OutCubic));
    model.setReduceMotion(true);
    EXPECT_EQ(model.fadeMilliseconds(), 150);
    EXPECT_EQ(model.fadeEasing(), int(QEasingCurve::InOutQuad));
}

} // namespace
} // namespace brx::wrote_again_line_test
