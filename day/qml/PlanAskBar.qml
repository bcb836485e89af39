import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The bar under the day plan that opens the Ask palette: a sparkle, the
// invitation and the palette's key, drawn like a text field.
Item {
    id: root

    required property PlanAskBarModel bar
    readonly property var size: bar.layout
    readonly property bool hovering: hover.hovered

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: bar.spoken
    Accessible.description: bar.help
    // The inner button is hidden from screen readers, so the press they
    // make on the bar opens the palette here.
    Accessible.onPressAction: bar.askBarClicked()

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    C.ToolTip.visible: hovering
    C.ToolTip.text: bar.help
    C.ToolTip.delay: Theme.toolTipDelay

    T.AbstractButton {
        id: button
        anchors.fill: parent
        padding: 0
        implicitWidth: label.implicitWidth + 2 * root.size.padX
        implicitHeight: label.implicitHeight + 2 * root.size.padY
        Accessible.ignored: true
        onClicked: root.bar.askBarClicked()

        background: Item {
            CardSurface {
                anchors.fill: parent
                anchors.margins: -margin
                fill: Theme.solidFill
                radii: [root.size.radius, root.size.radius, root.size.radius, root.size.radius]
                border: Qt.rgba(Theme.hairline.r, Theme.hairline.g, Theme.hairline.b,
                                Math.min(1, Theme.hairline.a * (root.hovering ? root.size.hoverBorder : 1)))
                borderWidth: root.size.borderWidth
                shadow: Qt.rgba(0, 0, 0, root.size.shadowOpacity)
                shadowRadius: root.size.shadowRadius
                shadowY: root.size.shadowY
            }
        }

        contentItem: Item {
            Item {
                id: label
                x: root.size.padX
                y: root.size.padY
                width: parent.width - 2 * root.size.padX
                height: implicitHeight
                implicitWidth: sparkle.implicitWidth + root.size.spacing + invitation.implicitWidth
                               + root.size.keyGap + key.implicitWidth
                implicitHeight: Math.max(sparkle.implicitHeight, invitation.implicitHeight, key.implicitHeight)

                Text {
                    id: sparkle
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.bar.symbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: root.size.textSize * Theme.pointScale
                }
                Text {
                    id: invitation
                    x: sparkle.width + root.size.spacing
                    width: Math.max(0, label.width - x - (key.visible ? root.size.keyGap + key.implicitWidth : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.bar.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: root.size.textSize * Theme.pointScale
                }
                Text {
                    id: key
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.bar.keyText
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }
}
