/*
 * Chooses among several wordings of one line the first that fits a kept height, and works out that
 * height. The free functions measure with font metrics and hold no state; WholeLineFit offers them
 * to QML, where a changed input leads to a refit.
 */
#include "people/WholeLine.h"

#include <QFontMetricsF>
#include <QRectF>
#include <algorithm>

namespace brx::people {

namespace {

// The text's height wrapped freely at `width`.
double wrappedHeight(const QFontMetricsF& metrics, const QString& text, double width) {
    // At least 1 wide, so a width of 0 still wraps, and so tall that the height sets no limit.
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, text).height();
}

// `lines` must not be empty, because of front(); both callers check first.
double keptHeight(const QFontMetricsF& metrics, const QStringList& lines, double width) {
    const double twoLines = wrappedHeight(metrics, QStringLiteral("M\nM"), width);
    return std::min(wrappedHeight(metrics, lines.front(), width), twoLines);
}

} // namespace

int wholeLineIndex(const QStringList& lines, const QFont& font, double width) {
    if (lines.isEmpty())
        return -1;
    const QFontMetricsF metrics(font);
    const double kept = keptHeight(metrics, lines, width);
    // The slack absorbs rounding. With 40 kept, heights of 60, 40 and 20 give index 1.
    for (int i = 0; i < lines.size(); ++i)
        if (wrappedHeight(metrics, lines[i], width) <= kept + 0.01)
            return i;
    return int(lines.size()) - 1;
}

double wholeLineHeight(const QStringList& lines, const QFont& font, double width) {
    return lines.isEmpty() ? 0 : keptHeight(QFontMetricsF(font), lines, width);
}

} // namespace brx::people

namespace brx {

void WholeLineFit::setLines(const QStringList& lines) {
    if (lines == lines_)
        return;
    lines_ = lines;
    // Sent before the refit: a handler still reads the old text and height until fitChanged.
    emit linesChanged();
    refit();
}

void WholeLineFit::setFont(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    emit fontChanged();
    refit();
}

void WholeLineFit::setWidth(double width) {
    if (width == width_)
        return;
    width_ = width;
    emit widthChanged();
    refit();
}

void WholeLineFit::refit() {
    const int index = people::wholeLineIndex(lines_, font_, width_);
    QString text = index < 0 ? QString() : lines_[index];
    const double height = people::wholeLineHeight(lines_, font_, width_);
    if (text == text_ && height == height_)
        return;
    // Both are stored before the one signal they share, so a handler reads a matching pair.
    text_ = std::move(text);
    height_ = height;
    emit fitChanged();
}

} // namespace brx
