import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The line that says voice typing is warming up or ready; nothing until the
// setup is done and after the first few dictations. It fades in and out,
// keeping its words while it goes, and fades its new words in as the
// engine turns warm.
VoiceGroup {
    id: root
    required property VoiceSetupView setup
    readonly property bool shown: setup.readinessShown
    property string title
    property string note
    property bool warming
    function keep() {
        if (!shown)
            return
        if (warming !== setup.warming && title !== "")
            lineFade.restart()
        title = setup.readinessTitle
        note = setup.readinessNote
        warming = setup.warming
    }
    Component.onCompleted: keep()
    Connections {
        target: root.setup
        function onChanged() { root.keep() }
    }
    opacity: shown ? 1 : 0
    visible: opacity > 0
    height: visible ? implicitHeight : 0
    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

    NumberAnimation {
        id: lineFade
        target: line
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }

    VoiceGroupRow {
        id: line
        look: root.look
        height: Math.max(root.look.groupRowHeight, lines.implicitHeight)
        Accessible.role: Accessible.StaticText
        Accessible.name: root.title + ", " + root.note
        Item {
            id: symbol
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            C.BusyIndicator {
                Accessible.ignored: true
                visible: root.warming
                running: visible
                anchors.centerIn: parent
                width: 18
                height: 18
            }
            Text {
                Accessible.ignored: true
                visible: !root.warming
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
                Accessible.ignored: true
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: 14.5 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                Accessible.ignored: true
                width: parent.width
                text: root.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font.pointSize: 13.5 * Theme.pointScale
            }
        }
    }
}
