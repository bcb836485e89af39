import QtQuick
import Brenvix

// The list panel: the header, the row of tabs or chips and the list column,
// in one column. The same view is the tray's drop-down and the main
// window's list column; everything it shows and chooses comes from its
// PanelViewModel. The panel takes the keyboard when it shows, when a page
// over the list closes, when its host gives the keys back and when it lost
// them to nothing; its keys go to the model's key handler.
FocusScope {
    id: root
    required property PanelViewModel panel
    // The look of everything in the panel, the tray's drop-down too.
    Environment.glassSea: panel.glassSea
    // The window's sky when the panel lies over it; null on paper.
    property WindowSkyView sky: null

    implicitWidth: panel.frameWidth > 0 ? panel.frameWidth : panel.minimumWidth
    implicitHeight: panel.minimumHeight > 0 ? panel.minimumHeight : 480

    // In the tray's drop-down the panel is the window's whole content, and
    // watches it: its live drawing runs only while the drop-down is in use.
    // The main window watches itself.
    Loader {
        active: !root.panel.inWindow
        sourceComponent: Component { WindowWatch {} }
    }

    // The window the panel is in is the active one: leaving it is a look.
    Binding {
        target: root.panel
        property: "windowActive"
        value: root.Window.active
    }

    Binding {
        target: root.panel
        property: "panelFocused"
        value: root.activeFocus
    }
    // Where the keyboard went when the list lost it: another item of the
    // window, or nowhere.
    Binding {
        target: root.panel
        property: "keysElsewhere"
        value: !root.activeFocus && root.Window.activeFocusItem !== null
               && root.Window.activeFocusItem !== root.Window.contentItem
    }

    // Each new notice, read aloud while this window is the one in front.
    Binding {
        target: root.panel.announcer
        property: "windowIsKey"
        value: root.Window.active
    }

    Keys.onPressed: (event) => {
        event.accepted = root.panel.keyPressed(event.key, event.text, event.modifiers)
    }
    Connections {
        target: root.panel
        function onFocusAskedChanged() { root.forceActiveFocus() }
    }
    Component.onCompleted: if (visible) panel.appeared()
    onVisibleChanged: if (visible) panel.appeared()

    Rectangle {
        anchors.fill: parent
        visible: root.panel.paper
        color: Paper.listOpaqueSurface
    }
    // The drop-down's own window surface: the panel itself is clear there.
    Rectangle {
        anchors.fill: parent
        visible: !root.panel.inWindow
        color: Paper.panelOpaqueSurface
    }
    // The glance's sky behind the menu-glass panel.
    Loader {
        id: glanceSky
        anchors.fill: parent
        active: root.panel.sky
        Component.onCompleted: setSource(Qt.resolvedUrl("GlassGlanceSky.qml"), { now: Qt.binding(() => root.panel.header.now) })
    }

    Column {
        id: stack
        anchors.fill: parent
        spacing: 0

        PanelHeader {
            id: header
            width: parent.width
            panel: root.panel

            // The glance's controls in the header's top-trailing corner.
            Loader {
                active: root.panel.sky
                x: parent.width - width - root.panel.tabs.margin
                y: root.panel.tabs.margin
                Component.onCompleted: setSource(Qt.resolvedUrl("GlassGlanceTools.qml"), { tools: root.panel.glanceTools })
            }
        }

        // The one-list window's source chips, or the glass tabs; nothing
        // in the tray.
        Item {
            id: topRow
            readonly property string shows: root.panel.topRow
            readonly property bool chips: shows === "sourceChips" && root.panel.sourceChips !== null
            width: parent.width
            height: shows === "glassTabs" ? tabBar.implicitHeight + 2 * root.panel.tabs.margin
                  : chips ? root.panel.chipsHeight + root.panel.chipsTopPadding : 0
            Loader {
                id: chipsRow
                active: topRow.chips
                x: root.panel.chipsSidePadding
                y: root.panel.chipsTopPadding
                width: parent.width - 2 * root.panel.chipsSidePadding
                height: root.panel.chipsHeight
                // The chips come from their file, read the first time they show.
                Component.onCompleted: setSource(Qt.resolvedUrl("../../windows/qml/SourceChips.qml"),
                                                 { chips: root.panel.sourceChips })
            }
            // The tabs, with the square button beside them that asks about
            // today in a sheet.
            TodayChatButtonBeside {
                visible: root.panel.topRow === "glassTabs"
                x: root.panel.tabs.margin
                y: root.panel.tabs.margin
                width: parent.width - 2 * root.panel.tabs.margin
                height: tabBar.implicitHeight
                places: root.panel.chatPlaces
                shown: visible && root.panel.tabsChat
                GlassTabs {
                    id: tabBar
                    width: parent.width
                    height: implicitHeight
                    tabs: root.panel.tabs
                }
            }
        }

        PanelColumn {
            width: parent.width
            height: stack.height - header.height - topRow.height
            panel: root.panel
            onHeightChanged: root.panel.setColumnHeight(height)
        }
    }
}
