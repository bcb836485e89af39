#pragma once

// The quiet line above the list after the app has updated itself: the
// version it now runs, a button to the what's-new page and one that puts the
// line away. The review action of the policy notice (panel/PolicyNotice.h),
// which stands in the same place, is here too.

#include "foundation/Url.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {

class AppModel;

namespace list {

// The what's-new page: "/whats-new" on the service's web site (the service
// address without the "api." of its host), always over https. None when
// the address names no host.
std::optional<QUrl> whatsNewPage(const Url& serviceAddress);

// The line shows while the app was just updated and the policy notice is
// not due.
bool updatedNoteShown(const AppModel& model);

// Opens the what's-new page in the browser and clears the note (also when
// no browser took the page).
void openWhatsNew(AppModel& model);
// Clears the note.
void putUpdatedNoteAway(AppModel& model);
// Opens the settings at the data-sharing sheet of the accounts tab, through
// `openSettings`.
void reviewDataSharing(AppModel& model, const std::function<void()>& openSettings);

} // namespace list

// The note's words and actions for QML:
//   UpdatedNote { note: <UpdatedNoteModel> }
class UpdatedNoteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString whatsNewTitle READ whatsNewTitle CONSTANT)
    Q_PROPERTY(QString whatsNewHelp READ whatsNewHelp NOTIFY changed)
    Q_PROPERTY(QString putAwaySymbol READ putAwaySymbol CONSTANT)
    Q_PROPERTY(QString putAwayHelp READ putAwayHelp CONSTANT)

  public:
    explicit UpdatedNoteModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const;
    // "Updated to Brenvix " and the version.
    QString title() const;
    QString symbol() const { return QStringLiteral("sparkles"); }
    QString whatsNewTitle() const { return QStringLiteral("What's new"); }
    // "See what changed, on " and the service's web host.
    QString whatsNewHelp() const;
    QString putAwaySymbol() const { return QStringLiteral("xmark"); }
    QString putAwayHelp() const { return QStringLiteral("Put this away"); }

    Q_INVOKABLE void openWhatsNew();
    Q_INVOKABLE void putAway();

  signals:
    void changed();

  private:
    AppModel& model_;
    // The version last shown: the note keeps its words while it fades out.
    QString version_;
};

} // namespace brx
