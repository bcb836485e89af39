import QtQuick
import Brenvix

// The places page of the first run: where people ask things of the user,
// six places to pick any of.
Column {
    id: root

    required property OnboardingFlow flow

    spacing: page.layout.spacing

    OnboardingPlaces {
        id: page
        flow: root.flow
    }

    Heading {
        width: root.width
        title: page.title
        detail: page.detail
    }

    Grid {
        id: tiles
        width: root.width
        columns: page.layout.columns
        columnSpacing: page.layout.gap
        rowSpacing: page.layout.gap
        Repeater {
            model: page.tiles
            delegate: SourceTile {
                required property var modelData
                width: (tiles.width - tiles.columnSpacing) / tiles.columns
                layout: page.layout
                symbol: modelData.symbol
                title: modelData.title
                detail: modelData.detail
                selected: modelData.selected
                help: modelData.help
                onClicked: page.toggle(modelData.key)
            }
        }
    }
}
