import QtQuick
import Brenvix

// The panel's list: its parts stacked in the order the sections model
// gives, each drawn by the delegate of its kind. Rows come, go and move
// with the model, so the cards keep their state.
Column {
    id: root

    property PanelListSectionsModel sections: null
    property bool glassSea: sections ? sections.glassSea : false
    property bool finalList: false

    spacing: sections ? sections.spacing : 8

    // The scroll view the list lies in, given by the list's host; without
    // one every row of the list is made. With one the card runs make only
    // the rows the scroll view shows: `viewTop` and `viewHeight` are the
    // stretch it shows, in the list's own coordinates.
    property Flickable scroller: null
    readonly property bool windowed: scroller !== null
    readonly property real viewTop: scroller
        ? (scroller.contentY, scroller.contentHeight, scroller.height, root.y, root.mapFromItem(scroller, 0, 0).y) : 0
    readonly property real viewHeight: scroller ? scroller.height : 0

    // Parts shown with the list stand at once; later ones fade in.
    property bool settled: false
    Component.onCompleted: Qt.callLater(() => settled = true)

    Repeater {
        model: root.sections
        delegate: Loader {
            id: part
            width: root.width
            sourceComponent: model.delegate === "cards" ? cards
                           : model.delegate === "state" ? stateCard
                           : model.delegate === "head" ? head
                           : model.delegate === "teamInbox" ? teamInbox
                           : model.delegate === "letGo" ? letGo
                           : model.delegate === "snoozed" ? snoozed
                           : model.delegate === "update" ? update
                           : model.delegate === "updatedNote" ? updatedNote
                           : model.delegate === "policyNotice" ? policyNotice
                           : model.delegate === "gamePlan" ? gamePlan
                           : model.delegate === "dayReview" ? dayReview
                           : model.delegate === "weekReview" ? weekReview
                           : model.delegate === "finalNotes" ? finalNotes
                           : model.delegate === "restOfToday" ? restOfToday
                           : model.delegate === "dayPlan" ? dayPlan
                           : model.delegate === "toggle" ? toggle
                           : model.delegate === "line" ? line
                           : model.delegate === "meeting" ? meeting
                           : model.delegate === "bookOffer" ? bookOffer
                           : model.delegate === "workstreams" ? workstreams
                           : model.delegate === "shareClear" ? shareClear
                           : placeholder
            onLoaded: {
                item.row = model
                item.list = root
            }
            // Parts that fade come in with a fade.
            opacity: root.settled && model.motion !== "none" ? 0 : 1
            Component.onCompleted: opacity = 1
            Behavior on opacity { PanelAnimation {} }
        }
    }

    Component { id: cards; PanelSectionCards {} }
    Component { id: stateCard; PanelSectionState {} }
    // The clear day's "Share" and its menu: save the picture or copy it.
    Component {
        id: shareClear
        Item {
            id: share
            property var row
            property Item list
            implicitHeight: shareButton.implicitHeight + (row ? row.topPadding : 0)
            QuietButton {
                id: shareButton
                objectName: "shareClear"
                y: share.row ? share.row.topPadding : 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: share.row ? share.row.button : ""
                symbol: share.row ? share.row.symbol : ""
                help: share.row ? share.row.help : ""
                onClicked: shareMenu.openUnder(shareButton, PopUpMenus.Left)
            }
            PopUpMenu {
                id: shareMenu
                choices: !share.row ? [] : share.row.menu.map(entry => ({
                    title: entry.title,
                    run: () => root.sections.pressButton(share.row.key, entry.key)
                }))
            }
        }
    }
    Component { id: head; PanelListHead {} }
    Component { id: teamInbox; PanelSectionTeamInbox {} }
    // The update notice and the two quiet lines: their own views, placed
    // where the list puts their parts.
    Component {
        id: letGo
        Item {
            property var row
            property Item list
            implicitHeight: letGoLine.implicitHeight + (row ? row.topPadding : 0)
            LetGoLine {
                id: letGoLine
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                line: root.sections ? root.sections.letGoLine : null
            }
        }
    }
    Component {
        id: snoozed
        Item {
            property var row
            property Item list
            implicitHeight: snoozedLine.implicitHeight + (row ? row.topPadding : 0)
            SnoozedLine {
                id: snoozedLine
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                line: root.sections ? root.sections.snoozedLine : null
            }
        }
    }
    Component {
        id: update
        Item {
            property var row
            property Item list
            implicitHeight: notice.implicitHeight + (row ? row.topPadding : 0)
            UpdateNotice {
                id: notice
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                notice: root.sections ? root.sections.updateNotice : null
            }
        }
    }
    // The note after an update, and the updated policy's notice in its
    // place while that is due.
    Component {
        id: updatedNote
        Item {
            property var row
            property Item list
            implicitHeight: note.implicitHeight + (row ? row.topPadding : 0)
            UpdatedNote {
                id: note
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                note: root.sections.updatedNote
            }
        }
    }
    Component {
        id: policyNotice
        Item {
            property var row
            property Item list
            implicitHeight: notice.implicitHeight + (row ? row.topPadding : 0)
            PolicyNotice {
                id: notice
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                notice: root.sections.policyNotice
            }
        }
    }
    // The review cards and the closing notes: their own views too.
    Component {
        id: dayReview
        Item {
            property var row
            property Item list
            implicitHeight: dayCard.implicitHeight + (row ? row.topPadding : 0)
            DayReviewCard {
                id: dayCard
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                card: root.sections.dayReviewCard
                glassSea: root.glassSea
                firstThing: Component {
                    TomorrowFirstThing { choice: root.sections.tomorrowFirstThing }
                }
            }
        }
    }
    // The game plan's feed, which stands for the list while it shows.
    Component {
        id: gamePlan
        Item {
            property var row
            property Item list
            implicitHeight: feed.visible ? feed.implicitHeight + (row ? row.topPadding : 0) : 0
            GamePlanFeed {
                id: feed
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                visible: root.sections.gamePlanFeed !== null
                feed: root.sections.gamePlanFeed
                glassSea: root.glassSea
                firstThing: Component {
                    TomorrowFirstThing { choice: root.sections.tomorrowFirstThing }
                }
            }
        }
    }
    Component {
        id: weekReview
        Item {
            property var row
            property Item list
            implicitHeight: weekCard.implicitHeight + (row ? row.topPadding : 0)
            WeekReviewCard {
                id: weekCard
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                card: root.sections.weekReviewCard
                glassSea: root.glassSea
            }
        }
    }
    Component {
        id: finalNotes
        Item {
            property var row
            property Item list
            implicitHeight: closingNotes.implicitHeight + (row ? row.topPadding : 0)
            FinalListNotes {
                id: closingNotes
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                notes: root.sections.finalNotes
            }
        }
    }
    Component {
        id: restOfToday
        Item {
            property var row
            property Item list
            implicitHeight: restStrip.implicitHeight + (row ? row.topPadding : 0)
            RestOfTodayStrip {
                id: restStrip
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                strip: root.sections.restOfToday
            }
        }
    }
    Component {
        id: dayPlan
        Item {
            property var row
            property Item list
            implicitHeight: planCard.implicitHeight + (row ? row.topPadding : 0)
            DayPlanCard {
                id: planCard
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                view: root.sections.dayPlanCard
            }
        }
    }
    Component { id: toggle; PanelSectionToggle {} }
    Component { id: line; PanelSectionLine {} }
    Component { id: meeting; PanelSectionMeeting {} }
    Component {
        id: bookOffer
        Item {
            property var row
            property Item list
            implicitHeight: offerButton.implicitHeight + (row ? row.topPadding : 0)
            // Centred across the column at its own size.
            BookOffer {
                id: offerButton
                y: parent.row ? parent.row.topPadding : 0
                anchors.horizontalCenter: parent.horizontalCenter
                offer: root.sections.bookOffer
            }
        }
    }
    // The workstreams page stands for the list.
    Component {
        id: workstreams
        Item {
            property var row
            property Item list
            implicitHeight: (page.item ? page.item.implicitHeight : 0) + (row ? row.topPadding : 0)
            Loader {
                id: page
                y: parent.row ? parent.row.topPadding : 0
                width: parent.width
                active: root.sections.workstreamsPage !== null
                sourceComponent: WorkstreamsPage { page: root.sections.workstreamsPage }
            }
        }
    }
    Component { id: placeholder; PanelSectionPlaceholder {} }
}
