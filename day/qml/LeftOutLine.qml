import QtQuick
import QtQuick.Templates as T
import Brenvix

// The left-out line: a quiet line button with the summary (or the lead and
// the count), which opens into the entries grouped by reason, each drawn by
// LeftOutRow, and a button to show all of them or the first few again. With
// nothing left out it shows the lead and "nothing left out", or nothing.
Item {
    id: root
    required property LeftOutLineModel line

    visible: line.shown
    implicitWidth: 520
    implicitHeight: line.shown ? stack.implicitHeight : 0

    Column {
        id: stack
        width: root.width
        spacing: 6

        Row {
            visible: root.line.nothingLeftOut
            spacing: 5
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.line.symbol)
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.line.emptyText
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }

        T.AbstractButton {
            id: lineButton
            visible: !root.line.nothingLeftOut
            width: Math.min(implicitWidth, stack.width)
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            hoverEnabled: true
            padding: 0
            Accessible.name: root.line.spoken
            Accessible.description: root.line.spokenHint
            T.ToolTip.visible: hovered
            T.ToolTip.text: root.line.tooltip
            T.ToolTip.delay: Theme.toolTipDelay
            onClicked: root.line.toggle()
            PointingHand {}
            contentItem: Item {
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                Row {
                    id: label
                    spacing: 5
                    Text {
                        id: lineSymbol
                        anchors.verticalCenter: parent.verticalCenter
                        text: Kit.glyph(root.line.symbol)
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth,
                                        stack.width - lineSymbol.width - chevron.width - 2 * label.spacing)
                        text: root.line.heading
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Text {
                        id: chevron
                        anchors.verticalCenter: parent.verticalCenter
                        text: Kit.glyph("chevron.right")
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: 8.5 * Theme.pointScale
                        font.weight: Font.DemiBold
                        rotation: root.line.open ? 90 : 0
                        Behavior on rotation {
                            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        }
                    }
                }
            }
        }

        // The entries come in from the top edge as they fade in, and go
        // out the same way, drawn until they have gone, so closing goes out
        // as smoothly as opening comes in.
        EdgeSlot {
            id: entriesSlot
            width: stack.width
            shown: root.line.open ? 1 : 0
            // Closing, the entries take no click or key as they go.
            enabled: root.line.open
            Behavior on shown {
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            Column {
                id: entries
                objectName: "leftOutEntries"
                width: stack.width
                spacing: 3
                // The rows, as tall as they are. A row that comes fades in; one
                // brought in fades out while the rows under it close up, and the
                // list holds the height it had until then, so the row stays drawn.
                ListView {
                    id: rowsView
                    objectName: "leftOutRows"
                    property real held: 0
                    width: entries.width
                    height: Math.max(contentHeight, held)
                    interactive: false
                    spacing: 3
                    // The rows are made only while the list is drawn.
                    model: entries.visible ? root.line.rows : null
                    Connections {
                        target: root.line.rows
                        function onRowsAboutToBeRemoved() {
                            rowsView.held = rowsView.height
                            shrinking.restart()
                        }
                    }
                    NumberAnimation on held {
                        id: shrinking
                        running: false
                        to: 0
                        duration: Theme.changeDuration
                        easing.type: Theme.changeEasing
                    }
                    add: Transition {
                        NumberAnimation {
                            property: "opacity"; from: 0; to: 1
                            duration: Theme.changeDuration; easing.type: Theme.changeEasing
                        }
                    }
                    remove: FadeOut {}
                    displaced: Transition {
                        NumberAnimation { properties: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }

                    delegate: Column {
                        id: entry
                        required property string entryId
                        required property string sender
                        required property string subject
                        required property string detail
                        required property bool slack
                        required property string heading
                        required property bool headingGap
                        required property string openHelp
                        required property string bringInHelp
                        width: rowsView.width
                        spacing: 3

                        Item {
                            visible: entry.heading !== ""
                            width: entry.width
                            height: groupHeading.implicitHeight + (entry.headingGap ? 5 : 0)
                            Text {
                                id: groupHeading
                                x: 8
                                anchors.bottom: parent.bottom
                                text: entry.heading
                                textFormat: Text.PlainText
                                Accessible.role: Accessible.Heading
                                Accessible.name: entry.heading
                                color: Theme.inkSecondary
                                font.pointSize: Theme.tinySize * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                        }
                        LeftOutRow {
                            width: entry.width
                            line: root.line
                            entryId: entry.entryId
                            sender: entry.sender
                            subject: entry.subject
                            detail: entry.detail
                            slack: entry.slack
                            openHelp: entry.openHelp
                            bringInHelp: entry.bringInHelp
                        }
                    }
                }

                QuietButton {
                    x: 2
                    visible: root.line.offersShowAll
                    text: root.line.showAllTitle
                    help: root.line.showAllHelp
                    onClicked: root.line.toggleShowAll()
                }
            }
        }
    }
}
