// The gallery's pictures of the voice wave, row keys, row menus and the
// keyboard shortcuts sheet.

#include "app/KitGallery.h"
#include "ui/VoiceWave.h"

namespace {

// The wave sits on a dark pill, as in the dictation pill and the voice page.
QString waveOnPill(const QString& wave) {
    return galleryQml(R"(Rectangle {
    id: pill
    %1
    width: shown.width + 28
    height: 40
    radius: 20
    color: "#1d2733"
    VoiceWave {
        id: shown
        anchors.centerIn: parent
        wave: pill.wave
    }
})")
        .arg(wave);
}

QString waveIn(const char* mode) {
    return waveOnPill(QStringLiteral(
                          "property VoiceWaveBars wave: VoiceWaveBars { mode: VoiceWaveBars.%1; count: 24; height: 22 }")
                          .arg(QLatin1String(mode)));
}

std::vector<ComponentCase> rowsGalleryCases() {
    const QString wave = QStringLiteral("wave");
    auto live = [wave](QObject& owner) {
        auto* bars = new brx::VoiceWaveBars(&owner);
        bars->setCount(24);
        bars->setHeight(22);
        bars->setSamples({0.2, 0.3, 0.5, 0.62, 0.45, 0.3, 0.25, 0.4, 0.55, 0.7, 0.5, 0.35, 0.6});
        return QVariantMap{{wave, QVariant::fromValue(bars)}};
    };
    return {
        {QStringLiteral("VoiceWave"), QStringLiteral("live"), {}, live, {},
         waveOnPill(QStringLiteral("required property VoiceWaveBars wave"))},
        {QStringLiteral("VoiceWave"), QStringLiteral("working"), {}, nullptr, {}, waveIn("Working")},
        {QStringLiteral("VoiceWave"), QStringLiteral("done"), {}, nullptr, {}, waveIn("Done")},
        {QStringLiteral("VoiceWave"), QStringLiteral("failed"), {}, nullptr, {}, waveIn("Failed")},
        {QStringLiteral("RowKeysHint"), QStringLiteral("people"), {}, nullptr, {}, galleryQml(R"(RowKeysHint {
    width: 420
    text: "\u2191 \u2193 or J K to move, \u21A9 to open"
    back: "Today"
})")},
        {QStringLiteral("RowKeysHint"), QStringLiteral("long"), {}, nullptr, {}, galleryQml(R"(RowKeysHint {
    width: 300
    text: "A hint that runs on far longer than its strip has room for"
    back: "Back"
})")},
    };
}

const GalleryCases cases{rowsGalleryCases};

} // namespace
