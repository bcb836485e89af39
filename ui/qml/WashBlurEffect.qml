import QtQuick
import Qt5Compat.GraphicalEffects

// The blur of a row washing out, `radius` wide. Read from its file when the
// row's layer first turns on (LayerEffectFile).
FastBlur {
}
