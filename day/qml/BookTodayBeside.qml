import QtQuick
import Brenvix

// Today's side pane of the day book: the day's numbers with the clear line
// or the left-out line; then two columns, what the user did (or what went
// out) beside what is still open, what tomorrow starts with and whom the
// user will see; after the wind-down time the closing block.
Column {
    id: root
    // The pane (BookTodayBesideModel).
    required property var pane
    readonly property var size: pane.layout
    readonly property var texts: pane.texts

    spacing: size.paneSpacing

    Column {
        width: root.width
        spacing: root.size.numbersSpacing
        BookNumbers { width: parent.width; size: root.size; text: root.pane.numbersText }
        // The clear list's line: the failing sources, the left-out line
        // led by the checked words, and what was learned this week. It
        // reaches into the margin by its own inset, so its words stand in
        // line with the pane's.
        Column {
            visible: root.pane.allClear
            x: -root.size.checkedOutset
            width: parent.width + 2 * root.size.checkedOutset
            leftPadding: root.size.checkedOutset
            rightPadding: root.size.checkedOutset
            spacing: root.size.checkedSpacing
            FirstNeedFile {
                width: parent.width - 2 * root.size.checkedOutset
                needed: root.pane.sourceHealth !== null && root.pane.sourceHealth.shown
                visible: needed
                file: Qt.resolvedUrl("../../panel/qml/SourceHealthLine.qml")
                values: ({ line: root.pane.sourceHealth })
            }
            LeftOutLine {
                objectName: "bookBesideChecked"
                width: parent.width - 2 * root.size.checkedOutset
                line: root.pane.leftOut
            }
            CheckedRows {
                width: parent.width - 2 * root.size.checkedOutset
                rows: root.pane.checkedRows
            }
        }
        LeftOutLine {
            visible: !root.pane.allClear && root.pane.leftOut.shown
            width: parent.width
            line: root.pane.leftOut
        }
    }

    BookColumns {
        id: columns
        width: root.width
        size: root.size
        pane: root.pane

        Column {
            width: columns.columnWidth
            spacing: root.size.sectionSpacing
            BookHeading { size: root.size.pieces; title: root.pane.leftHeading }
            BookEntries {
                visible: root.pane.showsEntries
                width: parent.width
                entries: root.pane.entries
            }
            Repeater {
                model: root.pane.showsEntries ? [] : root.pane.closedRows
                delegate: Item {
                    id: closed
                    required property var modelData
                    width: parent.width
                    // The mark, the line and the time on the line's first
                    // baseline, the lowest of theirs.
                    readonly property real firstBaseline: root.size.closedPadY
                        + Math.max(mark.baselineOffset, closedLine.baselineOffset, time.baselineOffset)
                    implicitHeight: Math.max(mark.y + mark.height, closedBody.y + closedBody.implicitHeight,
                                             time.y + time.height) + root.size.closedPadY
                    Text {
                        id: mark
                        y: closed.firstBaseline - baselineOffset
                        text: Kit.glyph(root.texts.closedMark)
                        color: Paper.kelp
                        font.pointSize: Theme.glyphSize(root.size.closedMarkType) * Theme.pointScale
                        font.bold: true
                    }
                    Column {
                        id: closedBody
                        x: mark.implicitWidth + root.size.closedSpacing
                        y: closed.firstBaseline - closedLine.baselineOffset
                        width: parent.width - x - time.implicitWidth - root.size.closedSpacing
                        spacing: root.size.closedLineGap
                        Text {
                            id: closedLine
                            width: parent.width
                            text: closed.modelData.line
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.ink
                            font: Theme.glassFont(root.size.closedLineType, Font.DemiBold, -1, Theme.typeSize)
                        }
                        Text {
                            visible: closed.modelData.detail !== ""
                            width: parent.width
                            text: closed.modelData.detail
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Paper.inkSoft
                            font: Theme.glassFont(root.size.closedDetailType, -1, -1, Theme.typeSize)
                        }
                    }
                    Text {
                        id: time
                        anchors.right: parent.right
                        y: closed.firstBaseline - baselineOffset
                        text: closed.modelData.time
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font: Theme.glassFont(root.size.closedTimeType, -1, -1, Theme.typeSize)
                    }
                }
            }
            BookQuietLine {
                visible: root.pane.quietText !== ""
                width: parent.width
                size: root.size
                text: root.pane.quietText
            }
        }

        rightContent: [
            Column {
                visible: root.pane.showsOpen
                width: columns.columnWidth
                spacing: root.size.openSpacing
                Item {
                    width: parent.width
                    implicitHeight: openHeading.implicitHeight + root.size.openHeadingBelow
                    BookHeading { id: openHeading; size: root.size.pieces; title: root.texts.openHeading }
                }
                BookOpenRows {
                    width: parent.width
                    rows: root.pane.openRows
                    shown: root.pane.openShown
                    rowSpacing: root.size.openSpacing
                }
                QuietButton {
                    visible: root.pane.showsExpand
                    x: -root.size.expandOutset
                    text: root.pane.expandTitle
                    help: root.pane.expandHelp
                    onClicked: root.pane.toggleShowsAllOpen()
                }
            },
            Column {
                visible: root.pane.showsTomorrow
                width: columns.columnWidth
                spacing: root.size.sectionSpacing
                BookHeading { size: root.size.pieces; title: root.texts.tomorrowHeading }
                Item {
                    visible: root.pane.tomorrowLine !== "" || root.pane.dueLine !== ""
                    width: parent.width
                    implicitHeight: card.implicitHeight + 2 * root.size.tomorrowCardPadY
                    Rectangle {
                        anchors.fill: parent
                        radius: root.size.tomorrowCardRadius
                        color: Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, root.size.tomorrowCardFill)
                    }
                    Column {
                        id: card
                        x: root.size.tomorrowCardPadX
                        y: root.size.tomorrowCardPadY
                        width: parent.width - 2 * root.size.tomorrowCardPadX
                        spacing: root.size.tomorrowCardSpacing
                        Text {
                            visible: root.pane.tomorrowLine !== ""
                            width: parent.width
                            text: root.pane.tomorrowLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.ink
                            font: Theme.glassFont(root.size.tomorrowLineType, Font.DemiBold, -1, Theme.typeSize)
                        }
                        Text {
                            visible: root.pane.dueLine !== ""
                            width: parent.width
                            text: root.pane.dueLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.inkSoft
                            font: Theme.glassFont(root.size.dueType, -1, -1, Theme.typeSize)
                        }
                    }
                }
                TomorrowFirstThing {
                    visible: root.pane.showsPicker
                    width: parent.width
                    choice: root.pane.firstThing
                }
            },
            Column {
                visible: root.pane.showsSeeing
                width: columns.columnWidth
                spacing: root.size.sectionSpacing
                BookHeading { size: root.size.pieces; title: root.texts.seeingHeading }
                BookSeeingList { width: parent.width; seeing: root.pane.seeing }
            }
        ]
    }

    // The closing block. What it holds fades in as it changes (leaving the
    // rest for tomorrow turns the almost row into the clear day).
    Column {
        id: closingBlock
        visible: root.pane.showsClosing
        width: root.width
        spacing: root.size.closingSpacing
        BookChangeFade { target: closingBlock; value: root.pane.closing }
        Rectangle { width: parent.width; height: 1; color: Paper.rule }
        Item {
            visible: root.pane.closing === "almost"
            width: parent.width
            implicitHeight: almost.implicitHeight + root.size.almostPadTop
            Row {
                id: almost
                y: root.size.almostPadTop
                width: parent.width
                spacing: root.size.almostSpacing
                Text {
                    id: almostTitle
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.almostTitle
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font: Theme.glassFont(root.size.almostTitleType, Font.Bold, -1, Theme.typeSize)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, almost.width - almostTitle.implicitWidth - leave.width - 2 * almost.spacing)
                    text: root.pane.almostSentence
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Paper.inkSoft
                    font: Theme.glassFont(root.size.almostSentenceType, -1, -1, Theme.typeSize)
                }
                FilledPill {
                    id: leave
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.leaveTitle
                    help: root.texts.leaveHelp
                    onClicked: root.pane.leaveForTomorrow()
                }
            }
        }
        ClearCelebration {
            objectName: "bookBesideCelebration"
            visible: root.pane.closing === "celebration"
            width: parent.width
            celebration: root.pane.celebration
            size: root.pane.celebrationLayout
            pieces: root.size.pieces
            card: false
        }
        Text {
            visible: root.pane.showsGoHome
            width: parent.width
            topPadding: root.size.goHomePadTop
            horizontalAlignment: Text.AlignHCenter
            text: root.texts.goHome
            textFormat: Text.PlainText
            color: Paper.ink
            font: Theme.font(root.size.goHomeFont)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
