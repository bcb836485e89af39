import QtQuick
import Brenvix

// The role page of the first run: what fills most of the user's day, six
// tiles (keys 1 to 6) and, once one is chosen, what Brenvix does for it.
Column {
    id: root

    required property OnboardingFlow flow

    spacing: page.layout.spacing

    OnboardingRoles {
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
            delegate: ChoiceTile {
                required property var modelData
                width: (tiles.width - tiles.columnSpacing) / tiles.columns
                symbol: modelData.symbol
                title: modelData.title
                number: modelData.number
                selected: modelData.selected
                onChosen: page.choose(modelData.role)
            }
        }
    }

    Reflection {
        id: sentence
        width: root.width
        visible: page.sentence !== ""
        text: page.sentence
        // A new role's sentence fades in over the old one.
        readonly property string shownFor: page.role
        property bool made: false
        onShownForChanged: if (made) fade.restart()
        Component.onCompleted: made = true
    }
    NumberAnimation {
        id: fade
        target: sentence
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }
}
