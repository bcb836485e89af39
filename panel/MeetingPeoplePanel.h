#pragma once

// The people of the open meeting, beside its work in the main window: each
// attendee with the last mail exchanged and a way to their page, then the
// Drive files shared with the outside attendees. The lines and files come
// when the work's look-ups have filled their tables. Above the card, the
// sky band of a day column, following the model's clock.

#include "day/ColumnSky.h"
#include "model/records/Meeting.h"
#include "foundation/Url.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

class MeetingPeoplePanelView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window for the open meeting")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    // One map per attendee, in the meeting's order: name, line (the last
    // mail, or ""), help.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString filesHeading READ filesHeading CONSTANT)
    // One map per file: text ("name · kind").
    Q_PROPERTY(QVariantList files READ files NOTIFY changed)
    Q_PROPERTY(QString fileHelp READ fileHelp CONSTANT)
    // The sky band at the top of the panel, as a day column draws it.
    Q_PROPERTY(brx::ColumnSkyView* sky READ sky CONSTANT)

  public:
    explicit MeetingPeoplePanelView(AppModel& model, QObject* parent = nullptr);

    void setMeeting(const std::optional<Meeting>& meeting);

    QString heading() const { return QStringLiteral("Who's coming"); }
    QVariantList people() const { return people_; }
    QString pageTitle() const { return QStringLiteral("Page"); }
    QString filesHeading() const { return QStringLiteral("Files you share"); }
    QVariantList files() const { return files_; }
    QString fileHelp() const { return QStringLiteral("Open it in Google Drive"); }
    ColumnSkyView* sky() const { return sky_; }

    Q_INVOKABLE void openPerson(int index);
    Q_INVOKABLE void openFile(int index);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::optional<Meeting> meeting_;
    QVariantList people_;
    QVariantList files_;
    std::vector<Url> links_;
    ColumnSkyView* sky_;
};

} // namespace brx
