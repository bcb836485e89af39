import QtQuick
import QtQuick.Templates as T
import Brenvix

// The toast: the short notice of what an action did, with its status
// symbol, the one step it offers and its Undo. Floating, a capsule over the
// foot of a list; in the footer bar (`inBar`), flat and on one line. What
// shows and how comes from ToastLook.
//   ToastView { text: ...; undoable: ...; inBar: true; onUndo: ... }
Item {
    id: root

    property string text
    property bool undoable: false
    property string undoTitle: look.undoTitle
    // The offer's button; none when empty.
    property string offerTitle
    property string offerHelp
    // Drawn inside the footer bar rather than floating over a list.
    property bool inBar: false
    // The toast asks for the user's eye: the exclamation mark in Dusk.
    property bool needsAttention: false
    // The widest the toast may grow.
    property real maxWidth: 400
    // False while the toast goes: it keeps drawing what it last showed, so
    // that it leaves with its words rather than as an empty capsule once its
    // source is gone.
    property bool shown: true
    signal undo()
    signal accept()

    QtObject {
        id: drawn
        property string text
        property bool undoable
        property string offerTitle
        property string offerHelp
        property bool needsAttention
    }
    Binding { target: drawn; property: "text"; value: root.text; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: drawn; property: "undoable"; value: root.undoable; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: drawn; property: "offerTitle"; value: root.offerTitle; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: drawn; property: "offerHelp"; value: root.offerHelp; when: root.shown; restoreMode: Binding.RestoreNone }
    Binding { target: drawn; property: "needsAttention"; value: root.needsAttention; when: root.shown; restoreMode: Binding.RestoreNone }

    ToastLook {
        id: look
        inBar: root.inBar
        needsAttention: drawn.needsAttention
        undoable: drawn.undoable
        offered: drawn.offerTitle !== ""
        text: drawn.text
    }

    implicitWidth: Math.min(row.implicitWidth + 2 * look.paddingX, maxWidth)
    implicitHeight: row.implicitHeight + 2 * look.paddingY
    Accessible.role: Accessible.AlertMessage
    Accessible.name: drawn.text

    // The capsule's shadow: soft rings below it, darkest at its edge.
    Repeater {
        model: look.capsule ? 4 : 0
        delegate: Rectangle {
            required property int index
            readonly property real grow: (index + 1) * look.shadowRadius / 8
            x: -grow
            y: look.shadowY - grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: height / 2
            color: Qt.rgba(0, 0, 0, look.shadowOpacity / 4)
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: look.capsule
        radius: height / 2
        // Opaque: the toast stands over the list's cards.
        color: Theme.raisedFill
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.windowPaper
            opacity: 0.5
        }
        // Painted, so that the software renderer draws the half-point
        // outline along the bottom too.
        CardSurface {
            anchors.fill: parent
            radii: [parent.radius]
            border: Theme.hairline
            borderWidth: look.outline
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: look.spacing

        Text {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            text: look.glyph
            textFormat: Text.PlainText
            color: look.symbolColor
            font.pointSize: Theme.textSize(look.symbolType, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }

        Text {
            id: message
            anchors.verticalCenter: parent.verticalCenter
            readonly property real room: root.maxWidth - 2 * look.paddingX - symbol.width - row.spacing
                                         - (offerButton.visible ? offerButton.width + row.spacing : 0)
                                         - (undoButton.visible ? undoButton.width + row.spacing : 0)
            width: Math.max(0, Math.min(implicitWidth, room))
            text: drawn.text
            textFormat: Text.PlainText
            wrapMode: look.textLines > 1 ? Text.Wrap : Text.NoWrap
            maximumLineCount: look.textLines
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: Theme.textSize(look.textType, Theme.typeSize) * Theme.pointScale
            font.weight: look.textWeight
            HoverHandler { id: messageHover; enabled: look.textHelp !== "" }
            T.ToolTip.visible: look.textHelp !== "" && messageHover.hovered
            T.ToolTip.text: look.textHelp
            T.ToolTip.delay: Theme.toolTipDelay
        }

        T.AbstractButton {
            id: offerButton
            anchors.verticalCenter: parent.verticalCenter
            visible: look.showsOffer
            hoverEnabled: true
            leftPadding: look.buttonLead
            implicitWidth: offerLabel.implicitWidth + leftPadding
            implicitHeight: offerLabel.implicitHeight
            text: drawn.offerTitle
            Accessible.name: text
            T.ToolTip.visible: drawn.offerHelp !== "" && hovered
            T.ToolTip.text: drawn.offerHelp
            T.ToolTip.delay: Theme.toolTipDelay
            PointingHand {}
            contentItem: Text {
                id: offerLabel
                text: offerButton.text
                textFormat: Text.PlainText
                color: Paper.sea
                opacity: offerButton.down ? 0.7 : 1
                font.pointSize: Theme.textSize(look.buttonType, Theme.typeSize) * Theme.pointScale
                font.weight: look.buttonWeight
            }
            onClicked: root.accept()
        }

        T.AbstractButton {
            id: undoButton
            anchors.verticalCenter: parent.verticalCenter
            visible: look.showsUndo
            hoverEnabled: true
            leftPadding: look.buttonLead
            implicitWidth: undoLabel.implicitWidth + leftPadding
            implicitHeight: undoLabel.implicitHeight
            text: root.undoTitle
            Accessible.name: text
            T.ToolTip.visible: hovered
            T.ToolTip.text: look.undoHelp
            T.ToolTip.delay: Theme.toolTipDelay
            PointingHand {}
            contentItem: Row {
                id: undoLabel
                spacing: look.keySpacing
                opacity: undoButton.down ? 0.7 : 1
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: undoButton.text
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: Theme.textSize(look.buttonType, Theme.typeSize) * Theme.pointScale
                    font.weight: look.buttonWeight
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: look.undoKey !== ""
                    text: look.undoKey
                    textFormat: Text.PlainText
                    color: Paper.sea
                    opacity: look.keyOpacity
                    font.pointSize: Theme.textSize(look.keyType, Theme.typeSize) * Theme.pointScale
                    font.weight: look.buttonWeight
                    Accessible.ignored: true
                }
            }
            onClicked: root.undo()
        }
    }
}
