#pragma once

// How the shared controls look in each of their states: buttons of four
// weights (filled, soft, quiet, choice), round icon buttons, inline links,
// chips, source tags and key hints. The colours, widths, weights, padding
// and press scale of a control come from here; the views only draw them.
//   KitLook { style: KitLook.Quiet; hovering: hover.hovered; pressed: ... }

#include "ui/Paper.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brx {

enum class KitStyle : std::uint8_t { primary, soft, quiet, choice, icon, link, chip, sourceTag, keyHint, toggle };

struct KitState {
    // The control's own colour; invalid when it has none.
    QColor tint = {};
    bool hovering = false;
    bool pressed = false;
    // A choice is selected; an icon button or a toggle is on.
    bool selected = false;
    // The glass look is in force.
    bool glassSea = false;
    // A source tag shows a name beside its symbol.
    bool showsName = false;
    // Off: the control takes no press (its help says why). It answers no
    // hover, and wears the disabled look.
    bool enabled = true;
};

struct KitAppearance {
    QColor ink;
    QColor fill;
    QColor stroke;
    double strokeWidth = 0;
    double scale = 1;
    QFont::Weight weight = QFont::Medium;
    double paddingX = 0;
    double paddingY = 0;
    // A toggle's track; its knob (in `ink`, on the track's `fill`) is
    // `paddingX` in from the track's ends and edges.
    double width = 0;
    double height = 0;

    bool operator==(const KitAppearance&) const = default;
};

// A disabled control is drained of its colour rather than faded: its label
// in the disabled ink (disabledInk) on, for the filled kinds, a neutral
// wash, never hovered or pressed. So it reads as off in every look and its
// label still reads at 3:1, though the gallery's reading check exempts
// disabled controls.
KitAppearance kitLook(KitStyle style, const KitState& state, const Paper::Look& look);

// The label of a disabled control: the desktop's text colour, thinned so
// that it stands apart from every enabled label yet reads at 3:1 or better
// on the kit's surfaces and washes; stronger in the high-contrast looks.
QColor disabledInk(const Paper::Look& look);

class KitLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Style { Primary, Soft, Quiet, Choice, Icon, Link, Chip, SourceTag, KeyHint, Toggle };
    Q_ENUM(Style)

  private:
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY changed)
    // The control's own colour; undefined for none.
    Q_PROPERTY(QVariant tint READ tint WRITE setTint NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    Q_PROPERTY(bool showsName READ showsName WRITE setShowsName NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor stroke READ stroke NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(int weight READ weight NOTIFY changed)
    Q_PROPERTY(double paddingX READ paddingX NOTIFY changed)
    Q_PROPERTY(double paddingY READ paddingY NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(double height READ height NOTIFY changed)
    // Whether the last change of colours or scale came from the pointer (a
    // hover, a choice, and a press of a filled or soft button) and moves
    // with the shared press motion; a control turning on or off, being made,
    // a change of look, or a press alone of the other styles, jumps. Told
    // before the colours change, so a view's Behavior reads it in time.
    Q_PROPERTY(bool animates READ animates NOTIFY animatesChanged)

  public:
    explicit KitLook(QObject* parent = nullptr);

    Style style() const { return style_; }
    void setStyle(Style style);
    QVariant tint() const { return state_.tint.isValid() ? QVariant(state_.tint) : QVariant(); }
    void setTint(const QVariant& tint);
    bool hovering() const { return state_.hovering; }
    void setHovering(bool on);
    bool pressed() const { return state_.pressed; }
    void setPressed(bool on);
    bool selected() const { return state_.selected; }
    void setSelected(bool on);
    bool glassSea() const { return state_.glassSea; }
    void setGlassSea(bool on);
    bool showsName() const { return state_.showsName; }
    void setShowsName(bool on);
    bool enabled() const { return state_.enabled; }
    void setEnabled(bool on);

    QColor ink() const { return look_.ink; }
    QColor fill() const { return look_.fill; }
    QColor stroke() const { return look_.stroke; }
    double strokeWidth() const { return look_.strokeWidth; }
    double scale() const { return look_.scale; }
    int weight() const { return int(look_.weight); }
    double paddingX() const { return look_.paddingX; }
    double paddingY() const { return look_.paddingY; }
    double width() const { return look_.width; }
    double height() const { return look_.height; }
    bool animates() const { return animates_; }

  signals:
    void animatesChanged();
    void changed();

  private:
    KitAppearance appearance() const;
    void refresh(bool byPointer);
    template <class T> void set(T& field, const T& value, bool byPointer = false);

    Style style_ = Quiet;
    KitState state_;
    KitAppearance look_;
    bool animates_ = false;
};

} // namespace brx
