import QtQuick
import Brenvix

// The meeting brief card: the title and how soon it starts, the people with
// what is open with each, what was said last time, Start notes and Join. At
// the notch it opens out of it (the calendar logo on its left, the close
// mark on its right while hovered); elsewhere it floats as a card.
//   MeetingBrief { view: <MeetingBriefView>; dark: <sky is dark> }
Item {
    id: root
    required property MeetingBriefView view
    // The floating card's tint (the sky at dusk or night) and window.
    required property bool dark
    property bool opaque: false
    readonly property var layout: view.layout
    readonly property var texts: view.texts
    readonly property bool atNotch: view.notch !== null
    // The body is black at the notch whatever the look; the floating card's
    // words follow its tint.
    readonly property bool light: atNotch || dark
    readonly property color ink: light ? "#ffffff" : "#000000"
    readonly property color soft: light ? Qt.rgba(1, 1, 1, 0.62) : Qt.rgba(0, 0, 0, 0.6)
    readonly property color faint: light ? Qt.rgba(1, 1, 1, 0.5) : Qt.rgba(0, 0, 0, 0.6)
    // The card's arrival: its spring, or a quick ease under reduced motion.
    readonly property int arrivalMs: CardChromeLook.arrivalMs(Appearance.reduceMotion)
    readonly property int arrivalEasing: Appearance.reduceMotion ? Easing.InOutQuad : Easing.OutCubic

    implicitWidth: atNotch ? (notchCard.item ? notchCard.item.implicitWidth : 0) : floating.implicitWidth
    implicitHeight: atNotch ? (notchCard.item ? notchCard.item.implicitHeight : 0) : floating.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Component.onCompleted: view.appeared()

    HoverHandler {
        onHoveredChanged: root.view.hovering = hovered
    }

    component CloseMark: Text {
        text: Kit.glyph("xmark")
        textFormat: Text.PlainText
        color: root.soft
        padding: root.layout.closePadding
        font.pointSize: root.layout.closeSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Button
        Accessible.name: root.texts.close
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.view.close()
        }
    }

    Component {
        id: contentColumn
        Column {
            spacing: root.layout.spacing

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, soon.implicitHeight)
                Text {
                    id: title
                    width: Math.min(implicitWidth, parent.width - soon.implicitWidth - root.layout.minSpacer
                                    - (headerClose.visible ? headerClose.width + root.layout.headerSpacing : 0))
                    text: root.view.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.ink
                    font.pointSize: root.layout.titleSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    id: soon
                    anchors.right: headerClose.visible ? headerClose.left : parent.right
                    anchors.rightMargin: headerClose.visible ? root.layout.headerSpacing : 0
                    anchors.baseline: title.baseline
                    text: root.view.startsIn
                    textFormat: Text.PlainText
                    color: root.soft
                    font.pointSize: root.layout.startsInSize * Theme.pointScale
                }
                CloseMark {
                    id: headerClose
                    visible: !root.atNotch
                    anchors.right: parent.right
                    anchors.verticalCenter: title.verticalCenter
                }
            }

            Repeater {
                model: root.view.people
                delegate: MeetingBriefPerson {
                    required property var modelData
                    width: parent.width
                    block: modelData
                    layout: root.layout
                    ink: root.ink
                    soft: root.soft
                    labelJoin: root.texts.labelJoin
                    onItemClicked: loopID => root.view.openItem(loopID)
                }
            }

            MeetingBriefLastTime {
                visible: root.view.lastTime.length > 0
                width: parent.width
                rows: root.view.lastTime
                layout: root.layout
                soft: root.soft
                faint: root.faint
                sourceJoin: root.texts.sourceJoin
            }

            Text {
                visible: root.view.joinProblem !== ""
                width: parent.width
                text: root.view.joinProblem
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.soft
                font.pointSize: root.layout.lineSize * Theme.pointScale
            }

            Row {
                id: buttons
                visible: root.view.showsButtons
                width: parent.width
                spacing: root.layout.buttonSpacing
                readonly property int count: (root.view.showsStartNotes ? 1 : 0) + (root.view.showsJoin ? 1 : 0)
                readonly property real each: count > 0 ? (width - spacing * (count - 1)) / count : 0
                Loader {
                    active: root.view.showsStartNotes
                    visible: active
                    sourceComponent: root.view.startNotesQuiet ? quietStart : strongStart
                }
                // The strong capsule: black words on white on the dark
                // body, white on black on a light card.
                PrimaryCapsule {
                    visible: root.view.showsJoin
                    dark: root.light
                    width: buttons.each
                    height: root.layout.buttonHeight
                    title: root.texts.join
                    onClicked: root.view.join()
                }
                Component {
                    id: quietStart
                    SoftCapsule {
                        ink: root.ink
                        width: buttons.each
                        height: root.layout.buttonHeight
                        size: root.layout.quietButtonSize
                        title: root.texts.startNotes
                        onClicked: root.view.startNotes()
                    }
                }
                Component {
                    id: strongStart
                    PrimaryCapsule {
                        dark: root.light
                        width: buttons.each
                        height: root.layout.buttonHeight
                        title: root.texts.startNotes
                        onClicked: root.view.startNotes()
                    }
                }
            }
        }
    }

    Loader {
        id: notchCard
        active: root.atNotch
        sourceComponent: NotchCardFrame {
            frame: root.view.notch
            leftAccessory: [
                SourceLogo {
                    anchors.centerIn: parent
                    size: root.layout.logoSize
                    asset: root.texts.logo
                    ink: false
                }
            ]
            rightAccessory: [
                CloseMark {
                    anchors.centerIn: parent
                    visible: root.view.showsClose
                }
            ]
            Item {
                width: parent.width
                height: notchContent.height + root.layout.notchTop + root.layout.notchBottom
                Loader {
                    id: notchContent
                    x: root.layout.padding
                    y: root.layout.notchTop
                    width: parent.width - 2 * root.layout.padding
                    sourceComponent: contentColumn
                }
            }
        }
    }

    CardChrome {
        id: floating
        visible: !root.atNotch
        dark: root.dark
        opaque: root.opaque
        cardWidth: root.layout.openWidth
        padding: root.layout.padding
        // It comes down 10 into place and fades in as it arrives.
        opacity: root.view.arrived ? 1 : 0
        transform: Translate { y: root.view.arrived ? 0 : -10; Behavior on y { NumberAnimation { duration: root.arrivalMs; easing.type: root.arrivalEasing } } }
        Behavior on opacity { NumberAnimation { duration: root.arrivalMs; easing.type: root.arrivalEasing } }
        Loader {
            id: floatingContent
            active: !root.atNotch
            width: parent.width
            sourceComponent: contentColumn
        }
    }
}
