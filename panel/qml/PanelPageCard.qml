import QtQuick
import Brenvix

// The page card of the list panel's main area (PanelMainArea.qml), made the
// first time a page shows: the page the panel's rule picks over the list,
// on a glass card in the glass look. A page comes in with a fade and a move
// from the top edge, its whole height (the meeting's work and the deck walk
// from the trailing edge, their whole width), and leaves the same way, as
// the next page comes in or the list shows again; it is drawn as it last
// showed, and takes no clicks or keys, until it has gone.
Item {
    id: card
    required property PanelMainArea main
    readonly property PanelPagesModel pages: main.pages
    // The page shown now, none while the list shows.
    readonly property Loader page: current ? current.loader : null
    // A page is on its way out; one is on its way in or out.
    readonly property bool leaving: first.exiting || second.exiting
    readonly property bool moving: first.moving || second.moving

    // The page the rule picks, as one of the components below.
    readonly property Component chosen: card.main.showsList ? null
                       : card.pages.page === "shortcuts" ? shortcutsPage
                       : card.pages.page === "people" && card.pages.people ? peoplePage
                       : card.pages.page === "peopleColumn" && card.pages.peopleColumn ? peopleColumn
                       : card.pages.page === "person" && card.pages.personView ? personPage
                       : card.pages.page === "ask" && card.pages.ask ? askPage
                       : card.pages.page === "history" && card.pages.book ? bookPage
                       : card.pages.page === "history" && card.pages.history ? historyPage
                       : card.pages.page === "bookIndex" && card.pages.bookIndex ? bookIndexPage
                       : card.pages.page === "meetingWork" && card.pages.meetingWork ? meetingWorkPage
                       : card.pages.page === "deck" && card.pages.deck ? deckPage
                       : null
    property PageSlot current: null
    // The slot the last page came in, shown or leaving.
    property PageSlot last: null
    onChosenChanged: follow()
    Component.onCompleted: follow()
    // Another page (or the list): the one shown goes, the new one comes in
    // the slot the last page did not take, so that a page still on its way
    // out (the list showed for a moment) goes on leaving. A page that is
    // there as the panel comes up is simply there.
    function follow() {
        if (current && current.shows === chosen)
            return
        const edge = card.pages.transition === "trailing" ? Qt.RightEdge : Qt.TopEdge
        if (current)
            current.leave()
        current = null
        if (!chosen)
            return
        current = last === first ? second : first
        last = current
        current.enter(chosen, edge, card.main.settled)
    }

    component PageSlot: PageCard {
        id: slot
        // The page it shows: kept as it leaves.
        property Component shows: null
        property int edge: Qt.TopEdge
        // 1 in place, 0 gone past its edge.
        property real shown: 0
        property bool exiting: false
        readonly property bool moving: coming.running || away.running
        readonly property Loader loader: pageLoader
        on: card.pages.pageCard
        width: card.width
        height: card.height
        visible: shows !== null
        enabled: !exiting
        opacity: shown
        transform: EdgeMove { item: slot; edge: slot.edge; away: 1 - slot.shown }

        function enter(component, from, moves) {
            away.stop()
            exiting = false
            on = Qt.binding(() => card.pages.pageCard)
            width = Qt.binding(() => card.width)
            height = Qt.binding(() => card.height)
            edge = from
            // Made afresh, with the models there are now: a slot taken
            // again as its page leaves does not keep the page that goes.
            shows = null
            shows = component
            shown = moves ? 0 : 1
            if (moves)
                coming.restart()
        }
        // Drawn at the size and in the look it had, until it has gone.
        function leave() {
            coming.stop()
            exiting = true
            on = on
            width = width
            height = height
            away.restart()
        }
        NumberAnimation { id: coming; target: slot; property: "shown"; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        NumberAnimation {
            id: away
            target: slot
            property: "shown"
            to: 0
            duration: Theme.changeDuration
            easing.type: Theme.changeEasing
            onFinished: {
                slot.exiting = false
                slot.shows = null
            }
        }

        Loader {
            id: pageLoader
            anchors.fill: parent
            sourceComponent: slot.shows
        }
    }
    PageSlot { id: first }
    PageSlot { id: second }

    // Hands a page the pages' model `model` as its `key` each time the pages
    // change, while there is one: a page that goes keeps the model it last
    // had (a binding could hand it the null of a model that went before its
    // condition follows).
    component Follows: Connections {
        required property Loader page
        required property string key
        required property string model
        target: card.pages
        function onChanged() {
            const given = card.pages[model]
            if (page.item && given)
                page.item[key] = given
        }
    }

    // The pages come from their files when first shown, so that a window
    // showing the list loads none of them; each follows its model while it
    // shows.
    Component {
        id: shortcutsPage
        Loader {
            id: shortcuts
            Component.onCompleted: setSource("PanelShortcuts.qml", { pages: card.pages })
        }
    }
    Component {
        id: peoplePage
        Loader {
            id: people
            readonly property real maxListHeight: card.main.area.fillsHeight ? Math.max(120, card.main.height - 120) : 420
            Component.onCompleted: setSource("../../people/qml/PeopleView.qml",
                                             { page: card.pages.people, maxListHeight: maxListHeight })
            Follows { page: people; key: "page"; model: "people" }
            Binding {
                target: people.item
                when: people.item !== null
                property: "maxListHeight"
                value: people.maxListHeight
            }
        }
    }
    Component {
        id: peopleColumn
        Loader {
            id: column
            Component.onCompleted: setSource("../../people/qml/PeopleColumn.qml",
                                             { column: card.pages.peopleColumn, implicitHeight: 480 })
            Follows { page: column; key: "column"; model: "peopleColumn" }
        }
    }
    Component {
        id: personPage
        Loader {
            id: person
            Component.onCompleted: setSource("../../people/qml/PersonView.qml", { view: card.pages.personView })
            Follows { page: person; key: "view"; model: "personView" }
        }
    }
    Component {
        id: askPage
        Loader {
            id: ask
            Component.onCompleted: setSource("../../capture/qml/AskView.qml", { ask: card.pages.ask })
            Follows { page: ask; key: "ask"; model: "ask" }
        }
    }
    Component {
        id: bookPage
        Loader {
            id: book
            Component.onCompleted: setSource("../../day/qml/BookView.qml", { book: card.pages.book })
            Follows { page: book; key: "book"; model: "book" }
        }
    }
    Component {
        id: bookIndexPage
        Loader {
            id: bookIndex
            Component.onCompleted: setSource("../../day/qml/BookIndex.qml",
                                             { book: card.pages.bookIndex, implicitHeight: 480 })
            Follows { page: bookIndex; key: "book"; model: "bookIndex" }
        }
    }
    // The meeting's work comes from its file when first opened.
    Component {
        id: meetingWorkPage
        Loader {
            id: meetingWork
            height: card.main.area.fillsHeight ? card.main.height : implicitHeight
            Component.onCompleted: setSource("MeetingWork.qml", { work: card.pages.meetingWork })
            Follows { page: meetingWork; key: "work"; model: "meetingWork" }
        }
    }
    Component {
        id: historyPage
        Loader {
            id: history
            Component.onCompleted: setSource("../../day/qml/HistoryView.qml",
                                             { history: card.pages.history, inWindow: card.main.area.fillsHeight })
            Follows { page: history; key: "history"; model: "history" }
        }
    }
    // The deck walk comes from its file when a deck starts.
    Component {
        id: deckPage
        Loader {
            id: deck
            height: card.main.area.fillsHeight ? card.main.height : implicitHeight
            Component.onCompleted: setSource("DeckView.qml", { deck: card.pages.deck })
            Follows { page: deck; key: "deck"; model: "deck" }
        }
    }
}
