import QtQuick
import Brenvix

// The page card of the list panel's main area (PanelMainArea.qml), made the
// first time a page shows: the page the panel's rule picks over the list,
// on a glass card in the glass look. A page comes in with a fade and a move
// from the top edge; the meeting's work and the deck walk from the trailing
// edge.
PageCard {
    id: card
    required property PanelMainArea main
    readonly property PanelPagesModel pages: main.pages
    readonly property Loader page: pageLoader
    on: card.pages.pageCard

    Loader {
        id: pageLoader
        anchors.fill: parent
        active: !card.main.showsList
        sourceComponent: card.pages.page === "shortcuts" ? shortcutsPage
                       : card.pages.page === "people" && card.pages.people ? peoplePage
                       : card.pages.page === "peopleColumn" && card.pages.peopleColumn ? peopleColumn
                       : card.pages.page === "person" && card.main.keptPersonView ? personPage
                       : card.pages.page === "ask" && card.pages.ask ? askPage
                       : card.pages.page === "history" && card.pages.book ? bookPage
                       : card.pages.page === "history" && card.pages.history ? historyPage
                       : card.pages.page === "bookIndex" && card.pages.bookIndex ? bookIndexPage
                       : card.pages.page === "meetingWork" && card.pages.meetingWork ? meetingWorkPage
                       : card.pages.page === "deck" && card.pages.deck ? deckPage
                       : null
        onLoaded: {
            if (!card.main.settled)
                return
            if (card.pages.transition === "trailing")
                enterFromTrailing.restart()
            else
                enterFromTop.restart()
        }
    }
    ParallelAnimation {
        id: enterFromTop
        NumberAnimation { target: pageLoader.item; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        NumberAnimation { target: pageLoader.item; property: "y"; from: -card.pages.enterShift; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }
    ParallelAnimation {
        id: enterFromTrailing
        NumberAnimation { target: pageLoader.item; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        NumberAnimation { target: pageLoader.item; property: "x"; from: card.pages.enterShift; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }

    // The pages come from their files when first shown, so that a window
    // showing the list loads none of them; each stays bound to its model.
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
            Binding {
                target: people.item
                when: people.item !== null && card.pages.people !== null
                property: "page"
                value: card.pages.people
            }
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
            Binding {
                target: column.item
                when: column.item !== null && card.pages.peopleColumn !== null
                property: "column"
                value: card.pages.peopleColumn
            }
        }
    }
    Component {
        id: personPage
        Loader {
            id: person
            Component.onCompleted: setSource("../../people/qml/PersonView.qml", { view: card.main.keptPersonView })
            Binding {
                target: person.item
                when: person.item !== null && card.main.keptPersonView !== null
                property: "view"
                value: card.main.keptPersonView
            }
        }
    }
    Component {
        id: askPage
        Loader {
            id: ask
            Component.onCompleted: setSource("../../capture/qml/AskView.qml", { ask: card.pages.ask })
            Binding {
                target: ask.item
                when: ask.item !== null && card.pages.ask !== null
                property: "ask"
                value: card.pages.ask
            }
        }
    }
    Component {
        id: bookPage
        Loader {
            id: book
            Component.onCompleted: setSource("../../day/qml/BookView.qml", { book: card.pages.book })
            Binding {
                target: book.item
                when: book.item !== null && card.pages.book !== null
                property: "book"
                value: card.pages.book
            }
        }
    }
    Component {
        id: bookIndexPage
        Loader {
            id: bookIndex
            Component.onCompleted: setSource("../../day/qml/BookIndex.qml",
                                             { book: card.pages.bookIndex, implicitHeight: 480 })
            Binding {
                target: bookIndex.item
                when: bookIndex.item !== null && card.pages.bookIndex !== null
                property: "book"
                value: card.pages.bookIndex
            }
        }
    }
    // The meeting's work comes from its file when first opened.
    Component {
        id: meetingWorkPage
        Loader {
            id: meetingWork
            height: card.main.area.fillsHeight ? card.main.height : implicitHeight
            Component.onCompleted: setSource("MeetingWork.qml", { work: card.pages.meetingWork })
            Binding {
                target: meetingWork.item
                when: meetingWork.item !== null
                property: "work"
                value: card.pages.meetingWork
            }
        }
    }
    Component {
        id: historyPage
        Loader {
            id: history
            Component.onCompleted: setSource("../../day/qml/HistoryView.qml",
                                             { history: card.pages.history, inWindow: card.main.area.fillsHeight })
        }
    }
    // The deck walk comes from its file when a deck starts.
    Component {
        id: deckPage
        Loader {
            id: deck
            height: card.main.area.fillsHeight ? card.main.height : implicitHeight
            Component.onCompleted: setSource("DeckView.qml", { deck: card.pages.deck })
            Binding {
                target: deck.item
                when: deck.item !== null && card.pages.deck !== null
                property: "deck"
                value: card.pages.deck
            }
        }
    }
}
