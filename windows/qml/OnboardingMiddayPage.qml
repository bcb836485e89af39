import QtQuick
import Brenvix

// Whether Brenvix checks in once around midday: two numbered answers and the
// line that follows the one shown.
Column {
    id: root
    required property OnboardingFlow flow

    OnboardingMiddayView {
        id: view
        flow: root.flow
    }

    spacing: view.spacing

    Heading {
        width: root.width
        title: view.title
        detail: view.detail
    }

    Column {
        width: root.width
        spacing: view.tileSpacing
        // By count, so that a choice updates the tiles in place.
        Repeater {
            model: view.tiles.length
            delegate: ChoiceTile {
                required property int index
                readonly property var modelData: view.tiles[index]
                width: root.width
                symbol: modelData.symbol
                title: modelData.title
                detail: modelData.detail
                selected: modelData.selected
                number: modelData.number
                onChosen: view.chooseTile(number)
            }
        }
    }

    // The line of the answer shown; a change of answer fades the old line
    // into the new one.
    Item {
        width: root.width
        height: Math.max(yesLine.implicitHeight, noLine.implicitHeight)
        Reflection {
            id: yesLine
            width: parent.width
            visible: opacity > 0
            text: view.yesReflection
            opacity: view.answer ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
        Reflection {
            id: noLine
            width: parent.width
            visible: opacity > 0
            text: view.noReflection
            opacity: view.answer ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
    }
}
