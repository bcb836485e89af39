import QtQuick
import Brenvix

// The day book's page of today, its sections in order: what came in, what
// went out, still open, tomorrow's first thing, who you'll see, everything
// that happened, and the closing block once the working day is over.
Column {
    id: root
    // BookTodayModel.
    required property var page
    // bookPiecesLayout.
    required property var pieces
    readonly property var size: page.layout
    readonly property var t: page.texts

    spacing: size.sectionSpacing

    // What came in.
    Column {
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.cameIn }
        Row {
            width: parent.width
            spacing: 6
            Text { id: waves; text: Kit.glyph("water.waves"); color: Paper.sea; font: Theme.font(Theme.BodyFont) }
            Text {
                width: parent.width - waves.width - parent.spacing
                text: root.page.cameInLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.ink
                font: Theme.font(Theme.BodyFont)
            }
        }
        // The clear list's line: the failing sources, the left-out line
        // led by the checked words, and what was learned this week. It
        // reaches into the margin by its own inset, so its words stand in
        // line with the page's.
        Column {
            visible: root.page.allClear
            x: -root.size.outset
            width: parent.width + 2 * root.size.outset
            leftPadding: root.size.outset
            rightPadding: root.size.outset
            spacing: root.size.checkedSpacing
            FirstNeedFile {
                width: parent.width - 2 * root.size.outset
                needed: root.page.sourceHealth !== null && root.page.sourceHealth.shown
                visible: needed
                file: Qt.resolvedUrl("../../panel/qml/SourceHealthLine.qml")
                values: ({ line: root.page.sourceHealth })
            }
            LeftOutLine {
                width: parent.width - 2 * root.size.outset
                line: root.page.leftOut
            }
            CheckedRows {
                width: parent.width - 2 * root.size.outset
                rows: root.page.checkedRows
            }
        }
        LeftOutLine {
            visible: !root.page.allClear && root.page.leftOut.shown
            width: parent.width
            line: root.page.leftOut
        }
    }

    // What went out.
    Column {
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.wentOut; trailing: root.page.wentOutCount }
        Row {
            visible: root.page.figures.length > 0
            spacing: root.size.figureSpacing
            Repeater {
                model: root.page.figures
                delegate: Row {
                    id: figure
                    required property var modelData
                    spacing: root.size.figureGap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.count + " " + modelData.label
                    Accessible.description: modelData.help
                    Text {
                        id: count
                        text: figure.modelData.count
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font: Theme.glassFont(root.size.figureType, Font.DemiBold, -1, Theme.typeSize)
                    }
                    Text {
                        anchors.baseline: count.baseline
                        text: figure.modelData.label
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font: Theme.glassFont(root.size.figureLabelType, -1, -1, Theme.typeSize)
                    }
                    HoverHandler { id: figureHover }
                    KitToolTip { shown: figureHover.hovered; text: figure.modelData.help }
                }
            }
        }
        Text {
            visible: root.page.figures.length === 0 && root.page.tallyLine !== ""
            width: parent.width
            text: root.page.tallyLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.inkSoft
            font: Theme.font(Theme.BodyFont)
        }
        Text {
            visible: root.page.closedRows.length === 0
            text: root.t.nothingClosed
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font: Theme.font(Theme.CaptionFont)
        }
        Repeater {
            model: root.page.closedRows
            delegate: Item {
                id: closed
                required property var modelData
                width: parent.width
                implicitHeight: lines.implicitHeight
                Text {
                    id: check
                    text: Kit.glyph("checkmark")
                    color: Paper.kelp
                    font.pointSize: root.size.checkSize * Theme.pointScale
                    font.bold: true
                    // On the first line's baseline (the line sits in the column).
                    y: lines.y + line.y + line.baselineOffset - baselineOffset
                }
                Column {
                    id: lines
                    x: check.width + root.size.rowGap
                    width: parent.width - x - time.width - root.size.spacing
                    spacing: 1
                    Text {
                        id: line
                        width: parent.width
                        text: closed.modelData.line
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.ink
                        font: Theme.font(Theme.BodyFont)
                    }
                    Text {
                        visible: closed.modelData.detail !== ""
                        width: parent.width
                        text: closed.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Paper.inkSoft
                        font: Theme.font(Theme.CaptionFont)
                    }
                }
                Text {
                    id: time
                    anchors.right: parent.right
                    y: lines.y + line.y + line.baselineOffset - baselineOffset
                    text: closed.modelData.time
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font: Theme.font(Theme.CaptionFont)
                }
            }
        }
        Text {
            visible: root.page.onItsOwnLine !== ""
            text: root.page.onItsOwnLine
            textFormat: Text.PlainText
            color: Paper.kelp
            font: Theme.font(Theme.CaptionFont)
        }
    }

    // Still open.
    Column {
        visible: root.page.openCount !== "0"
        width: parent.width
        spacing: root.size.openSpacing
        Item {
            width: parent.width
            implicitHeight: openHeading.implicitHeight + root.size.openSpacing
            BookHeading { id: openHeading; size: root.pieces; title: root.t.stillOpen; trailing: root.page.openCount }
        }
        BookOpenRows {
            width: parent.width
            rows: root.page.openRows
            shown: root.page.openShown
            rowSpacing: root.size.openSpacing
        }
        QuietButton {
            visible: root.page.showMoreTitle !== ""
            x: root.size.showMoreShift
            text: root.page.showMoreTitle
            help: root.page.showMoreHelp
            onClicked: root.page.toggleShowsAll()
        }
    }

    // Tomorrow's first thing.
    Column {
        visible: root.page.showsTomorrow
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.tomorrow }
        Row {
            visible: root.page.tomorrowLine !== ""
            width: parent.width
            spacing: 6
            Text { id: sunrise; text: Kit.glyph("sunrise.fill"); color: Paper.dusk; font: Theme.font(Theme.BodyFont) }
            Text {
                width: parent.width - sunrise.width - parent.spacing
                text: root.page.tomorrowLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.ink
                font: Theme.font(Theme.BodyFont)
            }
        }
        Text {
            visible: root.page.dueLine !== ""
            width: parent.width
            text: root.page.dueLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.coral
            font: Theme.font(Theme.CaptionFont)
        }
        Loader {
            active: root.page.picker !== null
            visible: active
            width: parent.width
            sourceComponent: TomorrowFirstThing { choice: root.page.picker }
        }
    }

    // Who you'll see.
    Column {
        visible: root.page.showsSeeing
        width: parent.width
        spacing: root.size.spacing
        BookHeading { size: root.pieces; title: root.t.seeing }
        BookSeeingList { width: parent.width; seeing: root.page.seeing }
    }

    // Everything that happened.
    Column {
        width: parent.width
        spacing: root.size.entriesSpacing
        BookHeading { size: root.pieces; title: root.t.happened; trailing: root.page.entriesCount }
        BookEntries {
            visible: root.page.entriesCount !== ""
            width: parent.width
            entries: root.page.entries
        }
        Text {
            visible: root.page.entriesCount === ""
            width: parent.width
            text: root.t.nothingYet
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.inkSoft
            font: Theme.font(Theme.CaptionFont)
        }
    }

    // The closing block. What it holds fades in as it changes (leaving the
    // rest for tomorrow turns the button into the clear day).
    Column {
        id: closingBlock
        visible: root.page.showsClosing
        width: parent.width
        topPadding: root.size.closingPadTop
        spacing: root.size.spacing
        BookChangeFade { target: closingBlock; value: root.page.closing }
        FilledPill {
            visible: root.page.closing === "leave"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.t.leave
            help: root.t.leaveHelp
            onClicked: root.page.leaveForTomorrow()
        }
        Loader {
            // The clear day's celebration on its card, the share under it.
            active: root.page.closing === "clear"
            visible: active
            width: parent.width
            sourceComponent: Column {
                spacing: root.size.spacing
                ClearCelebration {
                    objectName: "bookClearCelebration"
                    width: parent.width
                    celebration: root.page.celebration
                    size: root.page.celebrationLayout
                    pieces: root.pieces
                    card: true
                }
                ShareClearButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    share: root.page.share
                }
            }
        }
        Text {
            visible: root.page.goHome
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: root.size.closingPadTop
            text: root.t.goHome
            textFormat: Text.PlainText
            color: Paper.ink
            font: Theme.font(Theme.SerifDisplayFont)
            Accessible.role: Accessible.Heading
        }
    }
}
