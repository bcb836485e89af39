import QtQuick
import Brenvix

// A source's logo in a square of `size`; a template logo takes the ink
// colour. Not read out.
SourceLogoImage {
    property real size: 16

    implicitWidth: size
    implicitHeight: size
    color: Paper.ink
    Accessible.ignored: true
}
