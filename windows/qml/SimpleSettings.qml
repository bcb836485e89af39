import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The simple window's compact settings, in place of its list: the back
// button and title, then Accounts, Your day, Agents and Advanced in one
// scrolling form. Every text and choice comes from `panel`; a switch or a
// picker shows what the model holds after the change.
FocusScope {
    id: root
    required property SimpleSettingsPanel panel
    readonly property var texts: panel.texts
    readonly property var layout: panel.layout
    readonly property int formWidth: Math.min(width - 2 * layout.sidePadding, layout.maxWidth)

    Keys.onEscapePressed: root.panel.close()

    Rectangle {
        anchors.fill: parent
        color: Theme.solidFill
    }

    component Header: Text {
        textFormat: Text.PlainText
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
    }
    component Label: Text {
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        elide: Text.ElideRight
    }
    // A label on the leading side, a control on the trailing side.
    component LabelledRow: Item {
        id: labelled
        property alias text: label.text
        default property alias control: trailing.data
        width: parent ? parent.width : root.formWidth
        implicitHeight: Math.max(label.implicitHeight, trailing.childrenRect.height)
        Label {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - trailing.childrenRect.width - root.layout.rowGap
        }
        Item {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
    // A time of the day: its title on the leading side, its menu on the
    // trailing side, as the form's other rows.
    component TimeRow: LabelledRow {
        id: timeRow
        required property var modelData
        text: modelData.title
        TimeMenu {
            title: timeRow.modelData.title
            labelHidden: true
            hour: timeRow.modelData.hour
            minute: timeRow.modelData.minute
            firstHour: timeRow.modelData.firstHour
            lastHour: timeRow.modelData.lastHour
            Accessible.name: timeRow.modelData.title
            onPicked: (hour, minute) => root.panel.pickTime(timeRow.modelData.key, hour, minute)
        }
    }
    // A card of rows on the panel's colour.
    component Section: Column {
        property alias title: header.text
        default property alias rows: card.data
        spacing: root.layout.rowGap
        Header { id: header }
        Rectangle {
            width: root.formWidth
            height: card.implicitHeight + 2 * root.layout.rowGap
            radius: 8
            color: Theme.subtleFill
            border.color: Theme.hairline
            Column {
                id: card
                x: root.layout.rowGap
                y: root.layout.rowGap
                width: parent.width - 2 * root.layout.rowGap
                spacing: root.layout.rowGap
            }
        }
    }

    Row {
        id: head
        x: Math.max(root.layout.sidePadding, (root.width - root.formWidth) / 2)
        y: root.layout.topPadding
        spacing: root.layout.headerSpacing
        IconButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.left"
            help: root.texts.back
            onClicked: root.panel.close()
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.texts.title
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: root.layout.titleSize * Theme.pointScale
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
    }

    Flickable {
        anchors.top: head.bottom
        anchors.topMargin: root.layout.sectionGap
        anchors.bottom: parent.bottom
        x: head.x
        width: root.formWidth
        contentHeight: form.implicitHeight + root.layout.sectionGap
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: root.formWidth
            spacing: root.layout.sectionGap

            Section {
                title: root.texts.accounts
                Repeater {
                    model: root.panel.accountLines
                    delegate: Item {
                        required property var modelData
                        width: parent ? parent.width : 0
                        implicitHeight: lineName.implicitHeight
                        Row {
                            spacing: root.layout.dotSpacing
                            width: parent.width - service.implicitWidth - root.layout.rowGap
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: root.layout.dotSize
                                height: width
                                radius: width / 2
                                color: modelData.ok ? Paper.seaglass : Paper.dusk
                                Accessible.role: Accessible.Indicator
                                Accessible.name: modelData.state
                            }
                            Label {
                                id: lineName
                                text: modelData.name
                                width: parent.width - root.layout.dotSize - root.layout.dotSpacing
                            }
                        }
                        Text {
                            id: service
                            anchors.right: parent.right
                            text: modelData.service
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                    }
                }
                LinkButton {
                    text: root.texts.addAccount
                    onClicked: root.panel.openSettings("accounts")
                }
            }

            Section {
                title: root.texts.yourDay
                // The morning plan, the summary, then the wind-down.
                Repeater {
                    model: root.panel.times.slice(0, 1)
                    delegate: TimeRow {}
                }
                LabelledRow {
                    text: root.texts.morningSummary
                    Row {
                        id: summary
                        spacing: 2
                        Repeater {
                            model: root.panel.summaryOptions
                            delegate: KitButton {
                                required property var modelData
                                required property int index
                                text: modelData.label
                                kitStyle: KitLook.Toggle
                                selected: index === root.panel.summaryIndex
                                Accessible.checked: index === root.panel.summaryIndex
                                onClicked: root.panel.chooseSummary(index)
                            }
                        }
                    }
                }
                Repeater {
                    model: root.panel.times.slice(1)
                    delegate: TimeRow {}
                }
                LabelledRow {
                    text: root.texts.workDays
                    DaysMenu {
                        days: root.panel.workDays
                        Accessible.name: root.texts.workDays
                        onSetDays: days => root.panel.setWorkDays(days)
                    }
                }
            }

            Section {
                title: root.texts.agents
                LabelledRow {
                    text: root.texts.startWorkIn
                    C.ComboBox {
                        model: root.panel.agentOptions
                        textRole: "label"
                        currentIndex: root.panel.agentIndex
                        implicitContentWidthPolicy: C.ComboBox.WidestText
                        onModelChanged: currentIndex = Qt.binding(() => root.panel.agentIndex)
                        font.pointSize: Theme.bodySize * Theme.pointScale
                        palette.button: Theme.subtleFill
                        palette.buttonText: Theme.primary
                        palette.text: Theme.primary
                        palette.window: Paper.panelOpaqueSurface
                        palette.base: Paper.panelOpaqueSurface
                        palette.light: Theme.hoverWash
                        palette.highlight: Paper.paperAliasColorA
                        palette.dark: Theme.secondary
                        Accessible.name: root.texts.startWorkIn
                        onActivated: index => {
                            root.panel.chooseAgent(index);
                            currentIndex = Qt.binding(() => root.panel.agentIndex);
                        }
                    }
                }
                Repeater {
                    model: root.panel.agentSwitches
                    delegate: ModelSwitch {
                        required property var modelData
                        width: parent ? parent.width : 0
                        title: modelData.title
                        on: modelData.on
                        enabled: modelData.enabled
                        onFlipped: on => root.panel.setSwitch(modelData.key, on)
                    }
                }
            }

            Column {
                spacing: root.layout.rowGap
                Section {
                    title: root.texts.advanced
                    ModelSwitch {
                        width: parent ? parent.width : 0
                        title: root.texts.openAtLogin
                        on: root.panel.openAtLogin
                        onFlipped: on => root.panel.setOpenAtLogin(on)
                    }
                    ModelSwitch {
                        width: parent ? parent.width : 0
                        title: root.texts.sounds
                        on: root.panel.softSounds
                        onFlipped: on => root.panel.setSwitch("softSounds", on)
                    }
                    LabelledRow {
                        text: root.texts.privacy
                        LinkButton {
                            text: root.texts.open
                            onClicked: root.panel.openPrivacy()
                        }
                    }
                    LabelledRow {
                        text: root.texts.yourData
                        LinkButton {
                            text: root.texts.export
                            onClicked: root.panel.exportData()
                        }
                    }
                    LabelledRow {
                        text: root.texts.history
                        LinkButton {
                            text: root.texts.open
                            onClicked: root.panel.openHistory()
                        }
                    }
                    LabelledRow {
                        text: root.texts.allSettings
                        LinkButton {
                            text: root.texts.open
                            onClicked: root.panel.openSettings("general")
                        }
                    }
                }
                Text {
                    visible: root.panel.problem !== ""
                    width: root.formWidth
                    text: root.panel.problem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.coral
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
        }
    }

    Loader {
        active: root.panel.sharingSheet !== null
        sourceComponent: C.Popup {
            parent: root
            modal: true
            focus: true
            anchors.centerIn: parent
            padding: 0
            closePolicy: C.Popup.NoAutoClose
            visible: true
            background: Item {}
            contentItem: DataSharingSheetView {
                sheet: root.panel.sharingSheet
                focus: true
            }
        }
    }
}
