import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The about-you section: the editor of about-you.md over its footer (the
// conflict block, the save and read problems, where the file is kept, and
// "Open in your editor"). Every change of the editor's text goes to
// `section`, which keeps it; the editor only shows what `section` holds.
Column {
    id: root
    required property SettingsView view
    property AboutYouSectionModel section: AboutYouSectionModel { view: root.view }

    spacing: root.section.footerGap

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
            text: root.section.help
        }
    }

    Rectangle {
        width: root.width
        height: Math.max(root.section.editorMinHeight,
                         Math.min(root.section.editorMaxHeight,
                                  editor.implicitHeight + 2 * root.section.editorPadding))
        radius: root.section.editorRadius
        color: Theme.hoverWash
        HoverHandler { id: editorHover }
        PlainToolTip {
            visible: editorHover.hovered && !editor.activeFocus
            text: root.section.editorHelp
        }

        C.ScrollView {
            anchors.fill: parent
            anchors.margins: root.section.editorPadding
            C.TextArea {
                id: editor
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                enabled: root.section.editable
                padding: 0
                background: null
                // Held while a conflict is open, and looks it.
                color: enabled ? Theme.primary : Theme.secondary
                selectedTextColor: Theme.primary
                selectionColor: Theme.subtleFill
                font.family: "monospace"
                font.pointSize: root.section.editorFontSize * Theme.pointScale
                Accessible.name: root.section.title
                Accessible.description: root.section.editorHelp
                Component.onCompleted: text = root.section.text
                onTextChanged: if (text !== root.section.text) root.section.edit(text)
                Connections {
                    target: root.section
                    function onChanged() {
                        if (editor.text !== root.section.text) {
                            const at = editor.cursorPosition;
                            editor.text = root.section.text;
                            editor.cursorPosition = Math.min(at, editor.length);
                        }
                    }
                }
            }
        }
    }

    Column {
        visible: root.section.conflictShown
        width: root.width
        spacing: root.section.conflictGap
        Caption {
            width: parent.width
            text: root.section.conflictText
            color: Theme.primary
        }
        Row {
            spacing: root.section.buttonGap
            LinkButton {
                text: root.section.putBackTitle
                help: root.section.putBackHelp
                onClicked: root.section.putBack()
            }
            LinkButton {
                text: root.section.keepTitle
                onClicked: root.section.keepThisVersion()
            }
        }
    }
    Caption {
        visible: root.section.saveFailedShown
        width: root.width
        text: root.section.saveFailedText
        color: Theme.primary
    }
    Caption {
        visible: root.section.unreadableShown
        width: root.width
        text: root.section.unreadableText
        color: Theme.primary
    }
    Caption {
        width: root.width
        text: root.section.keptText
    }
    LinkButton {
        visible: root.section.openShown
        text: root.section.openTitle
        help: root.section.openHelp
        onClicked: root.section.openInEditor()
    }
}
