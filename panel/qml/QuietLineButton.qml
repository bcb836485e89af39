import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The words of one of the list's quiet lines, with their symbol: pressed,
// they open the line's menu under them.
//   QuietLineButton { symbol: ...; summary: ...; help: ...; choices: [...] }
T.AbstractButton {
    id: root

    property string symbol
    property string summary
    property string help
    property alias choices: menu.choices
    property real menuWidth: 320

    function openMenu() { menu.openUnder(root, PopUpMenus.Left) }

    hoverEnabled: true
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 6
    Accessible.name: summary
    C.ToolTip.visible: hovered && help !== ""
    C.ToolTip.text: help
    C.ToolTip.delay: 500
    contentItem: Text {
        id: label
        text: root.symbol === "" ? root.summary : Kit.glyph(root.symbol) + "  " + root.summary
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        color: Theme.inkSecondary
        opacity: root.hovered ? 0.8 : 1
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    onClicked: openMenu()

    PopUpMenu {
        id: menu
        width: root.menuWidth
        // A menu of a line leaves the panel as it is behind it.
        dim: false
    }
}
