#pragma once

// What the main window's sidebar of homes and its page frame draw
// (ProductSidebar.qml, ProductPage.qml): one row per home with its title,
// symbol and badge (a count, else "new"), the People and Settings rows, the
// selected row under the sliding pill, and the page of the chosen home. The
// rows follow the model's fields; choosing a row switches homes through
// showHome (windows/pages/ProductHomes.h).

#include "foundation/SoonOnce.h"
#include "model/records/ProductHome.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <utility>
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

// One row of the sidebar for its view: each row tells only of its own
// change, so that a change of one row, or of the page, draws no other row
// again. Choosing it does what its row does.
class SidebarRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sidebar's view")
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed FINAL)
    Q_PROPERTY(QString badge READ badge NOTIFY changed FINAL)
    Q_PROPERTY(bool badgeIsCount READ badgeIsCount NOTIFY changed FINAL)
    Q_PROPERTY(bool selected READ selected NOTIFY changed FINAL)
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY changed FINAL)

  public:
    SidebarRowView(std::function<void()> choose, QObject* parent) : QObject(parent), choose_(std::move(choose)) {}

    // Tells a change only when `row` differs from the row drawn.
    void show(const SidebarRow& row);

    QString title() const { return row_.title; }
    QString glyph() const { return glyph_; }
    QString badge() const { return row_.badge; }
    bool badgeIsCount() const { return row_.badgeIsCount; }
    bool selected() const { return row_.selected; }
    QString toolTip() const { return row_.toolTip; }

    Q_INVOKABLE void choose() const { choose_(); }

  signals:
    void changed();

  private:
    std::function<void()> choose_;
    SidebarRow row_;
    QString glyph_;
};

class ProductHomesView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window with the model")
    // Set by the window: icons only, with the titles as tool tips.
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged FINAL)
    // The six home rows, then People, then Settings; the rows stay, each
    // telling of its own changes.
    Q_PROPERTY(QList<QObject*> homeRows READ homeRows CONSTANT FINAL)
    Q_PROPERTY(brx::windows::SidebarRowView* peopleRow READ peopleRow CONSTANT FINAL)
    Q_PROPERTY(brx::windows::SidebarRowView* settingsRow READ settingsRow CONSTANT FINAL)
    // Where the selection pill sits (from the column's top), and whether one
    // is drawn at all.
    Q_PROPERTY(bool pillShown READ pillShown NOTIFY pillChanged FINAL)
    Q_PROPERTY(double pillY READ pillY NOTIFY pillChanged FINAL)
    // The column's numbers, in points.
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT FINAL)
    Q_PROPERTY(double spacing READ spacing CONSTANT FINAL)
    Q_PROPERTY(double rowInset READ rowInset CONSTANT FINAL)
    Q_PROPERTY(double symbolWidth READ symbolWidth CONSTANT FINAL)
    Q_PROPERTY(double rowRadius READ rowRadius CONSTANT FINAL)
    Q_PROPERTY(double surfaceRadius READ surfaceRadius CONSTANT FINAL)
    Q_PROPERTY(double padding READ padding CONSTANT FINAL)
    Q_PROPERTY(double pillOpacity READ pillOpacity CONSTANT FINAL)
    Q_PROPERTY(double dividerOpacity READ dividerOpacity CONSTANT FINAL)
    Q_PROPERTY(double hoverOpacity READ hoverOpacity CONSTANT FINAL)
    Q_PROPERTY(double pressOpacity READ pressOpacity CONSTANT FINAL)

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
    QList<QObject*> homeRows() const;
    SidebarRowView* peopleRow() const { return rowViews_[kPeopleRow]; }
    SidebarRowView* settingsRow() const { return rowViews_[kSettingsRow]; }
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
    // The page frame's properties.
    void changed();
    void compactChanged();
    void pillChanged();

  private:
    static constexpr std::size_t kPeopleRow = 6;
    static constexpr std::size_t kSettingsRow = 7;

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
    // Home rows, People, Settings, and the views drawing them.
    std::vector<SidebarRow> rows_;
    std::vector<SidebarRowView*> rowViews_;
    int selectedIndex_ = -1;
    ProductHome home_ = ProductHome::today;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
