import QtQuick
import Brenvix

// The day book's page beside the index: the page's name and date line, the
// pills to its neighbours and, on a clear today, "Share…"; under them the
// page's own pane in a scroll view that starts at the top of each page. The
// chat page holds the chat about the book's scope under its heading.
// Beside the list the page lies on the window's sky: the header at the foot
// of the sky's band in the ink of the sky's phase, the page's pane in a
// glass pane under it.
Item {
    id: root
    // The page (BookPageBesideModel); null while the book is not shown.
    property var page: null
    // The page lies on the window's sky; `ink` and `pill` are then the
    // words' ink and the sky pills' fill of the sky's phase.
    property bool onSky: false
    property color ink: Paper.ink
    property color pill: Paper.seaWash
    // The haze behind the header's words on the sky, rising `hazeRise`
    // above them; clear where the bare sky reads.
    property color haze: "transparent"
    property real hazeRise: 0
    readonly property var size: page ? page.layout : ({})
    readonly property bool ready: page !== null && page !== undefined
    // Where the page's pane begins.
    readonly property real paneTop: root.onSky ? pane.y
        : header.y + header.height + (root.ready ? root.size.headerPadBottom : 0)

    HeaderSkyHaze {
        visible: root.onSky && root.ready && root.haze.a > 0
        width: root.width
        haze: root.haze
        rise: root.hazeRise
        wordsTop: header.y
        paneTop: pane.y
    }

    // The pane under the page, as under the open item beside the list;
    // opaque, so the sea never shows through the page's coloured headings,
    // with the panes' shadow under it.
    PaneShadow {
        visible: root.onSky
        anchors.fill: pane
    }
    Rectangle {
        id: pane
        objectName: "bookPagePane"
        visible: root.onSky
        radius: CardKit.paneRadius
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
        x: GlassKit.paneLeading
        y: GlassKit.headerBand + GlassKit.paneAbove
        width: parent.width - GlassKit.paneLeading - GlassKit.paneTrailing
        height: Math.max(0, parent.height - y - GlassKit.paneBelow)
    }

    Item {
        id: header
        visible: root.ready
        x: root.ready ? root.size.headerLeading : 0
        y: !root.ready ? 0
           : root.onSky ? GlassKit.headerBand - GlassKit.headerBelow - height
           : root.size.headerPadTop
        width: root.width - x - (root.onSky ? GlassKit.headerTrailing : x)
        height: visible ? Math.max(titleRow.implicitHeight, buttons.implicitHeight) : 0

        Row {
            id: titleRow
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, header.width - buttons.width - (root.ready ? root.size.headerSpacing : 0))
            spacing: root.ready ? root.size.titleSpacing : 0
            clip: true
            Text {
                id: title
                objectName: "bookPageTitle"
                text: root.ready ? root.page.title : ""
                textFormat: Text.PlainText
                color: root.ink
                font.pointSize: (root.ready ? root.size.titleSize : 28) * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                anchors.baseline: title.baseline
                width: Math.max(0, titleRow.width - title.implicitWidth - titleRow.spacing)
                text: root.ready ? root.page.dateLine : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                opacity: root.ready ? root.size.dateOpacity : 1
                color: root.ink
                font: Theme.glassFont(root.ready ? root.size.dateType : Theme.Label, -1, -1, Theme.typeSize)
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.ready ? root.size.buttonSpacing : 0
            SkyPill {
                objectName: "bookTurnOlder"
                visible: root.ready && root.page.olderText !== ""
                ink: root.ink
                pill: root.pill
                text: root.ready ? root.page.olderText : ""
                help: root.ready ? root.page.olderHelp : ""
                onClicked: root.page.turnOlder(Appearance.reduceMotion)
            }
            SkyPill {
                objectName: "bookTurnNewer"
                visible: root.ready && root.page.newerText !== ""
                ink: root.ink
                pill: root.pill
                text: root.ready ? root.page.newerText : ""
                help: root.ready ? root.page.newerHelp : ""
                onClicked: root.page.turnNewer(Appearance.reduceMotion)
            }
            SkyPill {
                id: share
                objectName: "bookShare"
                visible: root.ready && root.page.canShare
                ink: root.ink
                pill: root.pill
                text: root.ready ? root.page.shareText : ""
                help: root.ready ? root.page.shareHelp : ""
                onClicked: shareMenu.openUnder(share, PopUpMenus.Right)
            }
            PopUpMenu {
                id: shareMenu
                objectName: "bookShareMenu"
                choices: root.ready ? root.page.shareChoices.map(c => ({ title: c.title, run: () => root.page.share(c.key) })) : []
            }
        }
    }

    // The page fades at an edge while more of it lies beyond.
    ScrollEdgeFades {
        visible: root.ready && root.page.kind !== "chat"
        anchors.fill: parent
        anchors.topMargin: root.paneTop
        anchors.leftMargin: root.onSky ? pane.x : 0
        anchors.rightMargin: root.onSky ? root.width - pane.x - pane.width : 0
        anchors.bottomMargin: root.onSky ? GlassKit.paneBelow : 0
        flickable: scroller
        backdrop: root.onSky ? Paper.panelOpaqueSurface : Theme.windowPaper
        Flickable {
            id: scroller
            objectName: "bookPageScroll"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: (body.item ? body.item.implicitHeight : 0) + 2 * (root.ready ? root.size.contentPadY : 0)
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds

            // Each page starts at the top, and fades in as it is turned to (the
            // first page is simply there).
            property string key: root.ready ? root.page.pageKey : ""
            property string lastKey: ""
            onKeyChanged: {
                contentY = 0
                if (lastKey !== "" && key !== "") {
                    turnIn.duration = root.page.turnDuration
                    turnIn.restart()
                }
                lastKey = key
            }
            NumberAnimation { id: turnIn; target: body; property: "opacity"; from: 0; to: 1; easing.type: Easing.OutCubic }

            Loader {
                id: body
                x: root.ready ? root.size.contentPadX : 0
                y: root.ready ? root.size.contentPadY : 0
                width: scroller.width - 2 * x
                sourceComponent: !root.ready ? null
                    : root.page.kind === "today" ? todayPane
                    : root.page.kind === "day" ? dayPane
                    : root.page.kind === "week" ? weekPane
                    : root.page.kind === "morning" && root.page.morning ? morningPane : null
            }
        }
    }

    // The chat page: made only while it is turned to.
    ChatPaneSlot {
        id: chat
        visible: root.ready && root.page.kind === "chat"
        anchors.fill: parent
        anchors.topMargin: root.paneTop
        anchors.leftMargin: (root.onSky ? pane.x : 0) + (root.ready ? root.size.chatPadX : 0)
        anchors.rightMargin: (root.onSky ? root.width - pane.x - pane.width : 0) + (root.ready ? root.size.chatPadX : 0)
        anchors.bottomMargin: (root.onSky ? GlassKit.paneBelow : 0) + (root.ready ? root.size.chatPadBottom : 0)
        place: root.ready ? root.page.chatPlaces : null
        spot: "book"
        scopeTitle: root.ready ? root.page.title : ""
    }

    Component {
        id: todayPane
        BookTodayBeside { width: body.width; pane: root.page.today }
    }
    Component {
        id: dayPane
        BookDayBeside { width: body.width; pane: root.page.day }
    }
    Component {
        id: weekPane
        Column {
            width: body.width
            spacing: root.size.weekSpacing
            WeekReviewCard { visible: root.page.hasWeek; width: parent.width; card: root.page.week }
            BrenvixPill {
                visible: root.page.hasWeek && root.page.weekPill !== ""
                size: root.size.beside.pieces
                text: root.page.weekPill
            }
            BookQuietLine {
                visible: !root.page.hasWeek
                width: parent.width
                size: root.size.beside
                text: root.page.weekQuiet
            }
        }
    }
    Component {
        id: morningPane
        BookMorning { width: body.width; page: root.page.morning; pieces: root.size.beside.pieces }
    }
}
