import QtQuick
import QtQuick.Templates as T
import Brenvix

// The list area of the panel: the day row on top (two panes only), then the
// scrolling list whose content is what the panel places here (its list
// sections), faded at the edges while more lies beyond them, and the toast
// at its foot. In the tray the list grows with its content up to its cap;
// in the window it fills its place.
//   PanelListArea { area: <PanelListAreaModel>; PanelListSections { ... } }
Item {
    id: root

    required property PanelListAreaModel area
    default property alias content: sections.data
    // The colour behind the list, where the edges fade into it.
    property color backdrop: Theme.windowPaper

    // No width of its own: its host gives it one, and a width of a guess
    // would lay out every part of the list once more before that.
    implicitHeight: dayRow.height + (area.fillsHeight ? 0 : area.listHeight)

    // The day row: the glass day card, or the pinned meeting's row. It comes
    // and goes moving from the top edge as it fades, and what it showed is
    // kept until it has gone.
    Item {
        id: dayRow
        readonly property bool meetingShown: root.area.dayRow === "nextMeeting" && root.area.meetingRow !== null
        readonly property bool cardShown: root.area.dayRow === "glassDayCard" && root.area.dayCard.shown
        readonly property bool shown: meetingShown || cardShown
        // "nextMeeting" or "glassDayCard" while shown or leaving, else "".
        property string kept: ""
        function keep() {
            if (shown)
                kept = meetingShown ? "nextMeeting" : "glassDayCard"
        }
        onMeetingShownChanged: keep()
        onCardShownChanged: keep()
        Component.onCompleted: keep()
        // 1 when in, 0 when out: only the coming and going moves, a change
        // of what it shows does not.
        property real open: shown ? 1 : 0
        Behavior on open {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        onOpenChanged: if (open === 0 && !shown) kept = ""
        readonly property Item drawn: kept === "nextMeeting" ? meetingLoader.item
                                    : kept === "glassDayCard" ? cardLoader.item : null
        readonly property real fullHeight: (drawn ? drawn.implicitHeight : 0) + root.area.dayRowTop + root.area.dayRowBottom
        width: parent.width
        height: fullHeight * open
        clip: true
        visible: kept !== ""
        enabled: shown

        Item {
            id: slide
            width: parent.width
            height: dayRow.fullHeight
            y: -height * (1 - dayRow.open)
            opacity: dayRow.open
            Loader {
                id: meetingLoader
                active: dayRow.kept === "nextMeeting"
                x: root.area.dayRowSide
                y: root.area.dayRowTop
                width: parent.width - 2 * root.area.dayRowSide
                sourceComponent: NextMeetingRow { view: root.area.meetingRow }
            }
            Loader {
                id: cardLoader
                active: root.area.dayRow === "glassDayCard" || dayRow.kept === "glassDayCard"
                x: root.area.dayRowSide
                y: root.area.dayRowTop
                width: parent.width - 2 * root.area.dayRowSide
                sourceComponent: GlassDayCard { card: root.area.dayCard }
            }
        }
    }

    // Behind the list: the list's paper in two panes, the glance's sky
    // behind a compact glass list, else the sky's soft glow at the top of
    // the list in one pane.
    Rectangle {
        y: fades.y
        width: parent.width
        height: fades.height
        visible: root.area.background === "paper"
        color: Paper.listSurface
    }
    Loader {
        id: glanceSky
        y: fades.y
        width: parent.width
        height: fades.height
        active: root.area.background === "glanceSky"
        Component.onCompleted: setSource(Qt.resolvedUrl("GlassGlanceSky.qml"), { now: Qt.binding(() => root.area.now) })
    }
    Loader {
        id: skyGlow
        y: fades.y
        width: parent.width
        height: Math.min(item ? item.implicitHeight : 0, fades.height)
        clip: true
        active: root.area.background === "skyGlow"
        Component.onCompleted: setSource(Qt.resolvedUrl("../../ui/qml/SkyGlow.qml"), { now: Qt.binding(() => root.area.now) })
    }

    ScrollEdgeFades {
        id: fades
        y: dayRow.height
        width: parent.width
        height: root.area.fillsHeight ? Math.max(0, root.height - dayRow.height) : root.area.listHeight
        flickable: flick
        topFade: root.area.topFade
        bottomFade: root.area.bottomFade
        backdrop: root.backdrop

        Flickable {
            id: flick
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: root.area.topMargin + scrolled.height + root.area.bottomMargin
            // Bounces only when there is something to scroll.
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            // The scroll bar, made the first time the area has indicators
            // (never in the two-pane glass layout).
            readonly property bool indicators: root.area.indicators
            onIndicatorsChanged: makeBar()
            Component.onCompleted: makeBar()
            function makeBar() {
                if (indicators && !T.ScrollBar.vertical)
                    T.ScrollBar.vertical = Qt.createComponent("ListScrollBar.qml").createObject(flick, { area: root.area })
            }

            // Reported after the layout settles: what the model makes of it
            // feeds back into the layout.
            function report() {
                root.area.scrollMoved(contentY - originY, width, height, contentHeight)
            }
            onContentYChanged: Qt.callLater(report)
            onHeightChanged: Qt.callLater(report)
            onContentHeightChanged: Qt.callLater(report)

            PanelAnimation {
                id: scrollMotion
                target: flick
                property: "contentY"
            }

            Item {
                id: scrolled
                y: root.area.topMargin
                width: root.area.widthLimit > 0 ? Math.min(flick.width, root.area.widthLimit) : flick.width
                x: (flick.width - width) / 2
                height: sections.implicitHeight + 2 * root.area.padding
                function report() {
                    root.area.setContentHeight(height)
                }
                onHeightChanged: Qt.callLater(report)

                Column {
                    id: sections
                    x: root.area.padding
                    y: root.area.padding
                    width: parent.width - 2 * root.area.padding
                    spacing: root.area.spacing
                    // Content that draws only what the view shows is told
                    // the scroll view.
                    onChildrenChanged: {
                        for (let i = 0; i < children.length; ++i)
                            if (children[i].scroller !== undefined)
                                children[i].scroller = flick
                    }
                }
            }
        }
    }

    Connections {
        target: root.area
        function onScrollRequested(offset, animated) {
            scrollMotion.stop()
            if (animated) {
                scrollMotion.to = offset
                scrollMotion.start()
            } else {
                flick.contentY = offset
            }
        }
    }

    // The toast, read from its file (PanelListToast.qml) when the first one
    // comes.
    FirstNeedFile {
        id: toastPlace
        anchors.fill: parent
        needed: root.area.toastShown
        file: Qt.resolvedUrl("PanelListToast.qml")
        values: ({ area: root.area, place: toastPlace, over: fades })
    }

    Component.onCompleted: {
        scrolled.report()
        flick.report()
        root.area.listShown()
    }
}
