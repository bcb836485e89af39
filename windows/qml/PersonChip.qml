import QtQuick
import QtQuick.Templates as T
import Brenvix

// A person on a capsule: a face, the name and a plus (or, once the person
// comes first, a cross and the dusk tint). A click asks the page to put the
// person first or take them back out; the chip shows what it is given.
// `look`: "glass" or "plain" in the full first run (from the look it is
// drawn in), "simple" in the simple look's.
T.AbstractButton {
    id: root

    property string name
    property bool selected: false
    property string look: Environment.glassSea ? "glass" : "plain"
    signal toggled()

    hoverEnabled: true
    padding: 0
    leftPadding: chip.leadingPadding
    rightPadding: chip.trailingPadding
    topPadding: chip.verticalPadding
    bottomPadding: chip.verticalPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: chip.accessibleName
    Accessible.selected: root.selected
    onClicked: root.toggled()

    PointingHand {}

    PersonChipLook {
        id: chip
        name: root.name
        selected: root.selected
        style: root.look
    }
    // The ink the kit writes in on a dusk-tinted chip, which reads in
    // every look.
    KitLook {
        id: duskChip
        style: KitLook.Chip
        tint: Paper.dusk
    }
    PlainToolTip {
        visible: root.hovered
        text: chip.toolTip
    }

    background: Rectangle {
        radius: height / 2
        color: root.selected ? Qt.rgba(Paper.dusk.r, Paper.dusk.g, Paper.dusk.b, chip.selectedFill) : Theme.hoverWash
        border.width: 1
        border.color: root.selected ? Qt.rgba(Paper.dusk.r, Paper.dusk.g, Paper.dusk.b, chip.selectedStroke) : Theme.hairline
        Behavior on color {
            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
    }
    contentItem: Row {
        spacing: chip.spacing
        Item {
            width: chip.faceSize
            height: chip.faceSize
            anchors.verticalCenter: parent.verticalCenter
            Text {
                anchors.centerIn: parent
                visible: chip.faceSymbol !== ""
                text: Kit.glyph(chip.faceSymbol)
                textFormat: Text.PlainText
                color: root.selected ? duskChip.ink : Theme.secondary
                font.pointSize: chip.faceGlyphSize(Theme.typeSize) * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Avatar {
                anchors.fill: parent
                visible: chip.faceSymbol === ""
                name: root.name
                size: chip.faceSize
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: chip.nameSize(Theme.typeSize) * Theme.pointScale
            font.weight: Font.Medium
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph(chip.trailingSymbol)
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: chip.trailingGlyphSize(Theme.typeSize) * Theme.pointScale
            font.weight: Font.Bold
        }
    }
}
