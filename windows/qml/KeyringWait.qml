import QtQuick
import Brenvix

// In place of the list while the saved files wait for their key
// (windows/KeyringWait.h): what Brenvix waits for, and "Try again" once the
// keyring gave no key.
Rectangle {
    id: root
    property KeyringWaitModel wait: null

    visible: root.wait !== null && root.wait.shown
    color: Paper.listOpaqueSurface

    // Nothing under it takes a press or a key while it shows.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(root.wait ? root.wait.layout.width : 520, root.width - 48)
        spacing: root.wait ? root.wait.layout.spacing : 12

        Text {
            objectName: "keyringWaitTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.wait ? root.wait.title : ""
            color: Theme.primary
            font: Theme.glassFont(Theme.Title, Font.DemiBold, -1, Theme.typeSize)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "keyringWaitDetail"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.wait ? root.wait.detail : ""
            color: Theme.secondary
            font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
        }
        Item {
            width: parent.width
            height: tryAgain.visible ? tryAgain.implicitHeight + (root.wait ? root.wait.layout.spacing : 12) : 0
            PrimaryButton {
                id: tryAgain
                objectName: "keyringTryAgain"
                visible: root.wait !== null && root.wait.tryAgainShown
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                text: root.wait ? root.wait.tryAgainLabel : ""
                help: root.wait ? root.wait.tryAgainHelp : ""
                tint: Paper.sea
                onClicked: root.wait.tryAgain()
            }
        }
        Text {
            objectName: "keyringWaitNotice"
            width: parent.width
            topPadding: root.wait ? root.wait.layout.noticeGap : 20
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.wait ? root.wait.notice : ""
            color: Theme.primary
            font: Theme.glassFont(Theme.Callout, -1, -1, Theme.typeSize)
        }
    }
}
