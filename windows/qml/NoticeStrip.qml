import QtQuick
import Brenvix

// The simple window's notice strip (windows/NoticeStrip.h): the most
// pressing notice as one row, its symbol, its line, its action and its
// close button, on a wash of its colour. No notice: no room taken. A notice
// moves in from the bottom edge, its whole height, as it fades in, and
// leaves the same way, with its words: when another takes its place (which
// comes in as it goes) and when the strip closes.
Item {
    id: root
    required property NoticeStripModel strip
    readonly property var layout: strip.layout
    readonly property int motionMs: Appearance.reduceMotion ? layout.reducedMs : layout.motionMs
    // 1 open, 0 closed: the strip opens and closes in the notice motion.
    property real open: strip.shown ? 1 : 0
    Behavior on open { NumberAnimation { duration: root.motionMs; easing.type: Easing.InOutQuad } }
    readonly property real fullHeight: Math.max(layout.minHeight, current.contentHeight + 2 * layout.padY)
    implicitHeight: fullHeight * open
    height: implicitHeight
    clip: true
    visible: open > 0
    enabled: strip.shown
    // The strip tells its model when it is on screen, with each new notice:
    // the policy notice counts its first appearance only then.
    onVisibleChanged: if (visible) strip.markShownOnScreen(Window.window)
    Connections {
        target: root.strip
        function onChanged() {
            if (root.visible)
                root.strip.markShownOnScreen(root.Window.window)
            current.follow(root.strip.shown ? root.shows() : null, "id")
        }
    }
    Connections {
        target: root.Window.window
        function onVisibleChanged() { if (root.visible) root.strip.markShownOnScreen(root.Window.window) }
        function onActiveChanged() { if (root.visible) root.strip.markShownOnScreen(root.Window.window) }
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: current.values.help || ""

    // What a row shows, read from the strip at once.
    function shows() {
        return { id: strip.noticeId, symbol: strip.symbol, line: strip.line, help: strip.help, action: strip.action,
                 actionHelp: strip.actionHelp, closeHelp: strip.closeHelp, failure: strip.failure }
    }
    // The first notice is simply there; from then on another notice comes
    // in while the one it replaces goes, and a strip that closes takes its
    // row away with what it last showed.
    Component.onCompleted: {
        current.settle(strip.shown ? shows() : null)
        if (visible)
            strip.markShownOnScreen(Window.window)
    }

    NoticeRow {
        id: current
        objectName: "noticeRow"
        leavingRow: leaving
    }
    // The row another notice took the place of, while it goes.
    NoticeRow {
        id: leaving
        objectName: "noticeRowLeaving"
        enabled: false
    }

    // One notice on the wash of its colour, as tall as the open strip.
    component NoticeRow: EdgeRow {
        id: row
        readonly property real contentHeight: parts.implicitHeight
        readonly property color tone: values.failure ? Paper.dusk : Paper.sea
        // The symbol in the same colour, lifted where the surface is dark.
        readonly property color ink: values.failure ? Paper.duskInk : Paper.sea
        duration: root.motionMs
        width: root.width
        height: root.fullHeight

        Rectangle {
            anchors.fill: parent
            color: row.tone
            opacity: root.layout.washOpacity
        }

        Row {
            id: parts
            x: root.layout.padLeading
            y: (root.fullHeight - height) / 2
            width: root.width - root.layout.padLeading - root.layout.padTrailing
            spacing: root.layout.spacing

            Text {
                width: root.layout.symbolWidth
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: Kit.glyph(row.values.symbol || "")
                textFormat: Text.PlainText
                color: row.ink
                font.pointSize: root.layout.textSize * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                id: line
                objectName: "noticeLine"
                anchors.verticalCenter: parent.verticalCenter
                width: parts.width - root.layout.symbolWidth - (action.visible ? action.width + parts.spacing : 0) - close.width - 3 * parts.spacing - 4
                text: row.values.line || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.primary
                font.pointSize: root.layout.textSize * Theme.pointScale
                HoverHandler { id: lineHover }
                KitToolTip {
                    text: row.values.help || ""
                    shown: lineHover.hovered
                }
            }
            SoftButton {
                id: action
                anchors.verticalCenter: parent.verticalCenter
                visible: (row.values.action || "") !== ""
                text: row.values.action || ""
                help: row.values.actionHelp || ""
                enabled: root.strip.actionEnabled
                tint: Paper.sea
                onClicked: root.strip.act()
            }
            IconButton {
                id: close
                anchors.verticalCenter: parent.verticalCenter
                symbol: "xmark"
                help: row.values.closeHelp || ""
                onClicked: root.strip.close()
            }
        }
    }
}
