import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Brenvix

// The account section of the settings window: the identities that sign in,
// keeping the connections in the account, the devices, and the connections
// to connect here. Everything it shows and decides comes from `details`.
Item {
    id: root
    required property BrenvixAccountDetails details

    visible: details.shown
    implicitWidth: 520
    implicitHeight: rows.implicitHeight

    component Caption: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.secondary
        font.pixelSize: Theme.captionSize
    }
    component Line: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.primary
        font.pixelSize: Theme.bodySize
    }
    component Symbol: Text {
        Layout.preferredWidth: root.details.iconColumn
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pixelSize: 17
    }

    Column {
        id: rows
        width: root.width
        spacing: 14

        // 1. The identities that sign in, and the menu that changes them.
        RowLayout {
            width: root.width
            visible: root.details.identitiesShown
            spacing: root.details.spacing
            Accessible.role: Accessible.Grouping
            Accessible.name: root.details.identitiesTitle

            Symbol {
                text: Kit.glyph(root.details.identitiesIcon)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: root.details.lineGap
                Line {
                    text: root.details.identitiesTitle
                }
                Caption {
                    text: root.details.identitiesLine
                }
                Caption {
                    visible: text !== ""
                    text: root.details.signInNote
                }
            }
            QuietButton {
                visible: root.details.changeShown
                text: root.details.changeTitle
                help: root.details.changeHelp
                onClicked: changeMenu.popup()

                C.Menu {
                    id: changeMenu

                    C.MenuItem {
                        visible: root.details.addable.length > 0
                        height: visible ? implicitHeight : 0
                        enabled: false
                        text: root.details.addHeading
                    }
                    Instantiator {
                        model: root.details.addable
                        delegate: C.MenuItem {
                            required property string modelData
                            text: modelData
                            onTriggered: root.details.addIdentity(modelData)
                        }
                        onObjectAdded: (index, object) => changeMenu.insertItem(1 + index, object)
                        onObjectRemoved: (index, object) => changeMenu.removeItem(object)
                    }
                    C.MenuItem {
                        visible: root.details.removable.length > 0
                        height: visible ? implicitHeight : 0
                        enabled: false
                        text: root.details.removeHeading
                    }
                    Instantiator {
                        model: root.details.removable
                        delegate: C.MenuItem {
                            required property string modelData
                            text: modelData
                            palette.windowText: Paper.coral
                            onTriggered: root.details.removeIdentity(modelData)
                        }
                        onObjectAdded: (index, object) => changeMenu.addItem(object)
                        onObjectRemoved: (index, object) => changeMenu.removeItem(object)
                    }
                }
            }
        }

        // 2. Keeping the connections in the account: the symbol, the
        // switch's words and Review on one baseline.
        RowLayout {
            width: root.width
            visible: root.details.keepShown
            spacing: root.details.spacing

            Symbol {
                Layout.alignment: Qt.AlignBaseline
                text: Kit.glyph(root.details.keepIcon)
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                baselineOffset: keepSwitch.y + keepSwitch.baselineOffset
                spacing: root.details.lineGap
                C.Switch {
                    id: keepSwitch
                    padding: 0
                    checked: root.details.keepOn
                    enabled: root.details.keepEnabled
                    text: root.details.keepTitle
                    indicator: Rectangle {
                        KitLook {
                            id: toggleLook
                            style: KitLook.Toggle
                            selected: keepSwitch.checked
                        }
                        x: keepSwitch.leftPadding
                        y: (keepSwitch.height - height) / 2
                        implicitWidth: toggleLook.width
                        implicitHeight: toggleLook.height
                        radius: height / 2
                        color: toggleLook.fill
                        opacity: keepSwitch.enabled ? 1 : 0.5
                        Rectangle {
                            x: keepSwitch.checked ? parent.width - width - toggleLook.paddingX : toggleLook.paddingX
                            y: toggleLook.paddingY
                            width: parent.height - 2 * toggleLook.paddingY
                            height: width
                            radius: width / 2
                            color: toggleLook.ink
                        }
                    }
                    contentItem: Text {
                        leftPadding: keepSwitch.indicator.width + 8
                        verticalAlignment: Text.AlignVCenter
                        text: keepSwitch.text
                        textFormat: Text.PlainText
                        color: keepSwitch.enabled ? Theme.primary : Theme.tertiary
                        font.pixelSize: Theme.bodySize
                    }
                    onToggled: {
                        root.details.setKeeps(checked);
                        // The model decides: the switch shows its value again.
                        checked = Qt.binding(() => root.details.keepOn);
                    }
                }
                Caption {
                    text: root.details.keepCaption
                }
                Caption {
                    visible: text !== ""
                    color: Paper.coral
                    text: root.details.keepPending
                }
            }
            QuietButton {
                Layout.alignment: Qt.AlignBaseline
                visible: root.details.reviewShown
                text: root.details.reviewTitle
                help: root.details.reviewHelp
                onClicked: root.details.review()
            }
        }

        // 3. The devices, and signing out the other computers.
        Repeater {
            model: root.details.devices
            delegate: RowLayout {
                required property var modelData
                width: root.width
                spacing: root.details.spacing
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.name + ", " + modelData.subtitle

                Symbol {
                    text: Kit.glyph(modelData.icon)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: root.details.lineGap
                    Line {
                        text: modelData.name
                    }
                    Caption {
                        text: modelData.subtitle
                    }
                }
            }
        }
        RowLayout {
            width: root.width
            visible: root.details.signOutShown
            spacing: root.details.spacing

            Caption {
                visible: text !== ""
                color: Paper.coral
                horizontalAlignment: Text.AlignRight
                text: root.details.signOutPending
            }
            Item {
                Layout.fillWidth: root.details.signOutPending === ""
            }
            QuietButton {
                text: root.details.signOutTitle
                enabled: root.details.signOutEnabled
                help: root.details.signOutHelp
                onClicked: root.details.signOutOthers()
            }
        }

        // 4. Connections another computer keeps, to connect here too.
        Repeater {
            model: root.details.connections
            delegate: RowLayout {
                required property var modelData
                required property int index
                width: root.width
                spacing: root.details.spacing

                Symbol {
                    color: Paper.sea
                    text: Kit.glyph(root.details.connectIcon)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: root.details.lineGap
                    Line {
                        text: modelData.label
                    }
                    Caption {
                        text: modelData.caption
                    }
                }
                QuietButton {
                    visible: modelData.connectable
                    text: root.details.connectTitle
                    help: modelData.help
                    onClicked: root.details.connectHere(index)
                }
            }
        }
    }
}
