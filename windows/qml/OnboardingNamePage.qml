import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The name page of the first run: the first name, stored as it is typed,
// and the morning greeting it makes.
Column {
    id: root

    required property OnboardingFlow flow

    spacing: page.layout.spacing

    OnboardingName {
        id: page
        flow: root.flow
    }

    Heading {
        width: root.width
        title: page.title
        detail: page.detail
    }

    C.TextField {
        id: field
        width: root.width
        text: page.name
        onTextEdited: page.name = text
        placeholderText: page.placeholder
        placeholderTextColor: Theme.tertiary
        color: Paper.ink
        font.pixelSize: page.layout.fieldSize
        font.weight: Font.DemiBold
        leftPadding: page.layout.fieldPadX
        rightPadding: page.layout.fieldPadX
        topPadding: page.layout.fieldPadY
        bottomPadding: page.layout.fieldPadY
        selectByMouse: true
        // What the user types as the page appears goes into the name: the
        // name filled in from the account is selected as the field takes
        // the focus, so the first key replaces it.
        Component.onCompleted: forceActiveFocus()
        onActiveFocusChanged: if (activeFocus) selectAll()
        Accessible.name: page.placeholder
        background: Rectangle {
            radius: page.layout.fieldRadius
            color: Theme.hoverWash
            border.width: page.layout.edge
            border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, page.layout.fieldEdgeOpacity)
        }
    }

    GreetingPreview {
        width: root.width
        page: page
    }
}
