import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The quiet line of the follow-ups let go without the user: the summary
// opens the menu that waits on each again; the cross hides the note.
Item {
    id: root
    property LetGoLineModel line: null

    readonly property bool shown: line !== null && line.shown
    implicitWidth: row.implicitWidth
    implicitHeight: shown ? row.implicitHeight : 0
    opacity: shown ? 1 : 0
    visible: opacity > 0
    // Fades as it comes and goes, not as it is first drawn.
    property bool settled: false
    Component.onCompleted: settled = true
    Behavior on opacity { enabled: root.settled; PanelAnimation {} }
    Accessible.role: Accessible.Grouping

    // Opens the menu of the follow-ups let go.
    function openMenu() { menu.openUnder(review, PopUpMenus.Left) }

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.line ? root.line.spacing : 0

        T.AbstractButton {
            id: review
            anchors.verticalCenter: parent.verticalCenter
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
                opacity: review.hovered ? 0.8 : 1
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            onClicked: root.openMenu()
        }

        IconButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.line ? root.line.dismissSymbol : ""
            help: root.line ? root.line.dismissHelp : ""
            scale: root.line ? root.line.dismissScale : 1
            onClicked: root.line.dismiss()
        }
    }

    PopUpMenu {
        id: menu
        width: root.line ? root.line.menuWidth : implicitWidth
        // A menu of a line leaves the panel as it is behind it.
        dim: false
        choices: root.line === null ? [] : [{ header: root.line.menuHeader }].concat(
            root.line.entries.map(e => ({ title: e.title, help: e.help, run: () => root.line.waitAgain(e.id) })))
    }
}
