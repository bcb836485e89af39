#pragma once

// Menus that open right under the button that shows them, with either their
// left edges or their right edges lined up, 4 points below the button.
// QML: PopUpMenu.openUnder(button, PopUpMenus.Right).

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace brx {

enum class MenuAlignment : std::uint8_t { left, right };

// Where the menu's top left corner goes, in the button's coordinates.
QPointF popUpMenuPoint(QSizeF button, double menuWidth, MenuAlignment alignment);

class PopUpMenus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    enum Alignment { Left, Right };
    Q_ENUM(Alignment)

    using QObject::QObject;
    Q_INVOKABLE static QPointF point(double buttonWidth, double buttonHeight, double menuWidth, Alignment alignment) {
        return popUpMenuPoint(QSizeF(buttonWidth, buttonHeight), menuWidth, MenuAlignment(alignment));
    }
};

} // namespace brx
