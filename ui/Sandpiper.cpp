/*
 * Animates and paints a small shore bird as a function of time, in one of two scenes: running
 * along moving waves, or settling to sleep when `clear` is set. Key tables give its place over
 * time; sandpiperPose finds the segment around a moment, eases between its two keys and adds
 * stepping, pecking, looking and sleeping by segment number. The bedtime footprints are sampled
 * from those same poses once and then cut off at the time asked for. Painting takes a finished
 * pose and knows nothing of time, so the same time gives the same picture in whatever order frames
 * are drawn.
 */
#include "ui/Sandpiper.h"

#include "ui/ShoreKit.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <vector>

namespace brx {

namespace {


// Times must ascend, as the pose search takes the first later key. Two keys with the same x make
// the bird stand between them. The pose code names segments by index, so a key added or removed
// here shifts its pecks and looks. The y of 0 goes unread, because these keys follow the water.
constexpr std::array<SandpiperKey, 14> kWavesKeys{{
    {0, 0.34, 0, true},
    {1.6, 0.34, 0, true},
    {2.4, 0.48, 0, true},
    {3.6, 0.48, 0, true},
    {4.6, 0.38, 0, true},
    {7.8, 0.38, 0, true},
    {8.8, 0.54, 0, true},
    {11.6, 0.54, 0, true},
    {12.4, 0.44, 0, true},
    {13.6, 0.44, 0, true},
    {14.4, 0.58, 0, true},
    {15.6, 0.58, 0, true},
    {16.4, 0.48, 0, true},
    {18, 0.48, 0, true},
}};

// The same rules hold here, but y is used. Segment 3 (3.0 to 4.2 s) is the peck, 5 (5.4 to 6.9 s)
// the look and 7 (8.4 to 11.0 s) the falling asleep.
constexpr std::array<SandpiperKey, 8> kBedtimeKeys{{
    {0, 0.16, 0.6, false},
    {0.8, 0.16, 0.6, false},
    {3.0, 0.42, 0.62, false},
    {4.2, 0.42, 0.62, false},
    {5.4, 0.6, 0.58, false},
    {6.9, 0.6, 0.58, false},
    {8.4, 0.5, 0.8, false},
    {11.0, 0.5, 0.8, false},
}};

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// t held to 0...end; a time that is not a number is the end.
double held(double t, double end) { return std::isnan(t) ? end : std::clamp(t, 0.0, end); }

// Two dips in one second: 1 at c = 0.25 and 0.75, and 0 at the start, middle and end, so the head
// neither jumps into the peck nor out of it.
double peckAt(double c) { return c > 0 && c < 1 ? 0.5 - 0.5 * std::cos(4 * std::numbers::pi * c) : 0; }

struct Prints {
    std::vector<double> times;
    std::vector<Footprint> prints;
};

const Prints& bedtimePrints() {
    // Built on first use and never changed after, which keeps the spans handed out by
    // sandpiperFootprints valid.
    static const Prints prints = [] {
        Prints out;
        bool first = true;
        for (int k = 0;; ++k) {
            const double t = k * 0.16;
            if (t >= kBedtimeRunEnd)
                break;
            const SandpiperPose pose = sandpiperPose(true, t);
            if (!pose.walking)
                continue;
            // The times ascend and match the prints index by index, as the cut by time needs. The
            // side changes only when a print is made, so left and right still alternate across a
            // pause.
            out.times.push_back(t);
            out.prints.push_back({pose.x, pose.y + (first ? -0.012 : 0.012), pose.facing});
            first = !first;
        }
        return out;
    }();
    return prints;
}

} // namespace

std::span<const SandpiperKey> sandpiperKeys(bool clear) {
    if (clear)
        return kBedtimeKeys;
    return kWavesKeys;
}

double sandpiperRunEnd(bool clear) { return clear ? kBedtimeRunEnd : kWavesRunEnd; }

double sandpiperWaterline(bool clear, double t) {
    const double tt = held(t, sandpiperRunEnd(clear));
    if (clear)
        return 0.36 + 0.01 * std::sin(2 * std::numbers::pi * tt / 5);
    // A swing of 0.09 every four seconds that fades out over the last two: one second before the
    // end its reach is 0.045, and at the end the line rests at 0.5.
    return 0.5 + 0.09 * std::min((kWavesRunEnd - tt) * 0.5, 1.0) * std::sin(2 * std::numbers::pi * tt * 0.25);
}

SandpiperPose sandpiperPose(bool clear, double t) {
    const std::span<const SandpiperKey> keys = sandpiperKeys(clear);
    const double tt = held(t, sandpiperRunEnd(clear));

    // Segment i runs from key i − 1 to key i; at a key's time the next one
    // applies.
    std::size_t i = keys.size() - 1;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].time > tt) {
            i = k;
            break;
        }
    const SandpiperKey& a = keys[i == 0 ? 0 : i - 1];
    const SandpiperKey& b = keys[i];
    const double local = tt - a.time;
    // The floor of 0.001 avoids dividing by zero when two keys share a time. Past the last key u
    // stays 1, which holds the bird there.
    const double u = clamp01(local / std::max(0.001, b.time - a.time));
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time covers
    // half.
    const double s = u * u * (3 - 2 * u);
    const bool water = a.followsWater || b.followsWater;
    const bool moving = std::abs(b.x - a.x) > 0.001 || (!water && std::abs(b.y - a.y) > 0.001);

    SandpiperPose p;
    p.x = a.x + (b.x - a.x) * s;
    // The larger of two distances wins: 0.1 past where the line was 0.35 s ago, or 0.07 past where
    // it is now. With the line at 0.50 then and 0.55 now, 0.60 and 0.62 give 0.62.
    p.y = water ? std::max(sandpiperWaterline(clear, tt - 0.35) + 0.1, sandpiperWaterline(clear, tt) + 0.07)
                : a.y + (b.y - a.y) * s;
    if (moving)
        p.facing = b.x >= a.x ? 1 : -1;
    else
        p.facing = i >= 2 && keys[i - 2].x > keys[i - 1].x ? -1 : 1;
    p.waterline = sandpiperWaterline(clear, tt);
    p.walking = moving && u < 1;

    const auto step = [&] {
        p.stride = std::sin(26 * tt);
        // Negative is up when drawn, so the body lifts twice in each full swing of the legs.
        p.hop = -0.8 * std::abs(p.stride);
    };
    if (clear) {
        if (p.walking)
            step();
        if (!moving && i == 3)
            p.peck = peckAt(local - 0.2);
        if (i == 5)
            p.looking = local > 0.2 && local < 1.3;
        if (i == 7) {
            // The body is down by 9.4 s, before the head starts to tuck at 9.6 s; the tuck ends at
            // 10.6 s.
            p.settle = clamp01((tt - 8.6) / 0.8);
            p.tuck = clamp01(tt - 9.6);
        }
        return p;
    }

    // A standing bird also steps while the line shifts by more than 0.004 in a tenth of a second,
    // since its y follows the water.
    const bool waterMoves = std::abs(sandpiperWaterline(false, tt) - sandpiperWaterline(false, tt - 0.1)) > 0.004;
    if (waterMoves || p.walking)
        step();
    if (moving)
        return p;
    if (i == 3 || i == 11 || i == 7) {
        // Segment 7 is longer and pecks late, from 10.5 to 11.5 s; the other two start 0.1 s in.
        // The feet are stilled during the dips.
        p.peck = peckAt(i == 7 ? local - 1.7 : local - 0.1);
        if (p.peck > 0)
            p.stride = p.hop = 0;
    }
    if (i == 5)
        p.looking = local > 1.8 && local < 3;
    if (i == 13)
        p.looking = local > 0.2 && local < 1.2;
    if (p.looking)
        p.stride = p.hop = p.peck = 0;
    return p;
}

std::span<const Footprint> sandpiperFootprints(bool clear, double t) {
    if (!clear)
        return {};
    const Prints& all = bedtimePrints();
    // Counts the prints made at or before t: none for a negative time, and all of them for one
    // past the end or not a number.
    const auto end = std::upper_bound(all.times.begin(), all.times.end(), t);
    return std::span<const Footprint>(all.prints.data(), std::size_t(end - all.times.begin()));
}

// Draws around the origin, with the standing feet at y = 0 and the beak towards +x. The pose's
// place and facing are not read, so moving, scaling and mirroring must already be in the painter's
// transform. Pen and brush are left changed.
void drawSandpiper(QPainter& p, const SandpiperPose& pose, bool night) {
    const QColor back = night ? sceneColor({0.43, 0.42, 0.48}) : sceneColor({0.71, 0.68, 0.63});
    const QColor wing = night ? sceneColor({0.33, 0.32, 0.38}) : sceneColor({0.56, 0.53, 0.49});
    const QColor belly = night ? sceneColor({0.79, 0.78, 0.84}) : sceneColor({0.99, 0.98, 0.97});
    const Paper::RGBA ink = night ? Paper::RGBA{0.1, 0.1, 0.14} : Paper::RGBA{0.18, 0.17, 0.16};
    // The body's height: -12 standing and -6 when settled, plus the hop. The rest of the bird
    // hangs on it, except the feet.
    const double b = 6 * pose.settle - 12 + pose.hop;
    if (pose.settle < 0.9) {
        p.setPen(QPen(sceneColor(ink, 1 - pose.settle), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const double footY = 3.6 * pose.settle;
        // The feet swing in opposition: a stride of 1 puts them at -4.6 and 4.6, and -1 crosses
        // them to 2.2 and -2.2.
        const QPointF left(-1.2 - 3.4 * pose.stride, footY), right(1.2 + 3.4 * pose.stride, footY);
        p.drawPolyline(QPolygonF{QPointF(-0.8, b + 3), left, left + QPointF(1.6, 0)});
        p.drawPolyline(QPolygonF{QPointF(0.8, b + 3), right, right + QPointF(1.6, 0)});
    }
    p.setPen(Qt::NoPen);
    p.setBrush(wing);
    p.drawPolygon(QPolygonF{QPointF(-6, b - 0.5), QPointF(-10.5, b - 2.2), QPointF(-6.5, b + 2)});
    p.setBrush(belly);
    p.drawEllipse(QRectF(-7.5, b - 4.5, 15, 9));
    p.setBrush(back);
    // Painted over the belly but ending higher, so the pale underside stays visible.
    p.drawEllipse(QRectF(-7.5, b - 5, 15, 6.5));
    p.setBrush(wing);
    p.drawEllipse(QRectF(-6.5, b - 3.6, 10, 4.4));
    if (pose.looking) {
        const double top = b - 5;
        p.setBrush(back);
        p.drawEllipse(QRectF(0.9, top - 3.6, 7.2, 7.2));
        p.setBrush(belly);
        p.drawEllipse(QRectF(1.9, top - 0.4, 5.2, 3.8));
        p.setBrush(sceneColor(ink));
        p.drawEllipse(QRectF(2.35, top - 1.1, 1.3, 1.3));
        p.drawEllipse(QRectF(5.35, top - 1.1, 1.3, 1.3));
        p.setPen(QPen(sceneColor(ink), 1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, top + 0.8), QPointF(4.5, top + 3.4));
        // The head seen from the front replaces the one in profile, so peck and tuck have no
        // effect while looking.
        return;
    }
    const double tuck = pose.tuck, peck = pose.peck;
    // Peck moves the head forward and down, then tuck blends the result towards a fixed place over
    // the back. Standing at full peck, the head is at (8.6, -9.8) and the beak's tip comes to
    // about y = -1.8, just above the feet.
    const double hx0 = 6 + 2.6 * peck, hx = hx0 + (2.2 - hx0) * tuck;
    const double hy0 = b - 4.5 + 6.7 * peck, hy = hy0 + (b - 4.2 - hy0) * tuck;
    // At full tuck the angle has a negative cosine, so the beak points back over the body,
    // shortened to 2.24 and faded to 0.3.
    const double a = 2.641592653589793 * tuck + (1 - tuck) * (0.12 + 1.15 * peck);
    const QPointF beakFrom(hx + 2.8 * std::cos(a), hy + 2.8 * std::sin(a));
    const double beak = (1 - 0.6 * tuck) * 5.6;
    p.setPen(QPen(sceneColor(ink, 1 - 0.7 * tuck), 1.05, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(beakFrom, beakFrom + QPointF(beak * std::cos(a), beak * std::sin(a)));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    // Drawn after the beak, whose root starts 2.8 from the centre and is hidden under this radius
    // of 3.4.
    p.drawEllipse(QPointF(hx, hy), 3.4, 3.4);
    p.setBrush(belly);
    p.drawEllipse(QRectF(hx - 1.2, hy - 0.2, 4.4, 3.4));
    if (tuck > 0.6) {
        QPainterPath lid;
        lid.moveTo(hx + 0.2, hy - 0.6);
        lid.quadTo(QPointF(hx + 1.2, hy + 0.4), QPointF(hx + 2.2, hy - 0.6));
        p.setPen(QPen(sceneColor(ink), 0.7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lid);
    } else {
        p.setBrush(sceneColor(ink));
        p.drawEllipse(QRectF(hx + 0.5, hy - 1.6, 1.5, 1.5));
        p.setBrush(QColor::fromRgbF(1, 1, 1, 0.9f));
        p.drawEllipse(QRectF(hx + 0.9, hy - 1.4, 0.5, 0.5));
    }
}

} // namespace brx
