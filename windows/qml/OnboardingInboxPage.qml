import QtQuick
import Brenvix

// The inbox page of the first run: how much mail the user gets, three tiles
// (keys 1 to 3) that set how choosy the mail triage is, and what that means.
Column {
    id: root

    required property OnboardingFlow flow

    spacing: page.layout.spacing

    OnboardingInbox {
        id: page
        flow: root.flow
    }

    Heading {
        width: root.width
        title: page.title
        detail: page.detail
    }

    Column {
        width: root.width
        spacing: page.layout.tileGap
        Repeater {
            model: page.tiles
            delegate: ChoiceTile {
                required property var modelData
                width: root.width
                symbol: modelData.symbol
                title: modelData.title
                detail: modelData.detail
                number: modelData.number
                selected: modelData.selected
                onChosen: page.choose(modelData.volume)
            }
        }
    }

    Reflection {
        id: sentence
        width: root.width
        text: page.sentence
        // A new volume's sentence fades in over the old one.
        readonly property string shownFor: page.volume
        property bool made: false
        onShownForChanged: if (made) fade.restart()
        Component.onCompleted: made = true
    }
    NumberAnimation {
        id: fade
        target: sentence
        property: "opacity"
        from: 0
        to: 1
        duration: Theme.changeDuration
        easing.type: Theme.changeEasing
    }

    Text {
        width: root.width
        text: page.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.inkSecondary
        font.pixelSize: Theme.captionSize
    }
}
