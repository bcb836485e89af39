#pragma once

// The panel that drops from the tray icon: a frameless window beside the icon
// (or at the pointer, where the tray does not say where its icon is) with the
// pill's text and the titles of what needs the user, the new ones marked.
// Leaving it (the panel stops being the active window) counts as a look at the
// list, and the panel goes away.
//
// Still missing: the list panel itself; until it is built, the panel shows
// the plain list of titles.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

class QLabel;
class QListWidget;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// One line of the panel.
struct PanelRow {
    QString text;
    bool isNew = false;
    friend bool operator==(const PanelRow&, const PanelRow&) = default;
};

// The rows for the needs-you list, in its order: each item's title, with
// "New since you last looked" on a second line for an item added since.
std::vector<PanelRow> panelRows(AppModel& model);

// The panel's size, and its gap to the icon.
inline constexpr QSize kPanelSize{320, 380};
inline constexpr int kPanelGap = 4;

// Where the panel's top-left corner goes for an `anchor` (the tray icon's
// rectangle, or the pointer as a 1 by 1 rectangle): centred under the anchor
// when the anchor lies in the upper half of the screen's `available` area,
// centred above it otherwise, and pushed inside the available area.
QPoint panelPosition(const QRect& anchor, QSize panel, const QRect& available);

class DropDownPanel : public QWidget {
    Q_OBJECT
  public:
    explicit DropDownPanel(AppModel& model, QWidget* parent = nullptr);

    // Fills the panel afresh, places it beside `anchor` on the screen that
    // holds the anchor, shows it and makes it the active window.
    void showBeside(const QRect& anchor);
    // Closes the panel; a panel the user was in counts as looked at.
    void leave();

    // What the panel shows.
    QString heading() const;
    std::vector<QString> rowTexts() const;

  protected:
    bool event(QEvent* event) override;

  private:
    void refresh();

    AppModel& model_;
    QLabel* heading_;
    QListWidget* list_;
};

} // namespace brx::shell
