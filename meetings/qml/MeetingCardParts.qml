import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brenvix

// The parts of a meeting-recap card: its Slack post (offer, channel, editor
// and preview), the promises made in the meeting with their plans, and the
// waits. The list's cards hand `card`; a host that has the parts already
// hands `parts`.
Item {
    id: root

    property LoopCardView card
    property MeetingCardPartsView parts: own

    MeetingCardPartsView {
        id: own
        card: root.card
    }

    implicitHeight: column.implicitHeight

    // The channel list is read when the post shows while the card is open.
    readonly property bool wantsChannels: root.parts.showsSlack && root.parts.open
    onWantsChannelsChanged: if (wantsChannels) root.parts.readChannels()
    Component.onCompleted: if (wantsChannels) root.parts.readChannels()

    PopUpMenu {
        id: channelMenu
        choices: {
            const out = []
            if (root.parts.readingChannels) {
                out.push({ header: root.parts.readingText })
                return out
            }
            for (const c of root.parts.channels)
                out.push({ title: c.title, run: () => root.parts.pickChannel(c.id, c.name) })
            if (root.parts.menuOffersOff)
                out.push({ header: "" }, { title: root.parts.offSlackTitle, run: () => root.parts.keepOffSlack() })
            return out
        }
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 12

        ColumnLayout {
            visible: root.parts.showsSlack
            spacing: 6
            Layout.fillWidth: true

            RowLayout {
                visible: root.parts.placed
                spacing: 4
                Layout.fillWidth: true
                Text {
                    text: Kit.glyph("number") + " " + root.parts.placeLine
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                QuietButton {
                    id: changeButton
                    visible: root.parts.open
                    text: root.parts.changeTitle
                    help: root.parts.menuHelp
                    onClicked: channelMenu.openUnder(changeButton, PopUpMenus.Right)
                }
                QuietButton {
                    visible: root.parts.open
                    text: root.parts.editTitle
                    help: root.parts.editHelp
                    onClicked: root.parts.toggleEditing()
                }
            }

            GridLayout {
                id: offer
                visible: !root.parts.placed
                // One row when the offer fits beside its buttons, else the
                // offer above them.
                readonly property bool oneRow: offerLabel.implicitWidth + offerButtons.implicitWidth + 8 <= root.width
                columns: oneRow ? 3 : 1
                rowSpacing: 4
                columnSpacing: 4
                Layout.fillWidth: true
                Text {
                    id: offerLabel
                    text: Kit.glyph("number") + " " + root.parts.offerLine
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    wrapMode: Text.NoWrap
                }
                Item { visible: offer.oneRow; Layout.fillWidth: true; Layout.minimumWidth: 4 }
                Row {
                    id: offerButtons
                    spacing: 4
                    QuietButton {
                        id: pickButton
                        visible: root.parts.open
                        text: root.parts.pickTitle
                        help: root.parts.menuHelp
                        onClicked: channelMenu.openUnder(pickButton, PopUpMenus.Right)
                    }
                    QuietButton {
                        visible: root.parts.open
                        text: root.parts.offSlackTitle
                        help: root.parts.offSlackHelp
                        onClicked: root.parts.keepOffSlack()
                    }
                }
            }

            Rectangle {
                visible: root.parts.editing
                Layout.fillWidth: true
                implicitHeight: Math.max(90, editor.implicitHeight) + 12
                radius: 10
                color: Theme.hoverWash
                border.width: 1
                border.color: Qt.alpha(Paper.sea, 0.5)
                TextEdit {
                    id: editor
                    x: 6
                    y: 6
                    width: parent.width - 12
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: Theme.primary
                    // The serif body font.
                    font: Theme.font(Theme.SerifBodyFont)
                    text: root.parts.postText
                    onTextChanged: if (root.parts.editing) root.parts.editPost(text)
                }
            }

            Rectangle {
                visible: root.parts.showsPreview
                Layout.fillWidth: true
                implicitHeight: previewText.implicitHeight + 16
                radius: 10
                color: Theme.hoverWash
                QuoteFold { id: links }
                Text {
                    id: previewText
                    x: 10
                    y: 8
                    width: parent.width - 20
                    // Our own rendering of the post's inline Markdown.
                    text: root.parts.preview
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    lineHeight: 1.15
                    color: Theme.primary
                    linkColor: Paper.paperAliasColorA
                    // The serif body font.
                    font: Theme.font(Theme.SerifBodyFont)
                    onLinkActivated: link => links.openLink(link)
                    HoverHandler {
                        cursorShape: previewText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }
            }
        }

        ColumnLayout {
            visible: root.parts.promises.length > 0
            spacing: 6
            Layout.fillWidth: true
            SectionLabel { title: root.parts.promisesTitle; Layout.fillWidth: true }
            // One row per place in the list, each reading the promise at its
            // place: a change of the list changes the rows in place, so an
            // unfolded plan keeps its "Show more" and fades as it folds.
            Repeater {
                model: root.parts.promises.length
                delegate: Column {
                    id: promise
                    required property int index
                    readonly property var modelData: root.parts.promises[index] ?? blank
                    // A place the list no longer has, until its row goes.
                    readonly property var blank: ({ id: "", startable: false, ticked: false, symbol: "", title: "",
                                                    caption: "", planButton: "", planShown: false, plan: "",
                                                    planLabel: "", tickHelp: "", tickName: "" })
                    spacing: 4
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: 8
                        width: parent.width
                        // The tick: whether closing the loop also opens the
                        // promise in the agent; the model's value comes back
                        // after each press.
                        Rectangle {
                            id: tick
                            readonly property bool checked: promise.modelData.ticked
                            visible: promise.modelData.startable
                            enabled: root.parts.open
                            implicitWidth: 14
                            implicitHeight: 14
                            radius: 3
                            color: "transparent"
                            border.width: 1
                            border.color: checked ? Paper.sea : Theme.inkSecondary
                            opacity: enabled ? 1 : 0.5
                            // It stands on the title's first baseline as a
                            // check box does, its foot a little below it.
                            baselineOffset: height - 3
                            Layout.alignment: Qt.AlignBaseline
                            Accessible.role: Accessible.CheckBox
                            Accessible.checkable: true
                            Accessible.checked: checked
                            Accessible.name: promise.modelData.tickName
                            Accessible.onPressAction: if (tick.enabled) root.parts.setTicked(promise.modelData.id, !tick.checked)
                            Accessible.onToggleAction: if (tick.enabled) root.parts.setTicked(promise.modelData.id, !tick.checked)
                            Text {
                                anchors.centerIn: parent
                                visible: tick.checked
                                text: Kit.glyph("checkmark")
                                textFormat: Text.PlainText
                                color: Paper.sea
                                font.pointSize: 9 * Theme.pointScale
                                font.weight: Font.Bold
                            }
                            ToolTip.visible: tickHover.hovered
                            ToolTip.text: promise.modelData.tickHelp
                            HoverHandler {
                                id: tickHover
                                cursorShape: tick.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                            }
                            TapHandler {
                                enabled: tick.enabled
                                onTapped: root.parts.setTicked(promise.modelData.id, !tick.checked)
                            }
                        }
                        Text {
                            visible: !promise.modelData.startable
                            text: Kit.glyph(promise.modelData.symbol)
                            textFormat: Text.PlainText
                            color: Theme.inkSecondary
                            horizontalAlignment: Text.AlignHCenter
                            font.pointSize: 10 * Theme.pointScale
                            font.weight: Font.Medium
                            Layout.preferredWidth: 14
                            Layout.alignment: Qt.AlignBaseline
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignBaseline
                            baselineOffset: stepTitle.y + stepTitle.baselineOffset
                            Text {
                                id: stepTitle
                                text: promise.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.primary
                                font.pointSize: 13 * Theme.pointScale
                                Layout.fillWidth: true
                            }
                            Row {
                                spacing: 4
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: promise.modelData.caption
                                    textFormat: Text.PlainText
                                    color: Theme.inkSecondary
                                    font.pointSize: Theme.captionSize * Theme.pointScale
                                }
                                LinkButton {
                                    visible: promise.modelData.startable
                                    text: promise.modelData.planButton
                                    onClicked: root.parts.togglePlan(promise.modelData.id)
                                }
                            }
                        }
                    }
                    // The plan, quoted as plain text: 12 lines, then
                    // "Show more" for the whole text. It fades in as it
                    // unfolds and out as it folds away.
                    MessageQuote {
                        objectName: "plan"
                        opacity: promise.modelData.planShown ? 1 : 0
                        visible: opacity > 0
                        enabled: promise.modelData.planShown
                        Behavior on opacity {
                            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        }
                        x: 22
                        width: parent.width - 22
                        text: promise.modelData.plan
                        label: promise.modelData.planLabel
                        lines: root.parts.planLines
                        growsSmoothly: false
                    }
                }
            }
            Text {
                visible: text !== ""
                text: root.parts.promisesNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            visible: root.parts.waits.length > 0
            spacing: 4
            Layout.fillWidth: true
            SectionLabel { title: root.parts.waitsTitle; Layout.fillWidth: true }
            Repeater {
                model: root.parts.waits
                delegate: Text {
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: 13 * Theme.pointScale
                    Layout.fillWidth: true
                }
            }
        }
    }
}
