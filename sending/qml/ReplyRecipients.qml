import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// Who a reply goes to, as rows of capsule chips under the draft; each
// person's chip has a button that takes them off the reply or puts them
// back. The chips and their texts come from the card's ReplyRecipientsView.
// When the sender moves between To and Bcc the rows before fade out over
// the new ones, which fade in as the block takes its new height, in the
// press motion.
Item {
    id: root

    required property ReplyRecipientsView recipients

    implicitWidth: rowsColumn.implicitWidth
    implicitHeight: rowsColumn.implicitHeight
    Behavior on implicitHeight {
        enabled: before.holding
        NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
    }

    PaneChange {
        id: before
        z: 1
        duration: Theme.pressDuration
        easing: Theme.pressEasing
    }
    Connections {
        target: root.recipients
        function onSenderWillMove() {
            if (before.leave(rowsColumn))
                arrive.restart()
        }
    }
    NumberAnimation {
        id: arrive
        target: rowsColumn
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.pressDuration
        easing.type: Theme.pressEasing
    }

    Column {
        id: rowsColumn
        width: root.width
        spacing: root.recipients.rowSpacing

        // Counted, not the list itself: a change of who is on the reply keeps
        // the rows and chips that stay, so their change moves (a new list as the
        // model would make every chip anew, with nothing to move from).
        Repeater {
            model: root.recipients.rows.length

            Row {
                id: recipientRow
                required property int index
                readonly property var modelData: root.recipients.rows[index] || ({label: "", chips: []})

                width: root.width
                spacing: root.recipients.labelGap

                Text {
                    width: root.recipients.labelWidth
                    topPadding: root.recipients.chipPadY
                    text: recipientRow.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }

                FlowLayout {
                    width: recipientRow.width - root.recipients.labelWidth - recipientRow.spacing
                    spacing: root.recipients.chipSpacing

                    Repeater {
                        model: recipientRow.modelData.chips.length

                        Rectangle {
                            id: chip
                            required property int index
                            readonly property var modelData: recipientRow.modelData.chips[index] || ({})
                            readonly property bool takenOff: modelData.takenOff === true

                            implicitWidth: chipContent.implicitWidth + root.recipients.chipLead
                                           + (modelData.removable ? root.recipients.chipTrail : root.recipients.chipLead)
                            implicitHeight: chipContent.implicitHeight + 2 * root.recipients.chipPadY
                            width: implicitWidth
                            height: implicitHeight
                            radius: height / 2
                            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b,
                                           takenOff ? root.recipients.takenOffFillOpacity
                                                    : root.recipients.fillOpacity)
                            Behavior on color {
                                ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
                            }

                            HoverHandler { id: chipHover }
                            PlainToolTip {
                                visible: chipHover.hovered && !button.hovered
                                text: chip.modelData.help
                            }

                            Row {
                                id: chipContent
                                x: root.recipients.chipLead
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: root.recipients.buttonGap

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.text
                                    textFormat: Text.PlainText
                                    font.pointSize: root.recipients.chipTextSize * Theme.pointScale
                                    font.weight: Font.Medium
                                    font.strikeout: chip.takenOff
                                    color: chip.takenOff ? Theme.inkSecondary : Theme.secondary
                                    Behavior on color {
                                        ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
                                    }
                                }

                                C.AbstractButton {
                                    id: button
                                    visible: chip.modelData.removable
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: root.recipients.buttonSize
                                    height: root.recipients.buttonSize
                                    hoverEnabled: true
                                    PointingHand {}
                                    Accessible.name: chip.modelData.buttonName
                                    PlainToolTip {
                                        visible: button.hovered
                                        text: chip.modelData.buttonHelp
                                    }
                                    contentItem: Text {
                                        text: chip.modelData.glyph
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        font.pointSize: root.recipients.glyphSize * Theme.pointScale
                                        font.bold: true
                                        color: chip.takenOff ? Theme.inkSecondary : Theme.secondary
                                        Behavior on color {
                                            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
                                        }
                                    }
                                    background: null
                                    onClicked: root.recipients.press(recipientRow.index, chip.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
