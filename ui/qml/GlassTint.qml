import QtQuick
import Brenvix

// A surface that sits on glass already, such as a tray inside a pane. With
// no blurred material behind windows here it draws as a glass surface does:
// the tint and its edge, or the opaque paper.
GlassSurface {
}
