import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The prep buttons of a meeting or a person: the lead (a label while a prep
// runs, else the main button) and the extras beside it; a meeting's prep
// steps open in a popover under the row.
Item {
    id: root

    property PrepControlsModel controls

    implicitWidth: row.implicitWidth + row.spacing + extras.implicitWidth
    implicitHeight: Math.max(row.implicitHeight, extras.implicitHeight)

    Component.onCompleted: if (root.controls) root.controls.shown()

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.controls ? root.controls.spacing : 0

        PrimaryLabel {
            visible: root.controls !== null && root.controls.leadIsLabel
            anchors.verticalCenter: parent.verticalCenter
            title: root.controls ? root.controls.leadText : ""
            symbol: root.controls ? root.controls.leadSymbol : ""
            color: Paper.sea
            size: Theme.captionSize
            weight: Font.Normal
        }
        SoftButton {
            visible: root.controls !== null && !root.controls.leadIsLabel && root.controls.leadSoft
            anchors.verticalCenter: parent.verticalCenter
            text: root.controls ? root.controls.leadText : ""
            symbol: root.controls ? root.controls.leadSymbol : ""
            help: root.controls ? root.controls.leadHelp : ""
            tint: Paper.sea
            onClicked: root.controls.runLead()
        }
        QuietButton {
            visible: root.controls !== null && !root.controls.leadIsLabel && !root.controls.leadSoft
            anchors.verticalCenter: parent.verticalCenter
            text: root.controls ? root.controls.leadText : ""
            symbol: root.controls ? root.controls.leadSymbol : ""
            help: root.controls ? root.controls.leadHelp : ""
            tint: Paper.sea
            onClicked: root.controls.runLead()
        }
    }
    CardExtras {
        id: extras
        x: row.width + row.spacing
        width: Math.max(0, root.width - x)
        anchors.verticalCenter: parent.verticalCenter
        extras: root.controls ? root.controls.extras : []
        onTriggered: (title, choice) => root.controls.runExtra(title)
    }

    // The meeting's steps sheet, made while it is open.
    Loader {
        active: root.controls !== null && root.controls.sheet !== null
        sourceComponent: Item {
            C.Popup {
                parent: root
                y: root.height + 4
                visible: true
                padding: 0
                closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
                onClosed: root.controls.closeSheet()
                background: Rectangle {
                    radius: 12
                    color: Paper.panelOpaqueSurface
                    border.color: Theme.hairline
                }
                contentItem: PrepStepsSheet { sheet: root.controls.sheet }
            }
        }
    }
}
