import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The hover list of a view: put it in the view, filling it. Once the
// pointer has rested on the view for a moment a popover opens below it,
// its arrow pointing at the view: a grid of the lines (the field in the
// secondary ink, then the name and address) and the footer under it. It
// closes as soon as the pointer leaves, or on a click elsewhere.
//   ReplyOption { HoverList { anchors.fill: parent; list: option.hoverList } }
Item {
    id: root

    required property HoverListModel list
    // The popover, for whoever needs to see it.
    readonly property alias popup: popup

    HoverHandler {
        onHoveredChanged: root.list.setHovering(hovered)
    }

    // The popover opens once the view is in a window.
    readonly property var window: Window.window
    onWindowChanged: Qt.callLater(follow)
    function follow() {
        if (root.list.shown && root.window)
            popup.open()
        else
            popup.close()
    }
    Component.onCompleted: follow()
    Connections {
        target: root.list
        function onShownChanged() { root.follow() }
    }

    C.Popup {
        id: popup

        readonly property real arrowHeight: root.list.arrow / Math.SQRT2

        x: (root.width - width) / 2
        y: root.height + root.list.gap
        margins: 8
        padding: 0
        topPadding: arrowHeight
        focus: false
        modal: false
        closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutsideParent
        onClosed: root.list.dismiss()

        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: popup.arrowHeight
                radius: root.list.radius
                color: Paper.messageOpaqueSurface
                border.color: Paper.rule
                border.width: 1
            }
            // The arrow: the top half of a square turned on its corner, one
            // point into the body so that the body's border does not cross it.
            // It points at the view's middle, also when the window's edge
            // has pushed the popover aside.
            Item {
                x: Math.max(root.list.radius, Math.min(parent.width - width - root.list.radius,
                                                       root.width / 2 - popup.x - width / 2))
                width: root.list.arrow * Math.SQRT2
                height: popup.arrowHeight + 1
                clip: true
                Rectangle {
                    x: (parent.width - width) / 2
                    y: popup.arrowHeight - height / 2
                    width: root.list.arrow
                    height: root.list.arrow
                    rotation: 45
                    color: Paper.messageOpaqueSurface
                    border.color: Paper.rule
                    border.width: 1
                }
            }
        }

        contentItem: Column {
            leftPadding: root.list.paddingX
            rightPadding: root.list.paddingX
            topPadding: root.list.paddingY
            bottomPadding: root.list.paddingY
            spacing: root.list.rowSpacing

            Grid {
                visible: root.list.rows > 0
                columns: 2
                columnSpacing: root.list.columnSpacing
                rowSpacing: root.list.rowSpacing
                Repeater {
                    model: root.list.cells
                    Text {
                        required property var modelData
                        text: modelData.text
                        textFormat: Text.PlainText
                        color: modelData.secondary ? Theme.inkSecondary : Theme.primary
                        font.pointSize: Theme.textSize(root.list.textType, Theme.typeSize) * Theme.pointScale
                    }
                }
            }
            Text {
                objectName: "footer"
                topPadding: root.list.footerTop
                text: root.list.footer
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.textSize(root.list.textType, Theme.typeSize) * Theme.pointScale
            }
        }
    }
}
