#include "ui/ReadingContrast.h"

#include "ui/Paper.h"
#include "ui/PaperColors.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace brx {

namespace {

constexpr double kText = 4.5;
constexpr double kLarge = 3.0;
// The text of what is turned off but is no control (an example drawn faded
// on purpose): it still says something, so it must read.
constexpr double kTurnedOff = 3.0;
// A pixel that changes by more than this (the three channels summed, of
// 765) when the texts go see-through belongs to a glyph.
constexpr int kGlyphChange = 12;

struct ShownText {
    QQuickItem* item = nullptr;
    QString text;
    Paper::RGBA ink;
    QRect box;
    double needed = kText;
    double opacity = 1;
};

bool isText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

bool isSwitch(const QQuickItem* item) { return item->inherits("QQuickSwitch") || item->inherits("QQuickCheckBox"); }

// Whether `item` is, or lies in, a control (a button, a switch, a field)
// that is disabled: WCAG exempts inactive components, drawn faded or
// thinned on purpose.
bool inDisabledControl(const QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickControl"))
            return !item->isEnabled();
    return false;
}

double shownOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// The part of `scene` (a rectangle of the item in the window) that the
// window shows: inside the window and every clipping item around it.
QRect shownPixels(const QQuickItem* item, QRectF scene, const QQuickWindow& window, double scale) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at->clip())
            scene &= at->mapRectToScene(at->clipRect());
    scene &= QRectF(QPointF(0, 0), window.size());
    if (scene.isEmpty())
        return {};
    return QRectF(scene.topLeft() * scale, scene.size() * scale).toAlignedRect();
}

Paper::RGBA rgba(QRgb pixel) { return {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0, 1}; }

Paper::RGBA rgba(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// Large text by WCAG: 18 pt (24 px), or 14 pt (18.67 px) and bold.
bool isLarge(const QFont& font) {
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return pixels >= 24 || (pixels >= 18.66 && font.weight() >= QFont::Bold);
}

// A text of no letters or digits is a symbol drawn as a glyph.
bool isSymbol(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

void collect(QQuickItem* item, const QQuickWindow& window, double scale, std::vector<ShownText>& texts,
             std::vector<QQuickItem*>& switches) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (isSwitch(item) && item->isEnabled())
        switches.push_back(item);
    if (isText(item)) {
        const QString text = item->property("text").toString().trimmed();
        const QColor color = item->property("color").value<QColor>();
        const QRect box = shownPixels(item, item->mapRectToScene(item->boundingRect()), window, scale);
        if (!text.isEmpty() && !box.isEmpty() && !inDisabledControl(item)) {
            ShownText shown{item, text, rgba(color), box};
            shown.ink.alpha *= shownOpacity(item);
            shown.needed = !item->isEnabled()                                                 ? kTurnedOff
                           : isSymbol(text) || isLarge(item->property("font").value<QFont>()) ? kLarge
                                                                                              : kText;
            shown.opacity = item->opacity();
            texts.push_back(shown);
        }
    }
    for (QQuickItem* child : item->childItems())
        collect(child, window, scale, texts, switches);
}

// While a popup dims the window (a modal prompt), what lies under the
// dimmer is not there to be read: only the popups are. Gives the items to
// measure from.
std::vector<QQuickItem*> readRoots(QQuickWindow& window) {
    for (QQuickItem* overlay : window.contentItem()->childItems()) {
        if (!overlay->inherits("QQuickOverlay") || !overlay->isVisible())
            continue;
        std::vector<QQuickItem*> popups;
        bool dimmed = false;
        for (QQuickItem* child : overlay->childItems()) {
            if (child->inherits("QQuickPopupItem"))
                popups.push_back(child);
            else if (child->isVisible() && child->opacity() > 0)
                dimmed = true;
        }
        if (dimmed)
            return popups;
    }
    return {window.contentItem()};
}

int change(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

struct Sample {
    double ratio;
    Paper::RGBA ink;
    Paper::RGBA ground;
};

// The text's weakest tenth: its ink over the ground under each glyph pixel
// (under the whole box when no pixel changed, as when the ink is the ground).
std::optional<ContrastShortfall> measure(const ShownText& t, const QImage& with, const QImage& without) {
    std::vector<Sample> glyphs;
    std::vector<Sample> box;
    for (int y = t.box.top(); y <= t.box.bottom(); ++y) {
        const auto* drawn = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = t.box.left(); x <= t.box.right(); ++x) {
            const Paper::RGBA ground = rgba(under[x]);
            const Paper::RGBA ink = Paper::over(t.ink, ground);
            const Sample s{Paper::contrastRatio(ink, ground), ink, ground};
            (change(drawn[x], under[x]) > kGlyphChange ? glyphs : box).push_back(s);
        }
    }
    std::vector<Sample>& samples = glyphs.empty() ? box : glyphs;
    if (samples.empty())
        return std::nullopt;
    const auto weakest = samples.begin() + std::ptrdiff_t(samples.size() / 10);
    std::nth_element(samples.begin(), weakest, samples.end(),
                     [](const Sample& a, const Sample& b) { return a.ratio < b.ratio; });
    if (weakest->ratio >= t.needed)
        return std::nullopt;
    return ContrastShortfall{t.text, toQColor(weakest->ink), toQColor(weakest->ground), weakest->ratio, t.needed};
}

QRgb pixelAt(const QImage& image, QPointF at) {
    const QPoint p = at.toPoint();
    return image.rect().contains(p) ? image.pixel(p) : qRgb(0, 0, 0);
}

// The middle of `pixels` by luminance.
Paper::RGBA middle(std::vector<QRgb> pixels) {
    if (pixels.empty())
        return {};
    const auto mid = pixels.begin() + std::ptrdiff_t(pixels.size() / 2);
    std::nth_element(pixels.begin(), mid, pixels.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return rgba(*mid);
}

// A switch reads when its knob stands 3:1 from its track and the switch
// 3:1 from the surface around it (by its track or its knob). A switch the
// window does not show whole (scrolled out of its view) is not measured.
void measureSwitch(QQuickItem* control, const QQuickWindow& window, const QImage& image, double scale,
                   std::vector<ContrastShortfall>& out) {
    auto* track = control->property("indicator").value<QQuickItem*>();
    if (!track || !track->isVisible())
        return;
    const QRectF t = track->mapRectToScene(track->boundingRect());
    if (shownPixels(track, t, window, scale) != QRectF(t.topLeft() * scale, t.size() * scale).toAlignedRect())
        return;
    QQuickItem* knob = nullptr;
    for (QQuickItem* child : track->childItems())
        if (child->isVisible() && child->width() > 0 && child->height() > 0)
            knob = child;
    if (!knob)
        return;
    const QRectF k = knob->mapRectToScene(knob->boundingRect());
    // The surface: a ring two pixels out of the track, above, below and before.
    std::vector<QRgb> ring;
    for (double x = t.left() - 2; x <= t.right() + 2; x += 1) {
        ring.push_back(pixelAt(image, QPointF(x, t.top() - 2) * scale));
        ring.push_back(pixelAt(image, QPointF(x, t.bottom() + 2) * scale));
    }
    for (double y = t.top(); y <= t.bottom(); y += 1)
        ring.push_back(pixelAt(image, QPointF(t.left() - 2, y) * scale));
    const Paper::RGBA surface = middle(ring);
    // The track where the knob is not: halfway from the knob to the far end.
    const double x = k.center().x() < t.center().x() ? (k.right() + t.right()) / 2 : (t.left() + k.left()) / 2;
    const Paper::RGBA trackColor = rgba(pixelAt(image, QPointF(x, t.center().y()) * scale));
    const Paper::RGBA knobColor = rgba(pixelAt(image, k.center() * scale));
    const QString name = QStringLiteral("switch ") + control->property("text").toString();
    const double knobOnTrack = Paper::contrastRatio(knobColor, trackColor);
    if (knobOnTrack < kLarge)
        out.push_back({name + QStringLiteral(" (knob on track)"), toQColor(knobColor), toQColor(trackColor),
                       knobOnTrack, kLarge});
    const double trackOnSurface = Paper::contrastRatio(trackColor, surface);
    const double knobOnSurface = Paper::contrastRatio(knobColor, surface);
    if (std::max(trackOnSurface, knobOnSurface) < kLarge)
        out.push_back({name + QStringLiteral(" (on its surface)"),
                       toQColor(trackOnSurface > knobOnSurface ? trackColor : knobColor), toQColor(surface),
                       std::max(trackOnSurface, knobOnSurface), kLarge});
}

void collectStubs(const QQuickItem* item, QStringList& out) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && item->property("truncated").toBool()) {
        const double line = QFontMetricsF(item->property("font").value<QFont>()).height();
        const double shown = item->property("contentWidth").toDouble();
        if (shown >= line && shown < 3 * line)
            out << item->property("text").toString();
    }
    for (const QQuickItem* child : item->childItems())
        collectStubs(child, out);
}

void collectShown(const QQuickItem* item, QStringList& out) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            out << text;
    }
    for (const QQuickItem* child : item->childItems())
        collectShown(child, out);
}

} // namespace

QStringList shownTexts(QQuickWindow& window) {
    QStringList out;
    collectShown(window.contentItem(), out);
    return out;
}

QStringList stubTexts(QQuickWindow& window) {
    QStringList out;
    collectStubs(window.contentItem(), out);
    return out;
}

std::vector<ContrastShortfall> contrastShortfalls(QQuickWindow& window, const QImage& picture) {
    std::vector<ContrastShortfall> out;
    const QImage with = picture.convertToFormat(QImage::Format_RGB32);
    if (with.isNull())
        return out;
    const double scale = with.devicePixelRatio();
    std::vector<ShownText> texts;
    std::vector<QQuickItem*> switches;
    for (QQuickItem* root : readRoots(window))
        collect(root, window, scale, texts, switches);
    for (QQuickItem* s : switches)
        measureSwitch(s, window, with, scale, out);
    if (texts.empty())
        return out;

    for (const ShownText& t : texts)
        t.item->setOpacity(0);
    const QImage without = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    for (const ShownText& t : texts)
        t.item->setOpacity(t.opacity);
    if (without.size() != with.size())
        return out;
    const QRect all = with.rect();
    for (ShownText& t : texts) {
        t.box &= all;
        if (t.box.isEmpty())
            continue;
        if (auto shortfall = measure(t, with, without))
            out.push_back(*shortfall);
    }
    return out;
}

} // namespace brx
