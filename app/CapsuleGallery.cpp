#include "app/KitGallery.h"

// The gallery's pictures of the item panel's capsule buttons: the panel
// buttons in every kind and size, the word buttons on glass in a bar and on
// the page, and the panel's pills in both places.

namespace capsule {

// Each kind in a row: the three sizes at rest, then a regular one pressed
// and one disabled.
const char* kPanelButtons = R"(Column {
    spacing: 10
    Repeater {
        model: [
            { kind: CapsuleLook.Quiet, title: "Later", symbol: "clock" },
            { kind: CapsuleLook.Tint, title: "Draft a reply", symbol: "sparkles" },
            { kind: CapsuleLook.Primary, title: "Send", symbol: "paperplane" },
            { kind: CapsuleLook.Chosen, title: "Tomorrow", symbol: "" }
        ]
        Row {
            required property var modelData
            spacing: 8
            PanelButton { kind: parent.modelData.kind; text: parent.modelData.title; symbol: parent.modelData.symbol }
            PanelButton { kind: parent.modelData.kind; size: CapsuleLook.Small; text: parent.modelData.title }
            PanelButton { kind: parent.modelData.kind; size: CapsuleLook.Mini; text: parent.modelData.title }
            PanelButton { kind: parent.modelData.kind; text: "Pressed"; down: true }
            PanelButton { kind: parent.modelData.kind; text: "Not now"; enabled: false }
        }
    }
})";

// Word buttons in a bar of actions on glass.
const char* kWordsInBar = R"(Rectangle {
    width: bar.implicitWidth + 36; height: 64
    color: Paper.seaWash
    GlassPane {
        x: 12; y: 12; width: bar.implicitWidth + 12; height: 40
        Row {
            id: bar
            x: 6; y: 6
            spacing: 2
            GlassWordButton { text: "Reply" }
            GlassWordButton { text: "Later"; active: true }
            GlassWordButton { text: "Done"; down: true }
            GlassWordButton { symbol: "ellipsis"; Accessible.name: "More" }
            GlassWordButton { text: "Send"; enabled: false }
        }
    }
})";

// Word buttons placed on the page of an open item, under its title.
const char* kWordsOnPage = R"(Rectangle {
    width: row.implicitWidth + 56; height: 112
    color: Paper.seaWash
    GlassPane {
        x: 12; y: 12; width: row.implicitWidth + 32; height: 88
        Text {
            x: 16; y: 14
            text: "Ana: can we move Thursday?"
            textFormat: Text.PlainText
            color: Paper.ink
            font.pointSize: Theme.textSize(Theme.Headline, Theme.typeSize) * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Row {
            id: row
            x: 16; y: 44
            spacing: 4
            GlassWordButton { place: CapsuleLook.OnPage; text: "Reply" }
            GlassWordButton { place: CapsuleLook.OnPage; text: "Later"; active: true }
            GlassWordButton { place: CapsuleLook.OnPage; text: "Done"; down: true }
            GlassWordButton { place: CapsuleLook.OnPage; symbol: "ellipsis"; Accessible.name: "More" }
            GlassWordButton { place: CapsuleLook.OnPage; text: "Send"; enabled: false }
        }
    }
})";

// The action row's pills, chosen and not, in a bar and on the page.
const char* kPills = R"(Column {
    spacing: 10
    Repeater {
        model: [CapsuleLook.Bar, CapsuleLook.OnPage]
        Row {
            required property int modelData
            spacing: 6
            ItemPill { place: parent.modelData; text: "In an hour"; symbol: "clock" }
            ItemPill { place: parent.modelData; text: "Tomorrow"; symbol: "sunrise"; chosen: true }
            ItemPill { place: parent.modelData; text: "Next week"; down: true }
            ItemPill { place: parent.modelData; text: "Someday"; enabled: false }
        }
    }
})";

std::vector<ComponentCase> capsuleGalleryCases() {
    return {
        {QStringLiteral("PanelButtons"),
         QStringLiteral("kinds-sizes"),
         {},
         nullptr,
         {},
         galleryQml(kPanelButtons)},
        {QStringLiteral("GlassWordButton"), QStringLiteral("bar"), {}, nullptr, {}, galleryQml(kWordsInBar)},
        {QStringLiteral("GlassWordButton"),
         QStringLiteral("onPage"),
         {},
         nullptr,
         {},
         galleryQml(kWordsOnPage)},
        {QStringLiteral("ItemPill"), QStringLiteral("bar-and-onPage"), {}, nullptr, {}, galleryQml(kPills)},
    };
}

const GalleryCases capsuleCases{capsuleGalleryCases};

} // namespace capsule
