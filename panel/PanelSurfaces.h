#pragma once

// The frames the panel puts around its parts: the list as a pane of its
// own, the card at the bottom of the panel (alone or inside the pane), and
// a page that replaces the list. Each has a glass form (a rounded glass
// surface, for now a flat fill) and a plain form that leaves the part as it
// is. QML: ListPane { on: ... }, BottomCard { inPane: ... }, PageCard { on:
// ... } (panel/qml), each drawn by a PanelSurfaceLook in the glass look it
// lies in (Environment.glassSea).

#include "ui/GlassSurface.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

namespace list {

// How one part is framed. A frame that is not `drawn` has no surface; with
// no padding and no top line either it leaves the part unchanged.
struct SurfaceFrame {
    bool drawn = false; // on a glass surface, clipped to its shape
    GlassKind kind = GlassKind::pane;
    double radius = 0;
    double shadowOpacity = 0; // 0: no shadow
    double shadowRadius = 0;
    double shadowY = 0;
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool topLine = false; // a divider across the top edge
    double lineInset = 0;
    double lineHeight = 0;
    friend bool operator==(const SurfaceFrame&, const SurfaceFrame&) = default;
};

// The list as a pane: a glass pane of radius 22 with its shadow, padded 10
// above and below, 8 leading and 4 trailing; off: unchanged.
SurfaceFrame listPaneFrame(bool on);
// The bottom card: inside a pane a divider across its top (inset 10) and 2
// below, whatever the look; alone, a glass card of radius 16 padded 8 on the
// sides and 10 below in the glass look, else unchanged.
SurfaceFrame bottomCardFrame(bool inPane, bool glassSea);
// A page over the list: a glass pane of radius 16 padded 8 all round in the
// glass look, else unchanged. The look's page card is drawn so only while
// `on` (the page is on a card).
SurfaceFrame pageCardFrame(bool glassSea);

} // namespace list

class PanelSurfaceLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Surface { ListPane, BottomCard, PageCard };
    Q_ENUM(Surface)

  private:
    Q_PROPERTY(Surface surface READ surface WRITE setSurface NOTIFY changed)
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY changed)
    Q_PROPERTY(bool inPane READ inPane WRITE setInPane NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    Q_PROPERTY(bool drawn READ drawn NOTIFY changed)
    Q_PROPERTY(int glassKind READ glassKind NOTIFY changed)
    Q_PROPERTY(double radius READ radius NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY changed)
    Q_PROPERTY(double shadowY READ shadowY NOTIFY changed)
    Q_PROPERTY(double topPadding READ topPadding NOTIFY changed)
    Q_PROPERTY(double leadingPadding READ leadingPadding NOTIFY changed)
    Q_PROPERTY(double bottomPadding READ bottomPadding NOTIFY changed)
    Q_PROPERTY(double trailingPadding READ trailingPadding NOTIFY changed)
    Q_PROPERTY(bool topLine READ topLine NOTIFY changed)
    Q_PROPERTY(double lineInset READ lineInset NOTIFY changed)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY changed)

  public:
    explicit PanelSurfaceLook(QObject* parent = nullptr);

    Surface surface() const { return surface_; }
    void setSurface(Surface surface);
    bool on() const { return on_; }
    void setOn(bool on);
    bool inPane() const { return inPane_; }
    void setInPane(bool on);
    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool on);

    list::SurfaceFrame frame() const;
    bool drawn() const { return frame().drawn; }
    // GlassSurface's Kind.
    int glassKind() const;
    double radius() const { return frame().radius; }
    QColor shadow() const;
    double shadowRadius() const { return frame().shadowRadius; }
    double shadowY() const { return frame().shadowY; }
    double topPadding() const { return frame().top; }
    double leadingPadding() const { return frame().leading; }
    double bottomPadding() const { return frame().bottom; }
    double trailingPadding() const { return frame().trailing; }
    bool topLine() const { return frame().topLine; }
    double lineInset() const { return frame().lineInset; }
    double lineHeight() const { return frame().lineHeight; }

  signals:
    void changed();

  private:
    template <class T> void set(T& field, T value);

    Surface surface_ = ListPane;
    bool on_ = false;
    bool inPane_ = false;
    bool glassSea_ = false;
};

} // namespace brx
