import QtQuick
import QtQuick.Layouts
import Brenvix

// One left-out entry: a Slack mark, the sender, a button to open it where
// it came from and "Bring in"; under them the subject and the detail.
Rectangle {
    id: root
    required property LeftOutLineModel line
    required property string entryId
    required property string sender
    required property string subject
    required property string detail
    required property bool slack
    required property string openHelp
    required property string bringInHelp

    implicitWidth: 420
    implicitHeight: body.implicitHeight + 10
    radius: 8
    color: Theme.hoverWash
    Accessible.role: Accessible.Grouping
    Accessible.name: root.sender

    Column {
        id: body
        x: 8
        y: 5
        width: root.width - 16
        spacing: 1

        RowLayout {
            width: body.width
            spacing: 6
            Text {
                visible: root.slack
                text: Kit.glyph("number")
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: 9.5 * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.name: root.line.slackLabel
            }
            Text {
                Layout.fillWidth: true
                Layout.rightMargin: 6
                text: root.sender
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.primary
                font.pointSize: 12.5 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            IconButton {
                symbol: "arrow.up.forward.square"
                help: root.openHelp
                onClicked: root.line.openOriginal(root.entryId)
            }
            SoftButton {
                tint: Paper.sea
                text: root.line.bringInTitle
                help: root.bringInHelp
                onClicked: root.line.bringIn(root.entryId)
            }
        }
        Text {
            width: body.width
            text: root.subject
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Text {
            visible: root.detail !== ""
            width: body.width
            text: root.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
