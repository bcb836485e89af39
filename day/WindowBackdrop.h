#pragma once

// What windows paint behind and around their content: the capsule button of
// the day views (filled sea blue, or softly ink-tinted), the fill of a
// palette surface, and the main window's sky at the present moment. QML:
// FilledPill and NextMeetingRow (day/qml), PaperFill and WindowSky
// (shell/qml).

#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "ui/Paper.h"
#include "ui/PaperSky.h"
#include "ui/Shells.h"
#include "ui/Theme.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
class HorizonHeaderModel;
Q_MOC_INCLUDE("ui/HorizonHeader.h")
} // namespace brx

namespace brx::day {

// The opacity of a pill's fill: soft (ink) 0.14 pressed, 0.11 hovered, 0.07
// at rest; filled (sea) 0.82, 0.92, 1. Pressed wins over hovered.
double pillOpacity(bool soft, bool pressed, bool hovered);

// A surface's fill: clear for the list and the panel in the glass look (the
// glass shows through), else the palette's surface for the look (opaque
// under reduced transparency; the contrast setting changes nothing).
Paper::RGBA paperFill(Paper::Surface surface, const Paper::Look& look, bool glassSea);

// The main window's sky: the 13 samples of the sky's gradient at `now` (top
// to bottom), the inks of words laid over its top, and the shells the
// horizon header over it shows: none while a Google account is connected
// and its first inbox is still being read.
struct WindowSkyState {
    std::vector<Paper::RGBA> colors;
    Paper::HeaderInk ink;
    std::vector<Shell> shells;
    friend bool operator==(const WindowSkyState&, const WindowSkyState&) = default;
};
WindowSkyState windowSkyState(const AppModel& model, bool dark, bool increaseContrast = false);

} // namespace brx::day

namespace brx {

// A pill's colours in its state and the run's appearance for QML.
//   PillLook { soft: false; pressed: button.down; hovering: button.hovered
//              dark: Appearance.dark; highContrast: Appearance.highContrast }
class PillLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool soft READ soft WRITE setSoft NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    // Glass type step of the label, its padding at the sides and above.
    Q_PROPERTY(int type READ type CONSTANT)
    Q_PROPERTY(double paddingX READ paddingX CONSTANT)
    Q_PROPERTY(double paddingY READ paddingY CONSTANT)

  public:
    explicit PillLook(QObject* parent = nullptr);
    bool soft() const { return soft_; }
    void setSoft(bool on);
    bool dark() const { return look_.dark; }
    void setDark(bool on);
    bool highContrast() const { return look_.highContrast; }
    void setHighContrast(bool on);
    bool pressed() const { return pressed_; }
    void setPressed(bool on);
    bool hovering() const { return hovering_; }
    void setHovering(bool on);
    QColor fill() const;
    QColor ink() const;
    static int type() { return int(GlassType::body); }
    static double paddingX() { return 12; }
    static double paddingY() { return 5; }

  signals:
    void changed();

  private:
    void set(bool& field, bool on);
    bool soft_ = false;
    bool pressed_ = false;
    bool hovering_ = false;
    Paper::Look look_;
};

// A surface's fill for QML in an appearance.
//   PaperFillLook { surface: PaperFillLook.List; glassSea: true; dark: Appearance.dark
//                   reduceTransparency: Appearance.reduceTransparency }  -> fill
class PaperFillLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Surface { List, Panel, Message, Tray };
    Q_ENUM(Surface)

  private:
    Q_PROPERTY(Surface surface READ surface WRITE setSurface NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)

  public:
    explicit PaperFillLook(QObject* parent = nullptr);
    Surface surface() const { return surface_; }
    void setSurface(Surface surface);
    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool on);
    bool dark() const { return look_.dark; }
    void setDark(bool on);
    bool reduceTransparency() const { return look_.reduceTransparency; }
    void setReduceTransparency(bool on);
    QColor fill() const;

  signals:
    void changed();

  private:
    void set(bool& field, bool on);
    Surface surface_ = Panel;
    bool glassSea_ = false;
    Paper::Look look_;
};

// The main window's sky for QML on the model's clock, with the horizon
// header laid over its top (no words, 24 points above them, the sea while
// the list is clear, never the morning); the view sets `dark` and
// `increaseContrast` from the run's appearance.
class WindowSkyView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window that shows it")
    Q_PROPERTY(brx::HorizonHeaderModel* header READ header CONSTANT)
    // 13 colours, top to bottom.
    Q_PROPERTY(QVariantList colors READ colors NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool increaseContrast READ increaseContrast WRITE setIncreaseContrast NOTIFY changed)
    // Words over the sky's top: the strong and the soft ink.
    Q_PROPERTY(QColor headerInk READ headerInk NOTIFY changed)
    Q_PROPERTY(QColor headerInkSoft READ headerInkSoft NOTIFY changed)

  public:
    explicit WindowSkyView(AppModel& model, QObject* parent = nullptr);
    QVariantList colors() const;
    bool dark() const { return dark_; }
    void setDark(bool on);
    bool increaseContrast() const { return increaseContrast_; }
    void setIncreaseContrast(bool on);
    QColor headerInk() const;
    QColor headerInkSoft() const;
    const day::WindowSkyState& state() const { return state_; }
    HorizonHeaderModel* header() const { return header_; }

  signals:
    void changed();

  private:
    void refresh();
    AppModel& model_;
    HorizonHeaderModel* header_;
    bool dark_ = false;
    bool increaseContrast_ = false;
    day::WindowSkyState state_;
    // Armed on every field the last reading of the sky and of whether the
    // list is clear read (the pages that cover it, the sources, the meeting
    // on now among them), so the still water follows them at once.
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
};

} // namespace brx
