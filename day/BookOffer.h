#pragma once

// The small pieces the day book's views place: the offer that opens the book
// ("Today's page"), the heading of a section of its pages, and the pill with
// the streak words or the clear-day mark. The offer's words and action are
// here; BookOffer, BookHeading and BrenvixPill in day/qml draw them with the
// measures of bookPiecesLayout.

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The offer's help: what the book holds, with the week when `weekReview`,
// and the book's shortcut as the bound key sequence writes it natively.
QString bookOfferHelp(bool weekReview);

// Opens the book on its default page: the command palette and the person
// page close first.
void openBook(AppModel& model);

// The measures of the offer, the heading and the pill, in points: text
// sizes are base sizes of the scaled glass font.
QVariantMap bookPiecesLayout();

// The offer for QML. Its help follows the week review.
class BookOfferModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list that shows the offer")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit BookOfferModel(AppModel& model, QObject* parent = nullptr);

    QString title() const;
    QString symbol() const;
    QString help() const { return help_; }
    QVariantMap layout() const { return bookPiecesLayout(); }

    void refresh();
    Q_INVOKABLE void open();

  signals:
    void changed();

  private:
    AppModel& model_;
    QString help_;
    SoonOnce refreshSoon_;
    std::shared_ptr<ChangeHandler> tracking_;
};

} // namespace brx::day
