import QtQuick
import QtQuick.Templates as T
import Brenvix

// The day plan card: "Today" with the sun times, the date, what needs the
// user, the rest of the day as a timeline (or the calendar line and one
// free stretch), what won't fit, whom the user waits on, what was left out,
// and "Start my day". Focused in sea while no meeting is on.
CardFrame {
    id: root

    property DayPlanCardView view
    readonly property var card: view.card
    readonly property var size: view.layout

    position: CardLook.Alone
    focused: !card.meetingNow
    accent: card.meetingNow ? undefined : Paper.sea
    Accessible.role: Accessible.Grouping
    Accessible.name: card.spoken

    Column {
        id: page
        width: parent.width
        spacing: root.size.partGap

        Column {
            width: page.width
            spacing: root.size.headerGap
            // "Today" and the sun times on the first text baseline.
            Item {
                id: titleLine
                width: page.width
                readonly property real firstBaseline: Math.max(todayText.baselineOffset,
                                                          sun.visible ? sunText.baselineOffset : 0)
                height: Math.max(todayText.y + todayText.height, sun.visible ? sun.y + sun.height : 0)
                Text {
                    id: todayText
                    objectName: "planToday"
                    y: titleLine.firstBaseline - baselineOffset
                    text: root.card.today
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: Theme.font(Theme.TinyStrongFont).pointSize
                    font.weight: Theme.font(Theme.TinyStrongFont).weight
                    font.letterSpacing: root.size.todayTracking
                }
                Row {
                    id: sun
                    objectName: "planSun"
                    visible: root.card.sunText !== ""
                    anchors.right: parent.right
                    y: titleLine.firstBaseline - sunText.y - sunText.baselineOffset
                    spacing: 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.card.sunSpoken
                    Text {
                        anchors.baseline: sunText.baseline
                        text: Kit.glyph(root.card.sunSymbol)
                        textFormat: Text.PlainText
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Text {
                        id: sunText
                        objectName: "planSunTimes"
                        text: root.card.sunText
                        textFormat: Text.PlainText
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    HoverHandler { id: sunHover }
                    T.ToolTip.visible: sunHover.hovered
                    T.ToolTip.text: root.card.sunHelp
                    T.ToolTip.delay: Theme.toolTipDelay
                }
            }
            Text {
                width: page.width
                text: root.card.date
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.family: Theme.font(Theme.SerifDisplayFont).family
                font.pointSize: root.size.dateSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                width: page.width
                text: root.card.summary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
            Repeater {
                model: root.view.notes
                delegate: Column {
                    id: note
                    required property var modelData
                    width: page.width
                    topPadding: root.size.noteTop
                    Row {
                        id: noteLine
                        width: page.width
                        spacing: root.size.noteIconGap
                        readonly property color ink: note.modelData.tone === "kelp" ? Paper.kelp
                                                   : note.modelData.tone === "coral" ? Paper.coral : Paper.sea
                        readonly property real size: note.modelData.strong ? root.size.noteSize : Theme.captionSize
                        Text {
                            id: noteSymbol
                            text: Kit.glyph(note.modelData.symbol)
                            textFormat: Text.PlainText
                            color: noteLine.ink
                            font.pointSize: noteLine.size * Theme.pointScale
                            Accessible.ignored: true
                        }
                        Text {
                            width: noteLine.width - noteSymbol.width - noteLine.spacing
                            text: note.modelData.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: noteLine.ink
                            font.pointSize: noteLine.size * Theme.pointScale
                            font.weight: note.modelData.strong ? Font.Medium : Font.Normal
                        }
                    }
                    Loader {
                        x: root.size.pickerIndent
                        width: page.width - x
                        active: note.modelData.people && root.view.picker !== null
                        visible: active
                        sourceComponent: FirstPicker { view: root.view.picker }
                    }
                }
            }
            // The fixes handed to coding agents today, 2 below the notes;
            // made while there are some.
            Loader {
                active: root.view.startedFixes !== null && root.view.startedFixes.shown
                visible: active
                width: page.width
                sourceComponent: Item {
                    width: page.width
                    implicitHeight: fixesLine.implicitHeight + 2
                    StartedFixesLine {
                        id: fixesLine
                        y: 2
                        width: page.width
                        line: root.view.startedFixes
                    }
                }
            }
        }

        FirstNeedLoader {
            width: page.width
            needed: root.card.noMeetings
            visible: needed
            sourceComponent: NoMeetingsLine { view: root.view.noMeetings }
        }

        Column {
            objectName: "planTimeline"
            width: page.width
            visible: root.view.rows.length > 0
            Repeater {
                model: root.view.rows
                Loader {
                    required property var modelData
                    required property int index
                    width: page.width
                    sourceComponent: modelData.kind === "meeting" ? meetingRow
                                   : modelData.kind === "held" ? heldRow
                                   : modelData.kind === "block" ? blockRow : freeRow
                    Component {
                        id: meetingRow
                        TimelineRow { width: page.width; row: modelData; size: root.size }
                    }
                    Component {
                        id: heldRow
                        HeldRow { width: page.width; row: modelData; size: root.size; onOpen: root.view.openHeld(index) }
                    }
                    Component {
                        id: blockRow
                        BlockRow { width: page.width; row: modelData; size: root.size }
                    }
                    Component {
                        id: freeRow
                        FreeRow { width: page.width; row: modelData.free }
                    }
                }
            }
        }

        PrepTodayRows {
            width: page.width
            rows: root.view.prepRows
        }

        FirstNeedLoader {
            width: page.width
            needed: root.view.wontFit.shown
            visible: needed
            sourceComponent: WontFitRow { view: root.view.wontFit }
        }

        Row {
            objectName: "planWaiting"
            visible: root.card.waiting !== ""
            width: page.width
            spacing: 4
            Text {
                id: glass
                anchors.baseline: waitingText.baseline
                text: Kit.glyph(root.card.waitingSymbol)
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Text {
                id: waitingText
                width: page.width - glass.implicitWidth - parent.spacing
                text: root.card.waiting
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }

        FirstNeedLoader {
            width: page.width
            needed: root.card.leftOut && root.view.leftOut.shown
            visible: needed
            sourceComponent: LeftOutLine { line: root.view.leftOut }
        }

        KitButton {
            objectName: "startMyDay"
            kitStyle: root.card.meetingNow ? KitLook.Soft : KitLook.Primary
            tint: Paper.sea
            text: root.card.startTitle
            shortcut: root.card.startShortcut
            help: root.card.startHelp
            onClicked: root.view.startMyDay()
        }
    }
}
