#pragma once

// The palette of every view: twenty colour roles for the light, dark and
// high-contrast appearances, four surface fills with a translucent and an
// opaque form, the avatar tints, relative luminance, a blend of colour lists
// and the app-wide colour constants. Pure tables and arithmetic; the QML side
// (PaperColors) resolves them for the desktop's appearance.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace brx::Paper {

// sRGB channels 0...1; equal when all four channels are equal.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // From 8-bit channels (each divided by 255).
    static constexpr RGBA bytes(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

enum class Surface : std::uint8_t { list, panel, message, tray };
inline constexpr std::array<Surface, 4> kSurfaces{Surface::list, Surface::panel, Surface::message, Surface::tray};

// The twenty roles, numbered as the table holds them.
enum class Role : std::uint8_t {
    ink,
    inkSoft,
    inkFaint,
    sea,
    seaWash,
    seaWashHover,
    seaField,
    seaFieldInk,
    sand,
    sandHover,
    sandInk,
    kelp,
    coral,
    coralWash,
    rule,
    card,
    inkWash,
    seaTint,
    seaTintInk,
    stone,
};
inline constexpr int kRoleCount = 20;

// The role's name as views know it ("ink", "seaWashHover", ...).
const char* roleName(Role role);

struct RoleSpec {
    RGBA light;
    RGBA dark;
    // Both present or both absent.
    std::optional<RGBA> highContrastLight;
    std::optional<RGBA> highContrastDark;
};
const RoleSpec& roleSpec(Role role);

// What an appearance asks of the palette.
struct Look {
    bool dark = false;
    bool reduceTransparency = false;
    bool highContrast = false;
    friend bool operator==(const Look&, const Look&) = default;
};

// The role's colour in that look: the high-contrast value when the look asks
// for contrast and the role has one, else the light or dark value.
RGBA resolve(Role role, const Look& look);

// The surface table.
RGBA surfaceRGBA(Surface surface, bool dark, bool opaque);
// The surface for a look: translucent unless the look reduces transparency.
RGBA surfaceColor(Surface surface, const Look& look);
// The surface for a look, always opaque.
RGBA opaqueSurfaceColor(Surface surface, const Look& look);

// WCAG relative luminance of sRGB channels (alpha plays no part).
double relativeLuminance(double red, double green, double blue);
// WCAG contrast ratio of two colours (1 to 21, in either order; alpha plays
// no part): (lighter + 0.05) / (darker + 0.05) of their luminances.
double contrastRatio(const RGBA& one, const RGBA& other);
// `top` laid over an opaque `under` by its alpha; opaque.
RGBA over(const RGBA& top, const RGBA& under);

struct Tint {
    RGBA fill;
    RGBA ink;
};
struct AvatarTint {
    Tint light;
    Tint dark;
};
extern const std::array<AvatarTint, 6> avatarTints;
// The index into avatarTints for a person's name: 32-bit FNV-1a of the UTF-8
// of the name lower-cased and without white space, modulo the table's size.
int avatarTintIndex(const QString& name);
// The FNV-1a hash behind avatarTintIndex.
std::uint32_t avatarNameHash(const QString& name);

// Entry-wise from + (to − from) × t over the shorter list (t not clamped).
std::vector<RGBA> blend(const std::vector<RGBA>& from, const std::vector<RGBA>& to, double t);

// App-wide colours: the three aliases are their roles; "Seaglass" and "Dusk"
// are the app's own two named colours.
inline constexpr Role paperAliasColorA = Role::sea;
inline constexpr Role paperAliasColorB = Role::coral;
inline constexpr Role paperAliasColorC = Role::kelp;
inline constexpr RGBA seaglassColor = RGBA::bytes(118, 183, 178);
inline constexpr RGBA duskColor = RGBA::bytes(122, 92, 138);
// Dusk drawn as a symbol or text on the dark looks' surfaces, where the
// named colour itself reads under 3:1: the same hue, lifted.
inline constexpr RGBA duskInkDark = RGBA::bytes(178, 150, 196);

} // namespace brx::Paper
