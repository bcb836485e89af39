#pragma once

// The cards' weights of the last needs-you count, kept so that a count after
// a few cards changed weighs only those (model/AppModelNeedsYou.cpp).

#include "foundation/Kept.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;
struct Loop;

// What a card's weight in the needs-you order reads of the card itself
// (list::leadScoreWith, without the day's first thing): a kept weight stands
// while the card's values of these are the same.
struct CardScoreInputs {
    QString id;
    LoopSource source{};
    LoopKind kind{};
    double rank = 0;
    QString counterpart;
    std::optional<QString> counterpartEmail;
    std::optional<QString> due;
    std::optional<Timestamp> dueDate;
    std::optional<Timestamp> askedBy;
    std::optional<qint64> timesAsked;
};

// A weight is kept with the card values it was computed from and stands
// while they are the same; every weight goes when an observed field the
// weighing read changes (the priority people, the relationships), or when
// the day or the time zone the due days were counted in is another. One per
// model, held by its core state and gone with it.
class NeedsYouScores : public QObject {
public:
    struct Weight {
        CardScoreInputs inputs;
        double score = 0;
    };

    // The model's own; made on first use. A count is a read of the model,
    // and keeping its weights does not change what the model holds.
    static NeedsYouScores& of(const AppModel& model);

    // Lets every weight go: the next count weighs each card afresh.
    void forget();

    // By place in `loops` at the last count; none for a card not weighed.
    std::vector<std::optional<Weight>> byPlace;
    // Armed on the fields the weighings read; the first change of any of
    // them drops `standing`.
    std::vector<std::shared_ptr<ChangeHandler>> watches;
    // Holds a value while the kept weights stand. A count that uses them
    // observes its generation, so what was kept from that count goes with
    // the weights.
    Kept<bool> standing{nullptr};
    // The day and the time zone the due weights were read for.
    QDate today;
    QString zone;
    // How many cards the last count weighed afresh.
    std::size_t weighedLastCount = 0;

  private:
    explicit NeedsYouScores(QObject* parent) : QObject(parent) {}
};

namespace list {

// The card values leadScoreWith reads (a value it comes to read goes into
// CardScoreInputs too), and whether a card still has the values `kept`.
CardScoreInputs scoreInputsOf(const Loop& loop);
bool sameScoreInputs(const CardScoreInputs& kept, const Loop& loop);

} // namespace list

} // namespace brx
