#include "ui/GlassSurface.h"

#include "ui/Appearance.h"
#include "ui/CardSurface.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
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

GlassSurface::GlassSurface(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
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

void GlassSurface::paint(QPainter* painter) {
    paintGlassSurface(painter, boundingRect(), radius_, GlassKind(kind_), appearanceLook());
}

double glassShadowReach(double radius, double y) { return std::abs(y) + 2 * std::max(radius, 0.0); }

GlassShadow::GlassShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &GlassShadow::changed, this, [this] {
        cachedFor_ = {};
        update();
    });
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

// What a shadow is drawn from: items of the same size and values draw the
// same image.
struct ShadowKey {
    QSize size;
    double cornerRadius = 0;
    double opacity = 0;
    double blur = 0;
    double y = 0;
    double reach = 0;
    bool operator==(const ShadowKey&) const = default;
};

// The shadows drawn lately, the latest first, shared by every item that
// draws the same one (a page's panes, a page opened again); items paint on
// the render thread, so the list is used under a lock. Kept to a few
// screens' worth of pixels.
QImage sharedShadow(const ShadowKey& key) {
    static constexpr qsizetype kKeptBytes = 48 * 1024 * 1024;
    static QMutex lock;
    static std::vector<std::pair<ShadowKey, QImage>> kept;
    // Moves the kept image of the key to the front and gives it; none if
    // there is none.
    const auto takeKept = [&]() -> std::optional<QImage> {
        const auto found = std::ranges::find(kept, key, &std::pair<ShadowKey, QImage>::first);
        if (found == kept.end())
            return std::nullopt;
        std::rotate(kept.begin(), found, found + 1);
        return kept.front().second;
    };
    {
        const QMutexLocker locked(&lock);
        if (std::optional<QImage> image = takeKept())
            return *image;
    }
    const QImage image = GlassShadow::render(QSizeF(key.size.width() - 2 * key.reach, key.size.height() - 2 * key.reach),
                                             key.cornerRadius, key.opacity, key.blur, key.y, key.reach);
    const QMutexLocker locked(&lock);
    if (std::optional<QImage> drawnMeanwhile = takeKept()) // by another thread
        return *drawnMeanwhile;
    kept.insert(kept.begin(), {key, image});
    qsizetype bytes = 0;
    const auto over = std::ranges::find_if(kept, [&](const auto& entry) {
        bytes += entry.second.sizeInBytes();
        return bytes > kKeptBytes;
    });
    kept.erase(over == kept.begin() ? over + 1 : over, kept.end());
    return image;
}

} // namespace

QImage GlassShadow::render(QSizeF shapeSize, double cornerRadius, double opacity, double blur, double y, double reach) {
    // Away from the corners every row of the shadow is the same, and every
    // column: a shape made smaller by whole pixels is blurred, and its
    // middle row and column are repeated out to the full size.
    const int width = int(std::ceil(shapeSize.width() + 2 * reach));
    const int height = int(std::ceil(shapeSize.height() + 2 * reach));
    const double spread = 3.0 * shadowBlurHalf(blur) + std::max(cornerRadius, 0.0) + 4;
    const int left = int(std::ceil(reach + spread));
    const int top = int(std::ceil(reach + spread + std::abs(y)));
    const int cutX = std::max(0, width - (2 * left + 1));
    const int cutY = std::max(0, height - (2 * top + 1));
    if (cutX == 0 && cutY == 0)
        return renderWhole(shapeSize, cornerRadius, opacity, blur, y, reach);
    const QImage small = renderWhole(QSizeF(shapeSize.width() - cutX, shapeSize.height() - cutY), cornerRadius,
                                     opacity, blur, y, reach);
    if (small.isNull())
        return small;
    return stretchMiddle(small, width, height, cutX > 0 ? left : small.width(), cutY > 0 ? top : small.height());
}

void GlassShadow::paint(QPainter* painter) {
    const double r = reach();
    if (r <= 0)
        return;
    const QSize size = boundingRect().size().toSize();
    if (size != cachedFor_) {
        cache_ = sharedShadow({size, cornerRadius_, opacity_, blur_, y_, r});
        cachedFor_ = size;
    }
    if (!cache_.isNull())
        painter->drawImage(QPointF(0, 0), cache_);
}

} // namespace brx
