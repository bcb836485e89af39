#pragma once

// The palette's rows for what the user typed: every section in its fixed
// order (the focused draft's rewrites, the day's summary, the actions and
// the connections still to set up, people and companies, meetings, list
// items, history, recorded meetings, put-off items and what the typed line
// would do), the example lines of the ask palette, and the list model the
// palette views show, which recomputes once per change and follows the rows
// by id so the highlight and the scroll hold.

#include "capture/PaletteItem.h"
#include "capture/SearchHits.h"
#include "foundation/Kept.h"
#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "model/records/MeetingRecord.h"
#include "model/Activity.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "ui/FollowingRows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {
class MeetingStore;
} // namespace brx::meetings

namespace brx::capture {

// The query's words: lower-cased and cut at white space, empty pieces
// dropped.
QStringList queryWords(QStringView query);

// What the row builder reads that costs too much to gather on every
// keystroke, kept until what it was made from changes: the people and
// companies of the open list with their ledgers' counts, the history's
// search texts, and the recorded meetings the meetings owner found for the
// last words asked. `changed` tells a holder to build its rows again.
class PaletteSources : public QObject {
    Q_OBJECT
  public:
    // `store` may be null: no recorded meeting is found then.
    PaletteSources(AppModel& model, meetings::MeetingStore* store, QObject* parent = nullptr);

    // A person or company of the open list, as the palette matches it.
    struct Someone {
        Person person{};
        bool company = false;
        // Name, a space and the address (a company's domain), lower-cased.
        QString matchText{};
        // The name alone, lower-cased.
        QString nameText{};
        // The ledger's summary line, if any.
        std::optional<QString> summary{};
        // What the user owes, promised and waits on, together.
        qsizetype openCount = 0;
    };
    struct People {
        std::vector<Someone> people{};
        std::vector<Someone> companies{};
    };
    const People& people();

    // The search texts of the cards not done, by place in the model's
    // loops (none for a card done), made once per change of the list.
    const std::vector<std::optional<SearchText>>& cardTexts();

    // The history entries matching every word, newest day first and newest
    // first within a day, at most `limit`.
    std::vector<Activity> searchActivity(const QStringList& words, qsizetype limit);

    // The recorded meetings whose search text holds every word, later start
    // first, at most 3. The meetings owner answers on its worker: until its
    // answer for these words has come, none (and `changed` follows).
    std::vector<MeetingRecord> recordings(const QStringList& words);

    // Gathers what the rows of a typed line read and is not kept yet (the
    // people, the cards' and the history's texts), so that the first
    // keystroke finds it.
    void prepare();

  signals:
    void changed();

  private:
    struct ActivityText {
        std::size_t place = 0; // in the model's activity list
        QString text{};        // what Activity::matches reads, lower-cased
    };
    const std::vector<ActivityText>& activityTexts();
    static QCoro::Task<> awaitRecordings(QPointer<PaletteSources> self, QStringList words,
                                         QCoro::Task<std::vector<MeetingRecord>> asking);

    AppModel& model_;
    QPointer<QObject> storeOwner_;
    meetings::MeetingStore* store_ = nullptr;
    Kept<People> people_;
    Kept<std::vector<std::optional<SearchText>>> cardTexts_;
    Kept<std::vector<ActivityText>> activity_;
    std::optional<QStringList> recordingsAsked_;
    std::optional<QStringList> recordingsFor_;
    std::vector<MeetingRecord> recordings_;
};

// The palette's rows for `query` exactly as typed, in display order (a group
// may come back after another: each run gets its own heading).
std::vector<PaletteItem> paletteItems(AppModel& model, QStringView query, PaletteSources& sources);
// The same, gathering what it reads afresh (no recorded meetings).
std::vector<PaletteItem> paletteItems(AppModel& model, QStringView query);

// Up to three lines for the ask palette to offer as examples: none once the
// user has added an item of their own.
QStringList askExamples(AppModel& model);

// ---- Services of other areas the builder reads, kept here until their
// areas have them.
// The needs-you list, then the team inbox's reply cards, then the follow-ups
// that need the user; as places in the model's loops (good until the list
// changes).
std::vector<const Loop*> searchableItems(AppModel& model);
// The needs-you list holds an open item other than the one being edited
// (coding agents' items only when they are promises).
bool hasItemsLeft(AppModel& model);

// One row of the palette list model.
struct PaletteRow {
    QString id{};
    PaletteItem item{};
    bool operator==(const PaletteRow&) const = default;
};

// The rows of a query as a list model. Any change of the query or of what
// the rows were built from asks for one new run at the next turn of the
// event loop; the rows follow it by id (inserts, removals, moves, never a
// reset). A new query puts the highlight on the first row; otherwise the
// highlight stays, kept within the rows.
class PaletteQuery : public FollowingRows<PaletteRow> {
    Q_OBJECT
  public:
    PaletteQuery(AppModel& model, meetings::MeetingStore* store, QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    int selection() const { return selection_; }
    // Sets the highlight, kept between 0 and the last row.
    void setSelection(int selection);
    // One row down (up), stopping at the last (first) row.
    void moveSelection(int by);
    // The highlighted item, none without rows.
    std::optional<PaletteItem> selectedItem() const;
    const std::vector<PaletteItem>& items() const { return items_; }

    // Builds the rows now when a run is asked for (tests, and a view that
    // must answer a key at once).
    void settle();

    QVariant data(const QModelIndex& index, int role) const override;

  signals:
    void queryChanged();
    void selectionChanged();
    // A run brought new rows.
    void rowsRebuilt();

  private:
    void rebuild();

    AppModel& model_;
    PaletteSources sources_;
    SoonOnce soon_;
    SoonOnce prepare_;
    std::shared_ptr<ChangeHandler> watch_;
    // The context index whose palette answer the rows show; its answer
    // arriving asks for the next run.
    QPointer<QObject> askWatched_;
    QMetaObject::Connection askWatch_;
    QMetaObject::Connection askHitsWatch_;
    QString query_;
    int selection_ = 0;
    std::vector<PaletteItem> items_;
};

} // namespace brx::capture
