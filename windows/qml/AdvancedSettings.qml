import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The Advanced tab: the chat's Antigravity switch, the Developer group with
// the Google client and the user's own keys and tokens. The typed keys live
// in `keys`; each masked field only draws them.
Item {
    id: root
    required property SettingsView view
    property OwnKeys keys: OwnKeys { view: root.view }
    // The previews' sections (the gallery gives its own, with their answers).
    property ServerReadingSection serverReading: ServerReadingSection { view: root.view }
    property GmailMirrorSection mirror: GmailMirrorSection { view: root.view }

    // The window gives the page its size; alone, it is as tall as its form.
    implicitWidth: view.pageWidth
    implicitHeight: form.implicitHeight + 2 * view.margin

    // Leaving the tab, or closing its window, commits what was typed.
    Component.onDestruction: keys.commitAll()
    Connections {
        target: root.view
        function onShownChanged() {
            if (!root.view.shown)
                root.keys.commitAll()
        }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    component KeyInput: C.TextField {
        id: input
        property string hint
        // Its help, shown under the pointer where the look keeps help off
        // the page.
        property string tip
        property bool empty: text === ""
        width: parent.width
        font.pointSize: Theme.bodySize * Theme.pointScale
        color: Theme.primary
        palette.base: Theme.subtleFill
        palette.text: Theme.primary
        TertiaryHint {
            anchors.right: parent.right
            anchors.rightMargin: input.rightPadding
            anchors.verticalCenter: parent.verticalCenter
            shown: input.empty
            text: input.hint
        }
        HoverHandler { id: inputHover }
        PlainToolTip {
            visible: inputHover.hovered && input.tip !== ""
            text: input.tip
        }
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: root.view.margin
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: parent.width
            spacing: root.keys.gap

            // Whether chat may run Antigravity.
            ChatAgentsAdvancedSection {
                visible: !root.keys.simpleLook
                width: form.width
                appModel: root.view.appModel
            }

            // The service's reading of Gmail, behind "BrenvixServerReading":
            // here in the full look, after the keys in the simple one.
            Loader {
                active: !root.keys.simpleLook
                visible: active && item !== null && item.section.shown
                width: form.width
                sourceComponent: serverReading
            }
            Loader {
                active: !root.keys.simpleLook
                visible: active && item !== null && item.section.shown
                width: form.width
                sourceComponent: mirrorGroup
            }

            Text {
                visible: root.keys.simpleLook
                text: root.keys.developerTitle
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
                font.bold: true
                Accessible.role: Accessible.Heading
            }

            Row {
                visible: !root.keys.simpleLook
                spacing: 6
                Text {
                    text: Kit.glyph(root.keys.developerShown ? "chevron.down" : "chevron.right")
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    text: root.keys.developerTitle
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                    font.bold: true
                    // The keys' focus, where a click would land.
                    font.underline: parent.activeFocus
                }
                Accessible.role: Accessible.Button
                Accessible.name: root.keys.developerTitle
                Accessible.description: root.keys.developerHelp
                Accessible.onPressAction: root.keys.toggleDeveloper()
                // It opens and closes with a click, Space or Return.
                activeFocusOnTab: true
                Keys.onSpacePressed: root.keys.toggleDeveloper()
                Keys.onReturnPressed: root.keys.toggleDeveloper()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.keys.toggleDeveloper() }
            }
            Caption {
                visible: !root.keys.simpleLook
                width: form.width
                text: root.keys.developerHelp
            }

            LooksSection {
                id: looks
                visible: root.keys.developerShown
                width: form.width
                view: root.view
            }

            Text {
                visible: root.keys.simpleLook
                topPadding: root.keys.gap
                text: root.keys.keysTitle
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
                font.bold: true
                Accessible.role: Accessible.Heading
            }

            Column {
                visible: root.keys.developerShown
                width: form.width
                spacing: 2
                Text {
                    text: root.keys.clientIDLabel
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                KeyInput {
                    text: root.keys.clientID
                    hint: root.keys.notSetHint
                    Accessible.name: root.keys.clientIDLabel
                    tip: root.keys.helpAsTip ? root.keys.clientIDHelp : ""
                    onTextEdited: root.keys.setClientID(text)
                }
                Caption {
                    visible: !root.keys.helpAsTip
                    width: parent.width
                    text: root.keys.clientIDHelp
                }
            }

            Repeater {
                // A count, so that the rows (and the focus in them) stay while
                // their facts change.
                model: root.keys.developerShown ? root.keys.fieldCount : 0
                delegate: Column {
                    id: keyRow
                    required property int index
                    readonly property var modelData: root.keys.fields[index]
                    width: form.width
                    spacing: 2
                    Text {
                        text: keyRow.modelData.label
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                    KeyInput {
                        id: keyInput
                        echoMode: TextInput.Password
                        hint: root.keys.notSetHint
                        empty: keyRow.modelData.empty
                        Accessible.name: keyRow.modelData.label
                        tip: root.keys.helpAsTip ? keyRow.modelData.help : ""
                        Component.onCompleted: text = root.keys.shown(keyRow.modelData.index)
                        onTextEdited: root.keys.type(keyRow.modelData.index, text)
                        onAccepted: root.keys.submit()
                        onActiveFocusChanged: root.keys.focusField(activeFocus ? keyRow.modelData.index : -1)
                        Connections {
                            target: root.keys
                            function onValuesLoaded() {
                                // A field being typed in keeps what was typed; any other shows the
                                // mask of what is stored, once committed too.
                                if (!root.keys.isEdited(keyRow.modelData.index))
                                    keyInput.text = root.keys.shown(keyRow.modelData.index);
                            }
                        }
                    }
                    Caption {
                        visible: keyRow.modelData.problem !== ""
                        width: parent.width
                        text: keyRow.modelData.problem
                        color: Paper.coral
                    }
                    Caption {
                        visible: keyRow.modelData.help !== "" && !root.keys.helpAsTip
                        width: parent.width
                        text: keyRow.modelData.help
                    }
                    // The draft model stands right after the key it follows.
                    Loader {
                        active: keyRow.modelData.index === looks.rows.draftModelAfter
                        visible: active
                        width: parent.width
                        sourceComponent: LooksDraftModel { rows: looks.rows }
                    }
                }
            }
            Caption {
                visible: root.keys.simpleLook
                width: form.width
                text: root.keys.keysFooter
            }

            Loader {
                active: root.keys.simpleLook
                visible: active && item !== null && item.section.shown
                width: form.width
                sourceComponent: serverReading
            }
            // Made only while shown: a hidden mirror asks the service nothing.
            Loader {
                active: root.keys.simpleLook && root.mirror.shown
                visible: active && item !== null
                width: form.width
                sourceComponent: mirrorGroup
            }
        }
    }

    Component {
        id: mirrorGroup
        GmailMirrorGroup {
            view: root.view
            section: root.mirror
        }
    }
    Component {
        id: serverReading
        ServerReadingGroup {
            view: root.view
            section: root.serverReading
        }
    }
}
