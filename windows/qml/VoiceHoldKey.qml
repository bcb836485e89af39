import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The hold key: "Hold", the key cap that opens the menu of keys, and the
// note about hands-free dictation.
VoiceGroup {
    id: root
    required property VoiceSetupView setup

    VoiceGroupRow {
        look: root.look
        height: Math.max(root.setup.holdRowHeight, holdRow.implicitHeight)
        Row {
            id: holdRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.setup.holdText
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: 15 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            KeyCap {
                id: cap
                anchors.verticalCenter: parent.verticalCenter
                label: root.setup.keyCapLabel
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: root.setup.keyMenuTitle + ", " + root.setup.keyCapLabel
                // The menu's button: the keyboard and a screen reader open
                // it as the pointer does.
                Accessible.onPressAction: cap.openMenu()
                activeFocusOnTab: true
                Keys.onSpacePressed: cap.openMenu()
                Keys.onReturnPressed: cap.openMenu()
                function openMenu() { keyMenu.popup(cap, 0, cap.height) }
                border.color: activeFocus ? Paper.ink
                                          : Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.28)
                C.ToolTip.visible: capHover.hovered
                C.ToolTip.text: root.setup.keyMenuHelp
                HoverHandler { id: capHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: cap.openMenu() }
                C.Menu {
                    id: keyMenu
                    title: root.setup.keyMenuTitle
                    Repeater {
                        model: root.setup.keyLabels
                        delegate: C.MenuItem {
                            required property string modelData
                            required property int index
                            text: modelData
                            checkable: true
                            checked: index === root.setup.chosenKey
                            onTriggered: root.setup.chooseKey(index)
                        }
                    }
                }
            }
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - holdRow.width - 8)
            elide: Text.ElideRight
            text: root.setup.handsFreeText
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 13.5 * Theme.pointScale
            C.ToolTip.visible: freeHover.hovered
            C.ToolTip.text: root.setup.handsFreeHelp
            HoverHandler { id: freeHover }
        }
    }
}
