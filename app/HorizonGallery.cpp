// The gallery's pictures of the horizon scene: at the first run's start
// (dawn: the sun on the water, night sky and stars) and at its end (noon:
// the sun risen, full day), as the first run's header draws it, and the
// fixed dusk sky of a scene without a daylight.

#include "app/KitGallery.h"

namespace horizongallery {

// A still scene (no shimmer) 560 × `height` for `sunRise` and `daylight`.
ComponentCase scene(const char* state, const char* sunRise, const char* daylight, int height) {
    return {QStringLiteral("HorizonScene"), QString::fromLatin1(state), QString(), nullptr, QSize(),
            galleryQml("HorizonScene { width: 560; height: %1; sunRise: %2; daylight: %3; heldStill: true }\n")
                .arg(height)
                .arg(QLatin1String(sunRise), QLatin1String(daylight))};
}

const GalleryCases cases{[] {
    return std::vector<ComponentCase>{
        scene("dawn", "0", "0", 124),
        scene("noon", "0.72", "1", 124),
        scene("dusk-tall", "0.3", "undefined", 210),
    };
}};

} // namespace horizongallery
