import QtQuick
import Brenvix

// The ask-anywhere card: what is heard while the key is held, then the
// palette's sentence, or the person named with what is open with them. At
// the notch it opens out of it with the waveform on its left; elsewhere it
// floats as a card on the panel's glass tint.
//   AskAnywhereCard { view: <AskAnywhereView>; dark: <sky is dark>; opaque: <no compositor> }
Item {
    id: root
    required property AskAnywhereView view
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
    readonly property color faint: light ? Qt.rgba(1, 1, 1, 0.5) : Qt.rgba(0, 0, 0, 0.5)
    readonly property color tint: light ? Qt.lighter(Paper.sea, 1.6) : Paper.sea

    implicitWidth: atNotch ? (notchCard.item ? notchCard.item.implicitWidth : 0) : floating.implicitWidth
    implicitHeight: atNotch ? (notchCard.item ? notchCard.item.implicitHeight : 0) : floating.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Component.onCompleted: view.appeared()

    // The card's arrival: its spring, or a quick ease under reduced motion,
    // read as the change starts.
    readonly property int arrivalMs: CardChromeLook.arrivalMs(Appearance.reduceMotion)
    readonly property int arrivalEasing: Appearance.reduceMotion ? Easing.InOutQuad : Easing.OutCubic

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
            id: column
            spacing: root.layout.spacing

            Row {
                visible: root.view.state === "listening"
                width: parent.width
                spacing: root.layout.rowSpacing
                Text {
                    id: wave
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.texts.waveform)
                    textFormat: Text.PlainText
                    color: root.tint
                    font.pointSize: root.layout.heardSize * Theme.pointScale
                    SequentialAnimation on opacity {
                        running: root.view.animates && root.view.state === "listening"
                        loops: Animation.Infinite
                        NumberAnimation { from: 1; to: 0.55; duration: 600; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: 0.55; to: 1; duration: 600; easing.type: Easing.InOutQuad }
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - wave.width - parent.spacing
                    text: root.view.heardLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: root.layout.heardLines
                    elide: Text.ElideRight
                    color: root.ink
                    font.pointSize: root.layout.heardSize * Theme.pointScale
                    font.weight: Font.Medium
                }
            }

            Item {
                visible: root.view.state === "said"
                width: parent.width
                height: Math.max(saidText.implicitHeight, saidClose.height)
                Text {
                    id: saidText
                    width: parent.width - saidClose.width - root.layout.rowSpacing
                    text: root.view.said
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.ink
                    font.pointSize: root.layout.saidSize * Theme.pointScale
                }
                CloseMark {
                    id: saidClose
                    anchors.right: parent.right
                }
            }

            Item {
                visible: root.view.state === "person"
                width: parent.width
                height: Math.max(block.height, personClose.height)
                MeetingBriefPerson {
                    id: block
                    width: parent.width - personClose.width - root.layout.rowSpacing
                    block: root.view.person
                    layout: root.layout
                    ink: root.ink
                    soft: root.soft
                    labelJoin: root.texts.labelJoin
                }
                CloseMark {
                    id: personClose
                    anchors.right: parent.right
                }
            }

            Text {
                visible: root.view.state === "person" && root.view.showsNothingOpen
                x: root.layout.indent
                width: parent.width - root.layout.indent
                text: root.texts.nothingOpen
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.soft
                font.pointSize: root.layout.smallSize * Theme.pointScale
            }

            MeetingBriefLastTime {
                visible: root.view.state === "person" && root.view.lastTime.length > 0
                width: parent.width
                rows: root.view.lastTime
                layout: root.layout
                soft: root.soft
                faint: root.faint
                sourceJoin: root.texts.sourceJoin
            }

            Text {
                visible: root.view.state === "person" && root.view.personButton !== ""
                x: root.layout.indent
                text: root.view.personButton
                textFormat: Text.PlainText
                color: root.ink
                opacity: root.layout.buttonOpacity
                font.pointSize: root.layout.smallSize * Theme.pointScale
                font.weight: Font.Medium
                Accessible.role: Accessible.Button
                Accessible.name: text
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.view.openPerson()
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
                Text {
                    anchors.centerIn: parent
                    text: Kit.glyph(root.texts.waveform)
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pointSize: root.layout.accessorySize * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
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
