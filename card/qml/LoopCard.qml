import QtQuick
import Brenvix

// The card of one item. In the card layout a list row: the head when
// resting, opening into the reasons and the detail content when focused.
// In the detail layout the item page of the item panel. Everything it
// shows, and what each press does, is the card's (C++); the window passes
// the item and how it is shown. A resting row is one element for screen
// readers, opened by its default action, with its resting buttons (Later,
// Done) as named actions; a right click opens the item's menu.
NamedActionsItem {
    id: root

    property string loopId
    property string title
    property string counterpart
    property bool isFocused: false
    property string position: "alone"
    property string layout: "detail"
    property bool isSelected: false
    property bool finalList: false
    // In the detail layout on a rounded pane: the pane's corner radius, which
    // the page's bottom corners follow.
    property real bottomRadius: 0
    // The card's own object, made by the window with the model.
    property LoopCardView card: null
    // Whether a resting card makes what only a focused card shows ahead of
    // time. A list of many cards asks it only of the cards the focus is
    // likely to reach next, so that a card scrolling or moving into view
    // costs no more than its head.
    property bool prepared: true

    signal opened()

    readonly property bool detail: layout === "detail"
    readonly property bool drawn: card !== null

    implicitWidth: 360
    implicitHeight: drawn && shown.item ? shown.item.implicitHeight : 80

    // How the list shows the card reaches it in one go: once the card is
    // made, before its row, and again at each change (the card itself read
    // afresh: a view that goes may lose it before `drawn` follows).
    function tell() {
        if (card !== null && shown.told)
            card.setShown(isFocused, isSelected, finalList, Environment.glassSea, detail ? LoopCardView.Detail : LoopCardView.Card,
                          !detail && rowHover.hovered)
    }
    onCardChanged: tell()
    onIsFocusedChanged: tell()
    onIsSelectedChanged: tell()
    onFinalListChanged: tell()
    Environment.onGlassSeaChanged: tell()
    onLayoutChanged: tell()
    Connections {
        target: root.card
        function onOpened() { root.opened() }
    }

    Accessible.role: drawn && card.opensForScreenReader ? Accessible.Button : Accessible.Grouping
    Accessible.name: drawn ? card.spokenSummary : title
    Accessible.selected: isFocused || isSelected
    Accessible.onPressAction: if (root.drawn && root.card.opensForScreenReader) root.card.open()
    pressable: drawn && card.opensForScreenReader
    actionNames: drawn ? card.restingActionNames : []
    onActionTriggered: (name) => root.card.runRestingAction(name)

    // Without its object the card shows who and what it is about.
    Loader {
        active: !root.drawn
        anchors.fill: parent
        anchors.margins: 16
        sourceComponent: Column {
            spacing: 4
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: root.counterpart
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.title
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
        }
    }

    // Made once the list's values have reached the card: its row is then
    // made from the card as the list shows it, not first from the card's
    // defaults and then again as each value changes the card.
    Loader {
        id: shown
        property bool told: false
        active: false
        Component.onCompleted: {
            told = true
            root.tell()
            active = Qt.binding(() => root.drawn)
        }
        width: root.width
        height: root.detail ? root.height : (item ? item.implicitHeight : 0)
        sourceComponent: root.detail ? pageLayout : rowLayout
    }
    HoverHandler {
        id: rowHover
        enabled: !root.detail
        onHoveredChanged: root.tell()
    }
    TapHandler {
        enabled: root.drawn && !root.detail && !root.isFocused
        onTapped: root.card.open()
    }
    // The item's menu, from a right click on the card; its Open opens the
    // card. Made on the first right click and kept for the next, so that a
    // list never right clicked reads neither it nor the controls' module it
    // is drawn with.
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: root.drawn && !root.detail
        onTapped: (point) => root.openMenu(point.position)
    }
    property var rowMenu: null
    function openMenu(at) {
        const menu = drawn ? card.contextMenu() : null
        if (!menu)
            return null
        if (!rowMenu)
            rowMenu = Qt.createComponent("../../ui/qml/RowMenu.qml").createObject(root, { menu: menu })
        else
            rowMenu.menu = menu
        rowMenu.popup(at.x, at.y)
        return rowMenu
    }

    // The card layout: a list row.
    Component {
        id: rowLayout
        CardFrame {
            id: frame
            focused: root.isFocused || root.isSelected
            position: root.position === "first" ? CardLook.First
                    : root.position === "middle" ? CardLook.Middle
                    : root.position === "last" ? CardLook.Last : CardLook.Alone
            finalList: root.finalList

            Column {
                id: stack
                width: frame.width - 2 * frame.padX
                spacing: root.card.stackSpacing
                Accessible.ignored: !root.card.childrenExposed

                LoopCardHead {
                    width: parent.width
                    card: root.card
                }
                // A resting card that is being sent: the note of a newer
                // copy held back meanwhile, then its sending row.
                Loader {
                    id: sendingPart
                    active: !root.isFocused && root.card.sending
                    visible: active
                    width: parent.width
                    // Its views come from their file each time a card is sent,
                    // bound to the card's values from then on.
                    function make() {
                        if (!active)
                            source = ""
                        else if (source.toString() === "")
                            setSource("LoopCardSendingPart.qml", {
                                card: Qt.binding(() => root.card),
                                spacing: Qt.binding(() => stack.spacing)
                            })
                    }
                    Component.onCompleted: make()
                    onActiveChanged: make()
                }
                // What only a focused card shows. A prepared resting card
                // makes it ahead, a little at a time after the list has
                // shown, so that the list's first frame waits only for what
                // it shows; a card taking the focus finishes it at once.
                // Once made it stays. Its views come from their file when a
                // card first needs them, bound to the card's values from then
                // on.
                // Its coming and going: it fades in while moving down from
                // the card's top edge, the row growing with it, and goes back
                // the same way, in the card's motion.
                EdgeSlot {
                    id: openPart
                    objectName: "openPart"
                    // Follows the card's own focus, told after the card has chosen the
                    // motion it moves in.
                    shown: root.card.isFocused ? 1 : 0
                    Behavior on shown {
                        NumberAnimation {
                            duration: root.card.motionMs
                            easing.type: root.card.motionEasing
                        }
                    }
                    width: parent.width
                    enabled: root.card.isFocused
                    Loader {
                        id: focusedPart
                        readonly property bool now: root.isFocused
                        active: root.isFocused || root.prepared || focusedPart.item !== null
                        width: parent.width
                        function make() {
                            if (!active) {
                                source = ""
                                return
                            }
                            if (item !== null || (source.toString() !== "" && asynchronous !== now))
                                return
                            // Made ahead a little at a time, or at once for the
                            // focus; a focus coming while it is being made ahead
                            // starts it again at once.
                            source = ""
                            asynchronous = !now
                            setSource("LoopCardFocusedPart.qml", {
                                card: Qt.binding(() => root.card),
                                spacing: Qt.binding(() => stack.spacing)
                            })
                        }
                        Component.onCompleted: make()
                        onActiveChanged: make()
                        onNowChanged: make()
                    }
                }
            }
        }
    }

    // The detail layout: the item page on the window's paper.
    // Its views come from their files when a card first shows this way.
    Component {
        id: pageLayout
        Loader {
            id: page
            Component.onCompleted: setSource("LoopCardPage.qml", {
                card: Qt.binding(() => root.card),
                bottomRadius: Qt.binding(() => root.bottomRadius)
            })
        }
    }
}
