import QtQuick
import QtQuick.Templates as T
import Brenvix

// The chat corner laid over a meeting page: a capsule button at the bottom
// trailing corner, the chat as a glass panel there while it is open and
// fits, or as a sheet when it does not. The page gives its insets; the
// corner's model works out the form and the sizes.
Item {
    id: root

    readonly property Item windowContent: Window.contentItem

    required property var corner
    property real leftInset: 0
    property real topInset: 0
    property real rightInset: 0
    property real bottomInset: 0

    function tell() { corner.setArea(width, height, leftInset, topInset, rightInset, bottomInset) }
    onWidthChanged: tell()
    onHeightChanged: tell()
    onLeftInsetChanged: tell()
    onTopInsetChanged: tell()
    onRightInsetChanged: tell()
    onBottomInsetChanged: tell()
    Component.onCompleted: tell()

    T.AbstractButton {
        id: button
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: root.corner.trailing
        anchors.bottomMargin: root.corner.buttonBottom
        opacity: root.corner.showsButton ? 1 : 0
        visible: opacity > 0
        enabled: root.corner.showsButton
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        hoverEnabled: true
        implicitHeight: 42
        implicitWidth: root.corner.buttonWidth > 0 ? root.corner.buttonWidth : label.implicitWidth + 30
        padding: 0
        Accessible.name: root.corner.accessible
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        KitToolTip {
            text: root.corner.help
            shown: button.hovered
        }
        background: Item {
            GlassShadow {
                anchors.fill: parent
                anchors.margins: -reach
                cornerRadius: height / 2
                shadowOpacity: 0.16
                shadowRadius: 14
                shadowY: 6
            }
            GlassSurface {
                anchors.fill: parent
                kind: GlassSurface.RowLifted
                radius: height / 2
            }
        }
        contentItem: Item {
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph("text.bubble")
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: 13 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: root.corner.label
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font: Theme.glassFont(Theme.Body, Font.DemiBold, -1, Theme.typeSize)
                }
            }
        }
        onClicked: root.corner.press()
    }

    Item {
        id: panel
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: root.corner.trailing
        anchors.bottomMargin: root.corner.panelBottom
        width: root.corner.panelWidth
        height: root.corner.panelHeight
        opacity: root.corner.showsPanel ? 1 : 0
        visible: opacity > 0
        enabled: root.corner.showsPanel
        scale: root.corner.showsPanel || Appearance.reduceMotion ? 1 : 0.92
        transformOrigin: Item.BottomRight
        Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        Behavior on scale { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        GlassShadow {
            anchors.fill: parent
            anchors.margins: -reach
            cornerRadius: 16
            shadowOpacity: 0.18
            shadowRadius: 18
            shadowY: 8
        }
        GlassSurface {
            anchors.fill: parent
            kind: GlassSurface.RowLifted
            radius: 16
        }
        ChatPaneSlot {
            anchors.fill: parent
            place: root.corner
            spot: "meetingPanel"
            scopeTitle: root.corner.scopeTitle
            closes: true
            closeHelp: root.corner.closeHelp
            onCloseAsked: root.corner.collapse()
        }
    }

    ChatSheet {
        parent: root.windowContent ? root.windowContent : root
        looks: root.corner.looks
        closeHelp: root.corner.sheetCloseHelp
        scopeTitle: root.corner.scopeTitle
        place: root.corner
        visible: root.corner.sheet
        onCloseAsked: root.corner.sheet = false
    }
}
