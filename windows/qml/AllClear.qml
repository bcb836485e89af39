import QtQuick
import Brenvix

// The item pane with no item (windows/AllClear.h): the beach of a cleared
// list, and at its bottom "All clear", nothing while the inbox is read, or
// the button that connects an account.
Item {
    id: root
    property AllClearModel clear: null

    BeachScene {
        anchors.fill: parent
        clear: root.clear !== null && root.clear.clear
        closedToday: root.clear ? root.clear.closedToday : 0
        shells: root.clear ? root.clear.shells : []
        season: root.clear ? root.clear.season : -1
        now: root.clear ? root.clear.now : new Date()
        above: root.clear ? root.clear.above : 0
    }

    Rectangle {
        objectName: "allClearLabel"
        visible: root.clear !== null && root.clear.state === "clear"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.clear ? root.clear.bottomGap : 32
        width: label.implicitWidth + 32
        height: label.implicitHeight + 16
        radius: height / 2
        color: Theme.cardFill
        Text {
            id: label
            anchors.centerIn: parent
            text: root.clear ? root.clear.clearLabel : ""
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: 20 * Theme.pointScale
            font.weight: Font.Medium
        }
    }

    PrimaryButton {
        objectName: "connectAccount"
        visible: root.clear !== null && root.clear.state === "nothingConnected"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.clear ? root.clear.bottomGap : 32
        text: root.clear ? root.clear.connectTitle : ""
        help: root.clear ? root.clear.connectHelp : ""
        tint: Paper.sea
        onClicked: root.clear.connectAccount()
    }
}
