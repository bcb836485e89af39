import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brenvix

// The meeting of the moment as a card: countdown and first attendees, title
// with its call and times, the moved note, the last mail with its people,
// the files they share, its notes, the open items with them, and Join and
// the calendar.
CardFrame {
    id: root

    property MeetingCardView card: null

    focused: true
    accent: Paper.dusk
    position: CardLook.Alone

    Accessible.role: Accessible.Grouping
    Accessible.name: card ? card.labelFor(countdown.seconds) : ""

    MeetingCountdown {
        id: countdown
        start: root.card ? root.card.start : 0
        now: root.card ? root.card.now : 0
    }

    ColumnLayout {
        id: stack
        width: root.width - 2 * root.padX
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.alignment: Qt.AlignTop
                Text {
                    text: root.card ? root.card.phaseFor(countdown.seconds) : ""
                    textFormat: Text.PlainText
                    color: Paper.coral
                    font.pointSize: 10.5 * Theme.pointScale
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    font.capitalization: Font.AllUppercase
                }
                // The time counts down: a new value comes in from above as
                // the old one leaves below, with the change's motion (the
                // spring, or the short ease under reduced motion).
                Item {
                    id: timeBox
                    readonly property string value: root.card ? root.card.timeFor(countdown.seconds) : ""
                    implicitWidth: Math.max(current.implicitWidth, roll.running ? previous.implicitWidth : 0)
                    implicitHeight: current.implicitHeight
                    clip: true
                    Component.onCompleted: current.text = value
                    onValueChanged: {
                        previous.text = current.text
                        current.text = value
                        // What the card first reads, as it is made, shows at once.
                        if (!settling.running)
                            roll.restart()
                    }
                    Timer {
                        id: settling
                        interval: 1000
                        running: true
                    }
                    Text {
                        id: previous
                        objectName: "countdownLeaving"
                        visible: roll.running
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font: current.font
                    }
                    Text {
                        id: current
                        objectName: "countdownTime"
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: 22 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    ParallelAnimation {
                        id: roll
                        NumberAnimation { target: current; property: "y"; from: -timeBox.height / 2; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        NumberAnimation { target: previous; property: "y"; from: 0; to: timeBox.height / 2; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        NumberAnimation { target: previous; property: "opacity"; from: 1; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Row {
                spacing: -8
                Layout.alignment: Qt.AlignTop
                Repeater {
                    model: root.card ? root.card.avatars : []
                    delegate: Item {
                        required property string modelData
                        width: 28
                        height: 28
                        Avatar { anchors.fill: parent; name: parent.modelData; size: 28 }
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.solidFill
                        }
                    }
                }
            }
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                text: root.card ? root.card.title : ""
                textFormat: Text.PlainText
                color: Theme.primary
                wrapMode: Text.Wrap
                font.pointSize: 15 * Theme.pointScale
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            Text {
                text: root.card ? root.card.metaLine : ""
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
                Layout.fillWidth: true
            }
            Text {
                visible: text !== ""
                text: root.card && root.card.movedLine !== "" ? Kit.glyph("arrow.right.circle") + " " + root.card.movedLine : ""
                textFormat: Text.PlainText
                color: Paper.coral
                font.pointSize: Theme.captionSize * Theme.pointScale
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            visible: root.card !== null && root.card.mailLines.length > 0
            spacing: 3
            Layout.fillWidth: true
            Repeater {
                model: root.card ? root.card.mailLines : []
                delegate: Text {
                    required property string modelData
                    text: Kit.glyph("envelope") + " " + modelData
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Layout.fillWidth: true
                }
            }
        }

        ColumnLayout {
            visible: root.card !== null && root.card.files.length > 0
            spacing: 3
            Layout.fillWidth: true
            Repeater {
                model: root.card ? root.card.files : []
                delegate: Text {
                    id: file
                    required property var modelData
                    required property int index
                    text: Kit.glyph("doc") + " " + modelData.text
                    textFormat: Text.PlainText
                    color: Paper.sea
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Link
                    Accessible.name: modelData.text
                    ToolTip.visible: fileHover.hovered
                    ToolTip.text: root.card.fileHelp
                    HoverHandler { id: fileHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: root.card.openFile(file.index) }
                }
            }
        }

        MeetingNotesView {
            visible: root.card !== null && root.card.hasNotes
            notes: root.card ? root.card.notes : null
            Layout.fillWidth: true
        }

        Repeater {
            model: root.card ? root.card.rows : []
            delegate: Rectangle {
                id: itemRow
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: rowContent.implicitHeight + 18
                radius: 10
                color: Theme.hoverWash
                RowLayout {
                    id: rowContent
                    x: 11
                    y: 9
                    width: parent.width - 22
                    spacing: 8
                    Text {
                        text: Kit.glyph(itemRow.modelData.symbol)
                        textFormat: Text.PlainText
                        color: itemRow.modelData.sea ? Paper.sea : Paper.duskInk
                        font.pointSize: 11 * Theme.pointScale
                        font.weight: Font.DemiBold
                        topPadding: 2
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Text {
                            text: itemRow.modelData.caption
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: 10.5 * Theme.pointScale
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.4
                            font.capitalization: Font.AllUppercase
                            Layout.fillWidth: true
                        }
                        Text {
                            text: itemRow.modelData.title
                            textFormat: Text.PlainText
                            color: Theme.primary
                            wrapMode: Text.Wrap
                            font.pointSize: 12.5 * Theme.pointScale
                            font.weight: Font.Medium
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }

        // The buttons; the prep controls go to a line of their own when they
        // do not fit beside them.
        Flow {
            spacing: 4
            Layout.fillWidth: true
            PrimaryButton {
                visible: root.card !== null && root.card.hasJoin
                text: root.card ? root.card.joinTitle : ""
                symbol: "video.fill"
                tint: Paper.coral
                help: root.card ? root.card.joinHelp : ""
                onClicked: root.card.join()
            }
            QuietButton {
                visible: root.card !== null && root.card.hasCalendar
                text: root.card ? root.card.calendarTitle : ""
                help: root.card ? root.card.calendarHelp : ""
                onClicked: root.card.openCalendar()
            }
            // The prep controls, made while shown so the offer is noted on
            // screen.
            Loader {
                active: root.card !== null && root.card.prep.controls !== null
                visible: active
                sourceComponent: PrepControls { controls: root.card.prep.controls }
            }
        }
    }
}
