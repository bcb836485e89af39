import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The quiet line of the cards set aside for later: the summary opens the
// menu that brings any of them back, focused.
Item {
    id: root
    property SnoozedLineModel line: null

    readonly property bool shown: line !== null && line.shown
    implicitWidth: button.implicitWidth
    implicitHeight: shown ? button.implicitHeight : 0
    opacity: shown ? 1 : 0
    visible: opacity > 0
    // Fades as it comes and goes, not as it is first drawn.
    property bool settled: false
    Component.onCompleted: settled = true
    Behavior on opacity { enabled: root.settled; PanelAnimation {} }

    // Opens the menu of the cards set aside.
    function openMenu() { menu.openUnder(button, PopUpMenus.Left) }

    T.AbstractButton {
        id: button
        anchors.horizontalCenter: parent.horizontalCenter
        hoverEnabled: true
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight + 6
        Accessible.name: root.line ? root.line.summary : ""
        C.ToolTip.visible: hovered
        C.ToolTip.text: root.line ? root.line.help : ""
        C.ToolTip.delay: 500
        contentItem: Text {
            id: label
            text: root.line ? Kit.glyph(root.line.symbol) + "  " + root.line.summary : ""
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            color: Theme.inkSecondary
            opacity: button.hovered ? 0.8 : 1
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        onClicked: root.openMenu()
    }

    PopUpMenu {
        id: menu
        width: root.line ? root.line.menuWidth : implicitWidth
        // A menu of a line leaves the panel as it is behind it.
        dim: false
        choices: root.line === null ? [] : [{ header: root.line.menuHeader }].concat(
            root.line.entries.map(e => ({
                title: e.title, detail: e.detail, help: e.help, run: () => root.line.bringBack(e.id)
            })))
    }
}
