import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The simple look's main window (windows/SimpleWindow.h): the sky header
// with the word of the day, the shown item's sky header over its right
// part, and below either the list and the item pane side by side or one
// page. Every key goes to the window's router in C++ with the item that has
// the key focus; the view only draws and forwards.
FocusScope {
    id: root
    required property SimpleWindowModel view

    Loader {
        anchors.fill: parent
        active: root.view !== null
        focus: true
        sourceComponent: windowContent
    }

    Component {
        id: windowContent

        FocusScope {
            id: content
            readonly property SimpleWindowModel view: root.view
            readonly property var layout: view.layout
            readonly property var texts: view.texts
            // The standard motion; reduce motion is read as each change
            // starts.
            function motion(response) { return Appearance.reduceMotion ? layout.reducedMotion : response }

            focus: true
            // On appear the list takes the keys, unless a page is open.
            Component.onCompleted: if (view.page === "") content.forceActiveFocus()
            Keys.onPressed: (event) => {
                event.accepted = content.view.key(content.Window.activeFocusItem, event.key, event.modifiers,
                                                  event.text, event.isAutoRepeat)
            }

            Connections {
                target: content.view
                function onFocusListAsked() { content.forceActiveFocus() }
            }
            Binding {
                target: content.view.itemBody
                property: "windowActive"
                value: content.Window.active
            }

            Rectangle {
                anchors.fill: parent
                color: Theme.windowPaper
            }

            // The hidden History and Search buttons.
            Shortcut {
                context: Qt.WindowShortcut
                sequence: content.texts.historySequence
                onActivated: content.view.toggleHistory()
            }
            Shortcut {
                context: Qt.WindowShortcut
                sequence: content.texts.searchSequence
                onActivated: content.view.toggleSearch()
            }

            // The header band, with the shown item's sky header over its
            // right part.
            Item {
                id: band
                width: parent.width
                height: horizon.height

                HorizonHeader {
                    id: horizon
                    width: parent.width
                    header: content.view.header
                }
                // The shown item's band: its sky of the moment, as the pane
                // beside the list paints it, and the item's header on it.
                Item {
                    id: itemSky
                    readonly property string shownId: content.view.shownItemId
                    x: content.layout.itemHeaderLeft
                    width: parent.width - x
                    height: content.layout.itemHeaderHeight
                    readonly property bool showing: shownId !== "" && content.view.skyHeader.shown
                    visible: showing || fadeOut.running
                    enabled: showing
                    // A new item fades in over where the last one stood; the
                    // first one is simply there. When the pane has no item
                    // left the header fades out with the words it last
                    // showed (its view keeps them).
                    property bool settled: false
                    Component.onCompleted: settled = true
                    onShownIdChanged: if (settled && showing) appear()
                    onShowingChanged: {
                        if (showing) {
                            if (opacity < 1)
                                appear()
                        } else if (settled) {
                            fadeIn.stop()
                            fadeOut.restart()
                        }
                    }
                    function appear() {
                        fadeOut.stop()
                        fadeIn.restart()
                    }
                    NumberAnimation {
                        id: fadeIn
                        target: itemSky
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: content.motion(content.layout.windowMotion)
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        id: fadeOut
                        target: itemSky
                        property: "opacity"
                        to: 0
                        duration: content.motion(content.layout.windowMotion)
                        easing.type: Easing.OutCubic
                    }
                    ColumnSky {
                        anchors.fill: parent
                        moment: content.view.skyHeader.skyMoment
                    }
                    ItemSkyHeader {
                        anchors.fill: parent
                        view: content.view.skyHeader
                        // The band above shows and hides it, fading.
                        visible: true
                    }
                }
            }

            // The most pressing notice, between the header and the panes.
            NoticeStrip {
                id: notice
                y: band.height
                width: parent.width
                strip: content.view.noticeStrip
            }

            Item {
                id: body
                y: band.height + notice.height
                width: parent.width
                height: parent.height - y

                // The two panes.
                Row {
                    anchors.fill: parent
                    opacity: content.view.page === "" ? 1 : 0
                    visible: opacity > 0
                    enabled: content.view.page === ""
                    Behavior on opacity {
                        NumberAnimation { duration: content.motion(content.layout.windowMotion); easing.type: Easing.OutCubic }
                    }

                    // Each pane is a focus scope of its own: what asks for
                    // the focus inside it (the Later picker, say) has it only
                    // once the user goes there, and the list keeps the keys.
                    FocusScope {
                        width: content.layout.listWidth
                        height: parent.height
                        SimpleList {
                            width: parent.width
                            height: parent.height - (syncLine.visible ? syncLine.height + 16 : 0)
                            list: content.view.list
                            // Ctrl+K's search, in the column's place.
                            searchView: Component {
                                Item {
                                    Loader {
                                        anchors.fill: parent
                                        active: content.view.ask !== null
                                        sourceComponent: Component {
                                            SimpleSearch { search: content.view.ask }
                                        }
                                    }
                                }
                            }
                        }
                        // Why the list is not syncing with the phone, under the
                        // list; nothing while the sync is well.
                        SyncProblemLine {
                            id: syncLine
                            x: 20
                            y: parent.height - height - 8
                            width: parent.width - 40
                            line: content.view.syncProblem
                        }
                    }
                    Rectangle {
                        width: 1
                        height: parent.height
                        color: Theme.hairline
                    }
                    FocusScope {
                        width: parent.width - content.layout.listWidth - 1
                        height: parent.height
                        // No item to show: the beach of a cleared list.
                        Loader {
                            anchors.fill: parent
                            active: !content.view.itemBody.hasItem
                            sourceComponent: AllClear { clear: content.view.allClear }
                        }
                        SimpleItemBody {
                            anchors.fill: parent
                            body: content.view.itemBody
                            card: content.view.card
                            panel: content.view.panelLayout
                            onRefocusList: content.forceActiveFocus()
                            onShowShortcuts: content.view.showShortcuts()
                        }
                        // The toast line, 84 points above the pane's bottom.
                        SimpleToast {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: content.view.toast.bottomGap
                            width: parent.width - 48
                            toast: content.view.toast
                        }
                        // The pane draws the sending row of the item it
                        // shows itself.
                        Binding {
                            target: content.view.toast
                            property: "showsSending"
                            value: content.view.toast.sendingId === "" || content.view.toast.sendingId !== content.view.shownItemId
                        }
                    }
                }

                // The history or a person's page, in place of the list; each
                // is made afresh as it opens, fades in and takes the keys.
                // The history stays, out of reach, until it has faded out
                // after closing.
                Loader {
                    id: historyPlace
                    readonly property HistoryListModel open: content.view.history
                    property HistoryListModel held: null
                    onOpenChanged: if (open !== null) held = open
                    Component.onCompleted: held = open
                    anchors.fill: parent
                    active: held !== null
                    focus: open !== null
                    enabled: open !== null
                    opacity: open !== null ? 1 : 0
                    onOpacityChanged: if (opacity === 0 && open === null) held = null
                    Behavior on opacity {
                        NumberAnimation { duration: content.motion(content.layout.windowMotion); easing.type: Easing.OutCubic }
                    }
                    sourceComponent: SimpleHistory { history: historyPlace.held }
                }
                // A person's page stays, out of reach, until it has faded
                // out after closing.
                Loader {
                    id: personPlace
                    readonly property SimplePersonModel open: content.view.person
                    property SimplePersonModel held: null
                    onOpenChanged: if (open !== null) held = open
                    Component.onCompleted: held = open
                    anchors.fill: parent
                    active: held !== null
                    focus: open !== null
                    enabled: open !== null
                    opacity: open !== null ? 1 : 0
                    onOpacityChanged: if (opacity === 0 && open === null) held = null
                    Behavior on opacity {
                        NumberAnimation { duration: content.motion(content.layout.windowMotion); easing.type: Easing.OutCubic }
                    }
                    sourceComponent: SimplePerson {
                        page: personPlace.held
                        toast: content.view.toast
                    }
                }

                // The compact settings, in place of the list; they fade in
                // and out, kept out of reach until they have faded.
                Loader {
                    id: settingsPage
                    readonly property bool open: content.view.page === "settings"
                    property bool held: false
                    onOpenChanged: if (open) held = true
                    Component.onCompleted: held = open
                    anchors.fill: parent
                    active: held
                    focus: open
                    enabled: open
                    opacity: open ? 1 : 0
                    onOpacityChanged: if (opacity === 0 && !open) held = false
                    Behavior on opacity {
                        NumberAnimation { duration: content.motion(content.layout.windowMotion); easing.type: Easing.OutCubic }
                    }
                    onLoaded: item.forceActiveFocus()
                    sourceComponent: SimpleSettings {
                        panel: content.view.settingsPanel
                    }
                }
            }

            // The shortcuts sheet, made the first time it opens and kept.
            Loader {
                id: sheetPlace
                property bool made: false
                readonly property bool wanted: content.view.showsShortcuts
                active: wanted || made
                onWantedChanged: if (wanted) made = true
                Component.onCompleted: if (wanted) made = true
                sourceComponent: Item {
                    C.Popup {
                        id: sheet
                        parent: content
                        modal: true
                        anchors.centerIn: parent
                        width: content.layout.shortcutsWidth
                        height: Math.min(shortcutsView.implicitHeight, content.height - 32)
                        padding: 0
                        closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
                        visible: content.view.showsShortcuts
                        onClosed: {
                            content.view.closeShortcuts()
                            content.forceActiveFocus()
                        }
                        onOpened: shortcutsView.forceActiveFocus()
                        background: Rectangle {
                            radius: 12
                            color: Paper.panelOpaqueSurface
                            border.color: Theme.hairline
                        }
                        // Scrolls when the window is shorter than the sheet.
                        contentItem: Flickable {
                            clip: true
                            contentWidth: width
                            contentHeight: shortcutsView.implicitHeight
                            boundsBehavior: Flickable.StopAtBounds
                            ShortcutsView {
                                id: shortcutsView
                                width: parent.width
                                sheet: content.view.shortcuts
                                onClose: sheet.close()
                            }
                        }
                    }
                }
            }
        }
    }
}
