#pragma once

// The two one-line views of a source problem (QML: SourceHealthLine,
// SyncProblemLine): the failing sources with a button that fixes or retries
// the oldest failure, and why the list is not syncing with the phone with a
// button that syncs again.

#include "foundation/SoonOnce.h"
#include "model/SourceFreshness.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// What the source health line draws; `shown` false: nothing, no space.
struct SourceHealthLineTexts {
    bool shown = false;
    QString text;
    // Empty: no button.
    QString action;
    QString actionHelp;
    // The line read out as one: the text, then the button's title.
    QString spoken;
    ErrorSource source{};
    bool operator==(const SourceHealthLineTexts&) const = default;
};
SourceHealthLineTexts sourceHealthLineTexts(const std::optional<SourceProblemSummary>& summary);

// The summary of the model's failing sources, with the list's fix labels.
std::optional<SourceProblemSummary> sourceProblemSummary(const AppModel& model);

class SourceHealthLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QString actionHelp READ actionHelp NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    explicit SourceHealthLineModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return texts_.shown; }
    QString text() const { return texts_.text; }
    QString action() const { return texts_.action; }
    QString actionHelp() const { return texts_.actionHelp; }
    QString spoken() const { return texts_.spoken; }
    // A Google sign-in runs: the button waits for it rather than starting a
    // second one in the browser.
    bool busy() const;
    QString symbol() const { return QStringLiteral("exclamationmark.circle"); }
    double spacing() const { return 5; }

    // Fixes the oldest failure (nothing while busy).
    Q_INVOKABLE void fix();

    // What the button runs; the default is ui::fixSourceProblem with the
    // settings window as the way into Settings. Tests count.
    std::function<void(const ErrorSource&)> fixSource;

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    SourceHealthLineTexts texts_;
    bool busy_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

class SyncProblemLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QString retryTitle READ retryTitle CONSTANT)
    Q_PROPERTY(QString retryHelp READ retryHelp CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    explicit SyncProblemLineModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return !text_.isEmpty(); }
    QString text() const { return text_; }
    // The sync problem's reason while one is set, else the text.
    QString help() const { return help_; }
    QString retryTitle() const { return QStringLiteral("Retry"); }
    QString retryHelp() const { return QStringLiteral("Sync with your iPhone again now"); }
    double spacing() const { return 5; }

    Q_INVOKABLE void retry();

    // What "Retry" runs; the default starts the sync with the service again.
    std::function<void()> syncNow;

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString text_;
    QString help_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::list
