#pragma once

// The simple look's search: one field, "Search or ask", and under it one
// flat list of the command palette's rows for what is typed, joined to the
// list items they point at (one row an item), the leading rows first.
// Choosing a row runs its command, opens the window it needs and closes the
// search. The rows are worked out here when the text changes (and when the
// palette's sources bring more); the QML (capture/qml/SimpleSearch.qml)
// only draws them and hands the keys over.

#include "capture/PaletteItem.h"
#include "model/Loop.h"
#include "ui/FollowingRows.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

class PaletteQuery;

// One row: the palette row it shows and runs, the list item it points at,
// its name, its topic (for a few groups of rows without an item) and
// whether it is drawn muted. `id` is the group's title, ":" and the row's
// key (else its title).
struct SimpleSearchResult {
    QString id;
    PaletteItem item;
    std::optional<Loop> loop;
    QString name;
    QString topic;
    bool muted = false;
};

// The rows for the palette's `rows` of a text (`blank`: the text is white
// space only): the "Up next" rows dropped for a blank text, a row that
// points at a list item already shown dropped, the leading rows first, then
// those with an item, then the others, each run in the palette's order.
std::vector<SimpleSearchResult> simpleSearchResults(const AppModel& model, const std::vector<PaletteItem>& rows,
                                                    bool blank);

// The highlighted row: the one the arrows chose while it is still there;
// with no choice the first row while the text is not blank; else none.
std::optional<int> simpleSearchSelection(const std::vector<SimpleSearchResult>& results,
                                         const std::optional<QString>& selectedID, bool blank);

// A row as its QML reads it (a simple row's fields, `hasLoop` for one
// pointing at a list item).
struct SimpleSearchRow {
    QString id;
    QVariantMap row;
    friend bool operator==(const SimpleSearchRow&, const SimpleSearchRow&) = default;
};

class SimpleSearchModel : public FollowingRows<SimpleSearchRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple window")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndexOrNone NOTIFY selectionChanged)
    Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY resultsChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

  public:
    enum Role { RowRole = Qt::UserRole + 1 };

    explicit SimpleSearchModel(AppModel& model, QObject* parent = nullptr);
    ~SimpleSearchModel() override;

    // Opens the window of the identifier ("main", "settings") after a row
    // whose command needs one; set by the window (tests put their own).
    std::function<void(const QString& id)> openWindow;

    QString query() const { return query_; }
    void setQuery(const QString& query);
    std::optional<int> selectedIndex() const;
    int selectedIndexOrNone() const { return selectedIndex().value_or(-1); }
    bool nothingFound() const;
    const std::vector<SimpleSearchResult>& results() const { return results_; }
    static QVariantMap texts();

    // Works the rows out now (tests, and a key that must be answered at
    // once).
    void settle();

    // A key in the field (Qt::Key): Return chooses the highlighted row, the
    // arrows move the highlight without wrapping, Escape closes; true when
    // the key is the search's.
    Q_INVOKABLE bool key(int key);
    // A click on the row at `index`.
    Q_INVOKABLE void perform(int index);
    Q_INVOKABLE void close();

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void queryChanged();
    void selectionChanged();
    void resultsChanged();

  private:
    void rebuild();
    bool blank() const;

    AppModel& model_;
    PaletteQuery* palette_;
    QString query_;
    std::optional<QString> selectedID_;
    std::vector<SimpleSearchResult> results_;
};

} // namespace brx::capture
