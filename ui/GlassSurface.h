#pragma once

// The glass surfaces that panes, trays, rows and cards float on, and the
// soft shadow below them. Linux draws no blur behind a window, so a surface
// is its kind's tint with a thin light edge inside its outline; under high
// contrast (or reduced transparency) it is the flat opaque paper of its kind
// with no edge.
//   GlassSurface { anchors.fill: parent; kind: GlassSurface.Card; radius: 14 }
//   GlassShadow { anchors.fill: pane; anchors.margins: -reach; cornerRadius: 22
//                 shadowOpacity: 0.18; shadowRadius: 24; shadowY: 12 }

#include "ui/Paper.h"
#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <vector>

class QPainter;

namespace brx {

// Stored as one byte, in this order.
enum class GlassKind : std::uint8_t { pane, tray, row, rowHover, rowLifted, card };

// The translucent tint of a kind in the light or the dark scheme.
Paper::RGBA glassTint(GlassKind kind, bool dark);
// The paper a kind turns into when the look wants opaque surfaces.
Paper::Surface glassOpaqueSurface(GlassKind kind);
// Whether the look draws surfaces flat and opaque.
bool glassIsOpaque(const Paper::Look& look);
// The fill of a glass surface of that kind in that look.
Paper::RGBA glassSurfaceColor(GlassKind kind, const Paper::Look& look);
// The edge line inside a surface's outline; fully clear when none is drawn.
Paper::RGBA glassEdgeColor(const Paper::Look& look);
inline constexpr double kGlassEdgeWidth = 0.5;

// Draws a surface of that kind as a rounded rectangle in `rect`.
void paintGlassSurface(QPainter* painter, const QRectF& rect, double radius, GlassKind kind, const Paper::Look& look);

// A surface drawn as pieces of one small picture: the surface of a size
// smaller by whole pixels, whose middle column and row (one tint, or one
// edge line) are stretched out to the full size. `dpr` pixels a point.
struct GlassSurfacePieces {
    struct Piece {
        QRectF target; // in points, from the surface's top left
        QRectF source; // in `image`
    };
    QImage image;
    std::vector<Piece> pieces;
    QSizeF size; // covered by the pieces, in points: the surface's size to whole pixels
};
GlassSurfacePieces glassSurfacePieces(QSizeF size, double radius, GlassKind kind, const Paper::Look& look,
                                      double dpr = 1);

// A surface laid as the pieces of its small picture (a window-high pane is
// not painted, cleared and uploaded whole). Hidden, it keeps the pieces it
// has; what changed meanwhile is made once it shows.
class GlassSurface : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Kind { Pane, Tray, Row, RowHover, RowLifted, Card };
    Q_ENUM(Kind)

  private:
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)

  public:
    explicit GlassSurface(QQuickItem* parent = nullptr);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    double radius() const { return radius_; }
    void setRadius(double radius);
    QColor fill() const;

    // The pictures of its pieces made since the item was made.
    int paintings() const { return paintings_.load(std::memory_order_relaxed); }

  signals:
    void changed();

  protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

  private:
    Kind kind_ = Pane;
    double radius_ = 0;
    ShownPainting shown_;
    std::atomic<int> paintings_ = 0;
};

// How far beyond the shape a shadow is kept: |y| + 2 × radius.
double glassShadowReach(double radius, double y);

// A shadow drawn as pieces of one small image: the shadow of a shape made
// smaller by whole pixels, whose middle column and row are stretched out to
// the full size. Pieces that would lay only clear pixels (the middle of the
// shape) are left out.
struct GlassShadowPieces {
    struct Piece {
        QRectF target; // in the shadow's image
        QRectF source; // in `image`
    };
    QImage image;
    std::vector<Piece> pieces;
    QSize size; // of the whole shadow
};

// The shadow of a rounded shape, drawn only outside the shape, so a
// translucent surface above it is never darkened by its own shadow. The item
// reaches `reach` beyond the shape on every side; the blurred image is made
// again only when its size or values change, and shared by the items that
// draw the same.
class GlassShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY changed)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY changed)
    Q_PROPERTY(double shadowY READ shadowY WRITE setShadowY NOTIFY changed)
    Q_PROPERTY(double reach READ reach NOTIFY changed)

  public:
    explicit GlassShadow(QQuickItem* parent = nullptr);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double value);
    double shadowOpacity() const { return opacity_; }
    void setShadowOpacity(double value);
    double shadowRadius() const { return blur_; }
    void setShadowRadius(double value);
    double shadowY() const { return y_; }
    void setShadowY(double value);
    double reach() const;

    // The shadow of a shape of `shapeSize` that reaches `reach` beyond it on
    // every side, as the item draws it: in pieces, or whole in one image.
    static GlassShadowPieces pieces(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y,
                                    double reach);
    static QImage render(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y, double reach);
    // The same image blurred over its whole area at once: slower, for
    // comparing with render.
    static QImage renderWhole(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y,
                              double reach);

  signals:
    void changed();

  protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

  private:
    void set(double& field, double value);

    double cornerRadius_ = 0;
    double opacity_ = 0;
    double blur_ = 0;
    double y_ = 0;
    ShownPainting shown_;
};

} // namespace brx
