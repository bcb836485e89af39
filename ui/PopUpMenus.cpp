/*
 * Places a menu below its button, at negative x when right-aligned and wider.
 */
#include "ui/PopUpMenus.h"

namespace brx {

QPointF popUpMenuPoint(QSizeF button, double menuWidth, MenuAlignment alignment) {
    constexpr double kGap = 4;
    return {alignment == MenuAlignment::right ? button.width() - menuWidth : 0.0, button.height() + kGap};
}

} // namespace brx
