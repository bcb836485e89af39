import QtQuick
import QtQuick.Templates as T
import Brenvix

// The words of one of the list's quiet lines, with their symbol: pressed,
// they open the line's menu under them.
//   QuietLineButton { symbol: ...; summary: ...; help: ...; choices: [...] }
T.AbstractButton {
    id: root

    property string symbol
    property string summary
    property string help
    property var choices: []
    property real menuWidth: 320

    // The menu comes from its file the first time it opens: a line that is
    // never pressed makes none, and its window's first frame reads none.
    function openMenu() {
        if (!menu.item)
            menu.setSource("../../ui/qml/PopUpMenu.qml", {
                width: Qt.binding(() => root.menuWidth),
                // A menu of a line leaves the panel as it is behind it.
                dim: false,
                choices: Qt.binding(() => root.choices)
            })
        menu.item.openUnder(root, PopUpMenus.Left)
    }

    hoverEnabled: true
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 6
    Accessible.name: summary
    T.ToolTip.visible: hovered && help !== ""
    T.ToolTip.text: help
    T.ToolTip.delay: Theme.toolTipDelay
    PointingHand {}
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

    Loader { id: menu }
}
