import QtQuick
import QtQuick.Templates as T
import Brenvix

// The where-you-are card: what needs the user at the source in front. At a
// notch, a black body with the source's logo and name on the left, the
// count (or the close button while hovered) on the right and the rows
// below; floating, the same rows under a header in a glass card at the top
// right, folding into a small pill with the logo and the count when left
// alone. It tells the panel its size while it is the panel's card.
//   WhereYouAreView { card: <WhereYouAreCardModel>; notch: {width, height, drawn} or {} }
Item {
    id: root
    required property var card
    property var notch: ({})
    // Off in still pictures: the card is drawn as it ends up.
    property bool animates: true
    property bool arrived: false
    readonly property bool atNotch: notch !== undefined && notch !== null && notch.width !== undefined
    readonly property var words: card.words
    readonly property color floatingInk: card.skyDark ? "#ffffff" : "#000000"

    implicitWidth: current ? current.implicitWidth : 0
    implicitHeight: current ? current.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight
    onImplicitWidthChanged: report()
    onImplicitHeightChanged: report()
    Component.onCompleted: {
        arrived = true
        report()
    }
    function report() {
        if (implicitWidth > 0 && implicitHeight > 0)
            card.sized(implicitWidth, implicitHeight)
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: card.settled && !atNotch ? card.pillLabel : card.label

    HoverHandler {
        onHoveredChanged: root.card.setHovering(hovered)
    }

    // The spring of arriving, reopening and settling; a quick ease under
    // reduce motion, read as each change starts.
    component PanelAnimation: NumberAnimation {
        duration: Appearance.reduceMotion ? 150 : 380
        easing.type: Appearance.reduceMotion ? Easing.InOutQuad : Easing.OutBack
        easing.overshoot: 0.6
    }

    // The forms: at a notch its body; floating, the card or, folded up,
    // the pill. Folding and opening again, the new form grows from the top
    // right corner as the old one shrinks into it, each with a fade (a
    // plain fade under reduce motion); the one that leaves is kept until it
    // has gone.
    readonly property Item current: atNotch ? notchLoader.item : card.settled ? pillLoader.item : floatingLoader.item
    Loader {
        id: notchLoader
        active: root.atNotch
        sourceComponent: notchForm
    }
    component FloatingForm: Loader {
        property bool shown
        property real hiddenScale
        active: !root.atNotch
        anchors.right: parent.right
        transformOrigin: Item.TopRight
        opacity: shown ? 1 : 0
        scale: shown || Appearance.reduceMotion ? 1 : hiddenScale
        visible: opacity > 0
        enabled: shown
        Behavior on opacity {
            enabled: root.animates && root.arrived
            NumberAnimation { duration: Appearance.reduceMotion ? 150 : 300 }
        }
        Behavior on scale {
            enabled: root.animates && root.arrived
            NumberAnimation { duration: Appearance.reduceMotion ? 150 : 380; easing.type: Easing.OutCubic }
        }
    }
    FloatingForm {
        id: floatingLoader
        shown: !root.card.settled
        hiddenScale: 0.92
        sourceComponent: floatingForm
    }
    FloatingForm {
        id: pillLoader
        shown: root.card.settled
        hiddenScale: 0.6
        sourceComponent: pillForm
    }

    component Rows: Column {
        id: rows
        property color ink
        spacing: 10

        Text {
            visible: text !== ""
            x: 6
            width: parent.width - 12
            text: root.card.summaryText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: rows.ink
            opacity: 0.78
            font.pointSize: 13 * Theme.pointScale
            font.weight: Font.Medium
        }
        Column {
            width: parent.width
            spacing: 2
            Repeater {
                model: root.card.rows
                delegate: WhereYouAreRow {
                    required property var modelData
                    width: rows.width
                    card: root.card
                    row: modelData
                    ink: rows.ink
                }
            }
            Repeater {
                model: root.card.statusLines
                delegate: Item {
                    required property var modelData
                    width: rows.width
                    height: lineText.height + 12
                    Text {
                        id: lineText
                        x: 6
                        y: 6
                        width: parent.width - undo.width - 18
                        text: modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: rows.ink
                        opacity: 0.7
                        font.pointSize: 13 * Theme.pointScale
                    }
                    // A plain button: the word alone, in the card's ink.
                    T.AbstractButton {
                        id: undo
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: lineText.verticalCenter
                        implicitWidth: undoWord.implicitWidth
                        implicitHeight: undoWord.implicitHeight
                        hoverEnabled: true
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        Accessible.name: root.words.undo
                        onClicked: modelData.sending ? root.card.undoSend(modelData.id) : root.card.undoToastAction()
                        contentItem: Text {
                            id: undoWord
                            text: root.words.undo
                            textFormat: Text.PlainText
                            color: rows.ink
                            opacity: undo.down ? 0.6 : 1
                            font.pointSize: 13 * Theme.pointScale
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
        // A plain button lined up with the rows' text.
        T.AbstractButton {
            id: more
            visible: root.card.moreText !== ""
            x: 42
            implicitWidth: moreText.implicitWidth
            implicitHeight: moreText.implicitHeight + 4
            hoverEnabled: true
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Accessible.name: root.card.moreText
            onClicked: root.card.openList()
            contentItem: Text {
                id: moreText
                text: root.card.moreText
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                color: rows.ink
                opacity: more.hovered ? 1 : 0.72
                font.pointSize: 13 * Theme.pointScale
            }
        }
    }

    // The number of items, each digit in a cell of the widest digit's width
    // so that the number keeps its place as it changes. A new number rolls
    // in from below as the old one leaves upwards; it just changes under
    // reduce motion.
    component CountDigits: Row {
        property string value
        property color ink
        Repeater {
            model: parent.value.split("")
            delegate: Text {
                required property string modelData
                width: root.card.digitWidth
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                textFormat: Text.PlainText
                color: parent.ink
                font: root.card.countFont
            }
        }
    }
    component CountText: Item {
        id: count
        property color color: "#ffffff"
        readonly property string value: root.card.countText
        property string shown
        property string leaving: ""
        Component.onCompleted: shown = value
        implicitWidth: Math.max(shown.length, 1) * root.card.digitWidth
        implicitHeight: digits.implicitHeight
        clip: roll.running
        Accessible.ignored: true

        onValueChanged: {
            if (value === shown)
                return
            leaving = shown
            shown = value
            if (root.animates && !Appearance.reduceMotion)
                roll.restart()
            else
                leaving = ""
        }
        CountDigits {
            id: digits
            value: count.shown
            ink: count.color
        }
        CountDigits {
            id: gone
            visible: roll.running
            value: count.leaving
            ink: count.color
        }
        ParallelAnimation {
            id: roll
            NumberAnimation { target: digits; property: "y"; from: count.height; to: 0; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: digits; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: gone; property: "y"; from: 0; to: -count.height; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: gone; property: "opacity"; from: 1; to: 0; duration: 300; easing.type: Easing.OutCubic }
            onFinished: count.leaving = ""
        }
    }

    Component {
        id: notchForm
        NotchCardFrame {
            id: body
            frame: NotchFrame {
                notchWidth: root.notch.width
                notchHeight: root.notch.height
                drawn: root.notch.drawn
                openWidth: 340
                arrived: root.arrived
                settled: root.card.settled
            }
            Behavior on width {
                enabled: root.animates
                PanelAnimation {}
            }
            leftAccessory: Row {
                anchors.right: parent.right
                anchors.rightMargin: body.frame.contentShown ? 6 : (parent.width - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                SourceLogo {
                    visible: root.card.logo !== ""
                    size: 13
                    asset: root.card.logo
                    ink: root.card.logoInk
                    color: "#ffffff"
                }
                // The name comes and goes with a fade as the card opens and
                // settles.
                Text {
                    opacity: body.frame.contentShown ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity {
                        enabled: root.animates
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    text: root.card.sourceName
                    textFormat: Text.PlainText
                    color: "#ffffff"
                    font.pointSize: 13 * Theme.pointScale
                    font.weight: Font.DemiBold
                    // One line in the room beside the notch, shrinking to
                    // three quarters of its size before it is cut.
                    readonly property real room: Math.max(0, (340 - (root.notch.width + 92)) * 0.5) + 46 - 16
                                                 - 6 - (root.card.logo !== "" ? 13 + 6 : 0)
                    width: Math.min(fullName.implicitWidth, Math.max(0, room))
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: 13 * 0.75 * Theme.pointScale
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Text {
                        id: fullName
                        visible: false
                        text: parent.text
                        textFormat: Text.PlainText
                        font: parent.font
                    }
                }
            }
            rightAccessory: [
                CountText {
                    visible: !root.card.closeShown
                    anchors.centerIn: parent
                    color: "#ffffff"
                    opacity: body.frame.contentShown ? 0.7 : 1
                },
                CardCloseButton {
                    visible: root.card.closeShown
                    anchors.centerIn: parent
                    help: root.words.close
                    ink: "#ffffff"
                    onClicked: root.card.close()
                }
            ]
            MouseArea {
                parent: body
                anchors.fill: parent
                z: -1
                enabled: root.card.settled
                cursorShape: Qt.PointingHandCursor
                onClicked: root.card.tap()
            }
            Rows {
                x: 12
                width: 340 - 24
                ink: "#ffffff"
                topPadding: 8
                bottomPadding: 12
            }
        }
    }

    Component {
        id: floatingForm
        CardChrome {
            dark: root.card.skyDark
            opaque: root.card.opaque
            opacity: root.arrived ? 1 : 0
            transform: Translate { y: root.arrived ? 0 : -10; Behavior on y { enabled: root.animates; PanelAnimation {} } }
            Behavior on opacity {
                enabled: root.animates
                PanelAnimation {}
            }
            Column {
                width: parent.width
                spacing: 10
                Row {
                    x: 6
                    width: parent.width - 12
                    spacing: 7
                    SourceLogo {
                        visible: root.card.logo !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        size: 14
                        asset: root.card.logo
                        ink: root.card.logoInk
                        color: root.floatingInk
                    }
                    Text {
                        id: name
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.card.sourceName
                        textFormat: Text.PlainText
                        color: root.floatingInk
                        font.pointSize: 13 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    CountText {
                        anchors.verticalCenter: parent.verticalCenter
                        color: root.floatingInk
                        opacity: 0.7
                    }
                    Item {
                        width: Math.max(0, parent.width - x - close.width)
                        height: 1
                    }
                    CardCloseButton {
                        id: close
                        anchors.verticalCenter: parent.verticalCenter
                        help: root.words.close
                        ink: root.floatingInk
                        onClicked: root.card.close()
                    }
                }
                Rows {
                    width: parent.width
                    ink: root.floatingInk
                }
            }
        }
    }

    Component {
        id: pillForm
        Item {
            implicitWidth: pillRow.width + 24
            implicitHeight: 32
            // Painted, so that the software renderer draws the half-point
            // border along the bottom too.
            CardSurface {
                anchors.fill: parent
                radii: [root.card.opaque ? 0 : height / 2]
                fill: root.card.skyDark ? Qt.rgba(22 / 255, 28 / 255, 34 / 255, root.card.opaque ? 1 : 0.78)
                                        : Qt.rgba(1, 1, 1, root.card.opaque ? 1 : 0.78)
                borderWidth: 0.5
                border: Qt.rgba(1, 1, 1, root.card.skyDark ? 0.10 : 0.45)
            }
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 6
                SourceLogo {
                    visible: root.card.logo !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    size: 13
                    asset: root.card.logo
                    ink: root.card.logoInk
                    color: root.floatingInk
                }
                CountText {
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.floatingInk
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.card.tap()
            }
        }
    }
}
