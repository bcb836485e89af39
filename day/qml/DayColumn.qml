import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The day column beside the list: the sky header with today's date over a
// scrolling stack of the sections the view lists, in its order: the
// working-day bar, the timeline (past meetings dimmed, then the rest of the
// day; meeting rows are buttons to the meeting's page in the game-plan
// look), the lines about what needs the user, the classic look's headline
// and "Waiting on", and tomorrow. Behind it a faint wash of the ink.
Item {
    id: root

    property DayColumnView view
    readonly property var column: view.column
    readonly property var size: view.layout
    readonly property var rowSize: view.rowLayout
    readonly property real inner: Math.max(0, width - 2 * size.sidePad)

    clip: true
    Accessible.role: Accessible.Grouping
    Accessible.name: column.label

    Rectangle {
        anchors.fill: parent
        color: Theme.primary
        opacity: Appearance.dark ? root.size.washDark : root.size.washLight
    }

    ColumnSky {
        id: sky
        width: parent.width
        view: root.view.sky
        Column {
            anchors.bottom: parent.bottom
            spacing: root.size.headerGap
            Text {
                text: root.column.weekday
                textFormat: Text.PlainText
                color: sky.ink
                font.family: Theme.font(Theme.RoundedTitleFont).family
                font.pointSize: Theme.font(Theme.RoundedTitleFont).pointSize
                font.weight: Theme.font(Theme.RoundedTitleFont).weight
            }
            Text {
                text: root.column.monthDay
                textFormat: Text.PlainText
                color: Qt.rgba(sky.ink.r, sky.ink.g, sky.ink.b, root.view.sky.softInkOpacity)
                font.pointSize: root.size.dateSize * Theme.pointScale
                font.weight: Font.Medium
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "dayColumnScroll"
        anchors.top: sky.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: sections.implicitHeight + 2 * root.size.endPad
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: sections
            x: root.size.sidePad
            y: root.size.endPad
            width: root.inner
            spacing: root.size.sectionGap
            Repeater {
                model: root.column.sections
                Loader {
                    required property string modelData
                    width: root.inner
                    sourceComponent: modelData === "progress" ? progressPart
                                   : modelData === "timeline" ? timelinePart
                                   : modelData === "startedWork" ? startedWorkPart
                                   : modelData === "lines" ? linesPart
                                   : modelData === "classicHeader" ? classicHeaderPart
                                   : modelData === "waiting" ? waitingPart : tomorrowPart
                }
            }
        }
    }

    Component {
        id: startedWorkPart
        Column {
            width: root.inner
            spacing: 8
            StartedFixesLine { width: root.inner; line: root.view.startedFixes }
            PrepTodayRows { width: root.inner; rows: root.view.prepRows }
        }
    }

    Component {
        id: progressPart
        DayProgress { width: root.inner; view: root.view.progress }
    }

    Component {
        id: timelinePart
        Column {
            width: root.inner
            spacing: root.size.timelineGap
            SectionLabel {
                visible: root.column.scheduleTitle !== ""
                width: root.inner
                title: root.column.scheduleTitle
                trailing: root.column.scheduleTrailing
            }
            Column {
                objectName: "dayColumnRows"
                visible: root.column.anythingToday
                width: root.inner
                Repeater {
                    model: root.view.rows
                    Loader {
                        required property var modelData
                        required property int index
                        width: root.inner
                        opacity: modelData.past ? root.size.pastOpacity : 1
                        sourceComponent: modelData.button ? meetingButton
                                       : modelData.kind === "meeting" ? meetingRow
                                       : modelData.kind === "held" ? heldRow
                                       : modelData.kind === "block" ? blockRow : freeRow
                        Component {
                            id: meetingRow
                            TimelineRow { width: root.inner; row: modelData; size: root.rowSize }
                        }
                        Component {
                            id: heldRow
                            HeldRow {
                                width: root.inner; row: modelData; size: root.rowSize
                                onOpen: root.view.openHeld(index)
                            }
                        }
                        Component {
                            id: blockRow
                            BlockRow { width: root.inner; row: modelData; size: root.rowSize }
                        }
                        Component {
                            id: freeRow
                            FreeRow {
                                width: root.inner; row: modelData.free
                                onOpen: id => root.view.focusLoop(id)
                            }
                        }
                        Component {
                            id: meetingButton
                            T.AbstractButton {
                                id: press
                                objectName: "dayColumnMeeting"
                                width: root.inner
                                implicitHeight: inside.implicitHeight + 2 * root.size.buttonPadY
                                hoverEnabled: true
                                Accessible.name: modelData.spoken
                                Accessible.description: modelData.buttonHelp
                                onClicked: root.view.pressMeeting(index)
                                background: Rectangle {
                                    radius: root.size.buttonRadius
                                    color: modelData.open ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.openFill)
                                                          : "transparent"
                                    border.width: modelData.outlined ? root.size.outline : 0
                                    border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.outlineOpacity)
                                    Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
                                }
                                contentItem: Item {
                                    implicitHeight: inside.implicitHeight
                                    TimelineRow {
                                        id: inside
                                        y: root.size.buttonPadY - press.topPadding
                                        width: root.inner - root.size.buttonPadTrailing
                                        row: modelData
                                        size: root.rowSize
                                    }
                                }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                                C.ToolTip.visible: hovered
                                C.ToolTip.text: modelData.buttonHelp
                                C.ToolTip.delay: Theme.toolTipDelay
                            }
                        }
                    }
                }
            }
            Column {
                visible: !root.column.anythingToday
                width: root.inner
                spacing: root.size.timelineGap
                NoMeetingsLine { width: root.inner; view: root.view.noMeetings }
                Loader {
                    active: root.column.hasFirstFree
                    visible: active
                    width: root.inner
                    sourceComponent: FreeRow {
                        width: root.inner
                        row: root.view.firstFree
                        onOpen: id => root.view.focusLoop(id)
                    }
                }
            }
            WontFitRow {
                visible: root.column.wontFit && view.shown
                width: root.inner
                view: root.view.wontFit
            }
        }
    }

    // One line of the header or the lines block: a symbol and the text in
    // the line's tint, wrapping.
    component LineLabel: Row {
        id: label
        property var line
        property real textSize: Theme.captionSize
        spacing: root.size.classicGap
        Text {
            id: glyph
            anchors.baseline: words.baseline
            text: Kit.glyph(label.line.symbol)
            textFormat: Text.PlainText
            color: words.color
            font.pointSize: label.textSize * Theme.pointScale
        }
        Text {
            id: words
            width: Math.max(0, label.width - glyph.implicitWidth - label.spacing)
            text: label.line.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: label.line.tint === "coral" ? Paper.coral : label.line.tint === "kelp" ? Paper.kelp : Paper.sea
            font.pointSize: label.textSize * Theme.pointScale
            font.weight: label.textSize > Theme.captionSize ? Font.Medium : Font.Normal
        }
    }

    // The lines in the view's order.
    component Lines: Column {
        id: lines
        Repeater {
            model: root.view.lines
            Loader {
                required property var modelData
                required property int index
                width: lines.width
                sourceComponent: modelData.kind === "line" ? oneLine
                               : modelData.kind === "sources" ? sourceTags
                               : modelData.kind === "picker" ? picker : leftOut
                Component {
                    id: oneLine
                    LineLabel {
                        width: lines.width
                        line: modelData
                        textSize: modelData.large ? root.size.lineSize : Theme.captionSize
                    }
                }
                Component {
                    id: sourceTags
                    Item {
                        width: lines.width
                        implicitHeight: flow.implicitHeight + root.size.flowTop
                        FlowLayout {
                            id: flow
                            y: root.size.flowTop
                            width: parent.width
                            spacing: root.size.flowGap
                            Repeater {
                                model: root.view.sources
                                SourceTag {
                                    required property var modelData
                                    symbol: modelData.symbol
                                    name: modelData.name
                                    detail: modelData.count
                                    HoverHandler { id: tagHover }
                                    C.ToolTip.visible: tagHover.hovered
                                    C.ToolTip.text: modelData.help
                                    C.ToolTip.delay: Theme.toolTipDelay
                                }
                            }
                        }
                    }
                }
                Component {
                    id: picker
                    Item {
                        width: lines.width
                        implicitHeight: chips.implicitHeight
                        FirstPicker {
                            id: chips
                            x: root.size.pickerIndent
                            width: parent.width - x
                            view: root.view.picker
                        }
                    }
                }
                Component {
                    id: leftOut
                    LeftOutLine { width: lines.width; line: root.view.leftOut }
                }
            }
        }
    }

    Component {
        id: linesPart
        Lines { width: root.inner; spacing: root.size.linesGap }
    }

    Component {
        id: classicHeaderPart
        Column {
            width: root.inner
            spacing: root.size.classicGap
            Text {
                width: root.inner
                text: root.column.headline
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.family: Theme.font(Theme.RoundedTitleFont).family
                font.pointSize: root.size.headlineSize * Theme.pointScale
                font.weight: Font.Normal
            }
            Lines { width: root.inner; spacing: root.size.classicGap }
        }
    }

    Component {
        id: waitingPart
        Column {
            width: root.inner
            spacing: root.size.waitingGap
            SectionLabel {
                width: root.inner
                title: root.column.waitingTitle
                trailing: root.column.waitingCount
            }
            Repeater {
                model: root.view.waiting
                T.AbstractButton {
                    id: waitingRow
                    required property var modelData
                    objectName: "dayColumnWaiting"
                    width: root.inner
                    implicitHeight: line.implicitHeight
                    hoverEnabled: true
                    Accessible.name: modelData.name + ", " + modelData.title + ", " + modelData.age
                    Accessible.description: modelData.help
                    onClicked: root.view.focusLoop(modelData.id)
                    contentItem: Row {
                        id: line
                        spacing: root.size.waitingGap
                        Text {
                            width: root.size.waitingIcon
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: Kit.glyph(root.column.waitingSymbol)
                            textFormat: Text.PlainText
                            color: Paper.sea
                            font.pointSize: root.size.waitingIconSize * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        Text {
                            id: who
                            anchors.verticalCenter: parent.verticalCenter
                            text: waitingRow.modelData.name
                            textFormat: Text.PlainText
                            color: Theme.primary
                            font.pointSize: Theme.font(Theme.LabelStrongFont).pointSize
                            font.weight: Theme.font(Theme.LabelStrongFont).weight
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, root.inner - root.size.waitingIcon - who.implicitWidth
                                                - age.implicitWidth - 3 * line.spacing)
                            text: waitingRow.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        Text {
                            id: age
                            anchors.verticalCenter: parent.verticalCenter
                            text: waitingRow.modelData.age
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    C.ToolTip.visible: hovered
                    C.ToolTip.text: modelData.help
                    C.ToolTip.delay: Theme.toolTipDelay
                }
            }
            Text {
                visible: text !== ""
                x: root.size.moreIndent
                text: root.column.waitingMore
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }

    Component {
        id: tomorrowPart
        Column {
            width: root.inner
            spacing: root.size.tomorrowGap
            SectionLabel {
                width: root.inner
                title: root.column.tomorrowTitle
            }
            Row {
                width: root.inner
                spacing: root.size.tomorrowGap
                Text {
                    id: sunrise
                    anchors.baseline: tomorrowText.baseline
                    text: Kit.glyph(root.column.tomorrowSymbol)
                    textFormat: Text.PlainText
                    color: Paper.dusk
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    id: tomorrowText
                    objectName: "dayColumnTomorrow"
                    width: Math.max(0, root.inner - sunrise.implicitWidth - parent.spacing)
                    text: root.column.tomorrow
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
            }
        }
    }
}
