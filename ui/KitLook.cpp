#include "ui/KitLook.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

namespace brx {

namespace {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

// The disabled look over a style's own: the sizes stay, the colour goes.
// Chips, source tags and key hints take no press and have none; a switch's
// track fades in its row (ModelSwitch).
void disable(KitStyle style, const KitState& s, const Paper::Look& look, KitAppearance& a) {
    const QColor plain = look.dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor wash = withAlpha(plain, look.dark ? 0.09 : 0.07);
    switch (style) {
    case KitStyle::primary:
    case KitStyle::soft:
        a.ink = disabledInk(look);
        a.fill = wash;
        break;
    case KitStyle::quiet:
    case KitStyle::link:
        a.ink = disabledInk(look);
        a.fill = Qt::transparent;
        break;
    case KitStyle::choice:
        a.ink = disabledInk(look);
        a.fill = toQColor(themeColor(ThemeColor::hoverWash, look));
        a.stroke = s.selected ? withAlpha(plain, 0.3) : toQColor(themeColor(ThemeColor::hairline, look));
        break;
    case KitStyle::icon:
        a.ink = disabledInk(look);
        a.fill = s.selected ? wash : QColor(Qt::transparent);
        break;
    case KitStyle::chip:
    case KitStyle::sourceTag:
    case KitStyle::keyHint:
    case KitStyle::toggle:
        break;
    }
    a.scale = 1;
}

} // namespace

QColor disabledInk(const Paper::Look& look) {
    const double strength = look.highContrast ? (look.dark ? 0.6 : 0.65) : (look.dark ? 0.45 : 0.5);
    return withAlpha(look.dark ? QColor(Qt::white) : QColor(Qt::black), strength);
}

KitAppearance kitLook(KitStyle style, const KitState& given, const Paper::Look& look) {
    // An off control answers no pointer.
    KitState s = given;
    if (!s.enabled)
        s.hovering = s.pressed = false;
    const auto theme = [&](ThemeColor c) { return toQColor(themeColor(c, look)); };
    const auto paper = [&](Paper::Role r) { return toQColor(Paper::resolve(r, look)); };
    const QColor sea = paper(Paper::paperAliasColorA);
    // The desktop's text colour at full strength, the base of neutral washes.
    const QColor plain = look.dark ? QColor(Qt::white) : QColor(Qt::black);
    const bool tinted = s.tint.isValid();
    KitAppearance a;
    switch (style) {
    case KitStyle::primary:
    case KitStyle::soft: {
        const bool filled = style == KitStyle::primary;
        a.ink = filled ? theme(ThemeColor::cardSurface) : s.tint;
        a.fill = withAlpha(s.tint, filled ? (s.pressed ? 0.9 : 1) : (s.pressed ? 0.2 : 0.12));
        a.scale = s.pressed ? 0.97 : 1;
        a.weight = QFont::DemiBold;
        a.paddingX = 13;
        a.paddingY = 5.5;
        break;
    }
    case KitStyle::quiet:
        a.weight = tinted ? QFont::DemiBold : QFont::Medium;
        a.ink = tinted ? s.tint : s.glassSea ? paper(Paper::Role::inkSoft) : theme(ThemeColor::secondary);
        a.fill = s.hovering || s.pressed ? theme(ThemeColor::subtleFill) : QColor(Qt::transparent);
        a.paddingX = 9;
        a.paddingY = 5;
        break;
    case KitStyle::choice:
        a.weight = QFont::Medium;
        a.ink = theme(ThemeColor::primary);
        a.fill = s.hovering || s.selected ? withAlpha(sea, 0.1) : theme(ThemeColor::hoverWash);
        if (s.selected) {
            a.stroke = withAlpha(sea, 0.7);
            a.strokeWidth = 1.2;
        } else if (s.hovering) {
            a.stroke = withAlpha(sea, 0.45);
            a.strokeWidth = 0.8;
        } else {
            a.stroke = theme(ThemeColor::hairline);
            a.strokeWidth = 0.8;
        }
        a.scale = s.pressed ? 0.985 : 1;
        a.paddingX = 11;
        a.paddingY = 8;
        break;
    case KitStyle::icon:
        a.weight = s.selected ? QFont::DemiBold : QFont::Medium;
        if (s.selected)
            a.ink = sea;
        else if (s.glassSea)
            a.ink = paper(s.hovering ? Paper::Role::ink : Paper::Role::inkSoft);
        else
            a.ink = theme(s.hovering ? ThemeColor::primary : ThemeColor::secondary);
        if (s.selected)
            a.fill = withAlpha(sea, s.hovering ? 0.2 : 0.14);
        else
            a.fill = s.hovering ? theme(ThemeColor::subtleFill) : QColor(Qt::transparent);
        break;
    case KitStyle::link:
        a.ink = withAlpha(sea, s.pressed ? 0.85 : 1);
        a.fill = Qt::transparent;
        break;
    case KitStyle::chip:
        // A chip on one of the two pale named colours writes in the matching
        // deeper palette colour.
        if (!tinted)
            a.ink = theme(ThemeColor::secondary);
        else if (s.tint == toQColor(Paper::duskColor))
            a.ink = paper(Paper::paperAliasColorB);
        else if (s.tint == toQColor(Paper::seaglassColor))
            a.ink = paper(Paper::paperAliasColorC);
        else
            a.ink = s.tint;
        a.fill = tinted ? withAlpha(s.tint, 0.13) : withAlpha(plain, 0.06);
        a.paddingX = 7;
        a.paddingY = 2.5;
        break;
    case KitStyle::sourceTag:
        a.ink = tinted ? s.tint : theme(ThemeColor::secondary);
        a.fill = tinted ? withAlpha(s.tint, 0.14) : withAlpha(plain, 0.06);
        a.paddingX = s.showsName ? 6 : 4;
        a.paddingY = 2;
        break;
    case KitStyle::toggle:
        // On: the sea's track; off: the quieter ink's. The knob is the
        // card's surface, which stands out from both.
        a.fill = s.selected ? sea : theme(ThemeColor::secondary);
        a.ink = theme(ThemeColor::cardSurface);
        a.width = 34;
        a.height = 20;
        a.paddingX = 3;
        a.paddingY = 3;
        break;
    case KitStyle::keyHint:
        a.ink = theme(ThemeColor::inkSecondary);
        a.fill = Qt::transparent;
        a.stroke = theme(ThemeColor::hairline);
        a.strokeWidth = 0.8;
        a.paddingX = 4;
        a.paddingY = 1;
        break;
    }
    if (!s.enabled)
        disable(style, s, look, a);
    return a;
}

KitLook::KitLook(QObject* parent) : QObject(parent), look_(appearance()) {
    connect(&Appearance::shared(), &Appearance::changed, this, [this] { refresh(false); });
}

template <class T> void KitLook::set(T& field, const T& value, bool byPointer) {
    if (field == value)
        return;
    field = value;
    refresh(byPointer);
}

// The bindings of a control read a dozen of these at once, and a control
// sets its state one property at a time as it is made: the appearance is
// worked out once a change and told only when it differs.
void KitLook::refresh(bool byPointer) {
    const KitAppearance now = appearance();
    if (now == look_)
        return;
    if (byPointer != animates_) {
        animates_ = byPointer;
        emit animatesChanged();
    }
    look_ = now;
    emit changed();
}

void KitLook::setStyle(Style style) { set(style_, style); }
void KitLook::setTint(const QVariant& tint) {
    set(state_.tint, tint.isValid() && tint.canConvert<QColor>() ? tint.value<QColor>() : QColor());
}
void KitLook::setHovering(bool on) { set(state_.hovering, on, true); }
// Only the filled and soft buttons move with a press; the quiet, choice and
// icon buttons answer a hover with motion and a press alone at once.
void KitLook::setPressed(bool on) { set(state_.pressed, on, style_ == Primary || style_ == Soft); }
void KitLook::setSelected(bool on) { set(state_.selected, on, true); }
void KitLook::setGlassSea(bool on) { set(state_.glassSea, on); }
void KitLook::setShowsName(bool on) { set(state_.showsName, on); }
void KitLook::setEnabled(bool on) { set(state_.enabled, on); }

KitAppearance KitLook::appearance() const {
    const AppearanceSettings& s = Appearance::shared().settings();
    return kitLook(KitStyle(style_), state_,
                   {.dark = s.dark, .reduceTransparency = s.reduceTransparency, .highContrast = s.highContrast});
}

} // namespace brx
