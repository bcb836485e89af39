import QtQuick
import Brenvix

// The meeting reminder's row: the logo, the title and the time words, the
// close button and the start buttons the reminder lists.
//   MeetingReminderPanel { reminder: <MeetingReminder> }
Item {
    id: root
    required property var reminder
    readonly property var sz: reminder.sizes
    // Dark at dusk and at night, light by day, whatever the app's look.
    readonly property bool dark: reminder.darkSky
    readonly property color navy: Qt.rgba(0.08, 0.13, 0.19, 1)
    readonly property color ink: dark ? Qt.rgba(0.96, 0.96, 0.97, 1) : navy
    readonly property color inkSoft: dark ? Qt.rgba(0.96, 0.96, 0.97, 0.72) : Qt.rgba(0.08, 0.13, 0.19, 0.72)

    // The row keeps its own width: the title and time words up to their
    // widest, the buttons whole.
    implicitWidth: row.implicitWidth + sz.leading + sz.trailing + 2 * sz.margin
    implicitHeight: sz.rowHeight + 2 * sz.margin
    visible: reminder.shown

    // The row's soft shadow, in the room the panel keeps around it.
    GlassShadow {
        x: box.x - reach
        y: box.y - reach
        width: box.width + 2 * reach
        height: box.height + 2 * reach
        cornerRadius: root.sz.radius
        shadowOpacity: root.sz.shadowOpacity
        shadowRadius: root.sz.shadowRadius
        shadowY: root.sz.shadowY
    }

    // Painted, so that the software renderer draws the half-point border on
    // the trailing and bottom edges too.
    CardSurface {
        id: box
        x: root.sz.margin
        y: root.sz.margin
        width: root.width - 2 * root.sz.margin
        height: root.sz.rowHeight
        radii: [root.sz.radius]
        fill: root.dark ? Qt.rgba(22 / 255, 28 / 255, 34 / 255, 0.78) : Qt.rgba(1, 1, 1, 0.78)
        borderWidth: 0.5
        border: Qt.rgba(1, 1, 1, root.dark ? 0.10 : 0.45)
        Accessible.role: Accessible.Grouping
        Accessible.name: root.reminder.accessibleName

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            x: root.sz.leading
            spacing: root.sz.spacing

            BrenvixLogo {
                anchors.verticalCenter: parent.verticalCenter
                size: root.sz.logo
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                width: Math.min(root.sz.textMaxWidth,
                                Math.max(root.sz.textMinWidth, titleText.implicitWidth, subtitleText.implicitWidth))
                Text {
                    id: titleText
                    width: parent.width
                    text: root.reminder.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.ink
                    font.pointSize: root.sz.titleSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    id: subtitleText
                    width: parent.width
                    visible: text.length > 0
                    text: root.reminder.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.inkSoft
                    font.pointSize: root.sz.subtitleSize * Theme.pointScale
                }
            }

            // The flexible space before the close button, at its least.
            Item {
                width: root.sz.gap
                height: 1
            }

            Item {
                id: closeButton
                anchors.verticalCenter: parent.verticalCenter
                width: root.sz.closeBox
                height: root.sz.closeBox
                Accessible.role: Accessible.Button
                Accessible.name: root.reminder.closeText
                Accessible.onPressAction: root.reminder.notNow()
                Text {
                    anchors.centerIn: parent
                    text: "\u2715"
                    color: root.inkSoft
                    font.pointSize: root.sz.closeGlyph * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.reminder.notNow()
                }
                KitToolTip { shown: closeArea.containsMouse; text: root.reminder.closeText }
            }

            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.sz.spacing
                Repeater {
                    model: root.reminder.buttons
                    delegate: Rectangle {
                        required property var modelData
                        width: label.implicitWidth + 2 * root.sz.buttonPadding
                        height: root.sz.buttonHeight
                        radius: height / 2
                        color: modelData.prominent ? (root.dark ? "white" : root.navy)
                                                   : Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.09)
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.text
                        Accessible.onPressAction: root.reminder.startNotes(modelData.join)
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: parent.modelData.text
                            textFormat: Text.PlainText
                            color: parent.modelData.prominent ? (root.dark ? root.navy : "white") : root.ink
                            font.pointSize: root.sz.buttonSize * Theme.pointScale
                            font.weight: Font.Bold
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.reminder.startNotes(parent.modelData.join)
                        }
                    }
                }
            }
        }
    }
}
