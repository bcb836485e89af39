#include "ui/GlassSurface.h"

#include "ui/Appearance.h"
#include "ui/CardSurface.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace brx {

namespace {

// The blur's half width for a blur radius, as the shadow takes it.
int shadowBlurHalf(double blur) {
    const double sigma = std::max(blur, 0.0) / 2;
    return int(std::lround(std::sqrt(4 * sigma * sigma + 1) / 2 - 0.5));
}

constexpr Paper::RGBA rgb255(int r, int g, int b, double alpha) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }

// One pass of a running box average over the alpha channel, along rows
// (`step` 1) or columns (`step` the row length).
void boxBlurAlpha(std::vector<float>& alpha, int width, int height, int half, bool alongRows) {
    if (half <= 0)
        return;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const auto at = [&](int line, int i) -> float& {
        return alongRows ? alpha[std::size_t(line) * std::size_t(width) + std::size_t(i)]
                         : alpha[std::size_t(i) * std::size_t(width) + std::size_t(line)];
    };
    std::vector<float> source(std::size_t(length), 0.0F);
    const float span = float(2 * half + 1);
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i)
            source[std::size_t(i)] = at(line, i);
        float sum = 0;
        for (int i = 0; i <= std::min(half, length - 1); ++i)
            sum += source[std::size_t(i)];
        for (int i = 0; i < length; ++i) {
            at(line, i) = sum / span;
            const int enter = i + half + 1;
            const int leave = i - half;
            if (enter < length)
                sum += source[std::size_t(enter)];
            if (leave >= 0)
                sum -= source[std::size_t(leave)];
        }
    }
}

} // namespace

Paper::RGBA glassTint(GlassKind kind, bool dark) {
    switch (kind) {
    case GlassKind::pane:
    case GlassKind::row: return dark ? rgb255(22, 28, 34, 0.86) : Paper::RGBA{1, 1, 1, 0.84};
    case GlassKind::tray: return dark ? Paper::RGBA{1, 1, 1, 0.055} : rgb255(28, 36, 48, 0.05);
    case GlassKind::rowHover: return dark ? rgb255(28, 35, 42, 0.89) : Paper::RGBA{1, 1, 1, 0.88};
    case GlassKind::rowLifted: return dark ? rgb255(42, 49, 56, 0.92) : Paper::RGBA{1, 1, 1, 0.95};
    case GlassKind::card: return dark ? rgb255(22, 28, 34, 0.78) : Paper::RGBA{1, 1, 1, 0.78};
    }
    return {1, 1, 1, 0.84};
}

Paper::Surface glassOpaqueSurface(GlassKind kind) {
    // A lifted row turns panel; a hovered row stays list.
    static constexpr std::array<Paper::Surface, 6> table{Paper::Surface::panel, Paper::Surface::tray,
                                                         Paper::Surface::list,  Paper::Surface::list,
                                                         Paper::Surface::panel, Paper::Surface::list};
    return table[std::min(std::size_t(kind), table.size() - 1)];
}

bool glassIsOpaque(const Paper::Look& look) { return look.reduceTransparency || look.highContrast; }

Paper::RGBA glassSurfaceColor(GlassKind kind, const Paper::Look& look) {
    if (glassIsOpaque(look))
        return Paper::opaqueSurfaceColor(glassOpaqueSurface(kind), look);
    return glassTint(kind, look.dark);
}

Paper::RGBA glassEdgeColor(const Paper::Look& look) {
    if (glassIsOpaque(look))
        return {1, 1, 1, 0};
    return {1, 1, 1, look.dark ? 0.1 : 0.45};
}

void paintGlassSurface(QPainter* painter, const QRectF& rect, double radius, GlassKind kind, const Paper::Look& look) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(toQColor(glassSurfaceColor(kind, look)));
    painter->drawPath(cornerPath(rect, {radius, radius, radius, radius}));
    const Paper::RGBA edge = glassEdgeColor(look);
    if (edge.alpha > 0) {
        const double half = kGlassEdgeWidth / 2;
        const double inner = std::max(radius - half, 0.0);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(toQColor(edge), kGlassEdgeWidth));
        painter->drawPath(cornerPath(rect.adjusted(half, half, -half, -half), {inner, inner, inner, inner}));
    }
    painter->restore();
}

namespace {

// One way across a surface of `length` pixels whose ends hold `end` pixels
// of corner each: the runs of the surface (`from`, `length`) and of its
// small picture (`source`, `sourceLength`) they are drawn from, and the
// picture's length. The middle is taken from the second of three equal
// pixels, so that blending with its neighbours changes nothing.
struct SurfaceBand {
    int from = 0;
    int length = 0;
    int source = 0;
    int sourceLength = 0;
};
struct SurfaceCut {
    std::vector<SurfaceBand> bands;
    int small = 0; // the picture's length
};

SurfaceCut surfaceCut(int length, int end) {
    const int small = 2 * end + 3;
    if (length <= small)
        return {{{0, length, 0, length}}, length};
    const int cut = length - small;
    return {{{0, end + 1, 0, end + 1}, {end + 1, cut + 1, end + 1, 1}, {end + 2 + cut, end + 1, end + 2, end + 1}},
            small};
}

// An item's pieces in the scene, over one texture they share and the node
// owns. It is a transform node that moves nothing: the software renderer
// keeps where a node stands (its transform, opacity and clip) only for
// nodes of those kinds, so pieces laid anew under a plain node, once it is
// in the scene, would be drawn as if their item stood at the window's
// corner.
class PiecesNode : public QSGTransformNode {
  public:
    ~PiecesNode() override { clear(); }
    void clear() {
        while (QSGNode* piece = firstChild()) {
            removeChildNode(piece);
            delete piece;
        }
        texture.reset();
    }
    std::unique_ptr<QSGTexture> texture;
};

// A surface's pieces in the scene, and what they draw.
class GlassSurfaceNode : public PiecesNode {
  public:
    struct Drawn {
        QSizeF size;
        double radius = 0;
        GlassKind kind = GlassKind::pane;
        Paper::Look look;
        double dpr = 1;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn;
};

} // namespace

GlassSurfacePieces glassSurfacePieces(QSizeF size, double radius, GlassKind kind, const Paper::Look& look,
                                      double dpr) {
    GlassSurfacePieces out;
    if (size.width() <= 0 || size.height() <= 0 || dpr <= 0)
        return out;
    const int width = int(std::ceil(size.width() * dpr));
    const int height = int(std::ceil(size.height() * dpr));
    // Past the corner's curve, its smoothed edge and the edge line, every
    // column of the surface is the same, and every row.
    const int end = int(std::ceil((std::max(radius, 0.0) + 1) * dpr)) + 1;
    const SurfaceCut columns = surfaceCut(width, end);
    const SurfaceCut rows = surfaceCut(height, end);
    // Made smaller by whole pixels, the surface keeps where its right and
    // bottom edges fall within a pixel.
    const QSizeF small(size.width() - double(width - columns.small) / dpr,
                       size.height() - double(height - rows.small) / dpr);
    out.image = QImage(columns.small, rows.small, QImage::Format_ARGB32_Premultiplied);
    out.image.fill(Qt::transparent);
    {
        QPainter p(&out.image);
        p.scale(dpr, dpr);
        paintGlassSurface(&p, QRectF(QPointF(0, 0), small), radius, kind, look);
    }
    out.size = QSizeF(width / dpr, height / dpr);
    for (const SurfaceBand& row : rows.bands)
        for (const SurfaceBand& column : columns.bands)
            out.pieces.push_back({QRectF(column.from / dpr, row.from / dpr, column.length / dpr, row.length / dpr),
                                  QRectF(column.source, row.source, column.sourceLength, row.sourceLength)});
    return out;
}

GlassSurface::GlassSurface(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&Appearance::shared(), &Appearance::changed, this, &GlassSurface::changed);
    connect(this, &GlassSurface::changed, this, [this] { update(); });
}

void GlassSurface::setKind(Kind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    emit changed();
}

void GlassSurface::setRadius(double radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    emit changed();
}

QColor GlassSurface::fill() const { return toQColor(glassSurfaceColor(GlassKind(kind_), appearanceLook())); }

QSGNode* GlassSurface::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    if (!shown_.paintsNow(*this))
        return node;
    auto* surface = static_cast<GlassSurfaceNode*>(node);
    // Asked again for what it draws already (the window shown, the look
    // told again), the surface keeps its pieces.
    const GlassSurfaceNode::Drawn wanted{boundingRect().size(), radius_, GlassKind(kind_), appearanceLook(),
                                         window()->effectiveDevicePixelRatio()};
    if (surface && surface->drawn == wanted)
        return surface;
    const GlassSurfacePieces drawn = glassSurfacePieces(wanted.size, wanted.radius, wanted.kind, wanted.look, wanted.dpr);
    paintings_.fetch_add(1, std::memory_order_relaxed);
    QSGTexture* texture = drawn.image.isNull() ? nullptr : window()->createTextureFromImage(drawn.image);
    if (!texture) {
        delete surface;
        return nullptr;
    }
    if (surface)
        surface->clear();
    else
        surface = new GlassSurfaceNode;
    surface->texture.reset(texture);
    surface->drawn = wanted;
    for (const GlassSurfacePieces::Piece& piece : drawn.pieces) {
        QSGImageNode* image = window()->createImageNode();
        image->setTexture(texture);
        image->setFiltering(QSGTexture::Linear);
        image->setRect(piece.target);
        image->setSourceRect(piece.source);
        surface->appendChildNode(image);
    }
    return surface;
}

void GlassSurface::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void GlassSurface::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        shown_.visibilityChanged(*this);
    else if (change == ItemDevicePixelRatioHasChanged)
        update();
}

double glassShadowReach(double radius, double y) { return std::abs(y) + 2 * std::max(radius, 0.0); }

GlassShadow::GlassShadow(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &GlassShadow::changed, this, [this] { update(); });
}

void GlassShadow::set(double& field, double value) {
    if (field == value)
        return;
    field = value;
    emit changed();
}

void GlassShadow::setCornerRadius(double value) { set(cornerRadius_, value); }
void GlassShadow::setShadowOpacity(double value) { set(opacity_, value); }
void GlassShadow::setShadowRadius(double value) { set(blur_, value); }
void GlassShadow::setShadowY(double value) { set(y_, value); }

double GlassShadow::reach() const { return opacity_ > 0 ? std::ceil(glassShadowReach(blur_, y_)) : 0; }

QImage GlassShadow::renderWhole(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y,
                                double reach) {
    const int width = int(std::ceil(shapeSize.width() + 2 * reach));
    const int height = int(std::ceil(shapeSize.height() + 2 * reach));
    if (opacity <= 0 || width <= 0 || height <= 0 || shapeSize.isEmpty())
        return {};
    const QRectF shape(reach, reach, shapeSize.width(), shapeSize.height());
    const std::array<double, 4> corners{cornerRadius, cornerRadius, cornerRadius, cornerRadius};

    // The shape inset by a point, moved down by y, in black at the opacity.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, float(std::clamp(opacity, 0.0, 1.0))));
        p.drawPath(cornerPath(shape.adjusted(1, 1 + y, -1, -1 + y), corners));
    }

    // Three box passes each way come close to a Gaussian of sigma blur / 2.
    const int half = shadowBlurHalf(blur);
    if (half > 0) {
        std::vector<float> alpha(std::size_t(width) * std::size_t(height));
        for (int row = 0; row < height; ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            for (int col = 0; col < width; ++col)
                alpha[std::size_t(row) * std::size_t(width) + std::size_t(col)] = float(qAlpha(line[col]));
        }
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurAlpha(alpha, width, height, half, true);
            boxBlurAlpha(alpha, width, height, half, false);
        }
        for (int row = 0; row < height; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int col = 0; col < width; ++col) {
                const int a = std::clamp(
                    int(std::lround(alpha[std::size_t(row) * std::size_t(width) + std::size_t(col)])), 0, 255);
                line[col] = qRgba(0, 0, 0, a);
            }
        }
    }

    // Nothing is kept inside the shape.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(cornerPath(shape, corners));
    return image;
}

namespace {

// `small` stretched to `width` × `height`: its first `left` and last
// columns as they are, its column `left` repeated between them; the same
// for the rows with `top`.
QImage stretchMiddle(const QImage& small, int width, int height, int left, int top) {
    QImage out(width, height, small.format());
    const int extraX = width - small.width();
    const int extraY = height - small.height();
    const std::size_t lineBytes = std::size_t(width) * sizeof(QRgb);
    int lastSource = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = y < top ? y : (y < top + extraY ? top : y - extraY);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (sy == lastSource) { // the repeated middle row
            std::memcpy(line, out.constScanLine(y - 1), lineBytes);
            continue;
        }
        lastSource = sy;
        const auto* in = reinterpret_cast<const QRgb*>(small.constScanLine(sy));
        std::copy(in, in + left, line);
        std::fill(line + left, line + left + extraX, in[std::min(left, small.width() - 1)]);
        std::copy(in + left, in + small.width(), line + left + extraX);
    }
    return out;
}

// How a shadow of `width` × `height` is cut: away from the corners every
// row of the shadow is the same, and every column, so a shape made smaller
// by `cutX` × `cutY` pixels is blurred, and its column `left` and row `top`
// are repeated out to the full size.
struct ShadowCut {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int cutX = 0;
    int cutY = 0;
};

ShadowCut shadowCut(QSizeF shapeSize, double cornerRadius, double blur, double y, double reach) {
    ShadowCut cut;
    cut.width = int(std::ceil(shapeSize.width() + 2 * reach));
    cut.height = int(std::ceil(shapeSize.height() + 2 * reach));
    const double spread = 3.0 * shadowBlurHalf(blur) + std::max(cornerRadius, 0.0) + 4;
    cut.left = int(std::ceil(reach + spread));
    cut.top = int(std::ceil(reach + spread + std::abs(y)));
    cut.cutX = std::max(0, cut.width - (2 * cut.left + 1));
    cut.cutY = std::max(0, cut.height - (2 * cut.top + 1));
    return cut;
}

// The part of `cell` of `image` that holds a pixel that is not clear, and
// a pixel more on each side within the cell (so that a shadow drawn between
// whole pixels blends its edge as before); empty when all of it is clear.
QRect drawnPart(const QImage& image, const QRect& cell) {
    int x0 = cell.right() + 1, x1 = cell.left() - 1, y0 = cell.bottom() + 1, y1 = cell.top() - 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < x0)
        return {};
    return QRect(QPoint(x0 - 1, y0 - 1), QPoint(x1 + 1, y1 + 1)) & cell;
}

// One way across a shadow: the bands its pieces lie in, each a run of the
// shadow (`from`, `length`) drawn from a run of the small image (`source`,
// one pixel wide where it is stretched).
struct ShadowBand {
    int from = 0;
    int length = 0;
    int source = 0;
    int sourceLength = 0;
};

// The bands one way for a cut at `middle` of `cut` pixels over `length`:
// the middle is taken from the second of its three copies in the image.
std::vector<ShadowBand> shadowBands(int length, int middle, int cut) {
    if (cut == 0)
        return {{0, length, 0, length}};
    return {{0, middle, 0, middle},
            {middle, cut, middle + 1, 1},
            {middle + cut, length - middle - cut, middle + 2, length - middle - cut}};
}

// The small image of a shadow, its middle column and row three times over,
// and the part of each of its cells that is not clear.
struct SmallShadow {
    QImage image;
    std::vector<ShadowBand> columns; // where each band's pieces come from
    std::vector<ShadowBand> rows;
    std::vector<QRect> drawn; // by row, then column; empty where clear
};

// What a small shadow is drawn from: items whose shadows differ only in how
// far their middles are stretched draw the same image.
struct SmallShadowKey {
    QSizeF shape;
    double cornerRadius = 0;
    double opacity = 0;
    double blur = 0;
    double y = 0;
    double reach = 0;
    bool stretchedX = false;
    bool stretchedY = false;
    bool operator==(const SmallShadowKey&) const = default;
};

std::shared_ptr<const SmallShadow> makeSmallShadow(const SmallShadowKey& key, const ShadowCut& cut) {
    auto made = std::make_shared<SmallShadow>();
    const QImage small = GlassShadow::renderWhole(key.shape, key.cornerRadius, key.opacity, key.blur, key.y, key.reach);
    if (small.isNull())
        return made;
    const int left = key.stretchedX ? cut.left : small.width();
    const int top = key.stretchedY ? cut.top : small.height();
    made->image = stretchMiddle(small, small.width() + (key.stretchedX ? 2 : 0),
                                small.height() + (key.stretchedY ? 2 : 0), left, top);
    // As the bands of a shadow stretched by one pixel each way it is.
    made->columns = shadowBands(small.width() + (key.stretchedX ? 1 : 0), left, key.stretchedX ? 1 : 0);
    made->rows = shadowBands(small.height() + (key.stretchedY ? 1 : 0), top, key.stretchedY ? 1 : 0);
    for (const ShadowBand& row : made->rows)
        for (const ShadowBand& column : made->columns)
            made->drawn.push_back(
                drawnPart(made->image, QRect(column.source, row.source, column.sourceLength, row.sourceLength)));
    return made;
}

// The small shadows drawn lately, the latest first, shared by every item
// that draws the same one (a page's panes, a page opened again); items make
// their nodes on the render thread, so the list is used under a lock. Kept
// to a few screens' worth of pixels.
std::shared_ptr<const SmallShadow> sharedSmallShadow(const SmallShadowKey& key, const ShadowCut& cut) {
    using Kept = std::pair<SmallShadowKey, std::shared_ptr<const SmallShadow>>;
    static constexpr qsizetype kKeptBytes = 16 * 1024 * 1024;
    static QMutex lock;
    static std::vector<Kept> kept;
    // Moves the kept shadow of the key to the front and gives it; none if
    // there is none.
    const auto takeKept = [&]() -> std::shared_ptr<const SmallShadow> {
        const auto found = std::ranges::find(kept, key, &Kept::first);
        if (found == kept.end())
            return nullptr;
        std::rotate(kept.begin(), found, found + 1);
        return kept.front().second;
    };
    {
        const QMutexLocker locked(&lock);
        if (std::shared_ptr<const SmallShadow> shadow = takeKept())
            return shadow;
    }
    std::shared_ptr<const SmallShadow> shadow = makeSmallShadow(key, cut);
    const QMutexLocker locked(&lock);
    if (std::shared_ptr<const SmallShadow> drawnMeanwhile = takeKept()) // by another thread
        return drawnMeanwhile;
    kept.insert(kept.begin(), {key, shadow});
    qsizetype bytes = 0;
    const auto over = std::ranges::find_if(kept, [&](const Kept& entry) {
        bytes += entry.second->image.sizeInBytes();
        return bytes > kKeptBytes;
    });
    kept.erase(over == kept.begin() ? over + 1 : over, kept.end());
    return shadow;
}

// A shadow's pieces in the scene, and what they draw.
class GlassShadowNode : public PiecesNode {
  public:
    struct Drawn {
        QSize size;
        double cornerRadius = 0;
        double opacity = 0;
        double blur = 0;
        double y = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn;
};

} // namespace

GlassShadowPieces GlassShadow::pieces(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y,
                                      double reach) {
    const ShadowCut cut = shadowCut(shapeSize, cornerRadius, blur, y, reach);
    const SmallShadowKey key{QSizeF(shapeSize.width() - cut.cutX, shapeSize.height() - cut.cutY),
                             cornerRadius,
                             opacity,
                             blur,
                             y,
                             reach,
                             cut.cutX > 0,
                             cut.cutY > 0};
    const std::shared_ptr<const SmallShadow> small = sharedSmallShadow(key, cut);
    GlassShadowPieces out;
    if (small->image.isNull())
        return out;
    out.image = small->image;
    out.size = QSize(cut.width, cut.height);
    const std::vector<ShadowBand> columns = shadowBands(cut.width, cut.left, cut.cutX);
    const std::vector<ShadowBand> rows = shadowBands(cut.height, cut.top, cut.cutY);
    // A band that is stretched takes its whole run; any other the part drawn.
    const auto along = [](const ShadowBand& band, const ShadowBand& source, int drawnFrom, int drawnLength) {
        if (source.sourceLength != band.length)
            return std::pair{double(band.from), double(band.length)};
        return std::pair{double(band.from + drawnFrom - source.source), double(drawnLength)};
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRect drawn = small->drawn[r * columns.size() + c];
            if (drawn.isEmpty())
                continue;
            const auto [x, width] = along(columns[c], small->columns[c], drawn.x(), drawn.width());
            const auto [top, height] = along(rows[r], small->rows[r], drawn.y(), drawn.height());
            out.pieces.push_back({QRectF(x, top, width, height), QRectF(drawn)});
        }
    }
    return out;
}

QImage GlassShadow::render(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y, double reach) {
    const GlassShadowPieces drawn = pieces(shapeSize, cornerRadius, opacity, blur, y, reach);
    if (drawn.image.isNull())
        return {};
    QImage image(drawn.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const GlassShadowPieces::Piece& piece : drawn.pieces)
        p.drawImage(piece.target, drawn.image, piece.source);
    return image;
}

QSGNode* GlassShadow::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    if (!shown_.paintsNow(*this))
        return node;
    auto* shadow = static_cast<GlassShadowNode*>(node);
    const double r = reach();
    const QSize whole = boundingRect().size().toSize();
    const GlassShadowNode::Drawn wanted{whole, cornerRadius_, opacity_, blur_, y_};
    if (shadow && shadow->drawn == wanted)
        return shadow;
    const GlassShadowPieces drawn =
        r > 0 ? pieces(QSizeF(whole.width() - 2 * r, whole.height() - 2 * r), cornerRadius_, opacity_, blur_, y_, r)
              : GlassShadowPieces{};
    QSGTexture* texture = drawn.image.isNull() ? nullptr : window()->createTextureFromImage(drawn.image);
    if (!texture) {
        delete shadow;
        return nullptr;
    }
    if (shadow)
        shadow->clear();
    else
        shadow = new GlassShadowNode;
    shadow->texture.reset(texture);
    shadow->drawn = wanted;
    for (const GlassShadowPieces::Piece& piece : drawn.pieces) {
        QSGImageNode* image = window()->createImageNode();
        image->setTexture(texture);
        image->setFiltering(QSGTexture::Linear);
        image->setRect(piece.target);
        image->setSourceRect(piece.source);
        shadow->appendChildNode(image);
    }
    return shadow;
}

void GlassShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void GlassShadow::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        shown_.visibilityChanged(*this);
}

} // namespace brx
