import QtQuick
import QtQuick.Controls.Basic as C
import Qt.labs.qmlmodels
import Brenvix

// The simple window's list column: "Today" and "Leave for tomorrow", the
// meeting about to start, the next free stretch, the rows and the bottom
// bar. `list` is the column's model; every text comes from it.
Item {
    id: root
    required property SimpleListModel list
    readonly property var texts: list.texts
    // The search view takes the head's place while the palette is open.
    property Component searchView: null

    Column {
        id: head
        visible: !root.list.paletteOpen
        width: parent.width
        Item {
            width: parent.width
            height: 18 + title.implicitHeight + 10
            Text {
                id: title
                x: 20
                y: 18
                text: root.texts.title
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: 20 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            QuietButton {
                anchors.right: searchButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: title.verticalCenter
                text: root.texts.leave
                help: root.texts.leaveHelp
                tint: Paper.sea
                opacity: root.list.leaveShown ? 1 : 0
                visible: opacity > 0
                enabled: root.list.leaveShown
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                onClicked: root.list.leaveForTomorrow()
            }
            IconButton {
                id: searchButton
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: title.verticalCenter
                symbol: "magnifyingglass"
                help: root.texts.search
                isActive: root.list.paletteOpen
                onClicked: root.list.toggleSearch()
            }
        }
        // The meeting about to start, made while there is one.
        Loader {
            active: root.list.meeting.title !== undefined
            visible: active
            width: parent.width
            sourceComponent: Item {
                height: meetingBox.height + 6
                Rectangle {
                    id: meetingBox
                    x: 8
                    width: parent.width - 16
                    height: Math.max(44, meetingTexts.implicitHeight + 16)
                    radius: 8
                    color: Qt.alpha(Paper.sea, 0.10)
                    Text {
                        id: calendarMark
                        x: 12
                        width: 28
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: Kit.glyph("calendar")
                        textFormat: Text.PlainText
                        color: Paper.sea
                        font.pointSize: 15 * Theme.pointScale
                        font.weight: Font.Medium
                        Accessible.ignored: true
                    }
                    Column {
                        id: meetingTexts
                        anchors.left: calendarMark.right
                        anchors.leftMargin: 12
                        anchors.right: joinButton.visible ? joinButton.left : parent.right
                        anchors.rightMargin: joinButton.visible ? 8 : 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: root.list.meeting.title || ""
                            textFormat: Text.PlainText
                            color: Theme.primary
                            font.pointSize: 14 * Theme.pointScale
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            visible: root.list.meeting.itemText !== undefined
                            width: parent.width
                            text: root.list.meeting.itemText || ""
                            textFormat: Text.PlainText
                            color: root.list.meeting.itemTone === "coral" ? Paper.coral : Paper.sea
                            font.pointSize: 12.5 * Theme.pointScale
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            HoverHandler { id: itemHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: root.list.focus(root.list.meeting.itemId) }
                            C.ToolTip.visible: itemHover.hovered
                            C.ToolTip.text: root.texts.itemHelp
                            C.ToolTip.delay: Theme.toolTipDelay
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            Accessible.onPressAction: root.list.focus(root.list.meeting.itemId)
                        }
                    }
                    PrimaryButton {
                        id: joinButton
                        visible: root.list.meeting.join === true
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.join
                        help: root.texts.joinHelp
                        tint: Paper.sea
                        onClicked: root.list.join()
                    }
                }
            }
        }
        // The next free stretch the plan put items into.
        Item {
            visible: root.list.stretch.title !== undefined
            width: parent.width
            height: visible ? stretchBox.height + 4 : 0
            Item {
                id: stretchBox
                x: 8
                width: parent.width - 16
                // The sun and the first line on one baseline, the lower of
                // theirs.
                readonly property real firstBaseline: 6 + Math.max(sunMark.baselineOffset, stretchTitle.baselineOffset)
                height: Math.max(sunMark.y + sunMark.height, stretchTexts.y + stretchTexts.implicitHeight) + 6
                Text {
                    id: sunMark
                    x: 12
                    y: stretchBox.firstBaseline - baselineOffset
                    width: 28
                    horizontalAlignment: Text.AlignHCenter
                    text: Kit.glyph("sun.max")
                    textFormat: Text.PlainText
                    color: Paper.kelp
                    font.pointSize: 14 * Theme.pointScale
                    font.weight: Font.Medium
                    Accessible.ignored: true
                }
                Column {
                    id: stretchTexts
                    anchors.left: sunMark.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: stretchBox.firstBaseline - stretchTitle.baselineOffset
                    spacing: 2
                    Text {
                        id: stretchTitle
                        width: parent.width
                        text: root.list.stretch.title || ""
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: 13 * Theme.pointScale
                        font.weight: Font.Medium
                    }
                    Text {
                        width: parent.width
                        text: root.list.stretch.clearLine || ""
                        textFormat: Text.PlainText
                        color: Paper.kelp
                        font.pointSize: 12.5 * Theme.pointScale
                        wrapMode: Text.Wrap
                    }
                }
                HoverHandler { id: stretchHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.list.openStretch() }
                C.ToolTip.visible: stretchHover.hovered
                C.ToolTip.text: root.texts.stretchHelp
                C.ToolTip.delay: Theme.toolTipDelay
                Accessible.role: Accessible.Button
                Accessible.name: (root.list.stretch.title || "") + ", " + (root.list.stretch.clearLine || "")
                Accessible.onPressAction: root.list.openStretch()
            }
        }
    }

    Loader {
        anchors.top: parent.top
        anchors.bottom: bottomBar.top
        width: parent.width
        active: root.list.paletteOpen && root.searchView !== null
        sourceComponent: root.searchView
    }

    // The rows fade out at an edge while more lies beyond it.
    ScrollEdgeFades {
        visible: !root.list.paletteOpen
        anchors.top: head.bottom
        anchors.bottom: bottomBar.top
        width: parent.width
        flickable: rows
        ListView {
            id: rows
            objectName: "rows"
            anchors.fill: parent
            clip: true
            leftMargin: 8
            rightMargin: 8
            bottomMargin: 8
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            model: root.list.rows
            // A row scrolled out is kept for the next one scrolled in of its
            // kind: each kind has its own delegate, so a kept row is only ever
            // given a row of the kind it draws.
            reuseItems: true
            cacheBuffer: 0
            highlightFollowsCurrentItem: false
            // A row that leaves washes out (each delegate's root is a WashRow).
            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: "item"
                    WashRow {
                        id: itemSlot
                        required property var row
                        required property bool selected
                        required property bool chosen
                        width: rows.width - 16
                        height: itemLine.implicitHeight
                        SimpleRow {
                            id: itemLine
                            width: itemSlot.width
                            row: itemSlot.row
                            selected: itemSlot.selected
                            chosen: itemSlot.chosen
                            onClicked: root.list.focus(row.id)
                        }
                    }
                }
                DelegateChoice {
                    roleValue: "fold"
                    WashRow {
                        id: fold
                        required property var row
                        width: rows.width - 16
                        height: foldLabel.implicitHeight + 24
                        Row {
                            id: foldLabel
                            x: 52
                            y: 12
                            spacing: 5
                            Text {
                                text: fold.row.title
                                textFormat: Text.PlainText
                                color: foldHover.hovered ? Theme.primary : Theme.inkSecondary
                                font.pointSize: 13 * Theme.pointScale
                                font.weight: Font.Medium
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Kit.glyph("chevron.right")
                                textFormat: Text.PlainText
                                color: foldHover.hovered ? Theme.primary : Theme.inkSecondary
                                font.pointSize: 9 * Theme.pointScale
                                font.weight: Font.DemiBold
                                rotation: fold.row.open ? 90 : 0
                                // It turns with the fold's motion.
                                Behavior on rotation { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                            }
                        }
                        HoverHandler { id: foldHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: root.list.toggleFold() }
                        Accessible.role: Accessible.Button
                        Accessible.name: fold.row.label
                        Accessible.onPressAction: root.list.toggleFold()
                    }
                }
                DelegateChoice {
                    roleValue: "divider"
                    WashRow {
                        width: rows.width - 16
                        height: 21
                        Rectangle { x: 12; y: 10; width: parent.width - 24; height: 1; color: Theme.hairline }
                    }
                }
                DelegateChoice {
                    roleValue: "reading"
                    WashRow {
                        id: readingSlot
                        required property var row
                        width: rows.width - 16
                        height: 52
                        C.BusyIndicator {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            running: visible
                            Accessible.name: readingSlot.row.label
                        }
                    }
                }
            }
            add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            remove: WashOut {}
            displaced: Transition { NumberAnimation { property: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
    }
    // The focused row is brought into view when the focus moves or the fold opens.
    Connections {
        target: root.list
        function onFocusChanged() { root.showFocused() }
    }
    // The least scrolling that brings the focused row into view, on the
    // motion the list gives at that moment. Rows not yet made stand at an
    // estimated place: the end follows the row's true place once it is made.
    property real scrollFrom: 0
    property real scrollTo: 0
    property int scrollRow: -1
    property real scrollProgress: 0
    NumberAnimation {
        id: scrollToFocused
        objectName: "scrollToFocused"
        target: root
        property: "scrollProgress"
        from: 0
        to: 1
    }
    onScrollProgressChanged: {
        if (!scrollToFocused.running && scrollProgress < 1)
            return
        const row = rows.itemAtIndex(scrollRow)
        if (row) {
            if (row.y < scrollFrom)
                scrollTo = row.y
            else if (row.y + row.height > scrollFrom + rows.height)
                scrollTo = row.y + row.height - rows.height
        }
        rows.contentY = scrollFrom + (scrollTo - scrollFrom) * scrollProgress
    }
    function showFocused() {
        const at = root.list.focusedRow
        if (at < 0)
            return
        // A row already wholly in view stays where it is.
        const shown = rows.itemAtIndex(at)
        if (shown && shown.y >= rows.contentY && shown.y + shown.height <= rows.contentY + rows.height)
            return
        scrollToFocused.stop()
        const from = rows.contentY
        rows.positionViewAtIndex(at, ListView.Contain)
        const to = rows.contentY
        rows.contentY = from
        if (to === from)
            return
        const motion = root.list.scrollMotion()
        scrollFrom = from
        scrollTo = to
        scrollRow = at
        scrollToFocused.duration = motion.duration
        scrollToFocused.easing.type = motion.easing
        scrollToFocused.start()
    }

    Column {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        Rectangle { width: parent.width; height: 1; color: Theme.hairline }
        Item {
            width: parent.width
            height: 26 + 16
            IconButton {
                id: addButton
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                symbol: "plus"
                help: root.texts.add
                onClicked: root.list.addSomething()
            }
            Text {
                visible: root.list.snoozedLine !== ""
                anchors.centerIn: parent
                text: root.list.snoozedLine
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: 12 * Theme.pointScale
            }
            IconButton {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                symbol: "gearshape"
                help: root.texts.settings
                onClicked: root.list.openSettings()
            }
        }
    }
}
