#include "ui/ShoreKit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QDateTime>
#include <QVariantMap>
#include <cmath>
#include <numbers>

namespace brx {

namespace {


QFont sayingFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

std::vector<Shell> shellsFromVariant(const QVariantList& list) {
    std::vector<Shell> out;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        Shell s;
        s.id = m.value(QStringLiteral("id")).toString();
        s.kind = Shell::Kind(std::clamp(m.value(QStringLiteral("kind")).toInt(), 0, 3));
        s.line = m.value(QStringLiteral("line")).toString();
        s.detail = m.value(QStringLiteral("detail")).toString();
        s.closedAt = Timestamp::fromUnixSeconds(double(m.value(QStringLiteral("closedAt")).toDateTime().toMSecsSinceEpoch()) / 1000);
        out.push_back(std::move(s));
    }
    return out;
}

QVariantList shellsToVariant(const std::vector<Shell>& shells) {
    QVariantList out;
    for (const Shell& s : shells)
        out.push_back(QVariantMap{
            {QStringLiteral("id"), s.id},
            {QStringLiteral("kind"), int(s.kind)},
            {QStringLiteral("line"), s.line},
            {QStringLiteral("detail"), s.detail},
            {QStringLiteral("closedAt"),
             QDateTime::fromMSecsSinceEpoch(qint64(std::llround(s.closedAt.unixSeconds() * 1000)))},
        });
    return out;
}

QColor sceneColor(const Paper::RGBA& c, double opacity) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(std::clamp(c.alpha * opacity, 0.0, 1.0)));
}

SandColors sandColors(DayPhase phase, bool dark) {
    if (dark || phase == DayPhase::night)
        return {{0.365, 0.337, 0.306}, {0.282, 0.259, 0.235}};
    if (phase == DayPhase::dawn || phase == DayPhase::dusk)
        return {{0.910, 0.808, 0.706}, {0.800, 0.682, 0.573}};
    return {{0.914, 0.863, 0.761}, {0.804, 0.733, 0.612}};
}

SeaColors seaColors(DayPhase phase, bool dark) {
    if (dark || phase == DayPhase::dusk || phase == DayPhase::night)
        return {Paper::RGBA::bytes(24, 38, 74), Paper::RGBA::bytes(12, 19, 40)};
    return {Paper::RGBA::bytes(157, 194, 220), Paper::RGBA::bytes(114, 153, 186)};
}

QPainterPath shorelinePath(const QRectF& rect, double y, double phase) {
    QPainterPath path;
    for (int k = 0; k <= 40; ++k) {
        const double u = k / 40.0;
        const double dy = 2.2 * std::sin(2 * std::numbers::pi * 2.5 * u + phase) + 0.9 * std::sin(2 * std::numbers::pi * 6 * u + 1.7 * phase);
        const QPointF point(rect.left() + rect.width() * u, y + dy);
        if (k == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

void drawShell(QPainter& painter, Shell::Kind kind, QPointF centre, double scale, double turn, bool night) {
    painter.save();
    painter.translate(centre);
    painter.rotate(turn);
    painter.scale(scale, scale);
    const double dim = night ? 0.7 : 1;
    painter.setPen(QPen(sceneColor({0.55, 0.42, 0.36}, dim), 0.6));
    switch (kind) {
    case Shell::Kind::scallop: {
        QPainterPath fan;
        fan.moveTo(0, 3);
        fan.arcTo(QRectF(-5, -5, 10, 10), 200, -220);
        fan.closeSubpath();
        painter.setBrush(sceneColor({0.98, 0.80, 0.70}, dim));
        painter.drawPath(fan);
        for (int r = -2; r <= 2; ++r)
            painter.drawLine(QPointF(0, 3), QPointF(2.2 * r, -3.6 + 0.25 * r * r));
        break;
    }
    case Shell::Kind::pearl:
        painter.setBrush(sceneColor({0.96, 0.95, 0.93}, dim));
        painter.drawEllipse(QPointF(0, 0), 3.2, 3.2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, float(0.9 * dim)));
        painter.drawEllipse(QPointF(-1, -1), 0.9, 0.9);
        break;
    case Shell::Kind::snail: {
        painter.setBrush(sceneColor({0.86, 0.70, 0.52}, dim));
        painter.drawEllipse(QPointF(0, 0), 4.2, 3.6);
        QPainterPath spiral;
        for (int k = 0; k <= 24; ++k) {
            const double a = k * 0.5, r = 3.4 * (1 - k / 26.0);
            const QPointF p(r * std::cos(a), r * std::sin(a) * 0.86);
            if (k == 0)
                spiral.moveTo(p);
            else
                spiral.lineTo(p);
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(spiral);
        break;
    }
    case Shell::Kind::glass:
        painter.setBrush(sceneColor({0.55, 0.80, 0.74}, 0.85 * dim));
        painter.drawRoundedRect(QRectF(-3.4, -2.6, 6.8, 5.2), 1.8, 1.8);
        break;
    }
    painter.restore();
}

void drawSeasonVisitor(QPainter& painter, Season season, QPointF foot, double scale, bool night) {
    painter.save();
    painter.translate(foot);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    const double dim = night ? 0.75 : 1;
    if (season == Season::winter) {
        painter.setBrush(sceneColor({0.97, 0.98, 1.0}, dim));
        painter.drawEllipse(QPointF(0, -5), 5, 5);
        painter.drawEllipse(QPointF(0, -13), 3.6, 3.6);
        painter.setBrush(sceneColor({0.93, 0.52, 0.30}, dim));
        painter.drawPolygon(QPolygonF{QPointF(0.8, -13), QPointF(4.5, -12.4), QPointF(0.8, -12)});
        painter.setBrush(sceneColor({0.15, 0.15, 0.18}));
        painter.drawEllipse(QPointF(-1.1, -14), 0.5, 0.5);
        painter.drawEllipse(QPointF(1.1, -14), 0.5, 0.5);
    } else {
        painter.setBrush(sceneColor({0.93, 0.50, 0.16}, dim));
        painter.drawEllipse(QRectF(-6, -9, 12, 9));
        painter.setBrush(sceneColor({0.30, 0.45, 0.22}, dim));
        painter.drawRect(QRectF(-0.7, -11, 1.4, 2.4));
        painter.setBrush(sceneColor({1.0, 0.85, 0.35}, night ? 1 : 0.8));
        painter.drawPolygon(QPolygonF{QPointF(-3.4, -5.6), QPointF(-1.6, -5.6), QPointF(-2.5, -7)});
        painter.drawPolygon(QPolygonF{QPointF(1.6, -5.6), QPointF(3.4, -5.6), QPointF(2.5, -7)});
    }
    painter.restore();
}

QRectF sayingFrame(const QString& text, QPointF centre, double maxWidth) {
    const QFontMetricsF metrics(sayingFont());
    const double pad = 8;
    const QRectF textRect = metrics.boundingRect(QRectF(0, 0, std::max(1.0, maxWidth - 2 * pad), 1000),
                                                 Qt::TextWordWrap | Qt::AlignHCenter, text);
    const QSizeF size(std::min(maxWidth, textRect.width() + 2 * pad), textRect.height() + 2 * 5);
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void drawSaying(QPainter& painter, const QString& text, const QRectF& frame, bool dark) {
    painter.save();
    painter.setPen(QPen(sceneColor(Paper::resolve(Paper::Role::rule, {.dark = dark})), 0.8));
    painter.setBrush(sceneColor(Paper::resolve(Paper::Role::card, {.dark = dark}), 0.96));
    painter.drawRoundedRect(frame, 9, 9);
    painter.setFont(sayingFont());
    painter.setPen(sceneColor(Paper::resolve(Paper::Role::ink, {.dark = dark})));
    painter.drawText(frame.adjusted(8, 5, -8, -5), Qt::TextWordWrap | Qt::AlignCenter, text);
    painter.restore();
}

} // namespace brx
