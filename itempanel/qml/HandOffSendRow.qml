import QtQuick
import QtQuick.Layouts
import Brenvix

// The row that sends a hand-off note: "Send to Ana" with its key, "Write it
// in Gmail instead" when the note can go that way, and who Brenvix waits on
// once it has gone.
RowLayout {
    id: root

    required property HandOffRowsView view

    spacing: view.handOffSpacing

    PanelButton {
        id: sendButton
        objectName: "sendHandOff"
        kind: root.view.sendKind
        size: root.view.buttonSize
        enabled: root.view.sendEnabled
        text: root.view.sendTitle
        help: root.view.sendHelp
        Layout.alignment: Qt.AlignVCenter
        onClicked: root.view.send()
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Row {
                id: label
                anchors.centerIn: parent
                spacing: root.view.labelSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: sendButton.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: sendButton.look.ink
                    font.pointSize: Theme.textSize(sendButton.look.font, Theme.typeSize) * Theme.pointScale
                    font.weight: sendButton.look.weight
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.sendKey
                    textFormat: Text.PlainText
                    opacity: root.view.keyOpacity
                    color: sendButton.look.ink
                    font.pointSize: Theme.textSize(root.view.keyFont, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
    }

    PanelButton {
        objectName: "handOffInGmail"
        visible: root.view.offersGmail
        kind: root.view.gmailKind
        size: root.view.buttonSize
        text: root.view.gmailTitle
        help: root.view.gmailHelp
        Layout.alignment: Qt.AlignVCenter
        onClicked: root.view.writeInGmail()
    }

    Text {
        objectName: "waitsText"
        text: root.view.waitsText
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.inkSecondary
        font.pointSize: Theme.textSize(root.view.waitsFont, Theme.typeSize) * Theme.pointScale
        leftPadding: root.view.waitsPadding
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
    }
}
