import QtQuick
import Brenvix

// The main window: the to-do window, the simple look's window or the full
// look, as the settings choose. The full look is laid out by the window's
// width (MainWindowState): the product sidebar, the day column, the list
// panel and the pane beside the list, over the window's sky.
Window {
    id: root
    required property WindowScene scene
    required property MainWindowState view
    // The look every item inside is drawn in.
    Environment.glassSea: view.glass

    title: scene.title
    color: Paper.listOpaqueSurface
    minimumWidth: view.minimumWidth
    minimumHeight: view.minimumHeight

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    // The state is made at the width the window is made at; the sizes the
    // window takes later reach it here.
    Binding {
        target: root.view
        property: "width"
        value: root.width
    }
    Binding {
        target: root.view
        property: "active"
        value: root.active
    }
    onVisibleChanged: visible ? view.appeared() : view.disappeared()
    Component.onCompleted: if (visible) view.appeared()

    // The Item, Go and Help menus, with their shortcuts.
    MainMenuBar {
        id: menuBar
        width: parent.width
        // The window's state writes the window key, by look.
        tellsWindowKey: false
    }

    // The look the settings choose. The to-do and the simple look come from
    // their files when chosen, so that a start in the full look loads
    // neither.
    Loader {
        anchors.fill: parent
        anchors.topMargin: menuBar.height
        // While the saved files wait for their key the look is made but
        // hidden under the keyring's wait: it draws nothing and takes no
        // press or key.
        visible: !root.view.keyringWait.shown
        enabled: visible
        sourceComponent: root.view.look === MainWindowState.Todo ? todoLook
                       : root.view.look === MainWindowState.Simple ? simpleLook
                       : fullLook
    }
    Component {
        id: todoLook
        Loader {
            id: todo
            Component.onCompleted: setSource("../../todo/qml/TodoWindow.qml", { todo: root.view.todoWindow })
            Binding {
                target: todo.item
                property: "todo"
                value: root.view.todoWindow
                when: todo.item !== null
            }
        }
    }
    Component {
        id: simpleLook
        Loader {
            id: simple
            Component.onCompleted: setSource("SimpleWindow.qml", { view: root.view.simpleWindow })
            Binding {
                target: simple.item
                property: "view"
                value: root.view.simpleWindow
                when: simple.item !== null
            }
        }
    }

    Component {
        id: fullLook
        Item {
            // The sky behind the two panes.
            Loader {
                id: skyLayer
                anchors.fill: parent
                active: root.view.twoPanes
                sourceComponent: root.view.glass ? glassSky : windowSky
            }
            Component {
                id: glassSky
                GlassSeaScene {
                    beach: root.view.beach
                    vesk: root.view.seaVesk
                    seaShown: root.view.seaShown
                    morning: root.view.planDue
                    clear: root.view.beachClear
                    listClear: root.view.listIsClearNow
                    closedToday: root.view.beachClosedToday
                    shells: root.view.beachShells
                    now: root.view.listPanel.header.now
                }
            }
            // The paper look's sky comes from its file when that look shows.
            Component {
                id: windowSky
                Loader {
                    Component.onCompleted: setSource("WindowSky.qml", { view: root.view.windowSky })
                }
            }

            Row {
                id: row
                anchors.fill: parent
                opacity: root.view.covered ? 0 : 1
                enabled: !root.view.covered

                Loader {
                    active: root.view.sidebarShown
                    visible: active
                    width: root.view.sidebarWidth
                    height: parent.height
                    sourceComponent: root.view.oneListSidebar ? oneListSidebar : productSidebar
                }

                Item {
                    width: root.view.contentWidth
                    height: parent.height

                    // The today layer: kept laid out while another home shows,
                    // but transparent, disabled and out of reach of assistive
                    // technology. Coming back to it (an item opened from
                    // another home) fades it in with the change's motion,
                    // as the other homes' pages fade in.
                    Row {
                        id: today
                        objectName: "todayLayer"
                        anchors.fill: parent
                        enabled: root.view.showsToday
                        Accessible.ignored: !root.view.showsToday
                        states: State {
                            name: "away"
                            when: !root.view.showsToday
                            PropertyChanges { target: today; opacity: 0 }
                        }
                        transitions: Transition {
                            from: "away"
                            NumberAnimation { property: "opacity"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        }

                        // Made from its file only while the layout shows
                        // it (never in the glass look).
                        Loader {
                            active: root.view.dayColumn
                            visible: active
                            width: active ? root.view.dayColumnWidth : 0
                            height: parent.height
                            Component.onCompleted: setSource("../../day/qml/DayColumn.qml", { view: root.view.dayColumnView })
                            // The line between the column and the list; it
                            // moves with the window's change as the list
                            // becomes clear or not.
                            Rectangle {
                                z: 1
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.bottom: parent.bottom
                                anchors.topMargin: root.view.paperTop
                                width: 1
                                color: Theme.hairline
                                Behavior on anchors.topMargin {
                                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                                }
                            }
                        }

                        PanelView {
                            width: root.view.detailBeside ? root.view.listPanelWidth
                                                          : today.width - (root.view.dayColumn ? root.view.dayColumnWidth : 0)
                            height: parent.height
                            panel: root.view.listPanel
                            sky: root.view.twoPanes && !root.view.glass ? root.view.windowSky : null
                        }

                        Loader {
                            active: root.view.detailBeside
                            visible: active
                            width: root.view.sidePaneWidth
                            height: parent.height
                            sourceComponent: SidePanel {
                                view: root.view
                                overSky: true
                            }
                        }
                    }

                    Loader {
                        // Made when a home other than Today is first shown,
                        // then kept (hidden on Today) with its pages.
                        readonly property bool needed: !root.view.showsToday
                        property bool made: false
                        onNeededChanged: if (needed) made = true
                        anchors.fill: parent
                        active: made || needed
                        visible: needed
                        // Its views come from their files then, not with the window.
                        Component.onCompleted: {
                            if (needed)
                                made = true
                            setSource("ProductPage.qml", { homes: root.view.homes })
                        }
                    }
                }
            }

            // Over the glass look: the "Done for today?" offer, tried while
            // it shows, and the survey. Their hosts come from their files when
            // the sheet, the closed day's line or the survey first comes up.
            Binding {
                target: root.view.doneForToday
                property: "active"
                value: root.view.glass
            }
            Binding {
                target: root.view.doneForToday
                property: "reduceMotion"
                value: Appearance.reduceMotion
            }
            FirstNeedFile {
                id: donePlace
                anchors.fill: parent
                needed: root.view.glass && (root.view.doneForToday.sheetShown || root.view.doneForToday.lineShown)
                visible: root.view.glass
                file: Qt.resolvedUrl("DoneForTodayHost.qml")
                // The sheet frosts the sky and the panes under it.
                values: ({ view: root.view.doneForToday, backdrops: [skyLayer, row], shown: donePlace.shown })
            }
            Binding {
                target: root.view.survey
                property: "reduceMotion"
                value: Appearance.reduceMotion
            }
            FirstNeedFile {
                id: surveyPlace
                anchors.fill: parent
                needed: root.view.glass && root.view.survey.sheet !== null
                visible: root.view.glass
                file: Qt.resolvedUrl("SurveyHost.qml")
                values: ({ host: root.view.survey, shown: surveyPlace.shown })
            }

            // The one-list sidebar comes from its file when chosen.
            Component {
                id: oneListSidebar
                Loader {
                    id: oneList
                    Component.onCompleted: setSource("../../windows/qml/OneListSidebar.qml",
                                                     { sidebar: root.view.places, compact: root.view.sidebarCompact })
                    Binding {
                        target: oneList.item
                        when: oneList.item !== null
                        property: "compact"
                        value: root.view.sidebarCompact
                    }
                }
            }
            Component {
                id: productSidebar
                ProductSidebar {
                    homes: root.view.homes
                    compact: root.view.sidebarCompact
                }
            }
        }
    }

    KeyringWait {
        anchors.fill: parent
        anchors.topMargin: menuBar.height
        wait: root.view.keyringWait
    }

    SignInHandoffPlace { prompt: root.view.signInPrompt }
}
