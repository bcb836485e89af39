/*
 * Turns a text and its spans into a text layout and a list of mark rectangles, then paints the
 * marks with the text over them. layOut() does the measuring: it reads the spans, widens them to
 * whole graphemes, cuts a line that is too wide and moves the spans to match, then keeps the laid
 * lines and the marked runs. Setters that affect the lines or the spans call it, while those for
 * colours and glow only repaint, so a pulse moves the highlights without a new layout.
 */
#include "ui/LookMarked.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// With a surrogate pair at offsets 0 to 2, offset 1 goes back to 0 here and on to 2 in
// graphemeEndAtOrAfter.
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

// The width of `text` laid out on one line in `font`.
double oneLineWidth(const QString& text, const QFont& font) {
    // Shaped as a whole line the way the drawing does it, so kerning and ligatures count in the
    // width.
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

// Where the kept spans of a text lie once its characters from `cutFrom` to
// `cutTo` have given way to one ellipsis at `cutFrom`.
std::vector<LookSpan> spansAroundCut(const std::vector<LookSpan>& kept, int cutFrom, int cutTo) {
    // An offset past the cut loses the cut characters and gains the ellipsis: with a cut from 4 to
    // 10, offset 12 becomes 12 - 10 + 4 + 1 = 7.
    const auto after = [&](int at) { return at - cutTo + cutFrom + 1; };
    std::vector<LookSpan> out;
    for (const LookSpan& span : kept) {
        // With the same cut, a span 2 to 4 stays, 5 to 8 becomes 4 to 5 (the ellipsis alone) and 2
        // to 12 becomes 2 to 7.
        LookSpan moved;
        if (span.end <= cutFrom)
            moved = span;
        else if (span.start >= cutTo)
            moved = {after(span.start), after(span.end)};
        else
            moved = {std::min(span.start, cutFrom), span.end > cutTo ? after(span.end) : cutFrom + 1};
        // Two spans that both lost text to the cut each cover the ellipsis; joining them keeps it
        // from being painted twice.
        if (!out.empty() && moved.start < out.back().end)
            out.back().end = std::max(out.back().end, moved.end);
        else
            out.push_back(moved);
    }
    return out;
}

} // namespace

MiddleElided middleElided(const QString& text, const std::vector<LookSpan>& kept, const QFont& font, double width) {
    if (oneLineWidth(text, font) <= width)
        return {text, kept};
    const QString ellipsis(QChar(0x2026));
    std::vector<int> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Holds each grapheme boundary, 0 and the text's end included; toNextBoundary gives -1 past
    // the end, which stops the loop. From here on, start and end are indexes into this list, not
    // text offsets.
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        cuts.push_back(int(at));
    const int last = int(cuts.size()) - 1;
    const QFontMetricsF metrics(font);
    // When the ellipsis alone is wider than the width this is negative: both searches then keep
    // nothing and the ellipsis stands by itself.
    const double room = width - metrics.horizontalAdvance(ellipsis);
    const auto startWidth = [&](int k) { return metrics.horizontalAdvance(text.left(cuts[size_t(k)])); };
    const auto endWidth = [&](int k) { return metrics.horizontalAdvance(text.mid(cuts[size_t(k)])); };
    // The longest start within half the room, then the longest end within
    // what it leaves.
    int lo = 0;
    int hi = last;
    while (lo < hi) {
        // Rounded up, since lo = mid must move on: with lo 3 and hi 4, rounding down would try 3
        // forever.
        const int mid = (lo + hi + 1) / 2;
        if (startWidth(mid) <= room / 2)
            lo = mid;
        else
            hi = mid - 1;
    }
    int start = lo;
    const double endRoom = room - startWidth(start);
    // Searching from the start's cut keeps the two parts from overlapping.
    lo = start;
    hi = last;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (endWidth(mid) <= endRoom)
            hi = mid;
        else
            lo = mid + 1;
    }
    int end = lo;
    // Measured piece by piece the parts may fit where the whole line does
    // not (kerning, shaping across the cut): give up a grapheme until it does.
    const auto shown = [&] { return text.left(cuts[size_t(start)]) + ellipsis + text.mid(cuts[size_t(end)]); };
    while (oneLineWidth(shown(), font) > width && (start > 0 || end < last)) {
        // The wider part gives way first, which keeps the two about even; when one is used up the
        // other goes on shrinking.
        if (end < last && (start == 0 || endWidth(end) >= startWidth(start)))
            ++end;
        else
            --start;
    }
    return {shown(), spansAroundCut(kept, cuts[size_t(start)], cuts[size_t(end)])};
}

std::vector<LookSpan> keptLookSpans(const QString& text, const std::vector<LookSpan>& spans) {
    std::vector<LookSpan> kept;
    // The end of the last kept mark. Starting at 0, it also turns away negative offsets.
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
        // Offsets are not checked against the text here; keptLookSpans does that.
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
    // At full glow the mark reaches 4 out sideways and 2 up and down, just the markRoomX and
    // markRoomY kept around the text; a larger reach here needs more room there, or the item's
    // edge cuts the pulse.
    const double dx = 2 + 2 * glow;
    const double dy = 1 + glow;
    return run.adjusted(-dx, -dy, dx, dy);
}

// The sum may pass 1 with a high strength; paint() clamps it.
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
            // In right-to-left text the later offset lies further left, hence the smaller x and
            // the absolute width.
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

// Defined here, where QTextLayout is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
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
    // Nothing is repainted: the counter only passes the request on, and the movement comes in
    // through setGlow.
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
    // Clamped before the comparison, so going from 1 to 1.5 counts as no change.
    glow = std::clamp(glow, 0.0, 1.0);
    if (glow == glow_)
        return;
    glow_ = glow;
    update();
    emit glowChanged();
}

void LookMarkedText::setWraps(bool on) {
    if (on == wraps_)
        return;
    wraps_ = on;
    layOut();
    emit wrapsChanged();
}

void LookMarkedText::setLineSpacing(double spacing) {
    if (spacing == lineSpacing_)
        return;
    lineSpacing_ = spacing;
    layOut();
    emit lineSpacingChanged();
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
    // The height has no part in where lines break or a text is cut.
    if (newGeometry.width() != oldGeometry.width())
        layOut();
}

void LookMarkedText::layOut() {
    // Wrapping, or the cut of a single line, follows the item's width once
    // it has one; the natural width sizes an item left to its implicit size.
    const double room = widthValid() ? width() - 2 * markRoomX : -1;
    std::vector<LookSpan> kept = keptLookSpans(text_, lookSpansFrom(spans_));
    shown_ = text_;
    // A room below zero means no width is set, or one smaller than the margins; the text then
    // stays whole.
    if (!wraps_ && room >= 0) {
        MiddleElided cut = middleElided(text_, kept, font_, room);
        shown_ = std::move(cut.text);
        kept = std::move(cut.spans);
    }
    // A line break of the text breaks the line as an editor's paragraph
    // does; in a text layout only the line separator does (same length, so
    // the spans' offsets stand).
    QString laid = shown_;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(laid, font_);
    QTextOption option;
    option.setWrapMode(wraps_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    double natural = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        if (room > 0)
            line.setLineWidth(room);
        if (line.lineNumber() > 0)
            y += lineSpacing_;
        line.setPosition(QPointF(0, y));
        y += line.height();
        natural = std::max(natural, line.naturalTextWidth());
    }
    layout->endLayout();
    // Must come before lookMarkRuns, which adds this position to bring the runs into item
    // coordinates.
    layout->setPosition(QPointF(markRoomX, markRoomY));
    // The implicit width asks for the whole text even while a cut form is shown; taken from the
    // cut form, it would keep an item sized by it from growing back.
    if (shown_ != text_)
        natural = oneLineWidth(text_, font_);
    lineCount_ = layout->lineCount();
    marks_ = lookMarkRuns(*layout, kept);
    layout_ = std::move(layout);
    // An item without a width of its own is resized by this, which can bring geometryChange and
    // layOut() back in. The layout and marks are therefore stored first, and the second pass ends
    // the matter by finding the same size.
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
    // The tint's own alpha scales the mark: a light rest of 0.16 at full glow is 0.36, and a
    // half-transparent tint makes it 0.18.
    fill.setAlphaF(float(std::clamp(lookMarkOpacity(rest, glow_), 0.0, 1.0) * tint_.alphaF()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    for (const QRectF& run : marks_)
        painter->drawRoundedRect(lookMarkRect(run, glow_), 4, 4);
    if (drawsText_) {
        painter->setPen(color_);
        // Drawn at the origin because the layout's position already holds the margins.
        layout_->draw(painter, QPointF(0, 0));
    }
}

} // namespace brx
