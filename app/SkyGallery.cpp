// The gallery's pictures of the skies: the horizon header at each sky phase
// of the gallery's day (morning, afternoon, dusk, a night with the moon up),
// at sunrise, and over the still sea with today's shells; the sky's life at
// night (a shooting star) and on New Year's Eve (the bursts); the moon in its
// phases; and the fixed star field.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "ui/DayLight.h"
#include "ui/HorizonHeader.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"

namespace skygallery {

using brx::DayPhase;
using brx::SkyPhase;
using brx::Timestamp;

// The first moment of the gallery's day, in ten-minute steps, that `fits`,
// `after` minutes on; else the day at `fallbackHour`.
template <typename Fits> Timestamp firstMoment(Fits fits, double after, int fallbackHour, int days = 1) {
    for (int d = 0; d < days; ++d)
        for (Timestamp t = galleryDayAt(0) + d * 86400.0; t < galleryDayAt(23, 50) + d * 86400.0; t = t + 600)
            if (fits(t))
                return t + after * 60;
    return galleryDayAt(fallbackHour);
}

brx::Sky::Place place() { return brx::Sky::place(); }
SkyPhase skyAt(Timestamp t) { return brx::skyPhaseAt(t, place().latitude, place().longitude); }
DayPhase dayAt(Timestamp t) { return brx::dayPhase(t, place().latitude, place().longitude); }

Timestamp morning() {
    return firstMoment([](Timestamp t) { return skyAt(t) == SkyPhase::morning && dayAt(t) == DayPhase::day; }, 60, 9);
}
Timestamp afternoon() {
    return firstMoment([](Timestamp t) { return t >= galleryDayAt(15) && skyAt(t) == SkyPhase::afternoon; }, 0, 15);
}
Timestamp dusk() {
    return firstMoment([](Timestamp t) { return skyAt(t) == SkyPhase::dusk && dayAt(t) == DayPhase::dusk; }, 20, 20);
}
Timestamp sunrise() {
    return firstMoment([](Timestamp t) { return dayAt(t) == DayPhase::dawn; }, 40, 6);
}
// A night of the month with the moon well up.
Timestamp night() {
    return firstMoment(
        [](Timestamp t) {
            const auto arc = brx::moonArc(t, place().latitude, place().longitude);
            return dayAt(t) == DayPhase::night && arc && *arc > 0.3 && *arc < 0.7;
        },
        0, 23, 28);
}

std::vector<brx::Shell> shells(Timestamp now) {
    const std::pair<brx::Shell::Kind, const char*> made[] = {{brx::Shell::Kind::scallop, "Replied to Priya"},
                                                             {brx::Shell::Kind::pearl, "Sent the board numbers"},
                                                             {brx::Shell::Kind::snail, "Tomás signed the lease"}};
    std::vector<brx::Shell> out;
    int i = 0;
    for (const auto& [kind, line] : made) {
        brx::Shell s;
        s.id = QStringLiteral("shell:%1").arg(i);
        s.kind = kind;
        s.line = QString::fromUtf8(line);
        s.detail = QStringLiteral("Sent");
        s.closedAt = now - 3600.0 * (3 - i);
        out.push_back(s);
        ++i;
    }
    return out;
}

ComponentCase headerCase(const char* state, Timestamp (*when)(), bool stillWater = false) {
    return {QStringLiteral("HorizonHeader"), QString::fromLatin1(state), {},
            [when, stillWater](QObject& owner) {
                const Timestamp now = when();
                brx::AppModel* model = galleryDayModel(owner, now);
                auto* header = new brx::HorizonHeaderModel(*model, nullptr, &owner);
                // No surprise: every picture of a state is the same.
                header->setDraw([](Timestamp, DayPhase, bool, bool) { return std::optional<brx::Surprise>(); });
                brx::HorizonHeaderModel::Given given;
                given.title = stillWater ? QStringLiteral("All clear") : QStringLiteral("Good morning, Ana");
                given.subtitle = stillWater ? QStringLiteral("Three things done today · nothing waits on you")
                                            : QStringLiteral("3 replies and a review before your 10:30 with Priya");
                given.stillWater = stillWater;
                if (stillWater) {
                    given.shells = shells(now);
                    given.clearedAt = now - 600;
                }
                header->give(std::move(given));
                return QVariantMap{{QStringLiteral("header"), QVariant::fromValue(header)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property HorizonHeaderModel header
    color: Theme.windowPaper
    width: 560
    height: shown.height
    HorizonHeader { id: shown; width: 560; header: root.header }
})")};
}

// A night sky for the pictures of its parts.
const char* const kNightSky = R"(Rectangle {
    width: 560; height: 200
    gradient: Gradient {
        GradientStop { position: 0; color: "#0e1430" }
        GradientStop { position: 0.5; color: "#1b2448" }
        GradientStop { position: 1; color: "#2c3560" }
    }
    %1
})";

ComponentCase nightCase(const char* view, const char* state, const char* body) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {}, nullptr, {},
            galleryQml(QString::fromLatin1(kNightSky).arg(QLatin1String(body)).toUtf8().constData())};
}

const GalleryCases cases{[] {
    return std::vector<ComponentCase>{
        headerCase("morning", morning),
        headerCase("afternoon", afternoon),
        headerCase("dusk", dusk),
        headerCase("night", night),
        headerCase("sunrise", sunrise),
        headerCase("still-water", afternoon, true),
        nightCase("SkyLife", "night",
                  "SkyLife { anchors.fill: parent; phase: 3; reduceMotion: true\n"
                  "          Component.onCompleted: showFrameAt(1.85, true) }"),
        nightCase("SkyLife", "new-year",
                  "SkyLife { anchors.fill: parent; phase: 3; fireworks: true; reduceMotion: true\n"
                  "          Component.onCompleted: showFrameAt(3.3) }"),
        nightCase("MoonView", "phases",
                  "Row { anchors.centerIn: parent; spacing: 4\n"
                  "    Repeater { model: [0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875]\n"
                  "        MoonView { required property var modelData; width: 64; height: 64; size: 36;"
                  " phase: modelData } } }"),
        nightCase("StarField", "default", "StarField { anchors.fill: parent; count: 34 }"),
    };
}};

} // namespace skygallery
