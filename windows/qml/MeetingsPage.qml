import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The Meeting notes page: the list column (search from nine records on,
// the coming-up day with its steps, today's and earlier days' meetings)
// beside the opened meeting. The arrow keys walk the rows, Return opens
// one, Escape goes back to Today.
Item {
    id: root
    required property MeetingsPageState page

    RowKeys {
        id: keys
        order: root.page.order
        picked: root.page.picked
        onPickedChanged: root.page.picked = picked
        onOpen: (id) => root.page.open(id)
        onBack: root.page.back()
    }

    Row {
        anchors.fill: parent

        Column {
            id: listColumn
            width: root.page.columnWidth
            height: parent.height

            RowKeysScope {
                keys: keys
                width: parent.width
                height: parent.height - rule.height - hint.height

                ListView {
                    id: scroller
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    topMargin: root.page.look.oneList ? 12 : 56
                    bottomMargin: 16
                    clip: true
                    spacing: 1
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.page.sections

                    header: Column {
                        id: list
                        width: scroller.width
                        spacing: 1

                        PageTitle {
                            look: root.page.look
                            visible: !root.page.look.oneList
                            width: parent.width
                            text: root.page.title
                            bottomPadding: 8
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }

                        Rectangle {
                            visible: root.page.searchShown
                            width: parent.width
                            height: 32
                            radius: 12
                            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.08)
                            Row {
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Kit.glyph("magnifyingglass")
                                    textFormat: Text.PlainText
                                    color: Paper.inkSoft
                                }
                                C.TextField {
                                    width: list.width - 48
                                    anchors.verticalCenter: parent.verticalCenter
                                    background: null
                                    padding: 0
                                    text: root.page.search
                                    placeholderText: root.page.searchPlaceholder
                                    placeholderTextColor: Paper.inkSoft
                                    color: Paper.ink
                                    onTextEdited: root.page.search = text
                                }
                            }
                        }

                        Text {
                            visible: text.length > 0
                            width: parent.width
                            leftPadding: 10
                            rightPadding: 10
                            bottomPadding: 4
                            text: root.page.nothingComingUp
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.inkSoft
                            font.pointSize: 13.5 * Theme.pointScale
                        }

                        Item {
                            visible: root.page.comingUpHeader.length > 0
                            width: parent.width
                            height: header.implicitHeight + 8
                            Text {
                                id: header
                                x: 8
                                y: 2
                                width: parent.width - x - earlier.width - later.width - 8
                                text: root.page.comingUpHeader
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Paper.ink
                                font.pointSize: 15 * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                            IconButton {
                                id: earlier
                                anchors.right: later.left
                                anchors.verticalCenter: header.verticalCenter
                                symbol: "chevron.left"
                                help: root.page.earlierDayLabel
                                enabled: root.page.canStepEarlier
                                opacity: enabled ? 1 : 0.3
                                onClicked: root.page.stepEarlier()
                            }
                            IconButton {
                                id: later
                                anchors.right: parent.right
                                anchors.verticalCenter: header.verticalCenter
                                symbol: "chevron.right"
                                help: root.page.laterDayLabel
                                enabled: root.page.canStepLater
                                opacity: enabled ? 1 : 0.3
                                onClicked: root.page.stepLater()
                            }
                        }

                        Repeater {
                            model: root.page.comingUpRows
                            delegate: ComingUpRow {
                                required property var modelData
                                width: list.width
                                row: modelData
                                pill: Paper.sea
                            }
                        }
                    }

                    // A day's heading, or one of its meetings.
                    delegate: Item {
                        id: entry
                        required property var modelData
                        readonly property bool isHeading: modelData.heading !== undefined
                        width: scroller.width
                        height: isHeading ? headingText.height : meetingRow.implicitHeight
                        Text {
                            id: headingText
                            visible: entry.isHeading
                            width: parent.width
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 14
                            bottomPadding: 4
                            text: entry.isHeading ? entry.modelData.heading : ""
                            textFormat: Text.PlainText
                            color: Paper.sea
                            font.pointSize: 12 * Theme.pointScale
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                        }
                        MeetingListRow {
                            id: meetingRow
                            visible: !entry.isHeading
                            width: parent.width
                            title: entry.modelData.title || ""
                            trailing: entry.modelData.trailing || ""
                            secondLine: entry.modelData.secondLine || ""
                            recording: entry.modelData.recording === true
                            selected: entry.modelData.selected === true
                            onAction: root.page.open(entry.modelData.id)
                        }
                    }
                }
            }
            Rectangle {
                id: rule
                width: parent.width
                height: 1
                color: Paper.rule
            }
            RowKeysHint {
                id: hint
                width: parent.width
                text: root.page.hint
                back: root.page.backWord
            }
        }

        Rectangle {
            visible: root.page.look.oneList
            width: visible ? 1 : 0
            height: parent.height
            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.12)
        }

        // Still missing: the detail pane of the opened meeting.
        Column {
            width: root.width - listColumn.width - 1
            topPadding: 56
            leftPadding: 24
            rightPadding: 24
            spacing: 8
            Text {
                width: parent.width - 48
                text: root.page.detailTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Paper.ink
                font.pointSize: 17 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width - 48
                text: root.page.detailNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.inkSoft
                font.pointSize: 13 * Theme.pointScale
            }
        }
    }
}
