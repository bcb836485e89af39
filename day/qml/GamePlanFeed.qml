import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The day's plan as a column of sections, each a header over a card of plan
// rows; the people waited on behind a toggle; what can wait, with "Show N
// more" and, once the day is over, the way to leave it for the next work
// day. The day review card leads once the day is over.
Item {
    id: root

    required property GamePlanFeedModel feed
    // The host's header shows the headline; a feed on its own shows it here.
    property bool showsHeadline: false
    // Tomorrow's first thing at the foot of the review, made by the host.
    property Component firstThing: null
    readonly property var size: feed.layout

    implicitWidth: 360
    implicitHeight: stack.implicitHeight

    function titleColor(role) {
        if (role === "sea")
            return Paper.sea
        if (role === "coral")
            return Paper.coral
        if (role === "purple")
            return Paper.dark ? size.purpleDark : size.purpleLight
        return Theme.inkSecondary
    }

    Column {
        id: stack
        width: root.width
        spacing: root.size.spacing

        // The plan's headline, its notes and the fixes started on their own.
        Column {
            id: head
            readonly property bool any: root.showsHeadline || root.feed.notes.length > 0 || root.feed.startedFixes !== ""
            visible: any
            width: stack.width
            spacing: root.size.headSpacing

            Text {
                objectName: "feedHeadline"
                visible: root.showsHeadline && text !== ""
                width: head.width
                text: root.feed.headline
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.primary
                font.pointSize: root.size.headlineSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Repeater {
                model: root.feed.notes
                delegate: Row {
                    required property var modelData
                    width: head.width
                    spacing: root.size.headerSpacing
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.text
                    Text {
                        width: root.size.noteSymbolWidth
                        horizontalAlignment: Text.AlignHCenter
                        text: Kit.glyph(modelData.symbol)
                        textFormat: Text.PlainText
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Text {
                        width: parent.width - root.size.noteSymbolWidth - parent.spacing
                        text: modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
            }
            Item {
                objectName: "feedStartedFixes"
                visible: root.feed.startedFixes !== ""
                width: head.width
                implicitHeight: Math.max(fixesLine.implicitHeight, fixesButton.visible ? fixesButton.implicitHeight : 0)
                height: visible ? implicitHeight : 0
                Text {
                    id: fixesLine
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (fixesButton.visible ? fixesButton.width + root.size.headerSpacing : 0)
                    text: root.feed.startedFixes
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                QuietButton {
                    id: fixesButton
                    objectName: "feedStartedFixesButton"
                    visible: root.feed.startedFixesButton !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    tint: Paper.sea
                    text: root.feed.startedFixesButton
                    help: root.feed.startedFixesHelp
                    onClicked: root.feed.showStartedFixes()
                }
            }
        }

        DayReviewCard {
            width: stack.width
            card: root.feed.review
            firstThing: root.firstThing
            opacity: root.feed.reviewVisible ? 1 : 0
            visible: opacity > 0
            enabled: root.feed.reviewVisible
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }

        Repeater {
            model: root.feed.sections

            // Sections are kept by id as the plan changes, so that the
            // people waited on fade in and out as the toggle opens them.
            delegate: Column {
                id: section
                required property var entry
                readonly property var s: entry
                width: stack.width
                spacing: root.size.sectionSpacing
                Accessible.role: Accessible.Grouping
                Accessible.name: s.waiting ? s.waitingText : s.title

                Item {
                    id: header
                    visible: !section.s.waiting
                    x: root.size.headerPad
                    width: section.width - 2 * root.size.headerPad
                    // The title, the note and the buttons' titles on one
                    // baseline, the lowest of theirs.
                    readonly property real firstBaseline: Math.max(title.baselineOffset,
                                                              section.s.join ? join.baselineOffset : 0,
                                                              meetingButtons.visible ? openMeeting.baselineOffset : 0)
                    implicitHeight: Math.max(title.y + title.implicitHeight,
                                             meetingButtons.visible ? meetingButtons.height : 0)
                    height: implicitHeight

                    Text {
                        id: title
                        y: header.firstBaseline - baselineOffset
                        width: Math.min(implicitWidth, header.width - meetingButtons.width)
                        text: section.s.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.titleColor(section.s.titleRole)
                        font.pointSize: root.size.titleSize * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        visible: section.s.note !== ""
                        x: title.width + root.size.headerSpacing
                        anchors.baseline: title.baseline
                        width: Math.max(0, header.width - x - meetingButtons.width - root.size.headerSpacing)
                        text: section.s.note
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Row {
                        id: meetingButtons
                        visible: section.s.hasMeeting
                        width: visible ? implicitWidth : 0
                        anchors.right: parent.right
                        height: Math.max(join.visible ? join.y + join.height : 0, openMeeting.y + openMeeting.height)
                        spacing: root.size.headerSpacing
                        SoftButton {
                            id: join
                            y: header.firstBaseline - baselineOffset
                            objectName: "feedJoin"
                            visible: section.s.join
                            tint: Paper.coral
                            symbol: section.s.joinSymbol
                            text: section.s.joinTitle
                            help: section.s.joinHelp
                            onClicked: root.feed.join(section.s.meetingID)
                        }
                        QuietButton {
                            id: openMeeting
                            y: header.firstBaseline - baselineOffset
                            objectName: "feedOpenMeeting"
                            tint: Paper.sea
                            text: section.s.openTitle
                            help: section.s.openHelp
                            onClicked: root.feed.openMeeting(section.s.meetingID)
                        }
                    }
                }

                T.AbstractButton {
                    id: toggle
                    objectName: "feedWaitingToggle"
                    visible: section.s.waiting
                    width: section.width
                    padding: 0
                    leftPadding: root.size.headerPad
                    rightPadding: root.size.headerPad
                    hoverEnabled: true
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    Accessible.name: section.s.waitingText
                    Accessible.description: section.s.waitingHelp
                    C.ToolTip.visible: hovered
                    C.ToolTip.text: section.s.waitingHelp
                    C.ToolTip.delay: Theme.toolTipDelay
                    onClicked: root.feed.toggleWaiting()
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    contentItem: Row {
                        spacing: root.size.toggleSpacing
                        Text {
                            id: hourglass
                            anchors.verticalCenter: parent.verticalCenter
                            text: Kit.glyph(section.s.waitingSymbol)
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, Math.min(implicitWidth, toggle.availableWidth - hourglass.width
                                                        - chevron.width - 2 * root.size.toggleSpacing))
                            text: section.s.waitingText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.inkSecondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        Text {
                            id: chevron
                            anchors.verticalCenter: parent.verticalCenter
                            text: Kit.glyph(section.s.chevron)
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            font.pointSize: root.size.chevronSize * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                    }
                }

                // The rows as last shown: the waiting section's stay while
                // its card fades out after the toggle closed it.
                property var keptRows: s.rows
                onSChanged: if (s.rows.length > 0 || card.opacity === 0) keptRows = s.rows

                // Painted, so that the software renderer draws the half-point
                // border on the trailing and bottom edges too.
                CardSurface {
                    id: card
                    opacity: section.s.rows.length > 0 ? 1 : 0
                    visible: opacity > 0
                    enabled: section.s.rows.length > 0
                    width: section.width
                    // The room it takes grows and shrinks with its fade.
                    height: rows.implicitHeight * opacity
                    clip: opacity < 1
                    onOpacityChanged: if (opacity === 0) section.keptRows = section.s.rows
                    radii: [root.size.radius]
                    fill: Theme.cardFill
                    borderWidth: root.size.borderWidth
                    border: Qt.rgba(Theme.hairline.r, Theme.hairline.g, Theme.hairline.b,
                                    Theme.hairline.a * root.size.borderOpacity)
                    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

                    Column {
                        id: rows
                        width: card.width
                        Repeater {
                            model: section.keptRows
                            delegate: PlanRow {
                                objectName: "feedRow"
                                required property var modelData
                                required property int index
                                width: rows.width
                                row: modelData
                                onOpen: (id) => root.feed.openRow(id)
                                Rectangle {
                                    visible: parent.index > 0
                                    x: root.size.dividerInset
                                    width: parent.width - x
                                    height: root.size.dividerHeight
                                    color: Theme.hairline
                                }
                            }
                        }
                    }
                }

                QuietButton {
                    objectName: "feedShowMore"
                    visible: section.s.showMore !== ""
                    width: section.width
                    text: section.s.showMore
                    help: section.s.showMoreHelp
                    onClicked: root.feed.showAllLater()
                }
                QuietButton {
                    objectName: "feedLeave"
                    visible: section.s.leave !== ""
                    width: section.width
                    tint: Paper.sea
                    symbol: section.s.leaveSymbol
                    text: section.s.leave
                    help: section.s.leaveHelp
                    onClicked: root.feed.leaveForTomorrow()
                }
            }
        }
    }
}
