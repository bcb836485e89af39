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

    // A row per step, kept while the steps change, so that a step coming
    // done moves: its mark cross-fades and its control fades out.
    Repeater {
        model: root.setup.steps.length
        delegate: VoiceGroupRow {
            id: row
            required property int index
            readonly property var modelData: root.setup.steps[index] || ({})
            look: root.look
            height: Math.max(root.look.groupRowHeight, titles.implicitHeight + 16)
            Accessible.role: Accessible.Grouping
            Accessible.name: modelData.accessibleName

            ChangingText {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(row.modelData.done ? "checkmark.circle.fill" : "circle")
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
                ChangingText {
                    width: parent.width
                    text: row.modelData.title || ""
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
                // As wide as what shows (both while one fades into the
                // other), each standing at the trailing edge.
                width: Math.max(stepButton.visible ? stepButton.width : 0, progress.visible ? progress.width : 0)
                height: Math.max(stepButton.visible ? stepButton.height : 0, progress.visible ? progress.height : 0)
                // The ink pill: white words on ink by day, ink on white at night.
                InkPill {
                    id: stepButton
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // Kept with its word while it fades out.
                    readonly property string asked: row.modelData.button || ""
                    readonly property bool shown: asked.length > 0
                    property string word
                    Component.onCompleted: word = asked
                    onAskedChanged: if (shown) word = asked
                    visible: opacity > 0
                    enabled: shown
                    opacity: shown ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                    text: word
                    onClicked: if (shown) root.setup.act(row.index)
                }
                Row {
                    id: progress
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: row.modelData.downloading ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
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
