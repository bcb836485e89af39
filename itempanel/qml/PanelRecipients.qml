import QtQuick
import Brenvix

// Who the item's reply goes to, at the trailing edge: the reply-all choice
// (on one row when it fits, else "To" and everyone above, the narrow side
// and "from" below), the Slack destination button and its menu, the
// proposal's answer chips, the new-or-known address choice, or the plain
// line with the flagged address in coral. Each form is one accessibility
// group with its label.
//   PanelRecipients { width: column.width; view: panelRecipientsView }
Item {
    id: root

    required property PanelRecipientsView view
    readonly property real textSize: Theme.textSize(view.textType, Theme.typeSize) * Theme.pointScale
    // The one-row form of the choice fits the width.
    readonly property bool oneRow: choiceRow.implicitWidth <= width

    visible: view.form !== "none"
    implicitHeight: view.form === "choice" ? (oneRow ? choiceRow.implicitHeight : choiceRows.implicitHeight)
                  : view.form === "thread" ? where.implicitHeight
                  : view.form === "proposal" ? answers.implicitHeight
                  : view.form === "address" ? address.implicitHeight
                  : view.form === "plain" ? plain.implicitHeight : 0
    Accessible.role: Accessible.Grouping
    Accessible.name: view.label

    component SideButton: PanelButton {
        required property var side
        required property HoverListModel hoverList
        text: side.title
        kind: side.chosen ? CapsuleLook.Chosen : CapsuleLook.Quiet
        size: CapsuleLook.Small
        Accessible.description: side.hint
        Accessible.selected: side.chosen
        HoverList { anchors.fill: parent; list: parent.hoverList }
    }
    component AnswerButton: PanelButton {
        required property var choice
        text: choice.title
        help: choice.help
        kind: choice.chosen ? CapsuleLook.Chosen : CapsuleLook.Quiet
        size: CapsuleLook.Small
        Accessible.selected: choice.chosen
    }
    component Words: Text {
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: root.textSize
    }
    component FromText: Words {
        visible: root.view.from !== ""
        text: root.view.from
        elide: Text.ElideMiddle
        HoverHandler { id: fromHover }
        PlainToolTip { visible: fromHover.hovered; text: root.view.fromHelp }
    }

    // The reply-all choice on one row.
    Row {
        id: choiceRow
        x: root.width - width
        visible: root.view.form === "choice" && root.oneRow
        spacing: root.view.spacing
        Words { anchors.verticalCenter: parent.verticalCenter; text: root.view.toText }
        SideButton {
            anchors.verticalCenter: parent.verticalCenter
            side: root.view.all; hoverList: root.view.allList
            onClicked: root.view.reachAll()
        }
        SideButton {
            anchors.verticalCenter: parent.verticalCenter
            side: root.view.only; hoverList: root.view.onlyList
            onClicked: root.view.reachOnly()
        }
        FromText { anchors.verticalCenter: parent.verticalCenter }
    }
    // ... and on two, flush with the trailing edge.
    Column {
        id: choiceRows
        width: root.width
        visible: root.view.form === "choice" && !root.oneRow
        spacing: root.view.rowSpacing
        Row {
            x: parent.width - width
            spacing: root.view.spacing
            Words { anchors.verticalCenter: parent.verticalCenter; text: root.view.toText }
            SideButton {
                anchors.verticalCenter: parent.verticalCenter
                side: root.view.all; hoverList: root.view.allList
                onClicked: root.view.reachAll()
            }
        }
        Row {
            x: parent.width - width
            spacing: root.view.spacing
            SideButton {
                anchors.verticalCenter: parent.verticalCenter
                side: root.view.only; hoverList: root.view.onlyList
                onClicked: root.view.reachOnly()
            }
            FromText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, choiceRows.width)
            }
        }
    }

    // The Slack destination: a plain button that opens its menu under it.
    Item {
        id: where
        visible: root.view.form === "thread"
        implicitWidth: whereRow.implicitWidth
        implicitHeight: whereRow.implicitHeight
        width: implicitWidth
        height: implicitHeight
        enabled: root.view.whereEnabled
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: root.view.whereLabel
        Accessible.onPressAction: where.openMenu()
        Row {
            id: whereRow
            spacing: root.view.whereSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.view.where
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: root.textSize
                font.weight: Font.Medium
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.view.chevron)
                textFormat: Text.PlainText
                color: Paper.inkSoft
                opacity: root.view.chevronOpacity
                font.pointSize: root.view.chevronSize * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }
        HoverHandler {
            id: whereHover
            cursorShape: root.view.whereEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
        TapHandler { onTapped: where.openMenu() }
        PlainToolTip { visible: whereHover.hovered; text: root.view.whereHelp }
        // The menu is made on its first opening and kept.
        property PopUpMenu menu: null
        function openMenu() {
            if (!where.menu)
                where.menu = menuMaker.createObject(where)
            where.menu.openUnder(where, PopUpMenus.Left)
        }
        Component {
            id: menuMaker
            PopUpMenu {
                choices: root.view.whereMenu.map((item, i) => ({
                    title: item.title,
                    help: item.help,
                    checked: item.checked,
                    run: () => root.view.chooseWhere(i)
                }))
            }
        }
    }

    // The proposal's answers.
    Row {
        id: answers
        x: root.width - width
        visible: root.view.form === "proposal"
        spacing: root.view.spacing
        Repeater {
            model: root.view.answers
            AnswerButton {
                required property var modelData
                required property int index
                choice: modelData
                onClicked: root.view.answer(index)
            }
        }
    }

    // The new address or the known one.
    Row {
        id: address
        x: root.width - width
        visible: root.view.form === "address"
        spacing: root.view.spacing
        Words { anchors.verticalCenter: parent.verticalCenter; text: root.view.toText }
        AnswerButton {
            id: newAddress
            anchors.verticalCenter: parent.verticalCenter
            choice: root.view.newAddress
            onClicked: root.view.useAddress(false)
            contentItem: Item {
                implicitWidth: newRow.implicitWidth
                implicitHeight: newRow.implicitHeight
                Row {
                    id: newRow
                    anchors.centerIn: parent
                    spacing: root.view.dotSpacing
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: root.view.dotSide
                        height: root.view.dotSide
                        radius: width / 2
                        color: Paper.coral
                        Accessible.ignored: true
                    }
                    PrimaryLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        title: newAddress.text
                        color: newAddress.look.ink
                        size: Theme.textSize(newAddress.look.font, Theme.typeSize)
                        weight: newAddress.look.weight
                    }
                }
            }
        }
        AnswerButton {
            anchors.verticalCenter: parent.verticalCenter
            choice: root.view.knownAddress
            onClicked: root.view.useAddress(true)
        }
    }

    // Where the reply goes, in words.
    Text {
        id: plain
        visible: root.view.form === "plain"
        width: root.width
        text: root.view.marked ? root.view.markedText(Paper.coral, Paper.coralWash) : root.view.text
        textFormat: root.view.marked ? Text.RichText : Text.PlainText
        horizontalAlignment: Text.AlignRight
        wrapMode: root.view.wraps ? Text.Wrap : Text.NoWrap
        elide: root.view.wraps || root.view.marked ? Text.ElideNone : Text.ElideMiddle
        maximumLineCount: root.view.wraps ? 1000 : 1
        clip: !root.view.wraps
        color: Theme.inkSecondary
        font.pointSize: root.textSize
        HoverHandler { id: plainHover }
        PlainToolTip {
            visible: plainHover.hovered && !root.view.hasBccList && root.view.textHelp !== ""
            text: root.view.textHelp
        }
        HoverList {
            anchors.fill: parent
            visible: root.view.hasBccList
            list: root.view.bccList
        }
        SequentialAnimation {
            id: pulse
            NumberAnimation {
                target: plain; property: "opacity"; to: 0.4
                duration: Theme.changeDuration; easing.type: Theme.changeEasing
            }
            NumberAnimation {
                target: plain; property: "opacity"; to: 1
                duration: Theme.changeDuration; easing.type: Theme.changeEasing
            }
        }
        Connections {
            target: root.view
            // The pulse count last seen; taken once, never bound.
            property int seen: -1
            Component.onCompleted: seen = root.view.lookPulse
            function onChanged() {
                if (root.view.lookPulse !== seen) {
                    seen = root.view.lookPulse
                    if (root.view.marked)
                        pulse.restart()
                }
            }
        }
    }
}
