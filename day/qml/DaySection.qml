import QtQuick
import QtQuick.Templates as T
import Brenvix

// The rest of today under the list. While the day runs: the working-day bar
// (outside a card), the grid of what is left (time, marker, content) in a
// scroll area no taller than the view's limit, faded at the bottom while more
// lies below, and the won't-fit row near the end of the day. Once it is
// over: the day's tally, what tomorrow starts with and the end-of-day
// buttons. A rule lies over the top edge outside a card.
Item {
    id: root

    property DaySectionView view
    // What the bottom fade blends into: the surface under the section.
    property color surface: Paper.listOpaqueSurface
    // Room kept clear at the top trailing corner (a button over it); the
    // closed day's top row keeps out of it.
    property real trailingRoom: 0
    readonly property var section: view.section
    readonly property var size: view.layout

    implicitHeight: stack.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: section.label

    Column {
        id: stack
        width: root.width

        // The running day, made the first time it shows, so that a closed
        // day makes none of it. Each of its parts is made the first time it
        // shows too, the bar's and the won't-fit row's views read from their
        // files then; the closed day's part below is made the same way.
        FirstNeedLoader {
            needed: !root.section.closed
            visible: !root.section.closed
            width: root.width
            sourceComponent: Column {
                Item {
                    visible: !root.section.closed && root.section.bar
                    width: root.width
                    height: visible ? (bar.item ? bar.item.implicitHeight : 0) + root.size.barTop + root.size.barBottom : 0
                    onHeightChanged: root.view.setBarHeight(height)
                    FirstNeedFile {
                        id: bar
                        objectName: "daySectionBar"
                        needed: !root.section.closed && root.section.bar
                        x: root.size.side
                        y: root.size.barTop
                        width: root.width - 2 * root.size.side
                        file: Qt.resolvedUrl("DayBar.qml")
                        values: ({ view: root.view.bar })
                    }
                }
                Text {
                    visible: !root.section.closed && root.section.emptyText !== ""
                    x: root.size.side
                    width: root.width - 2 * root.size.side
                    topPadding: root.size.gridTopBottom
                    bottomPadding: root.size.gridTopBottom
                    text: root.section.emptyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.inkFaint
                    font: Theme.glassFont(Theme.Row)
                }
                Item {
                    id: scrollArea
                    visible: !root.section.closed && root.view.rows.length > 0
                    width: root.width
                    height: visible && timeline.item ? Math.min(timeline.item.gridHeight + 2 * root.size.gridTopBottom,
                                                                root.view.limit) : 0

                    FirstNeedLoader {
                        id: timeline
                        anchors.fill: parent
                        needed: !root.section.closed && root.view.rows.length > 0
                        sourceComponent: Item {
                            readonly property real gridHeight: grid.implicitHeight

                            Flickable {
                                id: scroller
                                objectName: "daySectionScroll"
                                anchors.fill: parent
                                contentWidth: width
                                contentHeight: grid.implicitHeight + 2 * root.size.gridTopBottom
                                interactive: contentHeight > height
                                boundsBehavior: Flickable.StopAtBounds
                                clip: true
                                function report() { root.view.scrolled(contentY, height, contentHeight) }
                                onContentYChanged: report()
                                onHeightChanged: report()
                                onContentHeightChanged: report()

                                Column {
                                    id: grid
                                    objectName: "daySectionGrid"
                                    x: root.size.side
                                    y: root.size.gridTopBottom
                                    width: root.width - 2 * root.size.side
                                    spacing: root.size.gridGap
                                    Repeater {
                                        model: root.view.rows
                                        Row {
                                            id: gridRow
                                            required property var modelData
                                            required property int index
                                            width: grid.width
                                            spacing: root.size.gridGap
                                            Text {
                                                width: root.size.timeWidth
                                                horizontalAlignment: Text.AlignRight
                                                text: gridRow.modelData.time
                                                textFormat: Text.PlainText
                                                color: Paper.inkFaint
                                                font: Theme.glassFont(Theme.Row)
                                                HoverHandler { id: timeHover }
                                                T.ToolTip.visible: timeHover.hovered
                                                T.ToolTip.text: gridRow.modelData.timeHelp
                                                T.ToolTip.delay: Theme.toolTipDelay
                                            }
                                            ScheduleMarker {
                                                id: marker
                                                kind: gridRow.modelData.kind === "meeting" ? ScheduleMarkerDrawing.Meeting
                                                    : gridRow.modelData.kind === "held" ? ScheduleMarkerDrawing.Held
                                                    : gridRow.modelData.kind === "busy" ? ScheduleMarkerDrawing.Busy
                                                    : ScheduleMarkerDrawing.Free
                                            }
                                            T.AbstractButton {
                                                id: content
                                                width: grid.width - root.size.timeWidth - marker.width - 2 * root.size.gridGap
                                                implicitHeight: lines.implicitHeight
                                                enabled: gridRow.modelData.opens
                                                hoverEnabled: true
                                                Accessible.name: gridRow.modelData.title + " " + gridRow.modelData.detail
                                                Accessible.description: gridRow.modelData.help
                                                onClicked: root.view.openRow(gridRow.index)
                                                contentItem: Column {
                                                    id: lines
                                                    readonly property bool held: gridRow.modelData.kind === "held"
                                                    spacing: root.size.lineGap
                                                    // A held row's length follows its title on the same line.
                                                    Flow {
                                                        width: content.width
                                                        spacing: root.size.heldGap
                                                        Text {
                                                            width: Math.min(implicitWidth, content.width)
                                                            text: gridRow.modelData.title
                                                            textFormat: Text.PlainText
                                                            wrapMode: Text.Wrap
                                                            color: gridRow.modelData.kind === "meeting" || lines.held ? Paper.ink
                                                                                                                      : Paper.inkSoft
                                                            font: Theme.glassFont(Theme.Callout)
                                                            HoverHandler { id: titleHover }
                                                            T.ToolTip.visible: titleHover.hovered && gridRow.modelData.titleHelp !== ""
                                                            T.ToolTip.text: gridRow.modelData.titleHelp
                                                            T.ToolTip.delay: Theme.toolTipDelay
                                                        }
                                                        Text {
                                                            visible: lines.held
                                                            height: visible ? implicitHeight : 0
                                                            topPadding: root.size.heldTop
                                                            text: gridRow.modelData.detail
                                                            textFormat: Text.PlainText
                                                            color: Paper.inkFaint
                                                            font.pointSize: root.size.smallSize * Theme.pointScale
                                                        }
                                                    }
                                                    Text {
                                                        visible: text !== "" && !lines.held
                                                        width: content.width
                                                        text: gridRow.modelData.detail
                                                        textFormat: Text.PlainText
                                                        wrapMode: Text.Wrap
                                                        color: gridRow.modelData.kind === "meeting" ? Paper.inkSoft
                                                             : gridRow.modelData.kind === "free" && gridRow.modelData.opens ? Paper.kelp
                                                             : Paper.inkFaint
                                                        font: Theme.glassFont(Theme.Row)
                                                    }
                                                }
                                                HoverHandler {
                                                    enabled: content.enabled
                                                    cursorShape: Qt.PointingHandCursor
                                                }
                                                T.ToolTip.visible: hovered && gridRow.modelData.help !== ""
                                                T.ToolTip.text: gridRow.modelData.help
                                                T.ToolTip.delay: Theme.toolTipDelay
                                            }
                                        }
                                    }
                                }
                            }
                            // The bottom fades out while more lies below.
                            Rectangle {
                                objectName: "daySectionFade"
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: root.view.moreBelow ? root.size.fade : 0
                                visible: height > 0
                                gradient: Gradient {
                                    GradientStop { position: 0; color: Qt.rgba(root.surface.r, root.surface.g, root.surface.b, 0) }
                                    GradientStop { position: 1; color: root.surface }
                                }
                            }
                        }
                    }
                    HoverHandler { id: scrollHover }
                    T.ToolTip.visible: scrollHover.hovered && root.view.scrollHelp !== ""
                    T.ToolTip.text: root.view.scrollHelp
                    T.ToolTip.delay: Theme.toolTipDelay
                }
                Item {
                    visible: !root.section.closed && root.section.wontFit
                    width: root.width
                    height: visible ? (wontFit.item ? wontFit.item.implicitHeight : 0) + root.size.wontFitBottom : 0
                    onHeightChanged: root.view.setWontFitHeight(height)
                    FirstNeedFile {
                        id: wontFit
                        needed: !root.section.closed && root.section.wontFit
                        x: root.size.side
                        width: root.width - 2 * root.size.side
                        file: Qt.resolvedUrl("WontFitRow.qml")
                        values: ({ view: root.view.wontFit })
                    }
                }
            }
        }

        // The closed day.
        FirstNeedLoader {
            needed: root.section.closed
            visible: root.section.closed
            x: root.size.closedSide
            width: root.width - 2 * root.size.closedSide
            sourceComponent: Column {
                topPadding: root.size.closedTopBottom
                bottomPadding: root.size.closedTopBottom
                spacing: root.size.closedGap
                Row {
                    id: tally
                    objectName: "daySectionTally"
                    visible: root.view.tally.length > 0
                    spacing: root.size.tallyGap
                    Repeater {
                        model: root.view.tally
                        Row {
                            id: count
                            required property var modelData
                            spacing: root.size.countGap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.number + " " + modelData.word
                            Text {
                                id: number
                                text: count.modelData.number
                                textFormat: Text.PlainText
                                color: Paper.ink
                                font: Theme.glassFont(Theme.Headline, Font.DemiBold)
                            }
                            Text {
                                anchors.baseline: number.baseline
                                text: count.modelData.word
                                textFormat: Text.PlainText
                                color: Paper.inkSoft
                                font: Theme.glassFont(Theme.Row)
                            }
                            HoverHandler { id: countHover }
                            T.ToolTip.visible: countHover.hovered
                            T.ToolTip.text: modelData.help
                            T.ToolTip.delay: Theme.toolTipDelay
                        }
                    }
                }
                Row {
                    visible: root.section.tomorrow !== ""
                    width: parent.width
                    spacing: root.size.tomorrowGap
                    Text {
                        id: lead
                        text: root.section.tomorrowLead
                        textFormat: Text.PlainText
                        color: Paper.inkFaint
                        font: Theme.glassFont(Theme.Row)
                    }
                    Text {
                        objectName: "daySectionTomorrow"
                        anchors.baseline: lead.baseline
                        width: Math.max(0, parent.width - lead.implicitWidth - parent.spacing
                                           - (tally.visible ? 0 : root.trailingRoom))
                        text: root.section.tomorrow
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Paper.ink
                        font: Theme.glassFont(Theme.Row)
                    }
                }
                Flow {
                    visible: root.view.actions.length > 0 || root.section.bookOffer
                    width: parent.width
                    spacing: root.size.actionsGap
                    Repeater {
                        model: root.view.actions
                        FilledPill {
                            required property var modelData
                            required property int index
                            objectName: "daySectionAction"
                            text: modelData.title
                            help: modelData.help
                            onClicked: root.view.act(index)
                        }
                    }
                    BookOffer {
                        objectName: "daySectionBookOffer"
                        visible: root.section.bookOffer
                        offer: root.view.bookOffer
                    }
                }
            }
        }
    }

    Rectangle {
        visible: root.section.rule
        width: root.width
        height: root.size.rule
        color: Paper.rule
    }
}
