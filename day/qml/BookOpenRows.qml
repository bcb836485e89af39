import QtQuick
import Brenvix

// The rows of the still-open list: the first `shown` of `rows`, the rest
// folded away. A row that the show-more button brings or takes folds open
// or shut and fades, in the page's animation; the rows under it follow.
Column {
    id: root
    // BookOpenRowModels, every row of the list.
    required property var rows
    required property int shown
    // The space above each row but the first.
    property real rowSpacing: 0

    Repeater {
        model: root.rows
        delegate: Item {
            id: slot
            required property var modelData
            required property int index
            readonly property real gap: index > 0 ? root.rowSpacing : 0
            readonly property real reach: modelData.layout.padX
            property real openness: index < root.shown ? 1 : 0
            Behavior on openness { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

            width: root.width
            height: (gap + row.implicitHeight) * openness
            visible: openness > 0
            enabled: index < root.shown
            opacity: openness
            // Folding, the row is cut at the slot's edge; its hover wash
            // reaches into the margin, so the cut does too.
            Item {
                x: -slot.reach
                width: slot.width + 2 * slot.reach
                height: slot.height
                clip: slot.openness < 1
                BookOpenRow {
                    id: row
                    objectName: "bookOpenRow"
                    x: slot.reach
                    y: slot.gap
                    width: slot.width
                    row: slot.modelData
                }
            }
        }
    }
}
