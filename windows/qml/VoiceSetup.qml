import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The checklist of what voice typing needs: a row per step with its mark,
// its title, and while it is missing its button or the download's bar.
VoiceGroup {
    id: root
    required property VoiceSetupView setup

    Component.onCompleted: setup.refreshMicrophone()
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                root.setup.refreshMicrophone()
        }
    }

    Repeater {
        model: root.setup.steps
        delegate: VoiceGroupRow {
            id: row
            required property var modelData
            required property int index
            look: root.look
            height: Math.max(root.look.groupRowHeight, titles.implicitHeight + 16)
            Accessible.role: Accessible.Grouping
            Accessible.name: modelData.accessibleName

            Text {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(row.modelData.done ? "checkmark.circle.fill" : "circle")
                textFormat: Text.PlainText
                color: row.modelData.done ? (Paper.dark ? root.setup.doneGreen : root.setup.doneGreenOnLight) : Paper.inkSoft
                font.pointSize: 16 * Theme.pointScale
                Accessible.ignored: true
            }
            Column {
                id: titles
                anchors.left: mark.right
                anchors.leftMargin: root.setup.stepSpacing
                anchors.right: control.left
                anchors.rightMargin: root.setup.stepSpacing
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Paper.ink
                    font.pointSize: 14.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    visible: row.modelData.note.length > 0
                    width: parent.width
                    text: row.modelData.note
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.inkSoft
                    font.pointSize: 12 * Theme.pointScale
                }
            }
            Item {
                id: control
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: childrenRect.height
                SoftButton {
                    visible: row.modelData.button.length > 0
                    text: row.modelData.button
                    tint: Paper.ink
                    onClicked: root.setup.act(row.index)
                }
                Row {
                    visible: row.modelData.downloading
                    spacing: root.setup.percentGap
                    C.ProgressBar {
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.setup.barWidth
                        from: 0
                        to: 1
                        value: row.modelData.progress
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.percent
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font.pointSize: 12 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
