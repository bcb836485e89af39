/*
 * Works out the opacities, row tint and header inset that GlassKit hands to QML. Pressed wins over
 * hovered, and selected over hovering. The inset without arguments measures the application's font
 * at two sizes and passes the heights to the other overload.
 */
#include "ui/GlassControls.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

namespace brx {

double skyPillFillOpacity(bool pressed, bool hovered) { return pressed ? 0.7 : hovered ? 0.9 : 1; }

double skyPillOpacity(bool enabled) { return enabled ? 1 : 0.6; }

QColor flatRowFill(const QColor& inkSoft, bool selected, bool hovering) {
    QColor fill = inkSoft;
    fill.setAlphaF(selected ? 0.12f : hovering ? 0.06f : 0.f);
    return fill;
}

double lineHeight(double ascent, double descent, double leading) { return ascent + descent + leading; }

// Heights of 16.2 and 27.1 give 96 − 17 − 3 − 28 = 48.
double growingHeaderTop(double h13, double h22) { return 96 - std::ceil(h13) - 3 - std::ceil(h22); }

double growingHeaderTop() {
    const auto height = [](double points) {
        QFont font = QGuiApplication::font();
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font);
        return lineHeight(metrics.ascent(), metrics.descent(), metrics.leading());
    };
    return growingHeaderTop(height(13), height(22));
}

} // namespace brx
