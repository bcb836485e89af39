import QtQuick
import QtQuick.Layouts
import Brenvix

// The item panel's main action row. In a bar: the primary button, the
// buttons beside it, the send notice and room to spare, in one row. On the
// page: the notice above a wrapping flow of the primary, the beside buttons
// and the closing words. Ctrl+Return reaches it as the window's Send
// command (the view answers the menu's count of sends asked).
//   PanelActionRow { view: panel.actionRow; width: parent.width }
Item {
    id: root

    required property PanelActionRowView view

    visible: view.mainRowShown
    // Only the form in use is made.
    readonly property Item shown: view.onPage ? page.item : bar.item
    implicitWidth: shown ? shown.implicitWidth : 0
    implicitHeight: shown ? shown.implicitHeight : 0

    component Primary: PanelButton {
        id: primary
        kind: CapsuleLook.Primary
        size: CapsuleLook.Regular
        place: root.view.place
        visible: root.view.hasPrimary
        text: root.view.primaryLabel
        enabled: root.view.primaryEnabled
        help: root.view.primaryTooltip
        onClicked: root.view.pressPrimary()
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Row {
                id: label
                anchors.centerIn: parent
                spacing: root.view.labelSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: primary.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: primary.look.ink
                    font.pointSize: Theme.textSize(primary.look.font, Theme.typeSize) * Theme.pointScale
                    font.weight: primary.look.weight
                }
                Text {
                    visible: root.view.returnSends
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.sendKeyText
                    textFormat: Text.PlainText
                    color: primary.look.ink
                    opacity: root.view.keyOpacity
                    font.pointSize: Theme.textSize(root.view.keyType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
    }

    component Beside: PanelButton {
        required property var modelData
        required property int index
        kind: CapsuleLook.Quiet
        size: CapsuleLook.Regular
        place: root.view.place
        text: modelData.title
        enabled: modelData.enabled
        help: modelData.tooltip
        onClicked: root.view.pressBeside(index)
    }

    Loader {
        id: bar
        active: !root.view.onPage
        visible: active
        width: root.width
        sourceComponent: barRow
    }
    Component {
        id: barRow
        RowLayout {
            width: root.width
            spacing: root.view.barSpacing

            Primary { Layout.alignment: Qt.AlignVCenter }
            Repeater {
                model: root.view.beside
                Beside { Layout.alignment: Qt.AlignVCenter }
            }
            SendNotice {
                view: root.view.notice
                Layout.alignment: Qt.AlignVCenter
                Layout.leftMargin: root.view.noticeLead
                Layout.fillWidth: true
                // Whole pixels: the layout rounds a width down, which would
                // wrap words that fit on one line.
                Layout.maximumWidth: Math.ceil(implicitWidth)
            }
            Item { Layout.fillWidth: true }
        }
    }

    Loader {
        id: page
        active: root.view.onPage
        visible: active
        width: root.width
        sourceComponent: pageColumn
    }
    Component {
        id: pageColumn
        Column {
            id: pageFlow
            width: root.width
            spacing: root.view.pageSpacing

            SendNotice {
                view: root.view.notice
                width: pageFlow.width
            }
            FlowLayout {
                width: pageFlow.width
                spacing: root.view.flowSpacing
                z: 1

                Primary {
                    width: implicitWidth
                    height: implicitHeight
                }
                Repeater {
                    // Its items join the flow; it takes no place of its own.
                    visible: false
                    model: root.view.beside
                    Beside {
                        width: implicitWidth
                        height: implicitHeight
                    }
                }
                Repeater {
                    visible: false
                    // Counted, so the next item's words rebind the ones standing.
                    model: root.view.closing.length
                    PanelClosingWord {
                        required property int index
                        view: root.view
                        entry: root.view.closing[index] ?? gone
                    }
                }
            }
        }
    }
}
