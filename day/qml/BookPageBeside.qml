import QtQuick
import Brenvix

// The day book's page beside the index: the page's name and date line, the
// pills to its neighbours and, on a clear today, "Share…"; under them the
// page's own pane in a scroll view that starts at the top of each page. The
// chat page holds the chat about the book's scope under its heading.
Item {
    id: root
    // The page (BookPageBesideModel); null while the book is not shown.
    property var page: null
    readonly property var size: page ? page.layout : ({})
    readonly property bool ready: page !== null && page !== undefined

    Item {
        id: header
        visible: root.ready
        x: root.ready ? root.size.headerLeading : 0
        y: root.ready ? root.size.headerPadTop : 0
        width: root.width - 2 * x
        height: visible ? Math.max(titleRow.implicitHeight, buttons.implicitHeight) : 0

        Row {
            id: titleRow
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, header.width - buttons.width - (root.ready ? root.size.headerSpacing : 0))
            spacing: root.ready ? root.size.titleSpacing : 0
            clip: true
            Text {
                id: title
                text: root.ready ? root.page.title : ""
                textFormat: Text.PlainText
                color: Paper.ink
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
                color: Paper.ink
                font: Theme.glassFont(root.ready ? root.size.dateType : 0, -1, -1, Theme.typeSize)
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.ready ? root.size.buttonSpacing : 0
            FilledPill {
                objectName: "bookTurnOlder"
                visible: root.ready && root.page.olderText !== ""
                soft: true
                text: root.ready ? root.page.olderText : ""
                help: root.ready ? root.page.olderHelp : ""
                onClicked: root.page.turnOlder(Appearance.reduceMotion)
            }
            FilledPill {
                objectName: "bookTurnNewer"
                visible: root.ready && root.page.newerText !== ""
                soft: true
                text: root.ready ? root.page.newerText : ""
                help: root.ready ? root.page.newerHelp : ""
                onClicked: root.page.turnNewer(Appearance.reduceMotion)
            }
            FilledPill {
                id: share
                objectName: "bookShare"
                visible: root.ready && root.page.canShare
                soft: true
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

    Flickable {
        id: scroller
        objectName: "bookPageScroll"
        visible: root.ready && root.page.kind !== "chat"
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + (root.ready ? root.size.headerPadBottom : 0)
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

    // The chat page: made only while it is turned to.
    ChatPaneSlot {
        id: chat
        visible: root.ready && root.page.kind === "chat"
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + (root.ready ? root.size.headerPadBottom : 0)
        anchors.leftMargin: root.ready ? root.size.chatPadX : 0
        anchors.rightMargin: root.ready ? root.size.chatPadX : 0
        anchors.bottomMargin: root.ready ? root.size.chatPadBottom : 0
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
