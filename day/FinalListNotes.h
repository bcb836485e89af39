#pragma once

// The notes under the list (QML: FinalListNotes): what the user waits on, the
// first week's tip, what closed on its own while they were away, what the
// coming week holds, and the left-out line; each only when its source has
// something to say, in that order. In the glass-sea look the column sits on
// a glass card whenever there is something to say.

#include "day/CheckedRows.h"
#include "day/FirstWeekTips.h"
#include "day/FreeRows.h"
#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "day/LeftOutLine.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// What the notes are made of, read from the app model.
struct FinalListNotesSources {
    std::optional<QString> waiting = std::nullopt;
    std::optional<Tip> tip = std::nullopt;
    std::optional<QString> closedWhileAway = std::nullopt;
    std::optional<QString> weekAhead = std::nullopt;
    bool allClear = false;
    bool anyLeftOut = false;
};
FinalListNotesSources finalListNotesSources(AppModel& model);

// One labelled line of the column: its symbol, its text, and its ink (the
// green of kelp, else the sea blue); the tip's people go with it.
struct FinalListNote {
    QString symbol = {};
    QString text = {};
    bool kelp = false;
    std::vector<Person> people = {};
    friend bool operator==(const FinalListNote&, const FinalListNote&) = default;
};
// The labelled lines, in order; the left-out line that follows them is
// placed whenever the list is not all clear (finalListShowsLeftOut).
std::vector<FinalListNote> finalListNotes(const FinalListNotesSources& sources);
bool finalListShowsLeftOut(const FinalListNotesSources& sources);

// Whether any note would show: a labelled line, or, when the list is not
// all clear, anything left out recently. The card is drawn only then. The
// sources are read in that order, and no further than the answer.
bool finalListHasNotes(const FinalListNotesSources& sources);
bool finalListHasNotes(AppModel& model);

class FinalListNotesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")

    // Set by the host: the glass-sea look is on.
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    // Maps {symbol, text, kelp, people} in order; `people` is true for the
    // line the picker of the people who come first stands under.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(bool showsLeftOut READ showsLeftOut NOTIFY changed)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY changed)
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY changed)
    Q_PROPERTY(double padTop READ padVertical NOTIFY changed)
    Q_PROPERTY(double padBottom READ padVertical NOTIFY changed)
    Q_PROPERTY(brx::triage::LeftOutLineModel* leftOut READ leftOut CONSTANT)
    // The failing sources, the line above the left-out line.
    Q_PROPERTY(QObject* sourceHealth READ sourceHealth CONSTANT)
    // What was learned and what this week got done, under the left-out line.
    Q_PROPERTY(brx::day::CheckedRowsModel* checkedRows READ checkedRows CONSTANT)
    // The people of the first week's tip to put first; none without them.
    Q_PROPERTY(brx::FirstPickerView* picker READ picker NOTIFY changed)
    // Sizes and spaces by name, in points; `textStep` is the glass type
    // step of the text (Theme.glassFont).
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit FinalListNotesModel(AppModel& model, QObject* parent = nullptr);
    ~FinalListNotesModel() override;

    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool on);
    const std::vector<FinalListNote>& notes() const { return notes_; }
    QVariantList lines() const;
    bool showsLeftOut() const { return showsLeftOut_; }
    bool hasNotes() const { return hasNotes_; }
    bool showsCard() const { return glassSea_ && hasNotes_; }
    // 10 points above and below in the glass-sea look, 6 otherwise.
    double padVertical() const { return glassSea_ ? 10 : 6; }
    triage::LeftOutLineModel* leftOut() const { return leftOut_; }
    // The line of the list's notices (list::SourceHealthLineModel), made
    // through the model's wiring; none before it is set.
    QObject* sourceHealth() const { return sourceHealth_; }
    CheckedRowsModel* checkedRows() const { return checkedRows_; }
    FirstPickerView* picker() const { return picker_; }
    static QVariantMap layout();

    // Where the notes come from: finalListNotesSources, unless another is
    // put (for tests and the gallery).
    using SourcesOf = std::function<FinalListNotesSources(AppModel&)>;
    void setSourcesOf(SourcesOf of);

    // Reads the app model again now (the view does so on the next turn of
    // the event loop after a change).
    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    SourcesOf sourcesOf_ = &finalListNotesSources;
    triage::LeftOutLineModel* leftOut_;
    QObject* sourceHealth_;
    CheckedRowsModel* checkedRows_;
    FirstPickerView* picker_ = nullptr;
    std::vector<Person> pickerPeople_;
    SoonOnce refreshSoon_;
    std::shared_ptr<ChangeHandler> tracking_;
    bool glassSea_ = false;
    std::vector<FinalListNote> notes_;
    bool showsLeftOut_ = false;
    bool hasNotes_ = false;
};

} // namespace brx::day
