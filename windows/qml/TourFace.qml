import QtQuick
import Brenvix

// The small face of a sample sender: in the glass look the sender's logo
// when there is one, else the person with a symbol (a person by default);
// in the plain look always the person, with the symbol given.
Item {
    id: root

    property string name
    property string symbol
    // The logo asset ("LogoGmail") and whether it takes the ink colour.
    property string logo
    property bool logoInk: false
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    LogoFace {
        visible: Environment.glassSea && root.logo !== ""
        asset: root.logo
        ink: root.logoInk
        size: root.size
    }
    Avatar {
        visible: !(Environment.glassSea && root.logo !== "")
        name: root.name
        symbol: Environment.glassSea && root.symbol === "" ? "person.fill" : root.symbol
        size: root.size
    }
}
