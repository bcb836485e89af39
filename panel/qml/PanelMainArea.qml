import QtQuick
import Brenvix

// The main area of the list panel: the page the panel's rule picks over the
// list, or the list area itself (whose content is what the panel places
// here). A page comes in with a fade and a move from the top edge; the
// meeting's work and the deck walk from the trailing edge.
//   PanelMainArea { pages: <PanelPagesModel>; area: <PanelListAreaModel>; PanelListSections { ... } }
Item {
    id: root

    required property PanelPagesModel pages
    required property PanelListAreaModel area
    default property alias listContent: listArea.content

    readonly property bool showsList: pages.page === "list"
    // A page that is open as the panel comes up shows at once; only pages
    // opened later come in with their motion.
    property bool settled: false
    Component.onCompleted: Qt.callLater(() => root.settled = true)

    implicitHeight: showsList ? listArea.implicitHeight
                              : (pageCard.item && pageCard.item.page.item ? pageCard.item.page.item.implicitHeight : 0)

    PanelListArea {
        id: listArea
        area: root.area
        // Not less than nothing while its own width is still to come (its
        // anchors take hold as it completes): the list is laid out again
        // only at the width it is given.
        width: Math.max(0, parent.width)
        height: root.area.fillsHeight ? parent.height : implicitHeight
        visible: root.showsList
        // Back from a page (its way back, Esc, an item opened from it), the
        // list fades in with the change's motion.
        onVisibleChanged: if (visible && root.settled) listBack.restart()
    }
    NumberAnimation {
        id: listBack
        target: listArea
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }

    // The pages come from their files when first shown, so that a window
    // showing the list loads none of them; each stays bound to its model.
    Component {
        id: shortcutsPage
        Loader {
            id: shortcuts
            Component.onCompleted: setSource("PanelShortcuts.qml", { pages: root.pages })
        }
    }
    Component {
        id: peoplePage
        Loader {
            id: people
            readonly property real maxListHeight: root.area.fillsHeight ? Math.max(120, root.height - 120) : 420
            Component.onCompleted: setSource("../../people/qml/PeopleView.qml",
                                             { page: root.pages.people, maxListHeight: maxListHeight })
            Binding {
                target: people.item
                when: people.item !== null && root.pages.people !== null
                property: "page"
                value: root.pages.people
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
                                             { column: root.pages.peopleColumn, implicitHeight: 480 })
            Binding {
                target: column.item
                when: column.item !== null && root.pages.peopleColumn !== null
                property: "column"
                value: root.pages.peopleColumn
            }
        }
    }
    // The person view stays bound to its model while the page goes, until
    // the loader has let it go.
    property QtObject keptPersonView: null
    Binding on keptPersonView {
        when: root.pages.personView !== null
        value: root.pages.personView
        restoreMode: Binding.RestoreNone
    }
    Component {
        id: personPage
        Loader {
            id: person
            Component.onCompleted: setSource("../../people/qml/PersonView.qml", { view: root.keptPersonView })
            Binding {
                target: person.item
                when: person.item !== null && root.keptPersonView !== null
                property: "view"
                value: root.keptPersonView
            }
        }
    }
    Component {
        id: askPage
        Loader {
            id: ask
            Component.onCompleted: setSource("../../capture/qml/AskView.qml", { ask: root.pages.ask })
            Binding {
                target: ask.item
                when: ask.item !== null && root.pages.ask !== null
                property: "ask"
                value: root.pages.ask
            }
        }
    }
    Component {
        id: bookPage
        Loader {
            id: book
            Component.onCompleted: setSource("../../day/qml/BookView.qml", { book: root.pages.book })
            Binding {
                target: book.item
                when: book.item !== null && root.pages.book !== null
                property: "book"
                value: root.pages.book
            }
        }
    }
    Component {
        id: bookIndexPage
        Loader {
            id: bookIndex
            Component.onCompleted: setSource("../../day/qml/BookIndex.qml",
                                             { book: root.pages.bookIndex, implicitHeight: 480 })
            Binding {
                target: bookIndex.item
                when: bookIndex.item !== null && root.pages.bookIndex !== null
                property: "book"
                value: root.pages.bookIndex
            }
        }
    }
    // The meeting's work comes from its file when first opened.
    Component {
        id: meetingWorkPage
        Loader {
            id: meetingWork
            height: root.area.fillsHeight ? root.height : implicitHeight
            Component.onCompleted: setSource("MeetingWork.qml", { work: root.pages.meetingWork })
            Binding {
                target: meetingWork.item
                when: meetingWork.item !== null
                property: "work"
                value: root.pages.meetingWork
            }
        }
    }
    Component {
        id: historyPage
        Loader {
            id: history
            Component.onCompleted: setSource("../../day/qml/HistoryView.qml",
                                             { history: root.pages.history, inWindow: root.area.fillsHeight })
        }
    }
    // The deck walk comes from its file when a deck starts.
    Component {
        id: deckPage
        Loader {
            id: deck
            height: root.area.fillsHeight ? root.height : implicitHeight
            Component.onCompleted: setSource("DeckView.qml", { deck: root.pages.deck, glassSea: root.pages.glassSea })
            Binding {
                target: deck.item
                when: deck.item !== null && root.pages.deck !== null
                property: "deck"
                value: root.pages.deck
            }
            Binding {
                target: deck.item
                when: deck.item !== null
                property: "glassSea"
                value: root.pages.glassSea
            }
        }
    }

    // The page card and its motions, made the first time a page shows.
    FirstNeedLoader {
        id: pageCard
        needed: !root.showsList
        visible: !root.showsList
        width: parent.width
        height: root.area.fillsHeight ? parent.height : root.implicitHeight
        // The page card of the glass-sea look.
        sourceComponent: PageCard {
            readonly property Loader page: pageLoader
            glassSea: root.pages.cardLook

            Loader {
                id: pageLoader
                anchors.fill: parent
                active: !root.showsList
                sourceComponent: root.pages.page === "shortcuts" ? shortcutsPage
                               : root.pages.page === "people" && root.pages.people ? peoplePage
                               : root.pages.page === "peopleColumn" && root.pages.peopleColumn ? peopleColumn
                               : root.pages.page === "person" && root.keptPersonView ? personPage
                               : root.pages.page === "ask" && root.pages.ask ? askPage
                               : root.pages.page === "history" && root.pages.book ? bookPage
                               : root.pages.page === "history" && root.pages.history ? historyPage
                               : root.pages.page === "bookIndex" && root.pages.bookIndex ? bookIndexPage
                               : root.pages.page === "meetingWork" && root.pages.meetingWork ? meetingWorkPage
                               : root.pages.page === "deck" && root.pages.deck ? deckPage
                               : null
                onLoaded: {
                    if (!root.settled)
                        return
                    if (root.pages.transition === "trailing")
                        enterFromTrailing.restart()
                    else
                        enterFromTop.restart()
                }
            }
            ParallelAnimation {
                id: enterFromTop
                NumberAnimation { target: pageLoader.item; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                NumberAnimation { target: pageLoader.item; property: "y"; from: -root.pages.enterShift; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            ParallelAnimation {
                id: enterFromTrailing
                NumberAnimation { target: pageLoader.item; property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                NumberAnimation { target: pageLoader.item; property: "x"; from: root.pages.enterShift; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
        }
    }
}
