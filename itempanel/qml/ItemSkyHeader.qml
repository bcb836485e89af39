import QtQuick
import Brenvix

// The band over the item panel: the person's face, their name with a short
// second word, where the item came from and when, and (in the plain style)
// the pill to everything with the person. It fills the space the host gives
// it and sits at its bottom; the host paints the sky under it. Which form of
// each line fits the width is the view's choice.
//   ItemSkyHeader { width: parent.width; height: 108; view: host.skyHeader }
Item {
    id: root

    required property ItemSkyHeaderView view

    visible: view.shown
    Accessible.role: Accessible.Grouping
    Accessible.name: view.accessibleName

    Binding {
        target: root.view
        property: "width"
        value: root.width
    }
    // The window's sky runs down the whole window; the header lies on its top.
    Binding {
        target: root.view
        property: "skyCover"
        value: root.Window.height > 0 ? Math.min(1, (root.mapToItem(null, 0, 0).y + root.height) / root.Window.height) : 1
    }

    component Words: Text {
        textFormat: Text.PlainText
        color: root.view.ink
        font.pointSize: root.view.whenSize * Theme.pointScale
    }

    // The glyph after a link's text.
    component Arrow: Words {
        text: Kit.glyph("arrow.up.right")
        font.pointSize: root.view.arrowSize * Theme.pointScale
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }

    // The haze behind the words, rising from the bottom and fading out
    // over them; none where the bare sky reads.
    Rectangle {
        id: haze
        visible: root.view.haze.a > 0
        y: Math.max(0, row.y - root.view.hazeRise)
        width: parent.width
        height: parent.height - y
        Accessible.ignored: true
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.view.haze.r, root.view.haze.g, root.view.haze.b, 0) }
            GradientStop { position: Math.min(1, root.view.hazeRise / Math.max(1, haze.height)); color: root.view.haze }
            GradientStop { position: 1; color: root.view.haze }
        }
    }

    Row {
        id: row
        x: root.view.padX
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.view.padBottom
        spacing: root.view.rowSpacing

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: root.view.faceSize
            height: root.view.faceSize
            LogoFace {
                visible: root.view.faceLogo
                asset: root.view.faceAsset
                ink: root.view.faceInk
                size: root.view.faceSize
            }
            Avatar {
                visible: !root.view.faceLogo
                name: root.view.faceName
                symbol: root.view.faceSymbol
                photo: root.view.facePhoto
                size: root.view.faceSize
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.view.columnSpacing

            Row {
                spacing: root.view.titleSpacing
                Words {
                    id: name
                    width: Math.min(implicitWidth, root.view.textRoom)
                    text: root.view.name
                    elide: root.view.nameElide
                    font.pointSize: root.view.nameSize * Theme.pointScale
                    font.weight: Font.DemiBold
                    font.underline: root.view.nameIsLink && nameHover.hovered
                    HoverHandler {
                        id: nameHover
                        cursorShape: root.view.nameIsLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                    TapHandler {
                        enabled: root.view.nameIsLink
                        onTapped: root.view.everythingWith()
                    }
                    PlainToolTip {
                        visible: nameHover.hovered && text !== ""
                        text: root.view.nameIsLink ? root.view.everythingTip : root.view.nameTip
                    }
                    Accessible.role: root.view.nameIsLink ? Accessible.Link : Accessible.StaticText
                    Accessible.name: text
                    Accessible.description: root.view.nameHint
                    Accessible.onPressAction: if (root.view.nameIsLink) root.view.everythingWith()
                }
                Words {
                    visible: root.view.second !== "" && root.view.secondDot
                    y: name.baselineOffset - baselineOffset
                    text: "\u00B7"
                    opacity: 0.6
                    font.pointSize: root.view.secondSize * Theme.pointScale
                    Accessible.ignored: true
                }
                Words {
                    visible: root.view.second !== ""
                    y: name.baselineOffset - baselineOffset
                    leftPadding: root.view.secondPad
                    text: root.view.second
                    opacity: 0.8
                    font.pointSize: root.view.secondSize * Theme.pointScale
                }
            }

            // Where it came from, and when: one row, or the pill over the
            // when words.
            Grid {
                columns: root.view.subtitleRow ? 3 : 1
                columnSpacing: root.view.subtitleSpacing
                rowSpacing: root.view.pillColumnSpacing
                verticalItemAlignment: Grid.AlignVCenter

                // The glass-sea header's plain link.
                Row {
                    visible: root.view.glassSeaHeader && root.view.place !== ""
                    spacing: root.view.linkGlyphSpacing
                    Words {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.view.place
                    }
                    Arrow {
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    HoverHandler {
                        id: linkHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler { onTapped: root.view.openOriginal() }
                    PlainToolTip {
                        visible: linkHover.hovered && text !== ""
                        text: root.view.placeTip
                    }
                    Accessible.role: Accessible.Link
                    Accessible.name: root.view.place
                    Accessible.description: root.view.placeTip
                    Accessible.onPressAction: root.view.openOriginal()
                }
                Words {
                    visible: root.view.glassSeaHeader && root.view.place !== ""
                    text: "\u00B7"
                    opacity: 0.6
                    Accessible.ignored: true
                }

                // The plain style's source pill.
                Rectangle {
                    visible: !root.view.glassSeaHeader && root.view.place !== ""
                    width: pillRow.implicitWidth + 2 * root.view.sourcePadX
                    height: pillRow.implicitHeight + 2 * root.view.sourcePadY
                    radius: height / 2
                    color: root.view.pillColor
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: root.view.sourceGlyphSpacing
                        Words {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: text !== ""
                            text: root.view.sourceGlyph
                            font.pointSize: root.view.sourceSymbolSize * Theme.pointScale
                            Accessible.ignored: true
                        }
                        Words {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.view.place
                            font.pointSize: root.view.sourceSize * Theme.pointScale
                        }
                        Arrow {
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    HoverHandler {
                        id: sourceHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler { onTapped: root.view.openOriginal() }
                    PlainToolTip {
                        visible: sourceHover.hovered && text !== ""
                        text: root.view.placeTip
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: root.view.place
                    Accessible.description: root.view.placeTip
                    Accessible.onPressAction: root.view.openOriginal()
                }

                Words {
                    text: root.view.when
                    opacity: 0.85
                    HoverHandler { id: whenHover }
                    PlainToolTip {
                        visible: whenHover.hovered && text !== ""
                        text: root.view.whenTip
                    }
                }
            }
        }
    }

    // Everything with the person (plain style).
    Rectangle {
        id: everything
        visible: root.view.everythingShown
        anchors.right: parent.right
        anchors.rightMargin: root.view.padX
        anchors.verticalCenter: row.verticalCenter
        width: everythingRow.implicitWidth + 2 * root.view.everythingPadX
        height: everythingRow.implicitHeight + 2 * root.view.everythingPadY
        radius: height / 2
        color: root.view.pillColor
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.view.ink
            opacity: everythingHover.hovered ? 0.08 : 0
        }
        Row {
            id: everythingRow
            anchors.centerIn: parent
            spacing: root.view.everythingSpacing
            Words {
                anchors.verticalCenter: parent.verticalCenter
                text: root.view.everythingTitle !== "" ? root.view.everythingTitle : Kit.glyph("person.crop.circle")
                font.pointSize: root.view.everythingSize * Theme.pointScale
                font.weight: Font.Medium
            }
            Words {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph("chevron.right")
                font.pointSize: root.view.chevronSize * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }
        HoverHandler {
            id: everythingHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler { onTapped: root.view.everythingWith() }
        PlainToolTip {
            visible: everythingHover.hovered && text !== ""
            text: root.view.everythingTip
        }
        Accessible.role: Accessible.Button
        Accessible.name: root.view.everythingName
        Accessible.description: root.view.everythingTip
        Accessible.onPressAction: root.view.everythingWith()
    }
}
