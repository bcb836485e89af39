#pragma once

// The panel that drops from the tray icon: a frameless window beside the icon
// (or at the pointer, where the tray does not say where its icon is) holding
// the list panel (panel/PanelView.h) as the tray shows it. It takes the
// keyboard when it shows; leaving it (the panel stops being the active
// window) counts as a look at the list, and the panel goes away.

#include "panel/PanelView.h"

#include <QPoint>
#include <QQuickView>
#include <QRect>
#include <QSize>

class QQmlEngine;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// The panel's size (the list panel's width in the tray), and its gap to the
// icon.
inline constexpr QSize kPanelSize{int(list::kTrayPanelWidth), 560};
inline constexpr int kPanelGap = 4;

// Where the panel's top-left corner goes for an `anchor` (the tray icon's
// rectangle, or the pointer as a 1 by 1 rectangle): centred under the anchor
// when the anchor lies in the upper half of the screen's `available` area,
// centred above it otherwise, and pushed inside the available area.
QPoint panelPosition(const QRect& anchor, QSize panel, const QRect& available);

class DropDownPanel : public QQuickView {
    Q_OBJECT
  public:
    // The views come from `engine`; without one the panel makes its own.
    explicit DropDownPanel(AppModel& model, QQmlEngine* engine = nullptr);
    ~DropDownPanel() override;

    // Places the panel beside `anchor` on the screen that holds the anchor,
    // shows it and makes it the active window.
    void showBeside(const QRect& anchor);
    // Closes the panel; a panel the user was in counts as looked at.
    void leave();

    // The list panel it shows, made the first time it is asked for (the
    // panel's first showing at the latest), so that a panel never opened
    // follows no change of the list.
    PanelViewModel& panel() const;

  private:
    AppModel& model_;
    mutable PanelViewModel* panel_ = nullptr;
};

} // namespace brx::shell
