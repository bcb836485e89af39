import QtQuick
import QtQuick.Templates as T
import Brenvix

// The panel's footer bar: the status element (the toast in the bar, the
// agents at work, the first days' key hints or the status line with its
// dot), a gap, and the tools. The model decides what shows; the view tells
// it whether the long key hint fits on one line.
//   PanelFooter { footer: <PanelFooterModel> }
Item {
    id: root
    property PanelFooterModel footer: null
    readonly property real spacing: footer ? footer.spacing : 0
    readonly property real statusWidth: Math.max(0, width - tools.width - spacing)

    implicitHeight: footer ? Math.max(tools.implicitHeight, status.implicitHeight) : 0
    visible: footer !== null

    Item {
        id: status
        width: root.statusWidth
        height: root.height
        implicitHeight: Math.max(toastSlot.implicitHeight, agents.implicitHeight, hints.implicitHeight,
                                 statusLine.implicitHeight)

        // The toast: a new one comes up from the bar's bottom edge and fades
        // in. Its view is made the first time a toast shows in the bar.
        Item {
            id: toastSlot
            readonly property bool on: root.footer !== null && root.footer.status === "toast"
            property string shownId
            property real offset: 0
            anchors.fill: parent
            implicitHeight: toast.implicitHeight
            visible: on || (toast.item !== null && toast.item.opacity > 0)
            enabled: on
            clip: true
            // Read from its file (PanelFooterToast.qml) the first time it shows.
            FirstNeedFile {
                id: toast
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: toastSlot.offset
                needed: toastSlot.on
                file: Qt.resolvedUrl("PanelFooterToast.qml")
                values: ({ footer: root.footer, place: toast, slot: toastSlot })
            }
            // Each new toast comes up from the bottom edge; one that goes
            // sinks back as it fades.
            // Read from the bar itself: its change may come here before
            // the bindings that follow it.
            function follow(animated) {
                const id = root.footer !== null && root.footer.status === "toast" ? root.footer.toastId : ""
                if (id === toastSlot.shownId)
                    return
                toastSlot.shownId = id
                if (!animated) {
                    toastSlot.offset = id !== "" ? 0 : toastSlot.height
                    return
                }
                toastMove.from = id !== "" ? toastSlot.height : 0
                toastMove.to = id !== "" ? 0 : toastSlot.height
                toastMove.restart()
            }
            Connections {
                target: root.footer
                function onChanged() { toastSlot.follow(true) }
            }
            // What shows as the bar comes stands there already.
            Component.onCompleted: follow(false)
            NumberAnimation {
                id: toastMove
                target: toastSlot
                property: "offset"
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }
        }

        // The agents at work, made while they show, from their own file
        // (PanelFooterAgents.qml).
        Loader {
            id: agents
            anchors.verticalCenter: parent.verticalCenter
            active: root.footer !== null && root.footer.status === "agents"
            visible: active
            width: parent.width
            Component.onCompleted: setSource(Qt.resolvedUrl("PanelFooterAgents.qml"),
                                             { footer: Qt.binding(() => root.footer) })
        }

        // The first days' key hints: the long line while it fits, else the
        // short one.
        PanelFooterCaption {
            id: hints
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width)
            visible: root.footer !== null && root.footer.status === "hints"
            text: root.footer ? root.footer.hintText : ""
            TextMetrics {
                id: longHint
                font: hints.font
                text: root.footer ? root.footer.hintLong : ""
            }
            readonly property bool fits: longHint.advanceWidth <= status.width
            onFitsChanged: if (root.footer) root.footer.hintFits = fits
            Component.onCompleted: if (root.footer) root.footer.hintFits = fits
            HoverHandler { id: hintsHover }
            T.ToolTip.visible: hintsHover.hovered
            T.ToolTip.text: root.footer ? root.footer.hintHelp : ""
            T.ToolTip.delay: Theme.toolTipDelay
            Accessible.name: root.footer ? root.footer.hintHelp : ""
        }

        // The status line with its dot.
        Row {
            id: statusLine
            anchors.verticalCenter: parent.verticalCenter
            visible: root.footer !== null && root.footer.status === "statusLine"
            spacing: 6
            width: parent.width
            Rectangle {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                width: root.footer ? root.footer.dotSize : 0
                height: width
                radius: width / 2
                color: !root.footer ? "transparent"
                     : root.footer.dot === "dusk" ? Paper.dusk
                     : root.footer.dot === "seaglass" ? Paper.seaglass : Theme.secondary
            }
            // While the sync with the phone fails, or the clock runs ahead,
            // that problem's own line with its Retry, read from its file
            // only when a problem first shows.
            Loader {
                id: syncLine
                anchors.verticalCenter: parent.verticalCenter
                active: root.footer !== null && root.footer.syncProblem.shown
                visible: active
                width: statusLine.width - dot.width - statusLine.spacing
                Component.onCompleted: setSource(Qt.resolvedUrl("SyncProblemLine.qml"),
                                                 { line: Qt.binding(() => root.footer.syncProblem) })
            }
            PanelFooterCaption {
                anchors.verticalCenter: parent.verticalCenter
                visible: !syncLine.visible
                width: Math.min(implicitWidth, statusLine.width - dot.width - statusLine.spacing)
                text: root.footer ? root.footer.statusText : ""
                color: root.footer && root.footer.statusInk === "inkSoft" ? Paper.inkSoft : Theme.secondary
                HoverHandler { id: statusHover }
                T.ToolTip.visible: statusHover.hovered
                T.ToolTip.text: text
                T.ToolTip.delay: Theme.toolTipDelay
            }
        }
    }

    // The tools.
    Row {
        id: tools
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.spacing
        // Each made while it shows.
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: root.footer !== null && root.footer.openWindowShown
            visible: active
            // From its own file (PanelFooterOpenWindow.qml) when it first shows.
            Component.onCompleted: setSource(Qt.resolvedUrl("PanelFooterOpenWindow.qml"),
                                             { footer: Qt.binding(() => root.footer) })
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: root.footer !== null && root.footer.askShown
            visible: active
            sourceComponent: IconButton {
                symbol: root.footer ? root.footer.askSymbol : ""
                help: root.footer ? root.footer.askHelp : ""
                isActive: root.footer !== null && root.footer.askActive
                onClicked: root.footer.toggleAsk()
            }
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: root.footer !== null && root.footer.historyShown
            visible: active
            sourceComponent: IconButton {
                symbol: root.footer ? root.footer.historySymbol : ""
                help: root.footer ? root.footer.historyHelp : ""
                isActive: root.footer !== null && root.footer.historyActive
                onClicked: root.footer.toggleHistory()
            }
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: root.footer !== null && root.footer.windDownShown
            visible: active
            sourceComponent: IconButton {
                symbol: root.footer ? root.footer.windDownSymbol : ""
                help: root.footer ? root.footer.windDownHelp : ""
                isActive: root.footer !== null && root.footer.windDownActive
                onClicked: root.footer.toggleWindDown()
            }
        }
        SettingsMenu {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.footer !== null && root.footer.settingsMenuShown
            menu: root.footer ? root.footer.settingsMenu : null
        }
    }

    // The bar's keys.
    Instantiator {
        model: root.footer ? root.footer.shortcuts : []
        delegate: Shortcut {
            required property var modelData
            context: Qt.WindowShortcut
            sequence: modelData.sequence
            onActivated: root.footer.shortcut(modelData.key)
        }
    }
}
