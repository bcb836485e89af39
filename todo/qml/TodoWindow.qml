import QtQuick
import Brenvix

// The to-do window of the full look, over the sea: the header, the glass
// pane of the add field, today's to-dos and the two folding sections, the
// card opened beside the list, and the toast at the foot. Everything it
// shows and decides comes from `todo`; keys on the list go to it.
Item {
    id: root
    property TodoWindowModel todo
    // The motion of the pane beside the list coming and going.
    readonly property int paneMs: Appearance.reduceMotion ? 200 : Theme.changeDuration
    readonly property int paneEasing: Appearance.reduceMotion ? Easing.InOutQuad : Theme.changeEasing
    // The motion of the list emptying or filling again: the slow spring, or
    // an ease of 0.2 s under reduced motion.
    readonly property int clearMs: Appearance.reduceMotion ? 200 : Theme.slowDuration
    readonly property int clearEasing: Appearance.reduceMotion ? Easing.InOutQuad : Theme.slowEasing

    GlassSeaScene {
        anchors.fill: parent
        beach: root.todo ? root.todo.beach : false
        welcoming: false
        vesk: root.todo ? root.todo.seaVesk : 0
        clear: root.todo ? root.todo.allDone : false
        listClear: root.todo ? root.todo.allDone : false
        now: root.todo ? root.todo.moment : new Date()
    }

    // The list pane's glass, which the list's edge fades reach into where
    // the scene graph cannot mask.
    GlassSurface {
        id: paneGlass
        visible: false
        kind: GlassSurface.Pane
    }

    SkyColors {
        id: sky
        moment: root.todo ? root.todo.moment : new Date()
    }

    // Ctrl+N puts the keyboard in the add field from anywhere in the window.
    Shortcut {
        sequence: StandardKey.New
        enabled: root.todo !== null
        onActivated: root.todo.focus = TodoWindowModel.AddField
    }

    function applyFocus() {
        if (!root.todo)
            return
        if (root.todo.focus === TodoWindowModel.AddField)
            addField.takeFocus()
        else if (root.todo.focus === TodoWindowModel.ListField)
            listArea.forceActiveFocus()
    }
    function showSelected() {
        const at = root.todo.todos.indexOf(root.todo.selectedId)
        if (at >= 0)
            list.positionViewAtIndex(at, ListView.Contain)
    }
    Connections {
        target: root.todo
        function onFocusChanged() { root.applyFocus() }
        function onSelectionChanged() { root.showSelected() }
    }
    Component.onCompleted: applyFocus()

    Row {
        id: columns
        x: 24
        width: parent.width - 48
        height: parent.height
        spacing: 14
        visible: root.todo !== null

        Column {
            id: column
            width: root.todo ? root.todo.columnWidth : 580
            // Opening and closing the pane beside it: the list's spring, or
            // an ease of 0.2 s under reduced motion.
            Behavior on width { NumberAnimation { duration: root.paneMs; easing.type: root.paneEasing } }

            Column {
                id: header
                width: parent.width
                topPadding: root.todo ? root.todo.headerTop : 58
                Behavior on topPadding { NumberAnimation { duration: root.clearMs; easing.type: root.clearEasing } }
                leftPadding: 6
                rightPadding: 6
                bottomPadding: 18
                spacing: 4
                Accessible.role: Accessible.Heading
                Accessible.name: root.todo ? root.todo.headerSpoken : ""
                // The title cross-fades as the list empties and fills; the
                // subtitle's number counts as the list changes.
                ChangingText {
                    id: title
                    width: header.width - 12
                    text: root.todo ? root.todo.title : ""
                    color: sky.headerInk
                    font.pointSize: (root.todo ? root.todo.titleSize : 34) * Theme.pointScale
                    font.weight: Font.DemiBold
                    duration: root.clearMs
                    easing: root.clearEasing
                }
                ChangingText {
                    id: subtitle
                    width: header.width - 12
                    text: root.todo ? root.todo.subtitle : ""
                    countsUp: true
                    color: sky.headerInkSoft
                    font.pointSize: 15 * Theme.pointScale
                    font.weight: Font.Medium
                }
            }

            GlassPane {
                id: pane
                width: parent.width
                height: paneColumn.height

                Column {
                    id: paneColumn
                    width: pane.width

                    TodoAddField {
                        id: addField
                        width: parent.width
                        field: root.todo ? root.todo.addField : null
                        focused: root.todo !== null && root.todo.focus === TodoWindowModel.AddField
                        onFocusTaken: root.todo.focus = TodoWindowModel.AddField
                        onDown: root.todo.moveSelection(1)
                        onLeave: root.todo.focus = TodoWindowModel.ListField
                    }
                    Rectangle {
                        visible: list.count > 0
                        x: 18
                        width: parent.width - 36
                        height: 1
                        color: Paper.rule
                    }
                    FocusScope {
                        id: listArea
                        width: parent.width
                        height: list.count > 0 ? list.height + 16 : 0
                        activeFocusOnTab: true
                        Keys.onPressed: (event) => { event.accepted = root.todo.listKey(event.key) }
                        onActiveFocusChanged: if (activeFocus && root.todo) root.todo.focus = TodoWindowModel.ListField

                        // Rows cut at an edge fade out there.
                        ScrollEdgeFades {
                            x: 8
                            y: 8
                            width: parent.width - 16
                            height: list.height
                            flickable: list
                            backdrop: paneGlass.fill

                            ListView {
                                id: list
                                objectName: "todoList"
                                width: parent.width
                                // As tall as its rows; it scrolls once the window
                                // is shorter than that.
                                height: Math.max(0, Math.min(contentHeight, root.height - header.height - addField.height
                                                             - maybeSection.height - doneSection.height - 28 - 17))
                                interactive: contentHeight > height
                                boundsBehavior: Flickable.StopAtBounds
                                clip: true
                                spacing: 2
                                keyNavigationEnabled: false
                                model: root.todo ? root.todo.todos : null
                                // Rows come and go washing out: fading,
                                // drifting and blurring (only fading under
                                // reduced motion).
                                delegate: WashRow {
                                    id: rowWash
                                    required property string rowId
                                    required property string line
                                    required property var origin
                                    required property string tooltip
                                    required property string spoken
                                    required property string arrow
                                    required property bool selected
                                    required property bool ticked
                                    width: list.width
                                    height: todoRow.implicitHeight
                                    still: Appearance.reduceMotion
                                    TodoRow {
                                        id: todoRow
                                        width: rowWash.width
                                        rowId: rowWash.rowId
                                        line: rowWash.line
                                        origin: rowWash.origin
                                        tooltip: rowWash.tooltip
                                        spoken: rowWash.spoken
                                        arrow: rowWash.arrow
                                        selected: rowWash.selected
                                        ticked: rowWash.ticked
                                        tickDuration: root.todo.tickDuration
                                        tickEasing: root.todo.tickEasing
                                        onTick: root.todo.tick(rowId)
                                        onOpen: root.todo.open(rowId)
                                        onSelect: root.todo.select(rowId)
                                    }
                                }
                                add: Transition {
                                    NumberAnimation { property: "wash"; from: 1; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                                }
                                remove: WashOut {}
                                displaced: Transition {
                                    NumberAnimation { property: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                                }
                            }
                        }
                    }
                    TodoSection {
                        id: maybeSection
                        width: parent.width
                        visible: maybeRows.count > 0
                        height: visible ? implicitHeight : 0
                        header: root.todo ? root.todo.maybesHeader : ""
                        help: root.todo ? root.todo.maybesHelp : ""
                        open: root.todo !== null && root.todo.maybesOpen
                        rowSpacing: 2
                        onToggle: root.todo.toggleMaybes()
                        // As tall as its rows, which come and go washing out
                        // as the to-do list's do.
                        ListView {
                            id: maybeRows
                            objectName: "maybeList"
                            width: maybeSection.width - 16
                            height: contentHeight
                            interactive: false
                            spacing: 2
                            keyNavigationEnabled: false
                            model: root.todo ? root.todo.maybes : null
                            delegate: WashRow {
                                id: maybeWash
                                required property string rowId
                                required property string line
                                required property var origin
                                required property string tooltip
                                required property string spoken
                                width: maybeRows.width
                                height: maybeRow.implicitHeight
                                still: Appearance.reduceMotion
                                TodoMaybeRow {
                                    id: maybeRow
                                    width: maybeWash.width
                                    rowId: maybeWash.rowId
                                    line: maybeWash.line
                                    origin: maybeWash.origin
                                    tooltip: maybeWash.tooltip
                                    spoken: maybeWash.spoken
                                    onOpen: root.todo.open(rowId)
                                    onMakeTodo: root.todo.makeTodo(rowId)
                                    onNotATodo: root.todo.notATodo(rowId)
                                }
                            }
                            add: Transition {
                                NumberAnimation { property: "wash"; from: 1; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                            }
                            remove: WashOut {}
                            displaced: Transition {
                                NumberAnimation { property: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                            }
                        }
                    }
                    TodoSection {
                        id: doneSection
                        width: parent.width
                        visible: doneRows.count > 0
                        height: visible ? implicitHeight : 0
                        header: root.todo ? root.todo.doneHeader : ""
                        help: root.todo ? root.todo.doneHelp : ""
                        open: root.todo !== null && root.todo.doneOpen
                        rowSpacing: 0
                        onToggle: root.todo.toggleDone()
                        Repeater {
                            id: doneRows
                            model: root.todo ? root.todo.done : null
                            delegate: TodoDoneRow {
                                width: doneSection.width - 16
                            }
                        }
                    }
                }
            }
        }

        // The card opened beside the list. It comes with a fade and a growth
        // from 0.985; another item's card comes the same way while the old
        // one's still picture fades out over it, as a closed card's does.
        Loader {
            id: detail
            objectName: "todoDetail"
            // It stays made while it fades out (when no picture of it could
            // be taken).
            readonly property bool shown: root.todo !== null && root.todo.detailShown
            active: shown || opacity > 0
            enabled: shown
            visible: active
            y: 58
            width: Math.min(680, columns.width - column.width - columns.spacing)
            height: root.height - 58 - 28
            opacity: shown ? 1 : 0
            scale: shown || Appearance.reduceMotion ? 1 : 0.985
            Behavior on opacity {
                enabled: !detailStill.holding
                NumberAnimation { duration: root.paneMs; easing.type: root.paneEasing }
            }
            Behavior on scale {
                enabled: !detailStill.holding
                NumberAnimation { duration: root.paneMs; easing.type: root.paneEasing }
            }
            ParallelAnimation {
                id: detailEnters
                NumberAnimation { target: detail; property: "opacity"; from: 0; to: 1; duration: root.paneMs; easing.type: root.paneEasing }
                NumberAnimation {
                    target: detail
                    property: "scale"
                    from: Appearance.reduceMotion ? 1 : 0.985
                    to: 1
                    duration: root.paneMs
                    easing.type: root.paneEasing
                }
            }
            sourceComponent: GlassPane {
                Column {
                    width: detail.width
                    height: detail.height
                    Item {
                        id: backRow
                        width: parent.width
                        height: back.implicitHeight + 16
                        Row {
                            id: back
                            x: 20
                            y: 16
                            spacing: 5
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Kit.glyph("chevron.left")
                                textFormat: Text.PlainText
                                color: Paper.inkSoft
                                font.pointSize: 13 * Theme.pointScale
                                font.weight: Font.Medium
                            }
                            Text {
                                text: root.todo.backText
                                textFormat: Text.PlainText
                                color: Paper.inkSoft
                                font.pointSize: 13 * Theme.pointScale
                                font.weight: Font.Medium
                            }
                        }
                        MouseArea {
                            id: backMouse
                            anchors.fill: back
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.todo.closeDetail()
                        }
                        TodoTip {
                            shown: backMouse.containsMouse
                            text: root.todo.backHelp
                        }
                        Accessible.role: Accessible.Button
                        Accessible.name: root.todo.backText
                        Accessible.description: root.todo.backHelp
                        Accessible.onPressAction: root.todo.closeDetail()
                    }
                    Item {
                        id: pageTop
                        width: 1
                        height: 6
                    }
                    // The item's panel, down to the pane's foot.
                    SimpleItemBody {
                        width: parent.width
                        height: parent.height - backRow.height - pageTop.height
                        body: root.todo.itemBody
                        panel: true
                        backdrop: Paper.panelSurface
                    }
                }
            }
        }
    }

    // The card that gave way, fading out over the pane.
    PaneChange {
        id: detailStill
        shrinks: true
        duration: root.paneMs
        easing: root.paneEasing
    }
    Connections {
        target: root.todo
        function onDetailWillChange(closes) {
            detailEnters.stop()
            if (detailStill.leave(detail) && !closes)
                detailEnters.restart()
        }
    }

    // Only the panel of the active window answers the window's Send.
    Binding {
        target: root.todo ? root.todo.itemBody : null
        property: "windowActive"
        value: root.Window.active
    }

    // The toast at the foot, while its time lasts.
    ToastView {
        id: toast
        anchors.horizontalCenter: parent.horizontalCenter
        y: shown ? parent.height - height - 40 : parent.height
        readonly property bool shown: root.todo !== null && root.todo.toastShown
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        maxWidth: parent.width - 48
        text: root.todo ? root.todo.toastText : ""
        undoable: root.todo !== null && root.todo.toastUndoable
        needsAttention: root.todo !== null && root.todo.toastNeedsAttention
        undoTitle: TodoWords.undo
        offerTitle: root.todo ? root.todo.toastOfferTitle : ""
        offerHelp: root.todo ? root.todo.toastOfferHelp : ""
        onUndo: root.todo.undo()
        onAccept: root.todo.acceptToastOffer()
        Behavior on y { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
