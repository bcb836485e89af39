#pragma once

// The small round button in the panel's header that opens the full window
// (Ctrl+O): its symbol and the circle behind it take the sea's colour of the
// sky's phase of now, brighter while the pointer is over it.
//   WindowButton { button: <WindowButtonModel> }   // panel/qml/WindowButton.qml

#include "foundation/Timestamp.h"
#include "ui/Paper.h"
#include "ui/Sky.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

namespace list {

// The button's tint at `now`: the top colour of the sea's gradient for the
// sky's phase at `place`, in the dark look or not, with more contrast or not.
// Those colours are made to read over the header's sky; a button drawn
// `overSky` false stands on the panel's plain surface and takes the
// afternoon's colour, which reads there (the dusk's and the night's are
// pale, made for a dark sky).
Paper::RGBA windowButtonTint(Timestamp now, bool dark, bool increaseContrast, const Sky::Place& place,
                             bool overSky = true);

// How strongly the tint shows, for the symbol and for the circle behind it.
struct WindowButtonOpacities {
    double symbol;
    double circle;
};
WindowButtonOpacities windowButtonOpacities(bool hovering);

} // namespace list

class WindowButtonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel")
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    // The header draws its sky behind the button.
    Q_PROPERTY(bool overSky READ overSky WRITE setOverSky NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(double symbolOpacity READ symbolOpacity NOTIFY changed)
    Q_PROPERTY(double circleOpacity READ circleOpacity NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    Q_PROPERTY(double size READ size CONSTANT)
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)

  public:
    explicit WindowButtonModel(AppModel& model, QObject* parent = nullptr);

    bool hovering() const { return hovering_; }
    void setHovering(bool on);
    bool overSky() const { return overSky_; }
    void setOverSky(bool on);
    QColor tint() const;
    double symbolOpacity() const { return list::windowButtonOpacities(hovering_).symbol; }
    double circleOpacity() const { return list::windowButtonOpacities(hovering_).circle; }
    QString symbol() const { return QStringLiteral("macwindow"); }
    double symbolSize() const { return 12.5; }
    double size() const { return 28; }
    double margin() const { return 8; }
    QString help() const { return QStringLiteral("Open the Brenvix window (Ctrl+O)"); }
    QString accessibleName() const { return QStringLiteral("Open the Brenvix window"); }

    Q_INVOKABLE void press();

  signals:
    void changed();

  private:
    AppModel& model_;
    Sky::Place place_;
    bool hovering_ = false;
    bool overSky_ = false;
};

} // namespace brx
