import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Brenvix

// The consent sheet's content: the privacy heading and the policy link,
// what changed since the user agreed, the ten disclosure lines in a scroll
// view, and the buttons of the user's state. Every text and number comes
// from `sheet`; the sheet's own texts are fixed, so plain text throughout.
Item {
    id: root
    required property DataSharingSheet sheet
    readonly property var look: sheet.look

    implicitWidth: look.width
    implicitHeight: column.implicitHeight + 2 * look.padding

    component Secondary: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: root.look.detailSize * Theme.pointScale
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
    }

    Column {
        id: column
        x: root.look.padding
        y: root.look.padding
        width: root.width - 2 * root.look.padding
        spacing: root.look.spacing

        Column {
            width: parent.width
            spacing: root.look.headingSpacing
            Text {
                text: root.sheet.heading
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: root.look.headingSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Flow {
                width: parent.width
                spacing: 4
                Text {
                    text: root.sheet.policyIntro
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: root.look.textSize * Theme.pointScale
                }
                LinkButton {
                    visible: root.sheet.policyLink !== ""
                    text: root.sheet.policyLink
                    help: root.sheet.policyHelp
                    onClicked: root.sheet.openPolicy()
                }
            }
        }

        Column {
            visible: root.sheet.changes.length > 0
            width: parent.width
            spacing: root.look.changesSpacing
            Text {
                text: root.sheet.changesTitle
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: root.look.textSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Repeater {
                model: root.sheet.changes
                delegate: Secondary {
                    required property string modelData
                    width: column.width
                    text: modelData
                }
            }
        }

        C.ScrollView {
            id: scroll
            width: parent.width
            height: Math.min(root.look.disclosureHeight, lines.implicitHeight)
            contentWidth: availableWidth
            clip: true
            C.ScrollBar.vertical.policy: C.ScrollBar.AlwaysOn

            Column {
                id: lines
                width: scroll.availableWidth - root.look.trailingPadding
                spacing: root.look.linesSpacing
                Repeater {
                    model: root.sheet.lines
                    delegate: Row {
                        id: line
                        required property var modelData
                        width: lines.width
                        spacing: 10
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.title + ". " + modelData.detail
                        Rectangle {
                            width: root.look.symbolFrame
                            height: root.look.symbolFrame
                            color: Qt.alpha(Paper.sea, root.look.symbolWashOpacity)
                            Text {
                                anchors.centerIn: parent
                                text: line.modelData.symbol
                                textFormat: Text.PlainText
                                color: Paper.sea
                                font.pointSize: root.look.symbolSize * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                        }
                        Column {
                            width: line.width - root.look.symbolFrame - line.spacing
                            spacing: root.look.lineTextSpacing
                            Text {
                                width: parent.width
                                text: line.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.primary
                                font.pointSize: root.look.textSize * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                            Secondary {
                                width: parent.width
                                text: line.modelData.detail
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            width: parent.width
            spacing: root.look.buttonSpacing
            Text {
                visible: root.sheet.agreedLine !== ""
                text: root.sheet.agreedLine
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            Repeater {
                model: root.sheet.buttons
                delegate: RowLayout {
                    id: slot
                    required property var modelData
                    Layout.fillWidth: modelData.spaceBefore
                    spacing: 0
                    Item { Layout.fillWidth: true; visible: slot.modelData.spaceBefore }
                    KitButton {
                        kitStyle: slot.modelData.prominent ? KitLook.Primary : KitLook.Quiet
                        tint: slot.modelData.prominent ? Paper.sea : undefined
                        text: slot.modelData.title
                        help: slot.modelData.help
                        onClicked: root.sheet.press(slot.modelData.id)
                    }
                }
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible
        onActivated: root.sheet.pressDefault()
    }
    Shortcut {
        sequences: ["Escape"]
        enabled: root.visible
        onActivated: root.sheet.pressCancel()
    }
}
