/*
 * Keeps the palette as constant tables and computes with their colours. A role or surface together
 * with a Look selects one RGBA; the other functions measure contrast, lay one colour over another,
 * blend lists and choose an avatar tint from a name. Role and Surface values are cast straight to
 * table positions, so rows must stay in the order of those enums.
 */
#include "ui/Paper.h"

#include "foundation/Text.h"

#include <algorithm>
#include <cmath>

namespace brx::Paper {

namespace {

// A table figure as the 8-bit value nearest to it.
constexpr double channel(double figure) { return int(figure * 255.0 + 0.5) / 255.0; }
// Only the colour channels snap to 8-bit steps: 0.110 * 255 is 28.05, so 0.110 becomes 28/255.
// Alpha stays as written.
constexpr RGBA c(double r, double g, double b, double a = 1) { return {channel(r), channel(g), channel(b), a}; }

// Leaves both high-contrast colours empty, which makes resolve() use the plain pair in high
// contrast too.
RoleSpec pair(RGBA light, RGBA dark) { return {light, dark, std::nullopt, std::nullopt}; }
RoleSpec four(RGBA light, RGBA dark, RGBA hcLight, RGBA hcDark) { return {light, dark, hcLight, hcDark}; }

// One row per role, in the same order as kRoleNames. A row left out still compiles, but shifts the
// later roles onto wrong colours and leaves a default one at the end, so change both tables
// together.
const std::array<RoleSpec, kRoleCount>& roles() {
    static const std::array<RoleSpec, kRoleCount> table{
        four(c(0.110, 0.141, 0.188), c(0.925, 0.910, 0.886), c(0.043, 0.067, 0.094), c(1, 1, 1)),
        four(c(0.239, 0.282, 0.325), c(0.784, 0.761, 0.725), c(0.165, 0.204, 0.243), c(0.867, 0.847, 0.816)),
        four(c(0.314, 0.353, 0.396), c(0.678, 0.655, 0.620), c(0.231, 0.271, 0.314), c(0.788, 0.765, 0.729)),
        four(c(0.094, 0.353, 0.455), c(0.498, 0.761, 0.871), c(0.067, 0.290, 0.376), c(0.651, 0.847, 0.925)),
        four(c(0.890, 0.933, 0.953), c(0.133, 0.204, 0.235), c(0.827, 0.894, 0.925), c(0.165, 0.259, 0.298)),
        pair(c(0.827, 0.898, 0.929), c(0.165, 0.255, 0.294)),
        four(c(0.812, 0.886, 0.922), c(0.173, 0.275, 0.322), c(0.749, 0.847, 0.894), c(0.204, 0.325, 0.373)),
        four(c(0.055, 0.204, 0.271), c(0.894, 0.953, 0.980), c(0.024, 0.125, 0.173), c(1, 1, 1)),
        four(c(0.933, 0.925, 0.906), c(0.184, 0.176, 0.165), c(0.886, 0.875, 0.847), c(0.227, 0.216, 0.204)),
        pair(c(0.894, 0.882, 0.855), c(0.224, 0.212, 0.200)),
        four(c(0.157, 0.196, 0.235), c(0.894, 0.878, 0.855), c(0.063, 0.094, 0.122), c(1, 1, 1)),
        four(c(0.141, 0.373, 0.282), c(0.525, 0.804, 0.690), c(0.102, 0.298, 0.224), c(0.647, 0.878, 0.780)),
        four(c(0.557, 0.263, 0.145), c(0.929, 0.659, 0.541), c(0.455, 0.212, 0.110), c(0.965, 0.757, 0.663)),
        four(c(0.851, 0.443, 0.310, 0.22), c(0.937, 0.635, 0.498, 0.22), c(0.851, 0.443, 0.310, 0.34),
             c(0.937, 0.635, 0.498, 0.34)),
        four(c(0.110, 0.141, 0.188, 0.07), c(1, 1, 1, 0.08), c(0.110, 0.141, 0.188, 0.30), c(1, 1, 1, 0.34)),
        pair(c(1, 1, 1), c(0.180, 0.173, 0.161)),
        pair(c(0.110, 0.141, 0.188, 0.04), c(1, 1, 1, 0.05)),
        pair(c(0.831, 0.902, 0.933), c(0.173, 0.275, 0.322)),
        pair(c(0.055, 0.204, 0.271), c(0.894, 0.953, 0.980)),
        pair(c(0.906, 0.894, 0.871), c(0.227, 0.216, 0.204)),
    };
    return table;
}

// A name left out here still compiles and leaves a null pointer in the last place, which roleName
// would hand out.
constexpr std::array<const char*, kRoleCount> kRoleNames{
    "ink",  "inkSoft", "inkFaint", "sea",   "seaWash", "seaWashHover", "seaField", "seaFieldInk", "sand",    "sandHover",
    "sandInk", "kelp", "coral",    "coralWash", "rule", "card",        "inkWash",  "seaTint",     "seaTintInk", "stone",
};

// The opaque colour is stored on its own because it need not be the translucent one without its
// alpha: the first light row goes from 244, 242, 237 to 242, 240, 235.
struct SurfaceRow {
    RGBA lightTranslucent, lightOpaque, darkTranslucent, darkOpaque;
};
constexpr std::array<SurfaceRow, 4> kSurfaceRows{{
    {RGBA::bytes(244, 242, 237, 0.86), RGBA::bytes(242, 240, 235), RGBA::bytes(34, 32, 31, 0.70),
     RGBA::bytes(35, 34, 32)},
    {RGBA::bytes(251, 250, 247, 0.90), RGBA::bytes(251, 250, 247), RGBA::bytes(29, 28, 26, 0.74),
     RGBA::bytes(29, 28, 26)},
    {RGBA::bytes(255, 255, 255, 0.92), RGBA::bytes(255, 255, 255), RGBA::bytes(47, 44, 42, 0.80),
     RGBA::bytes(43, 41, 39)},
    {RGBA::bytes(245, 243, 238, 0.88), RGBA::bytes(245, 243, 238), RGBA::bytes(33, 32, 30, 0.70),
     RGBA::bytes(33, 32, 30)},
}};

// Undoes the sRGB curve with the 0.03928 threshold of the WCAG luminance formula, where toLinear
// in ui/OkLab.cpp has 0.04045. No 8-bit channel lies between the two: 10/255 is below both and
// 11/255 above both.
double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

const char* roleName(Role role) { return kRoleNames[std::size_t(role)]; }

const RoleSpec& roleSpec(Role role) { return roles()[std::size_t(role)]; }

RGBA resolve(Role role, const Look& look) {
    const RoleSpec& spec = roleSpec(role);
    // Both variants must be present before either is used, so a role with only one of them keeps
    // its plain colours.
    if (look.highContrast && spec.highContrastLight && spec.highContrastDark)
        return look.dark ? *spec.highContrastDark : *spec.highContrastLight;
    return look.dark ? spec.dark : spec.light;
}

RGBA surfaceRGBA(Surface surface, bool dark, bool opaque) {
    const SurfaceRow& row = kSurfaceRows[std::size_t(surface)];
    if (dark)
        return opaque ? row.darkOpaque : row.darkTranslucent;
    return opaque ? row.lightOpaque : row.lightTranslucent;
}

// Only reduceTransparency makes a surface opaque here; highContrast has no effect on surfaces.
RGBA surfaceColor(Surface surface, const Look& look) {
    return surfaceRGBA(surface, look.dark, look.reduceTransparency);
}

RGBA opaqueSurfaceColor(Surface surface, const Look& look) { return surfaceRGBA(surface, look.dark, true); }

// The weights add up to 1, so black gives 0 and white gives 1.
double relativeLuminance(double red, double green, double blue) {
    return (0.2126 * linear(red) + 0.7152 * linear(green)) + 0.0722 * linear(blue);
}

// The order of the arguments does not matter. The result runs from 1 for equal luminance to 21 for
// black and white (1.05 / 0.05). Alpha is ignored, so put a translucent colour through over()
// first.
double contrastRatio(const RGBA& one, const RGBA& other) {
    const double a = relativeLuminance(one.red, one.green, one.blue);
    const double b = relativeLuminance(other.red, other.green, other.blue);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Treats `under` as opaque whatever its alpha, and the result is opaque: black at alpha 0.25 over
// white gives 0.75 in each channel.
RGBA over(const RGBA& top, const RGBA& under) {
    const double a = top.alpha;
    return {top.red * a + under.red * (1 - a), top.green * a + under.green * (1 - a),
            top.blue * a + under.blue * (1 - a), 1};
}

// avatarTintIndex picks by position and by the number of rows, so reordering, adding or removing
// rows changes the tint of existing names.
const std::array<AvatarTint, 6> avatarTints{{
    {{RGBA::bytes(226, 237, 230), RGBA::bytes(47, 106, 80)}, {RGBA::bytes(44, 58, 50), RGBA::bytes(159, 214, 188)}},
    {{RGBA::bytes(236, 228, 238), RGBA::bytes(106, 76, 119)}, {RGBA::bytes(58, 50, 64), RGBA::bytes(216, 195, 230)}},
    {{RGBA::bytes(225, 236, 242), RGBA::bytes(36, 96, 122)}, {RGBA::bytes(40, 56, 66), RGBA::bytes(159, 207, 230)}},
    {{RGBA::bytes(239, 231, 223), RGBA::bytes(122, 86, 56)}, {RGBA::bytes(61, 52, 44), RGBA::bytes(230, 198, 166)}},
    {{RGBA::bytes(230, 232, 238), RGBA::bytes(75, 84, 112)}, {RGBA::bytes(48, 51, 61), RGBA::bytes(195, 201, 220)}},
    {{RGBA::bytes(240, 228, 228), RGBA::bytes(125, 74, 78)}, {RGBA::bytes(62, 47, 49), RGBA::bytes(232, 194, 197)}},
}};

// FNV-1a in 32 bits over the UTF-8 bytes of the lowercased name without its white space, so "A B"
// and "ab" hash alike. Changing any of these steps moves names to other tints.
std::uint32_t avatarNameHash(const QString& name) {
    QString kept;
    const QString lower = lowercased(name);
    kept.reserve(lower.size());
    for (const QChar ch : lower)
        if (!ch.isSpace())
            kept.append(ch);
    std::uint32_t hash = 2166136261u;
    for (const char byte : kept.toUtf8()) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise widen with
        // its upper bits set and change the hash.
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash;
}

// The remainder is taken while the hash is still unsigned, so the index is never negative. When no
// characters are kept, the hash stays 2166136261 and the index is 1.
int avatarTintIndex(const QString& name) { return int(avatarNameHash(name) % avatarTints.size()); }

// Pairs colours by position and drops the tail of the longer list, so an empty list gives an empty
// result. The channels mix directly in sRGB, not through OKLab as in mixOkLab, and `t` is not
// clamped.
std::vector<RGBA> blend(const std::vector<RGBA>& from, const std::vector<RGBA>& to, double t) {
    const std::size_t n = std::min(from.size(), to.size());
    std::vector<RGBA> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RGBA& a = from[i];
        const RGBA& b = to[i];
        out.push_back({a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                       a.blue + (b.blue - a.blue) * t, a.alpha + (b.alpha - a.alpha) * t});
    }
    return out;
}

} // namespace brx::Paper
