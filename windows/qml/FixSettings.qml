import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The "Bug reports" group: where fixes are filed and, for the chosen
// tracker, whether they start on their own. Everything comes from `fixes`;
// the Cursor key field sends its text to C++ and is emptied, never bound.
Column {
    id: root
    required property FixSettingsModel fixes
    required property int gap
    readonly property AutoStartSettingsModel auto: fixes.autoStart

    spacing: root.gap

    component Caption: Text {
        width: root.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    component Heading: Text {
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Rows: Row {
        id: rows
        property string title
        property string help
        property var options: []
        property int current: 0
        property string role: ""
        signal picked(int row)
        spacing: root.gap
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: rows.title
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            HoverHandler { id: rowsHover }
            // The help shows over the label and over the picker itself.
            PlainToolTip {
                visible: (rowsHover.hovered || box.hovered) && rows.help !== ""
                text: rows.help
            }
        }
        C.ComboBox {
            id: box
            anchors.verticalCenter: parent.verticalCenter
            model: rows.options
            textRole: rows.role
            currentIndex: rows.current
            displayText: rows.current < 0 ? "" : currentText
            implicitContentWidthPolicy: C.ComboBox.WidestText
            onModelChanged: currentIndex = Qt.binding(() => rows.current)
            font.pointSize: Theme.bodySize * Theme.pointScale
            palette.button: Theme.subtleFill
            palette.buttonText: Theme.primary
            palette.text: Theme.primary
            palette.window: Paper.panelOpaqueSurface
            palette.base: Paper.panelOpaqueSurface
            palette.light: Theme.hoverWash
            palette.highlight: Paper.paperAliasColorA
            palette.dark: Theme.secondary
            Accessible.name: rows.title
            Accessible.description: rows.help
            // A group's heading (GitHub, Linear) stands among the rows but
            // cannot be chosen.
            delegate: C.ItemDelegate {
                required property var modelData
                required property int index
                readonly property bool heading: rows.role !== "" && modelData.header === true
                width: box.width
                enabled: !heading
                highlighted: box.highlightedIndex === index
                hoverEnabled: box.hoverEnabled
                text: rows.role !== "" ? modelData[rows.role] : modelData
                font.pointSize: (heading ? Theme.captionSize : Theme.bodySize) * Theme.pointScale
                font.weight: heading ? Font.DemiBold : Font.Normal
                palette.text: Theme.primary
                palette.highlightedText: Theme.primary
                palette.disabled.text: Theme.secondary
                Accessible.role: heading ? Accessible.Heading : Accessible.ListItem
                Accessible.name: text
            }
            onActivated: (index) => {
                rows.picked(index);
                currentIndex = Qt.binding(() => rows.current);
            }
        }
    }

    Component.onCompleted: fixes.loadChoices()

    Heading { text: root.fixes.texts.heading }

    Rows {
        title: root.fixes.texts.pickerLabel
        help: root.fixes.texts.help
        options: root.fixes.rows
        role: "label"
        current: root.fixes.current
        onPicked: (row) => root.fixes.choose(row)
    }
    Caption { text: root.fixes.texts.caption }
    Caption {
        visible: root.fixes.problem !== ""
        text: root.fixes.problem
        color: Paper.coral
    }
    Row {
        visible: root.fixes.githubConnected
        spacing: root.gap
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.fixes.texts.githubRow
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
        LinkButton {
            anchors.verticalCenter: parent.verticalCenter
            text: root.fixes.texts.approve
            help: root.fixes.texts.approveHelp
            onClicked: root.fixes.openApprove()
        }
        LinkButton {
            anchors.verticalCenter: parent.verticalCenter
            text: root.fixes.texts.chooseRepos
            help: root.fixes.texts.chooseReposHelp
            onClicked: root.fixes.openChooseRepositories()
        }
    }
    Caption {
        visible: root.fixes.nothingConnected
        text: root.fixes.texts.connectFirst
    }

    // The chosen tracker's auto start.
    Column {
        visible: root.auto.shown
        width: root.width
        spacing: root.gap

        Heading { text: root.auto.texts.heading }
        ModelSwitch {
            width: parent.width
            title: root.auto.texts.toggle
            help: root.auto.texts.toggleHelp
            on: root.auto.isOn
            enabled: root.auto.toggleEnabled
            onFlipped: (on) => root.auto.setOn(on)
        }
        Caption { text: root.auto.texts.caption }
        Rows {
            title: root.auto.texts.agentLabel
            help: root.auto.texts.agentHelp
            options: root.auto.agentRows
            current: root.auto.agentCurrent
            onPicked: (row) => root.auto.chooseAgent(row)
        }
        Rows {
            visible: root.auto.linear
            title: root.auto.texts.repoLabel
            help: root.auto.texts.repoHelp
            options: root.auto.repoRows
            current: root.auto.repoCurrent
            onPicked: (row) => root.auto.chooseRepo(row)
        }
        Caption {
            visible: root.auto.texts.codexLine !== ""
            text: root.auto.texts.codexLine
        }
        Row {
            spacing: root.gap
            C.SpinBox {
                id: cap
                from: root.auto.capFrom
                to: root.auto.capTo
                value: root.auto.dailyCap
                editable: false
                font.pointSize: Theme.bodySize * Theme.pointScale
                palette.base: Theme.subtleFill
                palette.text: Theme.primary
                palette.button: Theme.subtleFill
                palette.buttonText: Theme.primary
                palette.mid: Theme.subtleFill
                Accessible.name: root.auto.texts.capLabel
                Accessible.description: root.auto.texts.capHelp
                onValueModified: root.auto.setDailyCap(value)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.auto.texts.capLabel
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
                HoverHandler { id: capHover }
                PlainToolTip {
                    visible: capHover.hovered || cap.hovered
                    text: root.auto.texts.capHelp
                }
            }
        }

        // The one-time set-up of the agent's lane.
        Column {
            visible: root.auto.setupKind !== ""
            width: root.width
            spacing: root.auto.setupSpacing
            Text {
                text: root.auto.texts.setupHeading
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.captionSize * Theme.pointScale
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Column {
                width: root.width
                spacing: root.auto.stepSpacing
                Repeater {
                    model: root.auto.setupSteps
                    delegate: Caption {
                        required property string modelData
                        text: modelData
                    }
                }
            }
            // The link to approve on GitHub, a dot, and the quiet check.
            Row {
                visible: root.auto.setupKind === "claude"
                spacing: root.auto.rowSpacing
                LinkButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.auto.texts.approve
                    titleSize: Theme.captionSize
                    onClicked: root.auto.openApprove()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.auto.texts.dot
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Accessible.ignored: true
                }
                QuietButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.auto.texts.checkAgain
                    titleSize: Theme.captionSize
                    onClicked: root.auto.checkAgain()
                }
            }
            Row {
                visible: root.auto.texts.workflowLine !== ""
                width: root.width
                spacing: root.auto.rowSpacing
                Text {
                    id: workflowMark
                    text: Kit.glyph(root.auto.texts.workflowSymbol)
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Accessible.ignored: true
                }
                Caption {
                    width: parent.width - workflowMark.width - parent.spacing
                    text: root.auto.texts.workflowLine
                }
            }
            OnboardingSwitch {
                visible: root.auto.confirmShown
                title: root.auto.texts.confirmLabel
                titleSize: Theme.captionSize
                on: root.auto.workflowConfirmed
                onFlipped: (on) => root.auto.setWorkflowConfirmed(on)
            }
            C.TextField {
                id: keyField
                visible: root.auto.setupKind === "cursor"
                width: root.width / 2
                echoMode: TextInput.Password
                placeholderText: root.auto.texts.keyPlaceholder
                placeholderTextColor: Theme.secondary
                font.pointSize: Theme.bodySize * Theme.pointScale
                color: Theme.primary
                palette.base: Theme.subtleFill
                palette.text: Theme.primary
                Accessible.name: root.auto.texts.keyPlaceholder
                onAccepted: root.saveKey()
                TertiaryHint {
                    anchors.right: parent.right
                    anchors.rightMargin: keyField.rightPadding
                    anchors.verticalCenter: parent.verticalCenter
                    shown: keyField.length === 0
                    text: root.auto.texts.keyHint
                }
            }
            // Under the field: Save, and the quiet Remove while a key is kept.
            Row {
                visible: root.auto.setupKind === "cursor"
                spacing: root.auto.rowSpacing
                KitButton {
                    kitStyle: KitLook.Soft
                    text: root.auto.texts.saveKey
                    titleSize: Theme.captionSize
                    enabled: root.auto.isSavableKey(keyField.text)
                    onClicked: root.saveKey()
                }
                QuietButton {
                    visible: root.auto.keyStored
                    text: root.auto.texts.removeKey
                    titleSize: Theme.captionSize
                    onClicked: root.auto.removeCursorKey()
                }
            }
        }
        Caption {
            visible: root.auto.blocking !== ""
            text: root.auto.blocking
            color: Paper.coral
        }
    }

    // The typed key goes to C++ at once and leaves the field.
    function saveKey() {
        root.auto.saveCursorKey(keyField.text);
        keyField.clear();
    }
}
