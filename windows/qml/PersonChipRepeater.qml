import QtQuick
import Brenvix

// One list of a people page's chips, for the flow it stands in: each chip
// its row of `rows`, so that a chip that comes fades in, and one that goes
// (taken out, or put first and so moving to the other list) fades out where
// it stood before its row goes. The chips there when the page opens are simply there.
//   FlowLayout { PersonChipRepeater { rows: <PersonChipRows>; selected: true; look: "simple"; onToggled: ... } }
Repeater {
    id: root

    required property PersonChipRows rows
    property bool selected: false
    property string look: Environment.glassSea ? "glass" : "plain"
    // The chip's key (chosen chips) and its place among the people to tap.
    signal toggled(string key, int pick)

    property bool settled: false
    Component.onCompleted: Qt.callLater(() => root.settled = true)

    model: rows
    delegate: PersonChip {
        id: chip
        required property string rowId
        required property string key
        required property int pick
        required property bool leaving
        required name

        selected: root.selected
        look: root.look
        enabled: !leaving
        onToggled: root.toggled(key, pick)

        LeavingFade {
            target: chip
            leaving: chip.leaving
            arrives: root.settled
            onEnded: root.rows.exitEnded(chip.rowId)
        }
    }
}
