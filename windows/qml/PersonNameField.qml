import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The field of a first run's people page, where someone is named to be put
// first. What is typed, and whether the field has the keys, go to the flow;
// the words and measures are the page's.
C.TextField {
    id: field
    // The first run's flow (its typedPerson and personFieldFocused).
    required property QtObject flow
    // The page's words and measures for the field.
    required property QtObject words

    text: flow.typedPerson
    placeholderText: words.placeholder
    Accessible.name: words.fieldLabel
    leftPadding: words.fieldPaddingX
    rightPadding: words.fieldPaddingX
    topPadding: words.fieldPaddingY
    bottomPadding: words.fieldPaddingY
    // A text step that follows the desktop's text size, or a fixed size.
    font.pointSize: (words.fieldTextScales ? Theme.textSize(words.fieldTextType, Theme.typeSize)
                                           : words.fieldTextSize) * Theme.pointScale
    color: Theme.primary
    placeholderTextColor: Theme.tertiary
    onTextEdited: flow.typedPerson = text
    onActiveFocusChanged: flow.personFieldFocused = activeFocus
    background: Rectangle {
        radius: field.words.fieldRadius
        color: Theme.hoverWash
        border.width: 1
        border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, field.activeFocus ? 0.6 : 0.3)
    }
}
