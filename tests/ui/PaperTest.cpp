/*
 * Pins the palette: how roles and surfaces resolve to colours under each look, how a name picks an
 * avatar tint, and the luminance and blend arithmetic. Channels are fractions from 0 to 1, so many
 * comparisons go through Bytes, which rounds them to 8 bits and leaves alpha exact. The last test
 * installs a FixedAppearance behind the shared Appearance, changes it, and checks that QML
 * bindings follow.
 */
#include "ui/Appearance.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

namespace brx {
namespace {

using Paper::Look;
using Paper::RGBA;
using Paper::Role;

// A default Look is light, with ordinary contrast and translucent surfaces; the others name just
// the flags they turn on.
constexpr Look kLight{};
constexpr Look kDark{.dark = true};
constexpr Look kContrastLight{.highContrast = true};
constexpr Look kContrastDark{.dark = true, .highContrast = true};

// The 8-bit channels of a colour (alpha left as it is).
struct Bytes {
    int r, g, b;
    double a = 1;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};
// Rounds to the nearest value instead of cutting, so 28 / 255.0 comes back as 28 even if the
// product falls a hair below it.
Bytes bytes(const RGBA& c) {
    return {int(std::lround(c.red * 255)), int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)), c.alpha};
}
// GoogleTest finds this through the type's namespace and prints the channels when a comparison
// fails.
std::ostream& operator<<(std::ostream& o, const Bytes& b) {
    return o << "(" << b.r << "," << b.g << "," << b.b << " a" << b.a << ")";
}

TEST(PaperRoles, ResolveByLook) {
    struct Case {
        Role role;
        Look look;
        Bytes want;
    };
    // High contrast may change the alpha alone: rule keeps 28, 36, 48 and goes from 0.07 to 0.30.
    const Case cases[] = {
        {Role::ink, kLight, {28, 36, 48}},
        {Role::ink, kDark, {236, 232, 226}},
        {Role::ink, kContrastDark, {255, 255, 255}},
        {Role::ink, kContrastLight, {11, 17, 24}},
        // Without a high-contrast pair a role keeps its ordinary value.
        {Role::card, kContrastDark, {46, 44, 41}},
        {Role::card, kContrastLight, {255, 255, 255}},
        {Role::rule, kContrastLight, {28, 36, 48, 0.30}},
        {Role::rule, kLight, {28, 36, 48, 0.07}},
        {Role::coralWash, kContrastDark, {239, 162, 127, 0.34}},
        // Reducing transparency plays no part for roles.
        {Role::inkWash, {.dark = true, .reduceTransparency = true}, {255, 255, 255, 0.05}},
        {Role::stone, kDark, {58, 55, 52}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytes(Paper::resolve(c.role, c.look)), c.want) << Paper::roleName(c.role);
    // The table's figures are the nearest 8-bit values exactly.
    EXPECT_EQ(Paper::resolve(Role::ink, kLight), (RGBA{28 / 255.0, 36 / 255.0, 48 / 255.0, 1}));
}

TEST(PaperRoles, EveryRoleDiffersBetweenLightAndDark) {
    for (int i = 0; i < Paper::kRoleCount; ++i) {
        // The cast reaches each role only while the enum runs from 0 to kRoleCount - 1 without
        // gaps.
        const Role r = Role(i);
        EXPECT_NE(Paper::resolve(r, kLight), Paper::resolve(r, kDark)) << Paper::roleName(r);
        const Paper::RoleSpec& spec = Paper::roleSpec(r);
        // High-contrast values come in pairs; a role with just one would react to the setting in
        // one theme and not in the other.
        EXPECT_EQ(spec.highContrastLight.has_value(), spec.highContrastDark.has_value()) << Paper::roleName(r);
    }
}

TEST(PaperSurfaces, TranslucentUnlessTransparencyIsReduced) {
    using Paper::Surface;
    // The flags are dark, then reduced transparency. The opaque value is a colour of its own, not
    // the same one at full alpha: 47, 44, 42 at 0.80 becomes 43, 41, 39.
    EXPECT_EQ(bytes(Paper::surfaceRGBA(Surface::message, true, false)), (Bytes{47, 44, 42, 0.80}));
    EXPECT_EQ(bytes(Paper::surfaceRGBA(Surface::message, true, true)), (Bytes{43, 41, 39}));
    EXPECT_EQ(bytes(Paper::surfaceRGBA(Surface::list, false, false)), (Bytes{244, 242, 237, 0.86}));
    EXPECT_EQ(bytes(Paper::surfaceColor(Surface::tray, kLight)), (Bytes{245, 243, 238, 0.88}));
    EXPECT_EQ(bytes(Paper::surfaceColor(Surface::panel, {.dark = true, .reduceTransparency = true})),
              (Bytes{29, 28, 26}));
    // Gives the opaque colour although kDark does not ask for reduced transparency.
    EXPECT_EQ(bytes(Paper::opaqueSurfaceColor(Surface::list, kDark)), (Bytes{35, 34, 32}));
}

TEST(PaperAvatar, TintByNameHash) {
    // This is the 32-bit FNV-1a hash of the name. The tint index fits its remainder by six:
    // 440920331 = 6 × 73486721 + 5.
    EXPECT_EQ(Paper::avatarNameHash(QStringLiteral("abc")), 440920331u);
    EXPECT_EQ(Paper::avatarTintIndex(QStringLiteral("abc")), 5);
    // Case and white space do not count.
    EXPECT_EQ(Paper::avatarTintIndex(QStringLiteral(" A b\tC ")), 5);
    // With no bytes to hash, the FNV starting value is left as it is; its remainder by six is 1,
    // so an empty name still gets a tint.
    EXPECT_EQ(Paper::avatarNameHash(QString()), 2166136261u);
    EXPECT_EQ(Paper::avatarTintIndex(QString()), 1);
    // The bytes hashed are UTF-8.
    EXPECT_EQ(Paper::avatarNameHash(QStringLiteral("É")), Paper::avatarNameHash(QStringLiteral("é")));
    EXPECT_NE(Paper::avatarNameHash(QStringLiteral("é")), Paper::avatarNameHash(QStringLiteral("e")));
}

TEST(PaperArithmetic, LuminanceAndBlend) {
    EXPECT_DOUBLE_EQ(Paper::relativeLuminance(1, 1, 1), 1.0);
    EXPECT_DOUBLE_EQ(Paper::relativeLuminance(0, 0, 0), 0.0);
    // The linear segment below 0.03928, the power curve above it.
    EXPECT_NEAR(Paper::relativeLuminance(0.03, 0, 0), 0.2126 * 0.03 / 12.92, 1e-12);
    // 0.21404114 is ((0.5 + 0.055) / 1.055) to the power 2.4, and 0.7152 is the weight of green.
    EXPECT_NEAR(Paper::relativeLuminance(0, 0.5, 0), 0.7152 * 0.21404114, 1e-7);

    const std::vector<RGBA> from{{0, 0, 0, 0}, {1, 1, 1, 1}, {0.5, 0.5, 0.5, 1}};
    // One colour fewer than from: the blend stops at the shorter list, so the third colour there
    // drops out.
    const std::vector<RGBA> to{{1, 0.5, 0, 1}, {0, 0, 0, 0}};
    const auto mid = Paper::blend(from, to, 0.5);
    ASSERT_EQ(mid.size(), 2u);
    // Alpha is blended like the other channels, without premultiplying: halfway from 0 to 1, 0.5,
    // 0 is 0.5, 0.25, 0, with alpha 0.5.
    EXPECT_EQ(mid[0], (RGBA{0.5, 0.25, 0, 0.5}));
    EXPECT_EQ(mid[1], (RGBA{0.5, 0.5, 0.5, 0.5}));
    // t is not clamped.
    EXPECT_EQ(Paper::blend(from, to, 2)[0], (RGBA{2, 1, 0, 2}));
}

// The QML singleton follows the appearance's changes.
TEST(PaperColorsInQml, RolesNotifyWhenTheAppearanceChanges) {
    auto source = std::make_unique<FixedAppearance>();
    // Taken before the move, since Appearance owns the source from then on and the test still has
    // to change it.
    FixedAppearance* fixed = source.get();
    Appearance::shared().setSource(std::move(source));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // These are bindings, so they take new values only if the singletons signal a change.
    // avatarFill is a function call; passing Paper.dark gives its binding a property to follow.
    component.setData("import QtQuick\nimport Brenvix\nQtObject {\n"
                      "    property color ink: Paper.ink\n"
                      "    property color card: Paper.card\n"
                      "    property color list: Paper.listSurface\n"
                      "    property bool motion: !Appearance.reduceMotion\n"
                      "    property color avatar: Paper.avatarFill(\"abc\", Paper.dark)\n"
                      "}\n",
                      QUrl(QStringLiteral("file:///PaperTest.qml")));
    std::unique_ptr<QObject> o(component.create());
    ASSERT_TRUE(o) << component.errorString().toStdString();
    const auto rgb = [&](const char* p) {
        const QColor c = o->property(p).value<QColor>();
        // QColor stores alpha less precisely than the literal 0.86, so it is rounded to two
        // decimals before the exact comparison.
        return Bytes{c.red(), c.green(), c.blue(), std::round(double(c.alphaF()) * 100) / 100};
    };
    EXPECT_EQ(rgb("ink"), (Bytes{28, 36, 48}));
    EXPECT_EQ(rgb("list"), (Bytes{244, 242, 237, 0.86}));
    EXPECT_EQ(rgb("avatar"), (Bytes{240, 228, 228}));
    EXPECT_TRUE(o->property("motion").toBool());

    fixed->set({.dark = true, .highContrast = true, .reduceTransparency = true, .reduceMotion = true});
    EXPECT_EQ(rgb("ink"), (Bytes{255, 255, 255}));
    EXPECT_EQ(rgb("card"), (Bytes{46, 44, 41}));
    EXPECT_EQ(rgb("list"), (Bytes{35, 34, 32}));
    EXPECT_EQ(rgb("avatar"), (Bytes{62, 47, 49}));
    EXPECT_FALSE(o->property("motion").toBool());

    // Checks the way back as well, and leaves the shared appearance at its defaults.
    fixed->set({});
    EXPECT_EQ(rgb("ink"), (Bytes{28, 36, 48}));
}

} // namespace
} // namespace brx
