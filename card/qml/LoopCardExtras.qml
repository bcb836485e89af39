import QtQuick
import Brenvix

// The extras at the end of a card's action row, over the width it is
// given: a spacer of at least 4 points, then the kit's extras view lined
// up at the right end. The list is the card's (LoopCardChoices): the
// general row's extras, or with `waits` those of the waits row; a pick
// runs on the card's item.
Item {
    id: root

    property LoopCardChoices choices: null
    property bool waits: false
    readonly property real spacer: 4

    implicitWidth: extras.implicitWidth + spacer
    implicitHeight: extras.implicitHeight

    CardExtras {
        id: extras
        width: Math.max(0, root.width - root.spacer)
        x: root.width - implicitWidth
        anchors.verticalCenter: parent.verticalCenter
        extras: !root.choices ? [] : root.waits ? root.choices.waitsExtras : root.choices.extras
        onTriggered: (title, choice) => {
            if (!root.choices)
                return
            if (root.waits)
                root.choices.runWaitsExtra(title, choice)
            else
                root.choices.runExtra(title, choice)
        }
    }
}
