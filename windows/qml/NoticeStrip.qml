import QtQuick
import Brenvix

// The simple window's notice strip (windows/NoticeStrip.h): the most
// pressing notice as one row, its symbol, its line, its action and its
// close button, on a wash of its colour. No notice: no room taken. A new
// notice moves in from the bottom edge and fades in.
Item {
    id: root
    required property NoticeStripModel strip
    readonly property var layout: strip.layout
    readonly property color tone: strip.failure ? Paper.dusk : Paper.sea
    // The symbol in the same colour, lifted where the surface is dark.
    readonly property color ink: strip.failure ? Paper.duskInk : Paper.sea
    implicitHeight: strip.shown ? Math.max(layout.minHeight, row.implicitHeight + 2 * layout.padY) : 0
    height: implicitHeight
    clip: true
    visible: strip.shown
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
    Accessible.name: root.strip.help

    Rectangle {
        anchors.fill: parent
        color: root.tone
        opacity: root.layout.washOpacity
    }

    Row {
        id: row
        objectName: "noticeRow"
        x: root.layout.padLeading
        y: (root.height - height) / 2
        width: root.width - root.layout.padLeading - root.layout.padTrailing
        spacing: root.layout.spacing
        // Each notice that comes later moves in afresh; the first one is
        // simply there.
        property string shownId: root.strip.noticeId
        property bool settled: false
        Component.onCompleted: Qt.callLater(() => settled = true)
        onShownIdChanged: if (settled && shownId !== "") arrive.restart()
        ParallelAnimation {
            id: arrive
            NumberAnimation { target: row; property: "opacity"; from: 0; to: 1; duration: Appearance.reduceMotion ? root.layout.reducedMs : root.layout.motionMs; easing.type: Easing.InOutQuad }
            NumberAnimation { target: row; property: "y"; from: root.height; to: (root.height - row.height) / 2; duration: Appearance.reduceMotion ? root.layout.reducedMs : root.layout.motionMs; easing.type: Easing.OutCubic }
        }

        Text {
            width: root.layout.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: Kit.glyph(root.strip.symbol)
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
            text: root.strip.line
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.primary
            font.pointSize: root.layout.textSize * Theme.pointScale
            HoverHandler { id: lineHover }
            KitToolTip {
                text: root.strip.help
                shown: lineHover.hovered
            }
        }
        SoftButton {
            id: action
            anchors.verticalCenter: parent.verticalCenter
            visible: root.strip.action !== ""
            text: root.strip.action
            help: root.strip.actionHelp
            enabled: root.strip.actionEnabled
            tint: Paper.sea
            onClicked: root.strip.act()
        }
        IconButton {
            id: close
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            help: root.strip.closeHelp
            onClicked: root.strip.close()
        }
    }
}
