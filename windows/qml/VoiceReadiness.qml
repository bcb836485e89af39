import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The line that says voice typing is warming up or ready; nothing until the
// setup is done and after the first few dictations.
VoiceGroup {
    id: root
    required property VoiceSetupView setup
    visible: setup.readinessShown
    height: visible ? implicitHeight : 0

    VoiceGroupRow {
        look: root.look
        height: Math.max(root.look.groupRowHeight, lines.implicitHeight)
        Accessible.role: Accessible.StaticText
        Accessible.name: root.setup.readinessTitle + ", " + root.setup.readinessNote
        Item {
            id: symbol
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            C.BusyIndicator {
                visible: root.setup.warming
                running: visible
                anchors.centerIn: parent
                width: 18
                height: 18
            }
            Text {
                visible: !root.setup.warming
                anchors.centerIn: parent
                text: Kit.glyph("checkmark.circle.fill")
                textFormat: Text.PlainText
                color: (Paper.dark ? root.setup.doneGreen : root.setup.doneGreenOnLight)
                font.pointSize: 16 * Theme.pointScale
            }
        }
        Column {
            id: lines
            anchors.left: symbol.right
            anchors.leftMargin: root.setup.stepSpacing
            anchors.right: parent.right
            anchors.rightMargin: root.setup.stepSpacing
            anchors.verticalCenter: parent.verticalCenter
            topPadding: 8
            bottomPadding: 8
            spacing: 2
            Text {
                width: parent.width
                text: root.setup.readinessTitle
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: 14.5 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: root.setup.readinessNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font.pointSize: 13.5 * Theme.pointScale
            }
        }
    }
}
