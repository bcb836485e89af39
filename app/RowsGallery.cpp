// The gallery's pictures of the voice wave, row keys, row menus and the
// keyboard shortcuts sheet.

#include "app/KitGallery.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Person.h"
#include "ui/RowMenus.h"
#include "ui/ShortcutsSheet.h"
#include "ui/VoiceWave.h"
#include <optional>
#include <vector>

namespace rowsgallery {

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

// A row menu, open, over a space that holds it.
QString openMenu(int width, int height) {
    return galleryQml(R"(import QtQuick.Window
Item {
    id: root
    required property QtObject menu
    width: %1
    height: %2
    readonly property var shownIn: Window.window
    onShownInChanged: if (shownIn) Qt.callLater(shown.open)
    RowMenu {
        id: shown
        menu: root.menu
    }
})")
        .arg(width)
        .arg(height);
}

QString sheetView() {
    return galleryQml(R"(ShortcutsView {
    required property ShortcutsSheet rows
    sheet: rows
})");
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
    const QString menu = QStringLiteral("menu");
    auto person = [menu](brx::Person who) {
        return [menu, who](QObject& owner) {
            return QVariantMap{
                {menu, QVariant::fromValue(new brx::PersonContextMenu(who, [] {}, &owner))}};
        };
    };
    auto item = [menu](bool withPlace) {
        return [menu, withPlace](QObject& owner) {
            auto* model = brx::newModel(&owner);
            coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
            brx::Loop l;
            l.id = QStringLiteral("gmail:7");
            l.source = brx::LoopSource::gmail;
            l.kind = brx::LoopKind::reply;
            l.status = brx::LoopStatus::open;
            l.title = QStringLiteral("Contract draft for the Zürich office");
            l.counterpart = withPlace ? QStringLiteral("Jonas Weber") : QString();
            if (withPlace)
                l.link = brx::Url(QStringLiteral("https://example.com/t/7"));
            return QVariantMap{{menu, QVariant::fromValue(new brx::ItemContextMenu(*model, l, [] {}, &owner))}};
        };
    };
    const QString rows = QStringLiteral("rows");
    auto sheet = [rows](std::optional<std::vector<brx::ShortcutRow>> given, bool full) {
        return [rows, given, full](QObject& owner) {
            auto* s = new brx::ShortcutsSheet(&owner);
            s->setFullLook(full);
            if (given)
                s->setRows(*given);
            return QVariantMap{{rows, QVariant::fromValue(s)}};
        };
    };
    const std::vector<brx::ShortcutRow> one{{{QStringLiteral("9"), QStringLiteral("1")}, QStringLiteral("Keys in the other order: no dash")}};
    return {
        {QStringLiteral("ItemContextMenu"), QStringLiteral("place-and-person"), {}, item(true), {}, openMenu(280, 290)},
        {QStringLiteral("ItemContextMenu"), QStringLiteral("bare"), {}, item(false), {}, openMenu(280, 230)},
        {QStringLiteral("PersonContextMenu"), QStringLiteral("person"), {},
         person({QStringLiteral("Ana Lima"), QStringLiteral("ana+work@x.com"), std::nullopt}), {}, openMenu(260, 150)},
        {QStringLiteral("PersonContextMenu"), QStringLiteral("company"), {},
         person({QStringLiteral("Acme <b>Corp</b>"), QStringLiteral("sales@acme.com"), QStringLiteral("acme.com")}), {},
         openMenu(260, 120)},
        {QStringLiteral("PersonContextMenu"), QStringLiteral("no-address"), {},
         person({QStringLiteral("Jonas"), std::nullopt, std::nullopt}), {}, openMenu(260, 120)},
        {QStringLiteral("ShortcutsView"), QStringLiteral("simple"), {}, sheet(std::nullopt, false), {}, sheetView()},
        {QStringLiteral("ShortcutsView"), QStringLiteral("full"), {}, sheet(std::nullopt, true), {}, sheetView()},
        {QStringLiteral("ShortcutsView"), QStringLiteral("empty"), {}, sheet(std::vector<brx::ShortcutRow>{}, false), {},
         sheetView()},
        {QStringLiteral("ShortcutsView"), QStringLiteral("one-row"), {}, sheet(one, false), {}, sheetView()},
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

} // namespace rowsgallery
