import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The Agents tab: the coding agents' rows, where a card starts, the wait,
// the switches and the tools commands. Everything comes from `page`.
Item {
    id: root
    required property SettingsView view
    readonly property AgentSettingsView page: AgentSettingsView { view: root.view }

    // The window gives the page its size; alone, it is as tall as its form.
    implicitWidth: view.pageWidth
    implicitHeight: form.implicitHeight + 2 * view.margin

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    component Picker: Row {
        id: picker
        property string title
        property string help
        property var options: []
        property int current: 0
        signal picked(var value)
        spacing: root.page.gap
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: picker.title
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            HoverHandler { id: pickerHover }
            PlainToolTip {
                visible: pickerHover.hovered && picker.help !== ""
                text: picker.help
            }
        }
        C.ComboBox {
            anchors.verticalCenter: parent.verticalCenter
            model: picker.options
            textRole: "label"
            valueRole: "value"
            currentIndex: picker.current
            implicitContentWidthPolicy: C.ComboBox.WidestText
            // A new list of options would leave the first one shown.
            onModelChanged: currentIndex = Qt.binding(() => picker.current)
            font.pointSize: Theme.bodySize * Theme.pointScale
            palette.button: Theme.subtleFill
            palette.buttonText: Theme.primary
            palette.text: Theme.primary
            palette.window: Paper.panelOpaqueSurface
            palette.base: Paper.panelOpaqueSurface
            palette.light: Theme.hoverWash
            palette.highlight: Paper.paperAliasColorA
            palette.dark: Theme.secondary
            Accessible.name: picker.title
            Accessible.description: picker.help
            onActivated: {
                picker.picked(currentValue);
                currentIndex = Qt.binding(() => picker.current);
            }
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
            spacing: root.page.groupGap

            Text {
                text: root.page.heading
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
                Accessible.description: root.page.headingHelp
                HoverHandler { id: headingHover }
                PlainToolTip {
                    visible: headingHover.hovered
                    text: root.page.headingHelp
                }
            }

            Repeater {
                model: root.page.agents
                delegate: AccountRow {
                    id: agentRow
                    required property var modelData
                    width: form.width
                    symbol: modelData.symbol
                    logoAsset: modelData.logo
                    logoInk: modelData.ink
                    tint: Paper.sea
                    title: modelData.name
                    kind: modelData.kind
                    detail: modelData.detail
                    fullDetail: modelData.fullDetail
                    // The row's buttons take the default look of every
                    // account row's.
                    KitButton {
                        kitStyle: KitLook.Soft
                        tint: Theme.inkSecondary
                        text: agentRow.modelData.copyLabel
                        help: agentRow.modelData.copyHelp
                        enabled: agentRow.modelData.copyEnabled
                        onClicked: root.page.copyHooks(agentRow.modelData.source)
                    }
                    KitButton {
                        visible: agentRow.modelData.setUpShown
                        kitStyle: KitLook.Primary
                        tint: Paper.sea
                        text: root.page.texts.setUp
                        help: agentRow.modelData.setUpHelp
                        enabled: agentRow.modelData.setUpEnabled
                        onClicked: root.page.setUp(agentRow.modelData.source)
                    }
                }
            }

            // Another user's program holds the hook port: what to do about it.
            Row {
                visible: root.page.portOffer.text !== undefined
                spacing: root.page.gap
                KitButton {
                    text: root.page.portOffer.removeTitle ?? ""
                    help: root.page.portOffer.removeHelp ?? ""
                    enabled: root.page.portOffer.removeEnabled ?? false
                    onClicked: root.page.removeAllHooks()
                }
                KitButton {
                    text: root.page.portOffer.portTitle ?? ""
                    help: root.page.portOffer.portHelp ?? ""
                    enabled: root.page.portOffer.portEnabled ?? false
                    onClicked: root.page.useAnotherPort()
                }
            }

            AgentSetupNoteLabel {
                visible: root.page.hasSetupNote
                width: form.width
                note: root.page.setupNote
            }

            Column {
                width: form.width
                spacing: 2
                Picker {
                    title: root.page.texts.startTitle
                    help: root.page.startHelp
                    options: root.page.startOptions
                    current: root.page.startCurrent
                    onPicked: (value) => root.page.chooseStart(value)
                }
                Caption {
                    visible: root.page.startNote !== ""
                    width: parent.width
                    text: root.page.startNote
                }
            }

            Picker {
                title: root.page.texts.holdTitle
                help: root.page.texts.holdHelp
                options: root.page.holdOptions
                current: root.page.holdCurrent
                onPicked: (value) => root.page.chooseHold(value)
            }

            Repeater {
                model: root.page.switches
                // Settings rows: the title, the switch at the row's end.
                delegate: ModelSwitch {
                    required property var modelData
                    width: form.width
                    title: modelData.title
                    help: modelData.help
                    on: modelData.on
                    onFlipped: (on) => root.page.setSwitch(modelData.key, on)
                }
            }

            // A labelled row: the title, with what the tools do as its help,
            // and the two copy buttons, which go under the title when the
            // line is too narrow for them.
            Flow {
                id: toolsRow
                width: form.width
                spacing: root.page.gap
                Text {
                    height: toolButtons.count > 0 ? toolButtons.itemAt(0).implicitHeight : implicitHeight
                    verticalAlignment: Text.AlignVCenter
                    text: root.page.texts.toolsTitle
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                    HoverHandler { id: toolsHover }
                    PlainToolTip {
                        visible: toolsHover.hovered
                        text: root.page.texts.toolsHelp
                    }
                }
                Row {
                    spacing: root.page.gap
                    Repeater {
                        id: toolButtons
                        model: root.page.tools
                        delegate: KitButton {
                            required property var modelData
                            kitStyle: KitLook.Soft
                            tint: Theme.inkSecondary
                            text: modelData.label
                            help: modelData.help
                            Accessible.description: root.page.texts.toolsHelp
                            onClicked: root.page.copyTools(modelData.key)
                        }
                    }
                }
            }

            Repeater {
                model: root.page.managedSwitches
                delegate: Column {
                    id: block
                    required property var modelData
                    width: form.width
                    spacing: 1
                    ModelSwitch {
                        width: parent.width
                        title: block.modelData.title
                        help: block.modelData.help
                        on: block.modelData.on
                        enabled: !block.modelData.forced
                        onFlipped: (on) => root.page.setSwitch(block.modelData.key, on)
                    }
                    Caption {
                        visible: block.modelData.forced
                        width: parent.width
                        text: block.modelData.forcedText
                    }
                    Caption {
                        width: parent.width
                        text: block.modelData.caption
                    }
                }
            }

            // After the coding agents, their own group: where fixes are filed
            // and whether they start on their own; the simple look draws it on
            // a fill of its own.
            Loader {
                width: form.width
                sourceComponent: root.view.simpleLook ? simpleFixes : fullFixes
                Component {
                    id: fullFixes
                    FixSettings {
                        fixes: root.page.fixes
                        gap: root.page.gap
                    }
                }
                Component {
                    id: simpleFixes
                    SimpleFixSettings {
                        fixes: root.page.fixes
                        gap: root.page.gap
                    }
                }
            }
        }
    }

    // The question before an agent's hooks are written.
    AgentHooksPrompt {
        id: hooksPrompt
        source: root.page.confirmingAgent
        filePath: root.page.confirmingFile
        onAdd: (source) => root.page.add(source)
    }
    Connections {
        target: hooksPrompt
        function onChanged() {
            if (hooksPrompt.source === "")
                root.page.confirmingAgent = ""
        }
    }
    Loader {
        anchors.fill: parent
        active: root.page.confirmingAgent !== ""
        sourceComponent: AgentHooksDialog {
            prompt: hooksPrompt
        }
    }
}
