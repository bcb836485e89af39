import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// "How Brenvix writes for you": the signature and free-times switches, the
// meeting hours, the rules drafts follow with their "Remove" buttons, and
// "Forget all of it". Everything comes from `section`.
Column {
    id: root
    required property SettingsView view
    property WritingRulesSectionModel section: WritingRulesSectionModel { view: root.view }

    spacing: root.section.gap

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    Text {
        text: root.section.title
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: root.section.title
        Accessible.description: root.section.help
        HoverHandler { id: titleHover }
        PlainToolTip {
            visible: titleHover.hovered
            width: Math.min(implicitWidth, root.width)
            text: root.section.help
        }
    }

    Row {
        visible: root.section.firstNameShown
        width: root.width
        spacing: root.section.gap * 2
        Text {
            id: firstNameTitle
            anchors.verticalCenter: parent.verticalCenter
            text: root.section.firstNameTitle
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
        C.TextField {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - firstNameTitle.width - parent.spacing
            text: root.section.firstName
            placeholderText: root.section.firstNamePrompt
            font.pointSize: Theme.bodySize * Theme.pointScale
            color: Theme.primary
            placeholderTextColor: Theme.secondary
            palette.base: Theme.subtleFill
            palette.text: Theme.primary
            Accessible.name: root.section.firstNameTitle
            Accessible.description: root.section.firstNameHelp
            onTextEdited: root.section.setFirstName(text)
            HoverHandler { id: nameHover }
            PlainToolTip {
                visible: nameHover.hovered
                text: root.section.firstNameHelp
            }
        }
    }
    // Each switch at the row's trailing edge, as the rest of the page's
    // settings rows have it, in either look.
    ModelSwitch {
        width: root.width
        title: root.section.signature.title ?? ""
        help: root.section.signature.help ?? ""
        on: root.section.signature.on ?? false
        onFlipped: (on) => root.section.setSignature(on)
    }
    ModelSwitch {
        width: root.width
        title: root.section.openTimes.title ?? ""
        help: root.section.openTimes.help ?? ""
        on: root.section.openTimes.on ?? false
        onFlipped: (on) => root.section.setOffersOpenTimes(on)
    }

    // The menus go under the title when the line is too narrow for both.
    Flow {
        visible: root.section.meetingHoursShown
        width: root.width
        leftPadding: root.section.hoursIndent
        spacing: root.section.hoursTitleGap
        Text {
            id: hoursTitle
            // Centred on the menus beside it; over them, close above.
            topPadding: hoursMenus.y === y ? Math.max(0, (hoursMenus.height - contentHeight) / 2) : 0
            text: root.section.meetingHoursTitle
            textFormat: Text.PlainText
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            HoverHandler { id: hoursHover }
            PlainToolTip {
                visible: hoursHover.hovered
                text: root.section.meetingHoursHelp
            }
        }
        Row {
            id: hoursMenus
            spacing: root.section.hoursGap
            TimeMenu {
                anchors.verticalCenter: parent.verticalCenter
                hour: root.section.fromHour
                minute: root.section.fromMinute
                firstHour: root.section.fromFirstHour
                lastHour: root.section.fromLastHour
                Accessible.name: root.section.fromTitle
                onPicked: (hour, minute) => root.section.pickFrom(hour, minute)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.section.toText
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
            TimeMenu {
                anchors.verticalCenter: parent.verticalCenter
                hour: root.section.untilHour
                minute: root.section.untilMinute
                firstHour: root.section.untilFirstHour
                lastHour: root.section.untilLastHour
                Accessible.name: root.section.untilTitle
                onPicked: (hour, minute) => root.section.pickUntil(hour, minute)
            }
            DaysMenu {
                anchors.verticalCenter: parent.verticalCenter
                days: root.section.meetingDays
                onSetDays: (days) => root.section.setMeetingDays(days)
            }
        }
    }

    Repeater {
        model: root.section.rules
        delegate: RemoveRow {
            required property var modelData
            width: root.width
            title: modelData.rule
            detail: modelData.label
            removeTitle: root.section.removeTitle
            removeHelp: modelData.removeHelp
            gap: root.section.gap
            onRemoved: root.section.removeRule(modelData.key)
        }
    }
    Caption {
        visible: root.section.noRulesShown
        width: root.width
        text: root.section.noRulesText
    }
    LinkButton {
        visible: root.section.forgetShown
        text: root.section.forgetTitle
        help: root.section.forgetHelp
        onClicked: root.section.forgetAll()
    }
}
