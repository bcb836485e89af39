import QtQuick
import Brenvix

// The day review card: the day's traffic, the left-out line, today's
// numbers, what closed today and what waits tomorrow, on one quiet card.
// The host places tomorrow's first thing at the foot of the tomorrow
// section through `firstThing`.
Item {
    id: root

    required property DayReviewCardModel card
    // Tomorrow's first thing, made by the host; none draws nothing there.
    property Component firstThing: null
    readonly property var size: card.layout

    implicitWidth: 360
    implicitHeight: stack.implicitHeight + 2 * size.padding
    Accessible.role: Accessible.Grouping

    Rectangle {
        anchors.fill: parent
        radius: root.size.radius
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, root.size.fillOpacity)
    }

    Column {
        id: stack
        x: root.size.padding
        y: root.size.padding
        width: root.width - 2 * root.size.padding
        spacing: root.size.daySpacing

        Row {
            objectName: "dayReviewTraffic"
            visible: root.card.showsTraffic
            spacing: 5
            Text {
                id: waves
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.card.trafficSymbol)
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: root.size.captionSize * Theme.pointScale
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, stack.width - waves.width - parent.spacing)
                text: root.card.trafficText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.secondary
                font.pointSize: root.size.captionSize * Theme.pointScale
            }
        }

        LeftOutLine {
            width: stack.width
            visible: root.card.showsLeftOut && line.shown
            line: root.card.leftOut
        }

        SectionLabel {
            visible: root.card.showsToday
            width: stack.width
            title: root.card.todayTitle
        }
        ReviewStatRow {
            objectName: "dayReviewStats"
            visible: root.card.showsToday
            width: stack.width
            size: root.size
            stats: root.card.stats
        }

        Rectangle {
            objectName: "dayReviewClosedDivider"
            visible: root.card.showsClosed && root.card.closedDivider
            width: stack.width
            height: root.size.dividerWidth
            color: Theme.hairline
        }
        Column {
            objectName: "dayReviewClosed"
            visible: root.card.showsClosed
            width: stack.width
            spacing: root.size.sectionSpacing

            SectionLabel {
                width: parent.width
                title: root.card.closedTitle
                trailing: root.card.closedCount
            }
            Repeater {
                model: root.card.closedRows
                delegate: Item {
                    id: closedRow
                    required property var modelData
                    width: stack.width
                    height: Math.max(check.height, lineText.height, detailText.height)
                    Text {
                        id: check
                        anchors.baseline: lineText.baseline
                        text: Kit.glyph(root.card.closedSymbol)
                        textFormat: Text.PlainText
                        color: Paper.kelp
                        font.pointSize: root.size.checkSize * Theme.pointScale
                        font.weight: Font.Bold
                    }
                    // The line stays whole; the detail gives way when space is short.
                    Text {
                        id: lineText
                        x: check.width + root.size.closedRowSpacing
                        width: Math.min(implicitWidth, closedRow.width - x)
                        text: closedRow.modelData.line
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.primary
                        font.pointSize: root.size.bodySize * Theme.pointScale
                    }
                    Text {
                        id: detailText
                        anchors.baseline: lineText.baseline
                        x: lineText.x + lineText.width + root.size.closedRowSpacing
                        width: Math.max(0, closedRow.width - x)
                        visible: width > 0
                        text: closedRow.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.secondary
                        font.pointSize: root.size.captionSize * Theme.pointScale
                    }
                }
            }
            Text {
                visible: root.card.moreLine !== ""
                text: root.card.moreLine
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: root.size.captionSize * Theme.pointScale
            }
            Text {
                objectName: "dayReviewOnItsOwn"
                visible: root.card.onItsOwnLine !== ""
                width: parent.width
                text: root.card.onItsOwnLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.kelp
                font.pointSize: root.size.captionSize * Theme.pointScale
            }
        }

        Rectangle {
            objectName: "dayReviewTomorrowDivider"
            visible: root.card.showsTomorrow && root.card.tomorrowDivider
            width: stack.width
            height: root.size.dividerWidth
            color: Theme.hairline
        }
        Column {
            objectName: "dayReviewTomorrow"
            visible: root.card.showsTomorrow
            width: stack.width
            spacing: root.size.sectionSpacing

            Row {
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.card.tomorrowSymbol)
                    textFormat: Text.PlainText
                    color: Paper.duskInk
                    font.pointSize: root.size.labelStrongSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.card.tomorrowTitle
                    textFormat: Text.PlainText
                    color: Paper.duskInk
                    font.pointSize: root.size.labelStrongSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
            }
            Text {
                visible: root.card.meetingLine !== ""
                width: parent.width
                text: root.card.meetingLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.pointSize: root.size.bodySize * Theme.pointScale
            }
            Text {
                visible: root.card.dueLine !== ""
                width: parent.width
                text: root.card.dueLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.coral
                font.pointSize: root.size.captionSize * Theme.pointScale
            }
            Loader {
                width: parent.width
                active: root.firstThing !== null
                visible: active
                sourceComponent: root.firstThing
            }
        }
    }
}
