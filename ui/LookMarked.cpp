#include "ui/LookMarked.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

int graphemeStartAtOrBefore(const QString& text, int at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    if (finder.isAtBoundary())
        return at;
    const qsizetype before = finder.toPreviousBoundary();
    return before < 0 ? 0 : int(before);
}

int graphemeEndAtOrAfter(const QString& text, int at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    if (finder.isAtBoundary())
        return at;
    const qsizetype after = finder.toNextBoundary();
    return after < 0 ? int(text.size()) : int(after);
}

std::optional<int> intOf(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::vector<LookSpan> keptLookSpans(const QString& text, const std::vector<LookSpan>& spans) {
    std::vector<LookSpan> kept;
    int cursor = 0;
    const int size = int(text.size());
    for (const LookSpan& span : spans) {
        if (span.start < cursor || span.end > size || span.end <= span.start)
            continue;
        const LookSpan whole{graphemeStartAtOrBefore(text, span.start), graphemeEndAtOrAfter(text, span.end)};
        // Widening to a whole cluster must not reach back into a kept mark.
        if (whole.start < cursor)
            continue;
        kept.push_back(whole);
        cursor = whole.end;
    }
    return kept;
}

std::vector<LookSpan> lookSpansFrom(const QVariantList& spans) {
    std::vector<LookSpan> out;
    for (const QVariant& entry : spans) {
        std::optional<int> start;
        std::optional<int> end;
        if (entry.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = entry.toMap();
            if (map.contains(QStringLiteral("start")) && map.contains(QStringLiteral("end"))) {
                start = intOf(map.value(QStringLiteral("start")));
                end = intOf(map.value(QStringLiteral("end")));
            }
        } else if (entry.canConvert<QVariantList>()) {
            const QVariantList pair = entry.toList();
            if (pair.size() == 2) {
                start = intOf(pair[0]);
                end = intOf(pair[1]);
            }
        }
        if (start && end)
            out.push_back({*start, *end});
    }
    return out;
}

double lookMarkRest(std::optional<double> strength, bool dark) {
    if (strength)
        return *strength;
    return dark ? 0.22 : 0.16;
}

QRectF lookMarkRect(const QRectF& run, double glow) {
    const double dx = 2 + 2 * glow;
    const double dy = 1 + glow;
    return run.adjusted(-dx, -dy, dx, dy);
}

double lookMarkOpacity(double rest, double glow) { return rest + 0.2 * glow; }

std::vector<QRectF> lookMarkRuns(const QTextLayout& layout, const std::vector<LookSpan>& kept) {
    std::vector<QRectF> runs;
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        for (const LookSpan& span : kept) {
            const int from = std::max(span.start, lineStart);
            const int to = std::min(span.end, lineEnd);
            if (from >= to)
                continue;
            const double a = line.cursorToX(from);
            const double b = line.cursorToX(to);
            const QPointF origin = layout.position() + line.position();
            runs.emplace_back(origin.x() + std::min(a, b), origin.y(), std::abs(b - a),
                              line.ascent() + line.descent());
        }
    }
    return runs;
}

LookMarkedText::LookMarkedText(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
    layOut();
}

LookMarkedText::~LookMarkedText() = default;

void LookMarkedText::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    layOut();
    emit textChanged();
}

void LookMarkedText::setSpans(const QVariantList& spans) {
    if (spans == spans_)
        return;
    spans_ = spans;
    layOut();
    emit spansChanged();
}

void LookMarkedText::setPulse(int pulse) {
    if (pulse == pulse_)
        return;
    pulse_ = pulse;
    emit pulseChanged();
}

void LookMarkedText::setDrawsText(bool on) {
    if (on == drawsText_)
        return;
    drawsText_ = on;
    update();
    emit drawsTextChanged();
}

void LookMarkedText::setTint(const QColor& tint) {
    if (tint == tint_)
        return;
    tint_ = tint;
    update();
    emit tintChanged();
}

void LookMarkedText::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
    emit colorChanged();
}

void LookMarkedText::setStrength(double strength) {
    if (strength == strength_)
        return;
    strength_ = strength;
    update();
    emit strengthChanged();
}

void LookMarkedText::setDark(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    update();
    emit darkChanged();
}

void LookMarkedText::setGlow(double glow) {
    glow = std::clamp(glow, 0.0, 1.0);
    if (glow == glow_)
        return;
    glow_ = glow;
    update();
    emit glowChanged();
}

void LookMarkedText::setFont(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    layOut();
    emit fontChanged();
}

QVariantList LookMarkedText::markRects() const {
    QVariantList out;
    for (const QRectF& run : marks_)
        out.push_back(lookMarkRect(run, glow_));
    return out;
}

void LookMarkedText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ShownPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        layOut();
}

void LookMarkedText::layOut() {
    // Wrapping follows the item's width once it has one; the natural width
    // sizes an item left to its implicit size.
    const double wrapWidth = widthValid() ? width() - 2 * markRoomX : -1;
    auto layout = std::make_unique<QTextLayout>(text_, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    double natural = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        if (wrapWidth > 0)
            line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        natural = std::max(natural, line.naturalTextWidth());
    }
    layout->endLayout();
    layout->setPosition(QPointF(markRoomX, markRoomY));
    lineCount_ = layout->lineCount();
    marks_ = lookMarkRuns(*layout, keptLookSpans(text_, lookSpansFrom(spans_)));
    layout_ = std::move(layout);
    setImplicitSize(std::ceil(natural) + 2 * markRoomX, std::ceil(y) + 2 * markRoomY);
    update();
    emit laidOut();
}

void LookMarkedText::paint(QPainter* painter) {
    if (!layout_)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const double rest = lookMarkRest(strength_ >= 0 ? std::optional<double>(strength_) : std::nullopt, dark_);
    QColor fill = tint_;
    fill.setAlphaF(float(std::clamp(lookMarkOpacity(rest, glow_), 0.0, 1.0) * tint_.alphaF()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    for (const QRectF& run : marks_)
        painter->drawRoundedRect(lookMarkRect(run, glow_), 4, 4);
    if (drawsText_) {
        painter->setPen(color_);
        layout_->draw(painter, QPointF(0, 0));
    }
}

} // namespace brx
