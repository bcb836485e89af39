#pragma once

// The first card of a new user's inbox: the first real reply the app found,
// with the reply it already wrote and nothing sent. The card only shows:
// the source's logo, who wrote, the title, why it is on the list, the reply
// and its stance; it has no buttons.
//   QuickFirstCard { card: <QuickFirstCardModel> }

#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The first card in list order that is a reply, not a sample, not marked
// new to the user, with a draft that is not blank and holds no bracketed
// placeholder the model left in it; none when no card qualifies.
std::optional<Loop> pickQuickFirstCard(const std::vector<Loop>& cards);

// What the card of one loop shows, read once as it is made.
class QuickFirstCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for the loop it shows")
    // The logo's asset, empty for none, and whether it is drawn in ink.
    Q_PROPERTY(QString logo READ logo CONSTANT)
    Q_PROPERTY(bool logoInk READ logoInk CONSTANT)
    Q_PROPERTY(QString counterpart READ counterpart CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Empty for none.
    Q_PROPERTY(QString reasonLine READ reasonLine CONSTANT)
    Q_PROPERTY(bool hasDraft READ hasDraft CONSTANT)
    Q_PROPERTY(QString draft READ draft CONSTANT)
    Q_PROPERTY(QString draftLabel READ draftLabel CONSTANT)
    // Empty for none.
    Q_PROPERTY(QString stance READ stance CONSTANT)
    Q_PROPERTY(bool stanceCommits READ stanceCommits CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    QuickFirstCardModel(const AppModel& model, const Loop& loop, QObject* parent = nullptr);

    QString logo() const { return logo_; }
    bool logoInk() const { return logoInk_; }
    QString counterpart() const { return counterpart_; }
    QString title() const { return title_; }
    QString reasonLine() const { return reasonLine_; }
    bool hasDraft() const { return draft_.has_value(); }
    QString draft() const { return draft_.value_or(QString()); }
    QString draftLabel() const;
    QString stance() const { return stance_; }
    bool stanceCommits() const { return stanceCommits_; }
    static QVariantMap layout();

  private:
    QString logo_;
    bool logoInk_ = false;
    QString counterpart_;
    QString title_;
    QString reasonLine_;
    std::optional<QString> draft_;
    QString stance_;
    bool stanceCommits_ = false;
};

} // namespace brx::capture
