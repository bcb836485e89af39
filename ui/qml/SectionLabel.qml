import QtQuick
import Brenvix

// The heading line above a section of a list: a title and an optional
// trailing count or note. In the glass-sea look one soft semibold line
// following the text size; in the plain look a small capitalised title with
// the trailing text at the far edge. Both texts are shown as given.
Item {
    id: root

    // Given straight to the layout, so that it reads them before what is
    // drawn from it is first worked out.
    property alias title: look.title
    // Empty for none.
    property string trailing
    property alias inset: look.inset

    implicitWidth: row.implicitWidth + look.padLeft + look.padRight
    implicitHeight: row.implicitHeight + look.padTop + look.padBottom
    // The title's baseline, for a row that lines up on it.
    baselineOffset: row.y + titleText.y + titleText.baselineOffset
    Accessible.role: look.header ? Accessible.Heading : Accessible.StaticText
    Accessible.name: trailing === "" ? title : title + " " + trailing

    SectionLabelLayout {
        id: look
        glassSea: Environment.glassSea
    }

    Row {
        id: row
        x: look.padLeft
        y: look.padTop
        width: root.width - look.padLeft - look.padRight
        spacing: look.spacing

        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width - (trailingText.visible ? trailingText.implicitWidth + row.spacing : 0))
            text: look.shownTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: look.titleColor
            font.pointSize: look.fontSize * Theme.pointScale
            font.weight: look.weight
            font.letterSpacing: look.tracking
        }
        // The flexible space of the plain look, pushing the trailing text
        // to the far edge; nothing to work out in the other look, where it
        // does not stand in the row.
        Item {
            visible: look.trailingAtEnd
            width: !look.trailingAtEnd ? 0
                 : Math.max(0, row.width - titleText.width - (trailingText.visible ? trailingText.implicitWidth : 0)
                            - 2 * row.spacing)
            height: 1
        }
        Text {
            id: trailingText
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailing !== ""
            text: root.trailing
            textFormat: Text.PlainText
            color: look.trailingColor
            opacity: look.trailingOpacity
            font.pointSize: look.trailingSize * Theme.pointScale
            font.weight: look.trailingWeight
        }
    }
}
