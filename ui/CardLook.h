#pragma once

// The look of the cards of every list: grouped rows in the ordinary list,
// and for the final list plain cards, glass cards, or glass rows inside a
// pane. Also where a row stands in a run of grouped rows, the way rows leave
// a list (WashOut) and the floating glass pane. The numbers live here; QML
// draws them (CardFrame, WashOut, GlassPane).

#include "ui/GlassSurface.h"
#include "ui/Paper.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>

namespace brx {

// Where a row stands in a run of grouped rows.
enum class RowPosition : std::uint8_t { alone, first, middle, last };

// The positions of a list's rows (ids in display order): the focused row and
// the rows in `apart` stand alone, and the others join the rows beside them
// that do not stand apart. An id given twice takes the position of its later
// place.
QHash<QString, RowPosition> rowPositions(const QStringList& ids, const std::optional<QString>& focused,
                                         const QSet<QString>& apart);

enum class CardLookKind : std::uint8_t { paneRows, glassCards, plainCards, groupedRows };

// Outside the final list every card is a grouped row, whatever the glass
// values say.
CardLookKind cardLookKind(bool finalList, bool glassSea, bool rowsInPane);

struct CardState {
    bool focused = false;
    std::optional<Paper::RGBA> accent = std::nullopt;
    RowPosition position = RowPosition::alone;
    bool hovering = false;
    // A card is highlighted when it is focused or has an accent.
    bool highlighted() const { return focused || accent.has_value(); }
};

// Everything a card draws; colours carry their opacity in their alpha.
struct CardStyle {
    // Corner radii: top left, top right, bottom right, bottom left.
    std::array<double, 4> radii{};
    double padX = 0; // inside the card, left and right
    double padY = 0; // inside the card, top and bottom
    double outerPadY = 0; // outside the card, above and below
    Paper::RGBA fill{0, 0, 0, 0};
    // Set when the fill is a glass surface of that kind.
    std::optional<GlassKind> glass;
    Paper::RGBA border{0, 0, 0, 0};
    double borderWidth = 0;
    Paper::RGBA shadow{0, 0, 0, 0}; // no shadow when transparent
    double shadowRadius = 0;
    double shadowY = 0;
    bool separator = false; // a hairline along the top edge
    double separatorInset = 48;
    double separatorHeight = 0.5;
    Paper::RGBA separatorColor{0, 0, 0, 0};
    bool tracksHover = false;
};

CardStyle cardStyle(CardLookKind kind, const CardState& state, const Paper::Look& look);

// Corner radii as QML takes them.
QVariantList radiiList(const std::array<double, 4>& radii);

// A row leaving a list: its opacity, drift to the right and blur in the
// identity phase (fully present) or any other. A still row only fades.
struct WashOutEffect {
    double opacity = 1;
    double offsetX = 0;
    double blur = 0;
    friend bool operator==(const WashOutEffect&, const WashOutEffect&) = default;
};
WashOutEffect washOut(bool still, bool identity);

// The floating glass pane: its corner radius and shadow.
struct GlassPaneStyle {
    double radius = 22;
    double shadowOpacity = 0.18;
    double shadowRadius = 24;
    double shadowY = 12;
};

// A card's look for QML:
//   CardLook { focused: ...; position: CardLook.Middle; finalList: ...; hovering: hover.hovered }
// The values a view gives while it is being made reach the look at once: the
// look is worked out when the view has given them all, and tells a change
// then only to what read it before.
class CardLook : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
  public:
    enum Position { Alone, First, Middle, Last };
    Q_ENUM(Position)
    enum Kind { PaneRows, GlassCards, PlainCards, GroupedRows };
    Q_ENUM(Kind)

  private:
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY changed)
    // A colour for a coloured border; undefined for none.
    Q_PROPERTY(QVariant accent READ accent WRITE setAccent NOTIFY changed)
    Q_PROPERTY(Position position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool finalList READ finalList WRITE setFinalList NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    Q_PROPERTY(bool rowsInPane READ rowsInPane WRITE setRowsInPane NOTIFY changed)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QVariantList radii READ radii NOTIFY changed)
    Q_PROPERTY(double padX READ padX NOTIFY changed)
    Q_PROPERTY(double padY READ padY NOTIFY changed)
    Q_PROPERTY(double outerPadY READ outerPadY NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY changed)
    Q_PROPERTY(double shadowY READ shadowY NOTIFY changed)
    Q_PROPERTY(bool separator READ separator NOTIFY changed)
    Q_PROPERTY(double separatorInset READ separatorInset NOTIFY changed)
    Q_PROPERTY(double separatorHeight READ separatorHeight NOTIFY changed)
    Q_PROPERTY(QColor separatorColor READ separatorColor NOTIFY changed)
    // A signal of its own: the hover a view feeds back into `hovering` is
    // read through it, and `hovering` changes the rest.
    Q_PROPERTY(bool tracksHover READ tracksHover NOTIFY tracksHoverChanged)

  public:
    explicit CardLook(QObject* parent = nullptr);

    bool focused() const { return read().state_.focused; }
    void setFocused(bool on);
    QVariant accent() const;
    void setAccent(const QVariant& accent);
    Position position() const { return Position(read().state_.position); }
    void setPosition(Position position);
    bool hovering() const { return read().state_.hovering; }
    void setHovering(bool on);
    bool finalList() const { return read().finalList_; }
    void setFinalList(bool on);
    bool glassSea() const { return read().glassSea_; }
    void setGlassSea(bool on);
    bool rowsInPane() const { return read().rowsInPane_; }
    void setRowsInPane(bool on);

    Kind kind() const { return Kind(cardLookKind(finalList(), glassSea_, rowsInPane_)); }
    QVariantList radii() const;
    double padX() const { return style().padX; }
    double padY() const { return style().padY; }
    double outerPadY() const { return style().outerPadY; }
    QColor fill() const;
    QColor border() const;
    double borderWidth() const { return style().borderWidth; }
    QColor shadow() const;
    double shadowRadius() const { return style().shadowRadius; }
    double shadowY() const { return style().shadowY; }
    bool separator() const { return style().separator; }
    double separatorInset() const { return style().separatorInset; }
    double separatorHeight() const { return style().separatorHeight; }
    QColor separatorColor() const;
    bool tracksHover() const { return style().tracksHover; }

    // Everything the card draws, worked out once for the values it has.
    const CardStyle& style() const;

    void classBegin() override;
    void componentComplete() override;

  signals:
    void changed();
    void tracksHoverChanged();

  private:
    // Notes a read while the look is being made.
    const CardLook& read() const;
    template <typename T> void set(T& field, T value);
    // Says `changed`, and `tracksHoverChanged` when that changed too.
    void tell();

    bool toldTracksHover_ = false;
    mutable std::optional<CardStyle> style_;
    // Between classBegin and componentComplete: the values given meanwhile
    // are told once, at the end, and only when something read the look
    // before one of them came.
    bool making_ = false;
    mutable bool readWhileMaking_ = false;
    bool staleWhileMaking_ = false;

    CardState state_;
    bool finalList_ = false;
    bool glassSea_ = false;
    bool rowsInPane_ = false;
};

// The list-wide numbers of cards for QML: row positions, as a map from id
// to CardLook.Position, the WashOut effect, and the glass pane.
//   CardKit.positions(ids, focusedId, sendingIds)[model.id]
class CardKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double paneRadius READ paneRadius CONSTANT)
    Q_PROPERTY(QColor paneShadow READ paneShadow CONSTANT)
    Q_PROPERTY(double paneShadowRadius READ paneShadowRadius CONSTANT)
    Q_PROPERTY(double paneShadowY READ paneShadowY CONSTANT)

  public:
    using QObject::QObject;
    // `focused` may be empty for none.
    Q_INVOKABLE static QVariantMap positions(const QStringList& ids, const QString& focused, const QStringList& apart);
    // The removed phase of WashOut: { opacity, offsetX, blur }.
    Q_INVOKABLE static QVariantMap washedOut(bool still);

    static double paneRadius() { return GlassPaneStyle{}.radius; }
    static QColor paneShadow() { return QColor::fromRgbF(0, 0, 0, float(GlassPaneStyle{}.shadowOpacity)); }
    static double paneShadowRadius() { return GlassPaneStyle{}.shadowRadius; }
    static double paneShadowY() { return GlassPaneStyle{}.shadowY; }
};

} // namespace brx
