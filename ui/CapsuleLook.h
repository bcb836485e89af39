#pragma once

// How the item panel's capsule buttons look: the panel buttons (four kinds
// from quiet to primary, in three sizes), the small word buttons that sit on
// glass (in a bar of actions or on the page itself) and the panel's pills,
// which are one or the other by where the actions sit. The font, padding,
// colours, press scale and pointer come from here; the views
// (PanelButton, GlassWordButton, ItemPill) only draw them.
//   CapsuleLook { body: CapsuleLook.Panel; kind: CapsuleLook.Primary; hovering: root.hovered; ... }

#include "ui/GlassActions.h"
#include "ui/Paper.h"
#include "ui/Theme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace brx {

enum class PanelButtonKind : std::uint8_t { quiet, tint, primary, chosen };
enum class PanelButtonSize : std::uint8_t { regular, small, mini };

// A colour a look names: a palette role at an opacity, the card's surface
// (the label of filled buttons), or nothing at all.
struct CapsuleColor {
    enum class From : std::uint8_t { none, paper, cardSurface };
    From from = From::none;
    Paper::Role role = Paper::Role::ink;
    double opacity = 1;

    static constexpr CapsuleColor none() { return {}; }
    static constexpr CapsuleColor paper(Paper::Role role, double opacity = 1) {
        return {From::paper, role, opacity};
    }
    static constexpr CapsuleColor cardSurface() { return {From::cardSurface, Paper::Role::ink, 1}; }
    friend bool operator==(const CapsuleColor&, const CapsuleColor&) = default;
};
// The colour in that look; none is transparent.
QColor resolveCapsuleColor(const CapsuleColor& color, const Paper::Look& look);

struct CapsuleAppearance {
    // The label's text size step (its base size follows the desktop's text
    // size) and weight.
    GlassType font = GlassType::callout;
    QFont::Weight weight = QFont::Medium;
    // Left and right of the label, and above and below it.
    double paddingX = 0;
    double paddingY = 0;
    // A fixed height; 0: the label's height and the padding above and below.
    double height = 0;
    CapsuleColor ink;
    // The label's symbol, whatever the kind.
    CapsuleColor symbolInk = CapsuleColor::paper(Paper::Role::sea);
    CapsuleColor fill;
    double scale = 1;
    // The whole button's opacity: lower while it is disabled.
    double opacity = 1;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    friend bool operator==(const CapsuleAppearance&, const CapsuleAppearance&) = default;
};

// A panel button: active (the deeper fill) when enabled and hovered or
// pressed; a disabled one, of any kind, keeps its rest fill and ink, is
// drawn at a lower opacity as a whole, and never shrinks.
CapsuleAppearance panelButtonLook(PanelButtonKind kind, PanelButtonSize size, bool enabled, bool hovered,
                                  bool pressed);
// A word button on glass; `hot` is hovered or pressed. A disabled one is
// never hot: its rest look at the disabled opacity.
CapsuleAppearance glassWordLook(GlassActions place, bool active, bool enabled, bool hot, bool pressed);
// The panel's pill: on the page, the word button (active when chosen);
// elsewhere a regular panel button, chosen or quiet.
CapsuleAppearance itemPillLook(bool chosen, GlassActions place, bool enabled, bool hovered, bool pressed);

// Whether `point` lies in a capsule of `size` at the origin: the area that
// takes clicks and hover.
bool capsuleContains(QSizeF size, QPointF point);

class CapsuleLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Body { Panel, Word, Pill };
    Q_ENUM(Body)
    enum Kind { Quiet, Tint, Primary, Chosen };
    Q_ENUM(Kind)
    enum Size { Regular, Small, Mini };
    Q_ENUM(Size)
    enum Place { Bar, OnPage };
    Q_ENUM(Place)

  private:
    Q_PROPERTY(Body body READ body WRITE setBody NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(Size size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(Place place READ place WRITE setPlace NOTIFY changed)
    // A word button stands for the chosen state; a pill is chosen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    // The GlassType step of the label (Theme.textSize takes it).
    Q_PROPERTY(int font READ font NOTIFY changed)
    Q_PROPERTY(int weight READ weight NOTIFY changed)
    Q_PROPERTY(double paddingX READ paddingX NOTIFY changed)
    Q_PROPERTY(double paddingY READ paddingY NOTIFY changed)
    Q_PROPERTY(double height READ height NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor symbolInk READ symbolInk NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    // A Qt::CursorShape.
    Q_PROPERTY(int cursor READ cursor NOTIFY changed)
    // Whether the last change came from the pointer (a hover or a press)
    // and moves with the press motion; turning on or off, a change of kind
    // or of look, jumps. Told before the colours change (KitLook's too).
    Q_PROPERTY(bool animates READ animates NOTIFY animatesChanged)

  public:
    explicit CapsuleLook(QObject* parent = nullptr);

    Body body() const { return body_; }
    void setBody(Body body);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    Size size() const { return size_; }
    void setSize(Size size);
    Place place() const { return place_; }
    void setPlace(Place place);
    bool active() const { return active_; }
    void setActive(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool hovering() const { return hovering_; }
    void setHovering(bool on);
    bool pressed() const { return pressed_; }
    void setPressed(bool on);

    CapsuleAppearance appearance() const;
    int font() const { return int(appearance().font); }
    int weight() const { return int(appearance().weight); }
    double paddingX() const { return appearance().paddingX; }
    double paddingY() const { return appearance().paddingY; }
    double height() const { return appearance().height; }
    QColor ink() const;
    QColor symbolInk() const;
    QColor fill() const;
    double scale() const { return appearance().scale; }
    double opacity() const { return appearance().opacity; }
    int cursor() const { return int(appearance().cursor); }
    bool animates() const { return animates_; }
    // The capsule's hit test for an item of that size (containmentMask).
    Q_INVOKABLE bool contains(double x, double y, double width, double height) const;

  signals:
    void animatesChanged();
    void changed();

  private:
    template <class T> void set(T& field, const T& value, bool byPointer = false);
    void changeBy(bool byPointer);

    Body body_ = Panel;
    Kind kind_ = Quiet;
    Size size_ = Regular;
    Place place_ = Bar;
    bool active_ = false;
    bool enabled_ = true;
    bool hovering_ = false;
    bool pressed_ = false;
    bool animates_ = false;
};

} // namespace brx
