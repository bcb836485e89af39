/*
 * Turns a pill, the short status the app shows, into the texts and the icon that stand for it. The
 * picture is settled first, as a symbol, an optional dot and up to three characters of count; the
 * layout then places these in a square of a given size, and the renderer paints them. Because
 * picture and layout are plain values worked out apart from the painting, the same picture can be
 * drawn at each icon size.
 */
#include "shell/MenuBarLabel.h"

#include "shared/BrandMark.h"
#include "ui/MenuTitles.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

namespace brx {

namespace {

const QString kMark = QStringLiteral("brenvix.mark");

// The count a pill's text starts with ("3", "12 left", "2 agents need you"),
// or none.
std::optional<qint64> leadingCount(const QString& text) {
    // The digits must be followed by a space or the end of the text, so "12 left" gives 12 while
    // "12:30" gives nothing.
    static const QRegularExpression count(QStringLiteral("^([0-9]+)(?: |$)"));
    const QRegularExpressionMatch m = count.match(text);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    // A number too large for 64 bits fails to convert and counts as none.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The symbols, on the mark's 24-unit grid.
QPainterPath videoSymbol() {
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 6.5, 13.5, 11), 2.2, 2.2);
    // The first point is repeated at the end because addPolygon doesn't close the outline, and the
    // rim is stroked along it.
    path.addPolygon(QPolygonF({{16.5, 10.5}, {22, 7}, {22, 17}, {16.5, 13.5}, {16.5, 10.5}}));
    return path;
}

QPainterPath terminalSymbol() {
    QPainterPath outer, inner, prompt, cursor;
    outer.addRoundedRect(QRectF(2, 3.5, 20, 17), 2.5, 2.5);
    inner.addRoundedRect(QRectF(3.8, 5.3, 16.4, 13.4), 1.2, 1.2);
    QPainterPath chevron;
    chevron.moveTo(6.5, 9);
    chevron.lineTo(10, 12);
    chevron.lineTo(6.5, 15);
    QPainterPathStroker stroker;
    stroker.setWidth(1.8);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The renderer fills paths, so the open chevron is turned into an outline 1.8 units wide, the
    // same thickness as the frame left between `outer` and `inner`.
    prompt = stroker.createStroke(chevron);
    cursor.addRoundedRect(QRectF(11.5, 14.1, 6, 1.8), 0.9, 0.9);
    return outer.subtracted(inner).united(prompt).united(cursor);
}

QPainterPath moonSymbol() {
    // The shading circle lies up and to the right and reaches past the disc's edge, so subtracting
    // it leaves a crescent open on that side.
    QPainterPath disc, shade;
    disc.addEllipse(QPointF(12, 12), 9, 9);
    shade.addEllipse(QPointF(16.5, 8), 7.5, 7.5);
    return disc.subtracted(shade);
}

} // namespace

QString shell::pillLabelText(const Pill& pill) {
    if (pill.text.isEmpty()) return {};
    return pill.hasNew ? pill.text + QStringLiteral(" \u2022") : pill.text;
}

QString shell::pillToolTip(const Pill& pill) {
    const QString text = pillLabelText(pill);
    if (text.isEmpty()) return QStringLiteral("Brenvix");
    // Tooltips guess whether their text is rich. Text that looks like markup is escaped and
    // wrapped, so that its characters are shown as written.
    if (Qt::mightBeRichText(text)) return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
    return text;
}

QString shell::pillMenuLine(const Pill& pill) {
    const QString text = pillLabelText(pill);
    if (text.isEmpty()) return QStringLiteral("Brenvix");
    return menuTitle(text);
}

shell::PillPicture shell::pillPicture(const Pill& pill) {
    PillPicture picture;
    // A symbol that has no drawing here falls back to the mark. A new one must be added both to
    // this test and to pillSymbolPath.
    const bool drawn = pill.symbol == QLatin1String("video") || pill.symbol == QLatin1String("terminal") ||
                       pill.symbol == QLatin1String("moon");
    picture.symbol = drawn ? pill.symbol : kMark;
    picture.newDot = pill.hasNew;
    // A meeting's text holds its title and its time: no count there.
    if (pill.symbol != QLatin1String("video")) {
        // Zero or no count leaves the badge out; 99 is shown as it is and 100 becomes "99+".
        if (const std::optional<qint64> n = leadingCount(pill.text); n && *n > 0)
            picture.digits = *n > 99 ? QStringLiteral("99+") : QString::number(*n);
    }
    return picture;
}

shell::PillLayout shell::pillLayout(const PillPicture& picture, int size) {
    const qreal s = size;
    PillLayout layout;
    layout.symbol = QRectF(0, 0, s, s);
    if (picture.newDot) {
        const qreal d = s * 0.375;
        layout.dot = QRectF(s - d, 0, d, d);
    }
    if (!picture.digits.isEmpty()) {
        const qreal h = s * 0.5;
        // The badge is half the icon high and widens by half its height for each further
        // character. At size 16 it is 8 wide for "3", 12 for "12" and 16 for "99+", the full
        // width.
        const qreal w = std::min(s, h * (1 + 0.5 * qreal(picture.digits.size() - 1)));
        layout.badge = QRectF(s - w, s - h, w, h);
    }
    return layout;
}

QColor shell::pillInk() { return QColor(255, 255, 255); }
QColor shell::pillRim() { return QColor(0, 0, 0, 150); }
QColor shell::pillDigitInk() { return QColor(28, 36, 48); }

QPainterPath shell::pillSymbolPath(const QString& symbol, const QRectF& rect) {
    if (symbol == QLatin1String("video")) return BrandMark::grid(rect).map(videoSymbol());
    if (symbol == QLatin1String("terminal")) return BrandMark::grid(rect).map(terminalSymbol());
    if (symbol == QLatin1String("moon")) return BrandMark::grid(rect).map(moonSymbol());
    return BrandMark::path(rect);
}

QImage shell::renderPill(const PillPicture& picture, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const PillLayout layout = pillLayout(picture, size);
    // Each part gets a dark rim outside its edge, then its fill.
    const qreal rim = std::max(1.0, size / 16.0);
    // The pen is twice the rim's width because a stroke is centred on the edge: the fill painted
    // afterwards covers the inner half and leaves one rim outside. At size 16 the rim is 1 pixel,
    // at 48 it is 3.
    const QPen rimPen(pillRim(), 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto rimmed = [&](const QPainterPath& path, const QColor& fill) {
        painter.strokePath(path, rimPen);
        painter.fillPath(path, fill);
    };
    // The symbol keeps clear of the rim at the icon's edge.
    rimmed(pillSymbolPath(picture.symbol, layout.symbol.adjusted(rim, rim, -rim, -rim)), pillInk());
    if (!layout.dot.isEmpty()) {
        QPainterPath dot;
        dot.addEllipse(layout.dot.adjusted(rim, rim, -rim, -rim));
        rimmed(dot, BrandMark::sunColor());
    }
    if (!layout.badge.isEmpty()) {
        // Painted after the symbol, so the badge and its own rim cover whatever lies beneath the
        // digits.
        const QRectF r = layout.badge.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2);
        QPainterPath badge;
        badge.addRoundedRect(r, r.height() / 2, r.height() / 2);
        rimmed(badge, BrandMark::sunColor());
        QFont font;
        // setPixelSize needs a size above zero, which the lower bound ensures for very small
        // icons.
        font.setPixelSize(std::max(1, int(r.height() * 0.85)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(pillDigitInk());
        painter.drawText(r, Qt::AlignCenter, picture.digits);
    }
    // Painting is finished before the image is returned, while the painter still has it as its
    // device.
    painter.end();
    return image;
}

QIcon shell::pillIcon(const PillPicture& picture) {
    QIcon icon;
    // Each size is drawn on its own instead of scaled from one picture, so the rim keeps at least
    // a full pixel at the small ones.
    for (const int size : {16, 22, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(renderPill(picture, size)));
    return icon;
}

} // namespace brx
