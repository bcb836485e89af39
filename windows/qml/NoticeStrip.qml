import QtQuick
import Brenvix

// The simple window's notice strip (windows/NoticeStrip.h): the most
// pressing notice as one row, its symbol, its line, its action and its
// close button, on a wash of its colour. No notice: no room taken. A new
// notice moves in from the bottom edge and fades in; the last one fades as
// the strip closes, with its words.
Item {
    id: root
    required property NoticeStripModel strip
    readonly property var layout: strip.layout
    // The notice as it last showed: the strip closes with its words.
    property var kept: ({})
    Binding {
        target: root
        property: "kept"
        value: ({ symbol: root.strip.symbol, line: root.strip.line, help: root.strip.help, action: root.strip.action,
                  actionHelp: root.strip.actionHelp, closeHelp: root.strip.closeHelp, failure: root.strip.failure })
        when: root.strip.shown
        restoreMode: Binding.RestoreNone
    }
    readonly property color tone: kept.failure ? Paper.dusk : Paper.sea
    // The symbol in the same colour, lifted where the surface is dark.
    readonly property color ink: kept.failure ? Paper.duskInk : Paper.sea
    readonly property int motionMs: Appearance.reduceMotion ? layout.reducedMs : layout.motionMs
    // 1 open, 0 closed: the strip opens and closes in the notice motion.
    property real open: strip.shown ? 1 : 0
    Behavior on open { NumberAnimation { duration: root.motionMs; easing.type: Easing.InOutQuad } }
    readonly property real fullHeight: Math.max(layout.minHeight, row.implicitHeight + 2 * layout.padY)
    implicitHeight: fullHeight * open
    height: implicitHeight
    clip: true
    visible: open > 0
    enabled: strip.shown
    // The strip tells its model when it is on screen, with each new notice:
    // the policy notice counts its first appearance only then.
    onVisibleChanged: if (visible) strip.markShownOnScreen(Window.window)
    Component.onCompleted: if (visible) strip.markShownOnScreen(Window.window)
    Connections {
        target: root.strip
        function onChanged() { if (root.visible) root.strip.markShownOnScreen(root.Window.window) }
    }
    Connections {
        target: root.Window.window
        function onVisibleChanged() { if (root.visible) root.strip.markShownOnScreen(root.Window.window) }
        function onActiveChanged() { if (root.visible) root.strip.markShownOnScreen(root.Window.window) }
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: root.kept.help || ""

    Rectangle {
        anchors.fill: parent
        color: root.tone
        opacity: root.layout.washOpacity
    }

    Row {
        id: row
        objectName: "noticeRow"
        x: root.layout.padLeading
        y: (root.fullHeight - height) / 2
        width: root.width - root.layout.padLeading - root.layout.padTrailing
        spacing: root.layout.spacing
        // Each notice that comes later moves in afresh; the first one is
        // simply there.
        property string shownId: root.strip.noticeId
        property bool settled: false
        Component.onCompleted: Qt.callLater(() => settled = true)
        onShownIdChanged: {
            if (!settled)
                return
            if (shownId !== "") {
                leave.stop()
                arrive.restart()
            } else {
                arrive.stop()
                leave.restart()
            }
        }
        ParallelAnimation {
            id: arrive
            NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: root.motionMs; easing.type: Easing.InOutQuad }
            NumberAnimation { target: row; property: "y"; from: root.fullHeight; to: (root.fullHeight - row.height) / 2; duration: root.motionMs; easing.type: Easing.OutCubic }
        }
        NumberAnimation { id: leave; target: row; property: "opacity"; to: 0; duration: root.motionMs; easing.type: Easing.InOutQuad }

        Text {
            width: root.layout.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: Kit.glyph(root.kept.symbol || "")
            textFormat: Text.PlainText
            color: root.ink
            font.pointSize: root.layout.textSize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: line
            objectName: "noticeLine"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - root.layout.symbolWidth - (action.visible ? action.width + row.spacing : 0) - close.width - 3 * row.spacing - 4
            text: root.kept.line || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.primary
            font.pointSize: root.layout.textSize * Theme.pointScale
            HoverHandler { id: lineHover }
            KitToolTip {
                text: root.kept.help || ""
                shown: lineHover.hovered
            }
        }
        SoftButton {
            id: action
            anchors.verticalCenter: parent.verticalCenter
            visible: (root.kept.action || "") !== ""
            text: root.kept.action || ""
            help: root.kept.actionHelp || ""
            enabled: root.strip.actionEnabled
            tint: Paper.sea
            onClicked: root.strip.act()
        }
        IconButton {
            id: close
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            help: root.kept.closeHelp || ""
            onClicked: root.strip.close()
        }
    }
}
