import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The General tab: the name, the day's rhythm, notifications, messages, the
// subjects not waited on, then this computer, the products of the glass
// look, the widget, sample data and the version. Everything comes from
// `page`; a switch flipped shows what the model holds afterwards.
Item {
    id: root
    required property SettingsView view
    // Made here unless given (the gallery gives one with its own login item).
    property GeneralSettingsView page: GeneralSettingsView { view: root.view }
    readonly property var texts: page.texts

    // The window gives the page its size; alone, it is as tall as its form.
    implicitWidth: view.pageWidth
    implicitHeight: form.implicitHeight + 2 * view.margin

    component Caption: Text {
        width: parent ? parent.width : implicitWidth
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    component Header: Text {
        id: header
        property string help
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
        HoverHandler { id: headerHover }
        PlainToolTip {
            visible: headerHover.hovered && header.help !== ""
            text: header.help
        }
    }
    component Group: Column {
        width: parent ? parent.width : implicitWidth
    }
    // A switch of this computer's block, with the panel's example under it
    // when the row carries one.
    component ComputerRow: Column {
        id: computerRow
        required property var modelData
        width: parent ? parent.width : implicitWidth
        spacing: root.page.gap
        ModelSwitch {
            width: parent.width
            title: computerRow.modelData.title
            help: computerRow.modelData.help
            on: computerRow.modelData.on
            onFlipped: on => root.page.setSwitch(computerRow.modelData.key, on)
        }
        QuietButton {
            visible: (computerRow.modelData.button ?? "") !== ""
            text: computerRow.modelData.button ?? ""
            onClicked: root.page.showExample()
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

            // 1. The name (the simple look has none).
            Item {
                visible: !root.page.simpleLook
                width: form.width
                implicitHeight: nameField.implicitHeight
                Text {
                    id: nameTitle
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.nameTitle
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                    HoverHandler { id: nameHover }
                    PlainToolTip {
                        visible: nameHover.hovered
                        text: root.texts.nameHelp
                    }
                }
                C.TextField {
                    id: nameField
                    anchors.right: parent.right
                    anchors.left: nameTitle.right
                    anchors.leftMargin: root.page.gap * 2
                    text: root.page.firstName
                    placeholderText: root.texts.namePlaceholder
                    placeholderTextColor: Theme.secondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                    color: Theme.primary
                    palette.base: Theme.subtleFill
                    palette.text: Theme.primary
                    Accessible.name: root.texts.nameTitle
                    onTextEdited: root.page.setFirstName(text)
                }
            }

            // 2. The rhythm of the day.
            Group {
                spacing: root.page.gap
                Header {
                    text: root.texts.rhythm
                    help: root.texts.rhythmHelp
                }
                Repeater {
                    model: root.page.times.slice(0, 1)
                    delegate: TimeMenu {
                        id: morningMenu
                        required property var modelData
                        title: modelData.title
                        hour: modelData.hour
                        minute: modelData.minute
                        firstHour: modelData.firstHour
                        lastHour: modelData.lastHour
                        Accessible.name: modelData.title
                        onPicked: (hour, minute) => root.page.pickTime(modelData.key, hour, minute)
                        HoverHandler { id: morningHover }
                        PlainToolTip {
                            visible: morningHover.hovered
                            text: morningMenu.modelData.help
                        }
                    }
                }
                // The simple look's morning summary.
                Row {
                    visible: root.page.simpleLook
                    spacing: root.page.gap
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.page.summary.title ?? ""
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                    C.ComboBox {
                        id: summaryPicker
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: root.page.summary.enabled ?? false
                        model: root.page.summary.options ?? []
                        currentIndex: root.page.summary.index ?? 0
                        implicitContentWidthPolicy: C.ComboBox.WidestText
                        // A new list of options would leave the first one shown.
                        onModelChanged: currentIndex = Qt.binding(() => root.page.summary.index ?? 0)
                        font.pointSize: Theme.bodySize * Theme.pointScale
                        palette.button: Theme.subtleFill
                        palette.buttonText: Theme.primary
                        palette.text: Theme.primary
                        palette.window: Paper.panelOpaqueSurface
                        palette.base: Paper.panelOpaqueSurface
                        palette.light: Theme.hoverWash
                        palette.highlight: Paper.paperAliasColorA
                        palette.dark: Theme.secondary
                        Accessible.name: root.page.summary.title ?? ""
                        Accessible.description: root.page.summary.help ?? ""
                        onActivated: index => {
                            root.page.chooseSummary(index);
                            currentIndex = Qt.binding(() => root.page.summary.index ?? 0);
                        }
                        HoverHandler { id: summaryHover }
                        PlainToolTip {
                            visible: summaryHover.hovered
                            text: root.page.summary.help ?? ""
                        }
                    }
                }
                Repeater {
                    model: root.page.times.slice(1)
                    delegate: TimeMenu {
                        id: windMenu
                        required property var modelData
                        title: modelData.title
                        hour: modelData.hour
                        minute: modelData.minute
                        firstHour: modelData.firstHour
                        lastHour: modelData.lastHour
                        Accessible.name: modelData.title
                        onPicked: (hour, minute) => root.page.pickTime(modelData.key, hour, minute)
                        HoverHandler { id: windHover }
                        PlainToolTip {
                            visible: windHover.hovered
                            text: windMenu.modelData.help
                        }
                    }
                }
                Row {
                    spacing: root.page.gap
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.workDays
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                        HoverHandler { id: daysHover }
                        PlainToolTip {
                            visible: daysHover.hovered
                            text: root.texts.workDaysHelp
                        }
                    }
                    DaysMenu {
                        anchors.verticalCenter: parent.verticalCenter
                        days: root.page.workDays
                        Accessible.name: root.texts.workDays
                        onSetDays: days => root.page.setWorkDays(days)
                    }
                }
                Repeater {
                    model: root.page.rhythmSwitches.slice(0, 1)
                    delegate: ModelSwitch {
                        required property var modelData
                        width: form.width
                        title: modelData.title
                        help: modelData.help
                        on: modelData.on
                        onFlipped: on => root.page.setSwitch(modelData.key, on)
                    }
                }
                // The simple look's reaching the user in Slack.
                ModelSwitch {
                    visible: root.page.simpleLook
                    width: form.width
                    title: root.page.away.title ?? ""
                    help: root.page.away.help ?? ""
                    on: root.page.away.on ?? false
                    enabled: root.page.away.enabled ?? false
                    onFlipped: on => root.page.setSwitch("slackWhenAway", on)
                }
                Caption {
                    visible: root.page.simpleLook && text !== ""
                    text: root.page.away.managedNote ?? ""
                }
                Repeater {
                    model: root.page.rhythmSwitches.slice(1)
                    delegate: ModelSwitch {
                        required property var modelData
                        width: form.width
                        title: modelData.title
                        help: modelData.help
                        on: modelData.on
                        onFlipped: on => root.page.setSwitch(modelData.key, on)
                    }
                }
            }

            // 3. Notifications.
            Group {
                spacing: root.page.gap
                Header { text: root.texts.notify }
                Column {
                    visible: root.page.noticeShown && !root.page.simpleLook
                    width: form.width
                    spacing: 2
                    Caption { text: root.texts.notice }
                    LinkButton {
                        visible: root.page.noticeButton !== ""
                        text: root.page.noticeButton
                        help: root.page.noticeButtonHelp
                        onClicked: root.page.turnOnNotifications()
                    }
                }
                // The simple look's row: the words as a row's title, the
                // button at its trailing edge.
                Item {
                    visible: root.page.noticeShown && root.page.simpleLook
                    width: form.width
                    implicitHeight: Math.max(noticeTitle.implicitHeight, noticeButton.implicitHeight)
                    Text {
                        id: noticeTitle
                        anchors.left: parent.left
                        anchors.right: noticeButton.left
                        anchors.rightMargin: root.page.gap
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.notice
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.primary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                    LinkButton {
                        id: noticeButton
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.page.noticeButton !== ""
                        width: visible ? implicitWidth : 0
                        text: root.page.noticeButton
                        help: root.page.noticeButtonHelp
                        onClicked: root.page.turnOnNotifications()
                    }
                }
                Repeater {
                    model: root.page.notifySwitches
                    delegate: ModelSwitch {
                        required property var modelData
                        width: form.width
                        title: modelData.title
                        help: modelData.help
                        on: modelData.on
                        onFlipped: on => root.page.setSwitch(modelData.key, on)
                    }
                }
            }

            // 4. Messages.
            Group {
                spacing: root.page.gap
                Header { text: root.texts.messages }
                Item {
                    width: form.width
                    implicitHeight: slider.implicitHeight
                    Text {
                        id: sliderTitle
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.messagesShown
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                    Text {
                        id: fewer
                        anchors.left: sliderTitle.right
                        anchors.leftMargin: root.page.gap * 2
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.fewer
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    C.Slider {
                        id: slider
                        anchors.left: fewer.right
                        anchors.right: more.left
                        anchors.margins: root.page.gap
                        anchors.verticalCenter: parent.verticalCenter
                        from: 0
                        to: 4
                        stepSize: 1
                        snapMode: C.Slider.SnapAlways
                        value: root.page.messagesShown
                        palette.dark: Theme.secondary
                        palette.midlight: Theme.subtleFill
                        palette.light: Paper.panelOpaqueSurface
                        palette.window: Paper.panelOpaqueSurface
                        Accessible.name: root.texts.messagesShown
                        Accessible.description: root.texts.messagesHelp
                        onMoved: {
                            root.page.setMessagesShown(Math.round(value));
                            value = Qt.binding(() => root.page.messagesShown);
                        }
                        HoverHandler { id: sliderHover }
                        PlainToolTip {
                            visible: sliderHover.hovered
                            text: root.texts.messagesHelp
                        }
                    }
                    Text {
                        id: more
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.more
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
                ModelSwitch {
                    width: form.width
                    title: root.texts.archive
                    help: root.texts.archiveHelp
                    on: root.page.archiveClosesCards
                    onFlipped: on => root.page.setSwitch("archive", on)
                }
                // The simple look's rules about people; the full look keeps
                // them in their own section further down.
                Repeater {
                    model: root.page.simpleLook ? rules.ruleRows : []
                    delegate: RuleRow {
                        required property var modelData
                        width: form.width
                        name: modelData.name
                        tip: modelData.tip
                        rule: modelData.rule
                        help: modelData.help
                        removeTitle: rules.removeTitle
                        gap: root.page.gap
                        onRemoved: rules.remove(modelData.list, modelData.key)
                    }
                }
                // The subjects that never become follow-ups, as rules too.
                Repeater {
                    model: root.page.simpleLook ? root.page.notWaitingOn : []
                    delegate: RuleRow {
                        required property var modelData
                        width: form.width
                        name: modelData.shown
                        tip: modelData.shown
                        rule: modelData.rule
                        help: modelData.help
                        removeTitle: root.texts.remove
                        gap: root.page.gap
                        onRemoved: root.page.removeNotWaitingOn(modelData.text)
                    }
                }
                PrioritySectionModel {
                    id: rules
                    view: root.view
                }
            }

            // 5. Subjects that never become follow-ups, while there are any.
            Group {
                spacing: root.page.gap
                visible: !root.page.simpleLook && root.page.notWaitingOn.length > 0
                Header {
                    text: root.texts.notWaitingOn
                    help: root.texts.notWaitingOnHelp
                }
                Repeater {
                    model: root.page.notWaitingOn
                    delegate: Item {
                        id: subject
                        required property var modelData
                        width: form.width
                        implicitHeight: removeButton.implicitHeight
                        Text {
                            anchors.left: parent.left
                            anchors.right: removeButton.left
                            anchors.rightMargin: root.page.gap
                            anchors.verticalCenter: parent.verticalCenter
                            text: subject.modelData.shown
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            color: Theme.primary
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                        QuietButton {
                            id: removeButton
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.texts.remove
                            Accessible.description: subject.modelData.help
                            onClicked: root.page.removeNotWaitingOn(subject.modelData.text)
                            PlainToolTip {
                                visible: removeButton.hovered
                                text: subject.modelData.help
                            }
                        }
                    }
                }
                Caption {
                    text: root.texts.notWaitingOnFooter
                }
            }

            // 6–8. About you, the writing rules and the priority people.
            Column {
                id: personalSections
                width: form.width
                spacing: root.page.groupGap
                AboutYouSection { width: form.width; view: root.view }
                WritingRulesSection { width: form.width; view: root.view }
                PriorityPeopleSection {
                    visible: !root.page.simpleLook
                    width: form.width
                    view: root.view
                }
            }

            // 9. This computer.
            Group {
                spacing: root.page.gap
                Header {
                    visible: root.page.simpleLook
                    text: root.texts.computer ?? ""
                }
                // A switch may carry a button under it (the panel's example).
                Repeater {
                    model: root.page.computerSwitches
                    delegate: ComputerRow {}
                }
                // Voice typing, after the ask switch.
                DictationSettings { width: form.width; view: root.view; visible: root.page.dictationShown }
                // The simple look's shortcuts switch, after the voice typing.
                Repeater {
                    model: root.page.computerSwitchesAfterVoice
                    delegate: ComputerRow {}
                }
                // The simple look names the three shortcuts while they are on.
                Repeater {
                    model: root.page.shortcutList
                    delegate: Item {
                        required property var modelData
                        width: form.width
                        implicitHeight: shortcutName.implicitHeight
                        Text {
                            id: shortcutName
                            x: root.page.shortcutIndent
                            text: parent.modelData.name
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                        Text {
                            anchors.right: parent.right
                            text: parent.modelData.keys
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.family: "monospace"
                            font.pointSize: Theme.bodySize * Theme.pointScale
                        }
                    }
                }
                Item {
                    visible: root.page.soundsShown
                    width: form.width
                    implicitHeight: soundsRow.implicitHeight
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.texts.softSounds
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                        HoverHandler { id: soundsHover }
                        PlainToolTip {
                            visible: soundsHover.hovered
                            text: root.texts.softSoundsHelp
                        }
                    }
                    Row {
                        id: soundsRow
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: root.page.gap
                        LinkButton {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.texts.listen
                            help: root.texts.listenHelp
                            onClicked: root.page.listen()
                        }
                        ModelSwitch {
                            anchors.verticalCenter: parent.verticalCenter
                            title: ""
                            accessibleName: root.texts.softSounds
                            help: root.texts.softSoundsHelp
                            on: root.page.softSounds
                            onFlipped: on => root.page.setSwitch("softSounds", on)
                        }
                    }
                }
                // The simple look keeps the widget among this computer's
                // rows, above the block's note.
                ModelSwitch {
                    visible: root.page.simpleLook
                    width: form.width
                    title: root.texts.widget
                    help: root.texts.widgetHelp
                    on: root.page.widgetShowsDetails
                    onFlipped: on => root.page.setSwitch("widget", on)
                }
                Caption {
                    visible: text !== ""
                    text: root.page.footerNote
                }
            }

            // 10. The products of the glass look.
            Loader {
                width: form.width
                active: root.page.productsShown
                visible: active
                sourceComponent: YourProducts { view: root.view }
            }

            // 11. The widget.
            ModelSwitch {
                visible: !root.page.simpleLook
                width: form.width
                title: root.texts.widget
                help: root.texts.widgetHelp
                on: root.page.widgetShowsDetails
                onFlipped: on => root.page.setSwitch("widget", on)
            }

            // 12. Sample data and the tour.
            Group {
                spacing: root.page.gap
                ModelSwitch {
                    width: form.width
                    title: root.texts.demo
                    help: root.texts.demoHelp
                    on: root.page.demoMode
                    onFlipped: on => root.page.setSwitch("demo", on)
                }
                QuietButton {
                    text: root.texts.tour
                    help: root.texts.tourHelp
                    onClicked: root.page.openWelcomeTour()
                }
            }

            // 13. The version.
            Item {
                width: form.width
                implicitHeight: versionText.implicitHeight
                Text {
                    anchors.left: parent.left
                    text: root.texts.versionTitle
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    id: versionText
                    anchors.right: parent.right
                    text: root.page.version
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
            }
        }
    }
}
