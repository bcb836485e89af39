/*
 * Works out the font, padding, colours, scale, opacity and pointer of a capsule button from its
 * kind, size, place and state. The free functions are pure: they return palette roles, not
 * finished colours, and resolveCapsuleColor turns a role into a QColor for the look in force.
 * CapsuleLook holds the inputs and caches no result, so each getter runs appearance() again on the
 * current fields. Its setters and the Appearance signal both end in changeBy, which tells bindings
 * to read again.
 */
#include "ui/CapsuleLook.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"

#include <algorithm>

namespace brx {

namespace {

constexpr double kCapsulePressedScale = 0.97;
// A disabled capsule keeps its rest look and is drawn faded as a whole, so
// it still says which button it is (the primary stays the sea) while it
// plainly takes no press: a panel button a little less than a word on glass.
constexpr double kDisabledPanelOpacity = 0.45;
constexpr double kDisabledWordOpacity = 0.4;

Qt::CursorShape capsulePointer(bool enabled) {
    return enabled ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

} // namespace

// None returns before the opacity is applied, so its opacity has no effect.
QColor resolveCapsuleColor(const CapsuleColor& color, const Paper::Look& look) {
    QColor out;
    switch (color.from) {
    case CapsuleColor::From::none:
        return QColor(Qt::transparent);
    case CapsuleColor::From::paper:
        out = toQColor(Paper::resolve(color.role, look));
        break;
    case CapsuleColor::From::cardSurface:
        out = toQColor(themeColor(ThemeColor::cardSurface, look));
        break;
    }
    // Multiplies the alpha the palette colour already has instead of replacing it: a role at alpha
    // 0.5 named at opacity 0.82 comes out at 0.41.
    out.setAlphaF(float(out.alphaF() * color.opacity));
    return out;
}

CapsuleAppearance panelButtonLook(PanelButtonKind kind, PanelButtonSize size, bool enabled, bool hovered,
                                  bool pressed) {
    using Role = Paper::Role;
    using Color = CapsuleColor;
    // Both flags need enabled, so a disabled button ignores stale pointer state. Disabled with
    // pressed true gives down false and active false: a primary keeps fill opacity 1 and scale 1.
    // A press without hover still counts as active.
    const bool down = enabled && pressed;
    const bool active = enabled && (hovered || pressed);
    CapsuleAppearance a;
    switch (size) {
    case PanelButtonSize::regular:
        a.font = GlassType::callout;
        a.paddingX = 13;
        a.paddingY = 7;
        break;
    case PanelButtonSize::small:
        a.font = GlassType::body;
        a.paddingX = 11;
        a.paddingY = 5;
        break;
    case PanelButtonSize::mini:
        a.font = GlassType::caption;
        a.paddingX = 9;
        a.paddingY = 3;
        break;
    }
    a.weight = kind == PanelButtonKind::quiet ? QFont::Medium : QFont::DemiBold;
    switch (kind) {
    case PanelButtonKind::quiet:
        a.ink = Color::paper(Role::sandInk);
        a.fill = Color::paper(active ? Role::sandHover : Role::sand);
        break;
    case PanelButtonKind::tint:
        a.ink = Color::paper(Role::sea);
        a.fill = Color::paper(active ? Role::seaWashHover : Role::seaWash);
        break;
    case PanelButtonKind::primary:
        a.ink = Color::cardSurface();
        // The press wins over the hover.
        a.fill = Color::paper(Role::sea, down ? 0.82 : active ? 0.92 : 1);
        // A symbol in the sea would vanish on the sea: it takes the word's
        // colour here.
        a.symbolInk = a.ink;
        break;
    case PanelButtonKind::chosen:
        // The chosen state does not answer the pointer; only the press shows.
        a.ink = Color::paper(Role::seaTintInk);
        a.fill = Color::paper(Role::seaTint);
        break;
    }
    a.scale = down ? kCapsulePressedScale : 1;
    a.opacity = enabled ? 1 : kDisabledPanelOpacity;
    a.cursor = capsulePointer(enabled);
    return a;
}

CapsuleAppearance glassWordLook(GlassActions place, bool active, bool enabled, bool hot, bool pressed) {
    using Role = Paper::Role;
    using Color = CapsuleColor;
    const bool onPage = place == GlassActions::onPage;
    const bool lit = enabled && hot;
    CapsuleAppearance a;
    a.font = GlassType::callout;
    a.weight = onPage ? QFont::DemiBold : QFont::Medium;
    a.paddingX = onPage ? 14 : 12;
    // The height is fixed here, so paddingY stays 0; panel buttons do the reverse and leave height
    // at 0.
    a.height = onPage ? 32 : 28;
    // An active word keeps this fill under the pointer; only the press scale answers.
    if (active) {
        a.ink = Color::paper(Role::sea);
        a.fill = Color::paper(Role::seaWash);
    } else {
        a.ink = Color::paper(onPage ? Role::ink : Role::sandInk);
        // Unless lit, the fill keeps its default of none and the glass or page shows through.
        if (lit) a.fill = onPage ? Color::paper(Role::ink, 0.06) : Color::paper(Role::sand);
    }
    // The button's own label: a symbol takes the word's colour.
    a.symbolInk = a.ink;
    a.scale = enabled && pressed ? kCapsulePressedScale : 1;
    a.opacity = enabled ? 1 : kDisabledWordOpacity;
    a.cursor = capsulePointer(enabled);
    return a;
}

CapsuleAppearance itemPillLook(bool chosen, GlassActions place, bool enabled, bool hovered, bool pressed) {
    using Role = Paper::Role;
    using Color = CapsuleColor;
    if (place == GlassActions::onPage) {
        // The word look takes a single hot flag, so hover and press are joined here, as
        // appearance() does for Word.
        CapsuleAppearance a = glassWordLook(place, chosen, enabled, hovered || pressed, pressed);
        // The panel's label: its symbol in the sea, whatever the state.
        a.symbolInk = Color::paper(Role::sea);
        return a;
    }
    return panelButtonLook(chosen ? PanelButtonKind::chosen : PanelButtonKind::quiet,
                           PanelButtonSize::regular, enabled, hovered, pressed);
}

// For a size of 100 by 28 the radius is 14. The point (2, 2) has its nearest centre at (14, 14),
// and 144 + 144 = 288 exceeds 196, so it is outside; (50, 0) gives exactly 196 and is inside, as
// the edge counts.
bool capsuleContains(QSizeF size, QPointF point) {
    const double w = size.width();
    const double h = size.height();
    // Also turns away every point when a side is negative, which keeps the lower bound of each
    // clamp below from passing the upper one.
    if (point.x() < 0 || point.y() < 0 || point.x() > w || point.y() > h) return false;
    // The round ends: within half the shorter side of the centre line.
    const double r = std::min(w, h) / 2;
    const double cx = std::clamp(point.x(), r, w - r);
    const double cy = std::clamp(point.y(), r, h - r);
    const double dx = point.x() - cx;
    const double dy = point.y() - cy;
    return dx * dx + dy * dy <= r * r;
}

CapsuleLook::CapsuleLook(QObject* parent) : QObject(parent) {
    // A change of look alters no field here, only what the colours resolve to, so the signal has
    // to be sent without a setter.
    connect(&Appearance::shared(), &Appearance::changed, this, [this] { changeBy(false); });
}

void CapsuleLook::changeBy(bool byPointer) {
    if (byPointer != animates_) {
        animates_ = byPointer;
        emit animatesChanged();
    }
    emit changed();
}

template <class T> void CapsuleLook::set(T& field, const T& value, bool byPointer) {
    // An equal value sends no signal and leaves animates_ as the last real change set it.
    if (field == value) return;
    // Stored before any signal, since bindings that read during the signal compute from the
    // fields.
    field = value;
    changeBy(byPointer);
}

void CapsuleLook::setBody(Body body) {
    set(body_, body);
}
void CapsuleLook::setKind(Kind kind) {
    set(kind_, kind);
}
void CapsuleLook::setSize(Size size) {
    set(size_, size);
}
void CapsuleLook::setPlace(Place place) {
    set(place_, place);
}
void CapsuleLook::setActive(bool on) {
    set(active_, on);
}
// Hover and press are kept while disabled and only masked by the look functions, so enabling under
// the pointer shows the hover look at once.
void CapsuleLook::setEnabled(bool on) {
    set(enabled_, on);
}
void CapsuleLook::setHovering(bool on) {
    set(hovering_, on, true);
}
void CapsuleLook::setPressed(bool on) {
    set(pressed_, on, true);
}

CapsuleAppearance CapsuleLook::appearance() const {
    const auto place = GlassActions(place_);
    switch (body_) {
    case Panel:
        // The casts go by number, so Kind and Size must list their values in the same order as
        // PanelButtonKind and PanelButtonSize.
        return panelButtonLook(PanelButtonKind(kind_), PanelButtonSize(size_), enabled_, hovering_, pressed_);
    case Word:
        return glassWordLook(place, active_, enabled_, hovering_ || pressed_, pressed_);
    case Pill:
        return itemPillLook(active_, place, enabled_, hovering_, pressed_);
    }
    // Reached only if body_ holds a value outside the enum; the default look has no fill and no
    // padding.
    return {};
}

QColor CapsuleLook::ink() const {
    return resolveCapsuleColor(appearance().ink, appearanceLook());
}
QColor CapsuleLook::symbolInk() const {
    return resolveCapsuleColor(appearance().symbolInk, appearanceLook());
}
bool CapsuleLook::contains(double x, double y, double width, double height) const {
    return capsuleContains({width, height}, {x, y});
}

QColor CapsuleLook::fill() const {
    return resolveCapsuleColor(appearance().fill, appearanceLook());
}

} // namespace brx
