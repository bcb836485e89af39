import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// History: the search field and Close, the entries of the last 90 days by
// day, and the footer. As a drop-down panel (`inWindow` false) the list is
// as tall as its rows up to the model's limit; in a window it fills the
// height and its rows keep to the model's width, centred.
//   HistoryView { history: <HistoryModel>; inWindow: true }
Item {
    id: root

    required property HistoryModel history
    property bool inWindow: false
    readonly property var t: history.texts
    readonly property var size: history.layout

    objectName: "historyView"
    implicitWidth: 420
    implicitHeight: header.height + listBox.height + divider.height + footer.height

    Component.onCompleted: field.forceActiveFocus()

    Item {
        id: header
        width: parent.width
        height: bar.height + 2 * root.size.outerPad
        Rectangle {
            id: bar
            x: root.size.outerPad
            y: root.size.outerPad
            width: parent.width - 2 * root.size.outerPad
            height: Math.max(field.implicitHeight, close.implicitHeight) + 2 * root.size.headerPadY
            radius: root.size.headerRadius
            color: Theme.hoverWash
            Text {
                id: clock
                x: root.size.headerPadX
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph("clock")
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: root.size.clockSize * Theme.pointScale
                font.weight: Font.Medium
                Accessible.ignored: true
            }
            TextInput {
                id: field
                objectName: "historySearch"
                anchors.left: clock.right
                anchors.leftMargin: root.size.headerSpacing
                anchors.right: close.left
                anchors.rightMargin: root.size.headerSpacing
                anchors.verticalCenter: parent.verticalCenter
                text: root.history.query
                onTextEdited: root.history.query = text
                color: Theme.primary
                clip: true
                selectByMouse: true
                font.pointSize: root.size.fieldSize * Theme.pointScale
                Keys.onEscapePressed: (event) => { event.accepted = root.history.close() }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    visible: field.text === ""
                    text: root.t.placeholder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.tertiary
                    font: field.font
                }
                Accessible.role: Accessible.EditableText
                Accessible.name: root.t.placeholder
            }
            QuietButton {
                id: close
                objectName: "historyClose"
                anchors.right: parent.right
                anchors.rightMargin: root.size.headerPadX
                anchors.verticalCenter: parent.verticalCenter
                text: root.t.close
                help: root.t.closeTip
                onClicked: root.history.close()
            }
        }
    }

    Item {
        id: listBox
        anchors.top: header.bottom
        width: parent.width
        readonly property real contentHeight: list.contentHeight + root.size.listPad
        height: root.inWindow ? Math.max(0, root.height - header.height - divider.height - footer.height)
                              : root.history.listHeight(contentHeight, false)

        ScrollEdgeFades {
            anchors.fill: parent
            anchors.leftMargin: root.size.listPad
            anchors.rightMargin: root.size.listPad
            anchors.bottomMargin: root.size.listPad
            flickable: list
            ListView {
                id: list
                objectName: "historyList"
                anchors.fill: parent
                clip: true
                spacing: root.size.rowSpacing
                model: root.history
                boundsBehavior: Flickable.StopAtBounds
                C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }
                footer: Text {
                    visible: root.history.emptyText !== ""
                    width: list.width
                    // Read from its words, not from `visible`, which turns with
                    // the page's place as it comes in.
                    height: root.history.emptyText !== "" ? implicitHeight : 0
                    topPadding: root.size.emptyPadY
                    bottomPadding: root.size.emptyPadY
                    leftPadding: root.size.emptyPadX
                    rightPadding: root.size.emptyPadX
                    text: root.history.emptyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                delegate: Item {
                    id: slot
                    required property int index
                    required property string entryId
                    required property string heading
                    required property string sentence
                    required property string detailLine
                    required property bool detailIsCommand
                    required property string moment
                    required property bool expanded
                    required property string statusLine
                    required property var details
                    required property var actions
                    required property string toolTip
                    required property var icon
                    required property string accessibilityHint
                    required property bool firstOfDay
                    width: list.width
                    height: entry.implicitHeight
                    HistoryRow {
                        id: entry
                        width: root.inWindow ? Math.min(slot.width, root.size.windowWidth) : slot.width
                        x: (slot.width - width) / 2
                        history: root.history
                        row: slot
                    }
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.top: listBox.bottom
        width: parent.width
        height: 1
        color: Theme.hairline
        opacity: root.size.dividerOpacity
    }

    Item {
        id: footer
        anchors.top: divider.bottom
        width: parent.width
        height: Math.max(kept.implicitHeight, esc.implicitHeight) + 2 * root.size.footerPadY
        Text {
            id: kept
            x: root.size.footerPadX
            anchors.verticalCenter: parent.verticalCenter
            text: root.t.kept
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Row {
            id: esc
            anchors.right: parent.right
            anchors.rightMargin: root.size.footerPadX
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            KeyHint { key: root.t.escKey; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.t.escText
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
}
