#include "ui/TextOverlap.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace brx {

namespace {

// How far a text's painted box may reach past the window's edge, in
// pixels: the box holds the line's whole height and the glyphs' side
// bearings, which the glyphs themselves seldom fill.
constexpr double kEdgeSlack = 2;
// Two boxes that share less than this in either direction only touch.
constexpr double kTouch = 2;
// A pixel that changes by more than this (the three channels summed, of
// 765) when a text is taken away belongs to it.
constexpr int kGlyphChange = 24;
// Glyph pixels of two texts this close or closer (in pixels) run into each
// other; fewer than this many such pixels are the edges of smoothing.
constexpr int kReach = 1;
constexpr int kCollidingPixels = 3;
// The texts pictured alone at most, for one picture.
constexpr int kMostPictured = 80;

bool isText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

double shownOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

struct Text {
    QQuickItem* item = nullptr;
    QString text;
    // Where it is drawn, cut by its clips and scroll views (window pixels,
    // not yet cut by the window).
    QRectF shown;
    // The pixels it changes, over `region` (device pixels, inside the
    // window), once pictured alone.
    QRect region;
    std::optional<std::vector<std::uint8_t>> glyphs;
};

QRectF shownRect(const QQuickItem* item) {
    QRectF scene = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->clip())
            scene &= at->mapRectToScene(at->clipRect());
        // A scroll view shows its content inside its own bounds; what lies
        // beyond them is scrolled away, not cut.
        if (at != item && at->inherits("QQuickFlickable"))
            scene &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    return scene;
}

void collect(QQuickItem* item, std::vector<Text>& out) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (isText(item)) {
        const QString text = item->property("text").toString().trimmed();
        const QColor color = item->property("color").value<QColor>();
        if (!text.isEmpty() && color.alpha() > 0 && shownOpacity(item) > 0.02) {
            const QRectF shown = shownRect(item);
            if (!shown.isEmpty())
                out.push_back({item, text, shown, {}, {}});
        }
    }
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

int change(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

class Pictures {
public:
    Pictures(QQuickWindow& window, const QImage& with)
        : window_(window), with_(with), scale_(with.devicePixelRatio()) {}

    // The pixels `t` changes: the window pictured with `t` taken away.
    // False when too many texts were pictured already.
    bool glyphs(Text& t) {
        if (t.glyphs)
            return true;
        if (pictured_ >= kMostPictured)
            return false;
        ++pictured_;
        const QRectF inWindow = t.shown & QRectF(QPointF(0, 0), window_.size());
        t.region = QRectF(inWindow.topLeft() * scale_, inWindow.size() * scale_).toAlignedRect() & with_.rect();
        const double opacity = t.item->opacity();
        t.item->setOpacity(0);
        const QImage without = window_.grabWindow().convertToFormat(QImage::Format_RGB32);
        t.item->setOpacity(opacity);
        std::vector<std::uint8_t> mask(std::size_t(std::max(0, t.region.width() * t.region.height())), 0);
        if (without.size() == with_.size())
            for (int y = t.region.top(); y <= t.region.bottom(); ++y) {
                const auto* drawn = reinterpret_cast<const QRgb*>(with_.constScanLine(y));
                const auto* under = reinterpret_cast<const QRgb*>(without.constScanLine(y));
                for (int x = t.region.left(); x <= t.region.right(); ++x)
                    if (change(drawn[x], under[x]) > kGlyphChange)
                        mask[std::size_t((y - t.region.top()) * t.region.width() + (x - t.region.left()))] = 1;
            }
        t.glyphs = std::move(mask);
        return true;
    }

    static bool at(const Text& t, int x, int y) {
        if (!t.region.contains(x, y))
            return false;
        return (*t.glyphs)[std::size_t((y - t.region.top()) * t.region.width() + (x - t.region.left()))] != 0;
    }

    static bool any(const Text& t) {
        for (const std::uint8_t g : *t.glyphs)
            if (g)
                return true;
        return false;
    }

    double scale() const { return scale_; }

private:
    QQuickWindow& window_;
    const QImage& with_;
    double scale_;
    int pictured_ = 0;
};

// Glyph pixels of `a` with one of `b` at most kReach away, inside `box`.
bool runInto(const Text& a, const Text& b, const QRect& box) {
    int colliding = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!Pictures::at(a, x, y))
                continue;
            bool near = false;
            for (int dy = -kReach; dy <= kReach && !near; ++dy)
                for (int dx = -kReach; dx <= kReach && !near; ++dx)
                    near = Pictures::at(b, x + dx, y + dy);
            if (near && ++colliding >= kCollidingPixels)
                return true;
        }
    return false;
}

bool within(const QQuickItem* item, const QQuickItem* outer) {
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem())
        if (at == outer)
            return true;
    return false;
}

// One text drawn twice in one place (as a shadow or a glow under it).
bool drawnTwice(const Text& a, const Text& b) {
    return a.text == b.text && std::abs(a.shown.center().x() - b.shown.center().x()) <= 3 &&
           std::abs(a.shown.center().y() - b.shown.center().y()) <= 3;
}

QString edgeOf(const QRectF& shown, const QSizeF& window) {
    if (shown.right() > window.width() + kEdgeSlack)
        return QStringLiteral("right");
    if (shown.bottom() > window.height() + kEdgeSlack)
        return QStringLiteral("bottom");
    if (shown.left() < -kEdgeSlack)
        return QStringLiteral("left");
    if (shown.top() < -kEdgeSlack)
        return QStringLiteral("top");
    return {};
}

} // namespace

std::vector<TextOverlap> textOverlaps(QQuickWindow& window, const QImage& picture) {
    std::vector<TextOverlap> out;
    const QImage with = picture.convertToFormat(QImage::Format_RGB32);
    if (with.isNull())
        return out;
    std::vector<Text> texts;
    collect(window.contentItem(), texts);
    Pictures pictures(window, with);
    const QRectF whole(QPointF(0, 0), window.size());

    for (Text& t : texts) {
        // A text wholly outside the window is not drawn at all (a page
        // parked beside it), not cut.
        if (!t.shown.intersects(whole))
            continue;
        const QString edge = edgeOf(t.shown, window.size());
        if (!edge.isEmpty() && pictures.glyphs(t) && Pictures::any(t))
            out.push_back({t.text, {}, edge});
    }

    const double scale = pictures.scale();
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            Text& a = texts[i];
            Text& b = texts[j];
            const QRectF shared = a.shown & b.shown & whole;
            if (shared.width() <= kTouch || shared.height() <= kTouch)
                continue;
            if (within(a.item, b.item) || within(b.item, a.item) || drawnTwice(a, b))
                continue;
            if (!pictures.glyphs(a) || !pictures.glyphs(b))
                continue;
            const QRect box = QRectF(shared.topLeft() * scale, shared.size() * scale).toAlignedRect() & with.rect();
            if (runInto(a, b, box))
                out.push_back({a.text, b.text, {}});
        }
    return out;
}

} // namespace brx
