/*
 * Draws a fixed show of rockets as a function of the time in seconds, keeping no state, so frames
 * may be drawn in any order or repeated. Each rocket climbs for kRise and then bursts for kBurst,
 * and their overlapping turns fill the time from 0.2 to 10 s without a gap. fireworksShowAt uses
 * the same bounds as the drawing, so it tells when a frame would be empty.
 */
#include "ui/SkyFireworks.h"

#include <QColor>
#include <QDateTime>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brx {

namespace {

struct Rocket {
    // The moment of the burst, not of leaving the ground: the climb takes the 0.6 s before it.
    double launch;
    double x;     // share of the width
    double burst; // share of the height
};
constexpr std::array<Rocket, 7> kRockets{{{0.8, 0.30, 0.34},
                                          {2.0, 0.68, 0.24},
                                          {3.1, 0.50, 0.40},
                                          {4.6, 0.22, 0.22},
                                          {5.8, 0.80, 0.36},
                                          {7.2, 0.44, 0.20},
                                          {8.5, 0.62, 0.30}}};

constexpr double kRise = 0.6;
constexpr double kBurst = 1.5;

QColor rocketColor(int i, double opacity) {
    static constexpr std::array<std::array<double, 3>, 4> colours{
        {{1, 0.82, 0.45}, {1, 0.55, 0.62}, {0.55, 0.92, 0.82}, {1, 1, 1}}};
    // There are fewer colours than rockets, so the fifth rocket begins again with the first one's.
    const auto& c = colours[size_t(i % 4)];
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(std::clamp(opacity, 0.0, 1.0)));
}

} // namespace

bool fireworksShowAt(double seconds) {
    return std::any_of(kRockets.begin(), kRockets.end(), [seconds](const Rocket& r) {
        const double a = seconds - r.launch;
        return a > -kRise && a < kBurst;
    });
}

void drawFireworks(QPainter& painter, double W, double H, double t) {
    if (!std::isfinite(t) || !fireworksShowAt(t))
        return;
    constexpr double pi = std::numbers::pi;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(kRockets.size()); ++i) {
        const Rocket& r = kRockets[size_t(i)];
        const double a = t - r.launch;
        const double x = r.x * W;
        const double y0 = r.burst * H;
        if (a > -kRise && a < 0) {
            // Runs from the bottom edge at -kRise to the burst height at 0: with H 100 and burst
            // 0.34, a = -0.3 gives 67.
            const double y = H + (y0 - H) * (a / kRise + 1);
            painter.setPen(QPen(rocketColor(i, 0.6), 1, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(x, std::min(y + 12, H)), QPointF(x, y));
            continue;
        }
        if (a < 0 || a >= kBurst)
            continue;
        const double f = 1 - a / kBurst;
        // Fast at first, then slowing: halfway, at a = 0.75, f is 0.5 and the rings have 78% of
        // their radius, while the sparks have sunk by 2.8.
        const double g = 1 - std::pow(f, 2.2);
        const double droop = 5 * a * a;
        if (a < 0.3) {
            QRadialGradient flash(QPointF(x, y0), 9);
            flash.setColorAt(0, rocketColor(i, 0.5 * (1 - a / 0.3)));
            flash.setColorAt(1, rocketColor(i, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(flash);
            painter.drawEllipse(QPointF(x, y0), 9, 9);
        }
        struct Ring {
            int sparks;
            double radius;
        };
        constexpr std::array<Ring, 2> rings{{{18, 24}, {9, 13}}};
        for (int ring = 0; ring < 2; ++ring) {
            const double R = rings[size_t(ring)].radius * g;
            const int n = rings[size_t(ring)].sparks;
            for (int j = 0; j < n; ++j) {
                // Turning each rocket by i radians and the inner ring by 0.4 more keeps the bursts
                // from looking alike.
                const double angle = 2 * pi * j / n + i + 0.4 * ring;
                const double cs = std::cos(angle), sn = std::sin(angle);
                const QPointF tip(x + R * cs, y0 + R * sn + droop);
                const QPointF tail(x + 0.82 * R * cs, y0 + 0.82 * R * sn + 0.8 * droop);
                painter.setPen(QPen(rocketColor(i, 0.5 * f), 0.8, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(tail, tip);
                painter.setPen(Qt::NoPen);
                painter.setBrush(rocketColor(i, f));
                painter.drawEllipse(tip, 1, 1);
            }
        }
    }
    painter.restore();
}

} // namespace brx
