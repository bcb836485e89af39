#pragma once

// What the main window's sidebar of homes and its page frame draw
// (ProductSidebar.qml, ProductPage.qml): one row per home with its title,
// symbol and badge (a count, else "new"), the People and Settings rows, the
// selected row under the sliding pill, and the page of the chosen home. The
// rows follow the model's fields; choosing a row switches homes through
// showHome (windows/pages/ProductHomes.h).

#include "foundation/SoonOnce.h"
#include "model/records/ProductHome.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
namespace meetings {
class MeetingStore;
} // namespace meetings
} // namespace brx

namespace brx::windows {

class PageLookView;
Q_MOC_INCLUDE("windows/pages/PageBlocks.h")
class MeetingsPageState;
Q_MOC_INCLUDE("windows/pages/MeetingsPage.h")

// One row of the sidebar as drawn.
struct SidebarRow {
    QString title;
    QString symbol;
    // The count, "new" or nothing; never in the compact sidebar.
    QString badge;
    bool badgeIsCount = false;
    bool selected = false;
    // The title in the compact sidebar, nothing otherwise.
    QString toolTip;
    friend bool operator==(const SidebarRow&, const SidebarRow&) = default;
};

class ProductHomesView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window with the model")
    // Set by the window: icons only, with the titles as tool tips.
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    // The six home rows, then People, then Settings: each {title, glyph,
    // badge, badgeIsCount, selected, toolTip}.
    Q_PROPERTY(QVariantList homeRows READ homeRows NOTIFY changed)
    Q_PROPERTY(QVariantMap peopleRow READ peopleRow NOTIFY changed)
    Q_PROPERTY(QVariantMap settingsRow READ settingsRow NOTIFY changed)
    // Where the selection pill sits (from the column's top), and whether one
    // is drawn at all.
    Q_PROPERTY(bool pillShown READ pillShown NOTIFY changed)
    Q_PROPERTY(double pillY READ pillY NOTIFY changed)
    // The column's numbers, in points.
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double rowInset READ rowInset CONSTANT)
    Q_PROPERTY(double symbolWidth READ symbolWidth CONSTANT)
    Q_PROPERTY(double rowRadius READ rowRadius CONSTANT)
    Q_PROPERTY(double surfaceRadius READ surfaceRadius CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double pillOpacity READ pillOpacity CONSTANT)
    Q_PROPERTY(double dividerOpacity READ dividerOpacity CONSTANT)
    Q_PROPERTY(double hoverOpacity READ hoverOpacity CONSTANT)
    Q_PROPERTY(double pressOpacity READ pressOpacity CONSTANT)

    // The page frame: the raw value of the home whose page shows, and while
    // that page is still to come its title and note.
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(QString pageNote READ pageNote NOTIFY changed)
    // The look the pages draw in.
    Q_PROPERTY(brx::windows::PageLookView* look READ look CONSTANT)
    // The homes with a page of their own (raw values): the frame keeps each
    // one's items once made and shows them again on a later visit.
    Q_PROPERTY(QStringList builtHomes READ builtHomes CONSTANT)
    // The state of each of those pages by raw value, made anew each time its
    // home is shown (so every visit starts afresh) and kept while another
    // home shows, so that the hidden items stay bound to it.
    Q_PROPERTY(QVariantMap pages READ pages NOTIFY changed)

  public:
    // `store`: where the Meeting notes page asks for the records; without
    // one that page is not offered.
    ProductHomesView(AppModel& model, meetings::MeetingStore* store, QObject* parent = nullptr);
    ~ProductHomesView() override;

    bool compact() const { return compact_; }
    void setCompact(bool compact);

    const std::vector<SidebarRow>& rows() const { return rows_; }
    QVariantList homeRows() const;
    QVariantMap peopleRow() const;
    QVariantMap settingsRow() const;
    bool pillShown() const { return selectedIndex_ >= 0; }
    double pillY() const;

    static double rowHeight() { return 36; }
    static double spacing() { return 2; }
    static double rowInset() { return 10; }
    static double symbolWidth() { return 20; }
    static double rowRadius() { return 10; }
    static double surfaceRadius() { return 22; }
    static double padding() { return 8; }
    static double pillOpacity() { return 0.16; }
    static double dividerOpacity() { return 0.25; }
    static double hoverOpacity() { return 0.5; }
    static double pressOpacity() { return 0.7; }

    QString page() const;
    QString pageTitle() const;
    QString pageNote() const;
    PageLookView* look() const { return look_; }
    QStringList builtHomes() const;
    QVariantMap pages() const;
    // The state of `home`'s page from its latest visit; none before the first.
    QObject* pageState(ProductHome home) const;
    MeetingsPageState* meetingsPage() const;

    // A home row (0 today … 5 here): closes People, then shows the home.
    Q_INVOKABLE void chooseHome(int index);
    // Brings the window to today and opens People.
    Q_INVOKABLE void choosePeople();
    // The settings window; the default brings it to the front. Tests count.
    Q_INVOKABLE void chooseSettings();
    // A state for the page of `home` (a raw value) before its first visit,
    // so that the frame can make its items ahead, out of sight; the visit
    // still brings a fresh one. The Meeting notes page's takes no requests.
    Q_INVOKABLE void prepare(const QString& home);
    std::function<void()> openSettings;

  signals:
    void changed();

  private:
    void recompute();

    // A new visit to `home_` gives its page fresh state; true when it did.
    bool followPage(ProductHome before);
    bool hasPage(ProductHome home) const;
    // `shown`: for a visit, else for making the page's items ahead.
    QObject* makePageState(ProductHome home, bool shown);

    AppModel& model_;
    meetings::MeetingStore* store_;
    PageLookView* look_;
    // Each built home's page state from its latest visit.
    std::map<ProductHome, QObject*> pages_;
    bool visited_ = false;
    bool compact_ = false;
    // Home rows, People, Settings.
    std::vector<SidebarRow> rows_;
    int selectedIndex_ = -1;
    ProductHome home_ = ProductHome::today;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
