#pragma once

// The glass look's tab bar over the list: Today, People and Zozazo, each
// with its count, its help and its accessible label; the selected tab is the
// page shown beside the list, and a click opens or closes that page.
//   GlassTabs { tabs: panel.tabs }

#include "foundation/SoonOnce.h"
#include "ui/Theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>
#include <optional>

namespace brx {

class AppModel;
class ChangeHandler;

namespace list {

// The glass look's pages, in the order of the tabs: nothing beside the
// glass view (the home), People or a person page, History's book.
enum class GlassTab { today, people, book };

// The page the glass window shows beside the list: People when it is open
// in the glass look or a person page is open (in any look), the book while
// History is open, else today.
GlassTab glassBesidePage(const AppModel& model);

// One tab of the bar: its words, its count and whether it is chosen.
struct GlassTabEntry {
    QString title = {};
    std::optional<int> count = {}; // none for Zozazo; drawn only from 1
    bool selected = false;
    QString help = {};
    QString accessibleLabel = {};
    QString shortcut = {}; // the tab's own key, if any
    friend bool operator==(const GlassTabEntry&, const GlassTabEntry&) = default;
};

// The three tabs, left to right.
std::array<GlassTabEntry, 3> tabs(AppModel& model);
// What a click on the tab at `index` does.
void chooseGlassTab(AppModel& model, int index);

} // namespace list

class GlassTabsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(QVariantList tabs READ tabMaps NOTIFY changed)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    // The bar's numbers; `margin` keeps it off the panel's edges.
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double tabHeight READ tabHeight CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    // The glass text steps of the titles and counts (Theme.glassFont),
    // which follow the desktop's text size.
    Q_PROPERTY(int titleType READ titleType CONSTANT)
    Q_PROPERTY(int countType READ countType CONSTANT)
    Q_PROPERTY(double fillRadius READ fillRadius CONSTANT)
    Q_PROPERTY(double fillShadowOpacity READ fillShadowOpacity NOTIFY changed)
    // The selection's raised fill: white, or a warm dark grey in the dark.
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)

  public:
    explicit GlassTabsModel(AppModel& model, QObject* parent = nullptr);
    ~GlassTabsModel() override;

    const std::array<list::GlassTabEntry, 3>& current() const { return tabs_; }
    QVariantList tabMaps() const;
    int selected() const;
    QString accessibleName() const { return QStringLiteral("Brenvix"); }
    double margin() const { return 8; }
    double padding() const { return 4; }
    double spacing() const { return 4; }
    double radius() const { return 14; }
    double tabHeight() const { return 30; }
    double labelSpacing() const { return 6; }
    static int titleType() { return int(GlassType::body); }  // 13 points
    static int countType() { return int(GlassType::label); } // 11 points
    double fillRadius() const { return 10; }
    double fillShadowOpacity() const;
    QColor fill() const;

    Q_INVOKABLE void choose(int index);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::array<list::GlassTabEntry, 3> tabs_{};
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx
