#pragma once

// The add field at the top of the to-do window: what the user types (kept
// here, so it outlives the view), the add on Return read and carried out the
// way quick add reads and quietly adds its line (people, due words and
// repeats), and the short confirmation shown for two seconds after.
// An add that did not run says nothing and puts the line back.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

class TodoAddFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the to-do window")
    Q_PROPERTY(QString line READ line WRITE setLine NOTIFY lineChanged)
    Q_PROPERTY(QString said READ said NOTIFY saidChanged)
    // The words of the last confirmation, kept after it goes so that they
    // fade out.
    Q_PROPERTY(QString saidWords READ saidWords NOTIFY saidChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)

  public:
    explicit TodoAddFieldModel(AppModel& model, QObject* parent = nullptr);

    QString line() const { return line_; }
    void setLine(const QString& line);
    QString said() const { return said_; }
    QString saidWords() const { return saidWords_; }
    static QString placeholder() { return QStringLiteral("Add a to-do"); }
    static QString hint();

    // Return: adds the line, unless it reads as nothing to add (no letter),
    // which stays in the field.
    Q_INVOKABLE void submit();
    // Escape: the line is dropped.
    Q_INVOKABLE void discard() { setLine(QString()); }

    // How an add of `typed` ended: `said` is its confirmation, empty when
    // it did not run.
    void confirm(const QString& typed, const QString& said);

    // Seconds a confirmation stays.
    static constexpr double kSaidSeconds = 2;

  signals:
    void lineChanged();
    void saidChanged();

  private:
    void setSaid(const QString& said);

    AppModel& model_;
    QString line_;
    QString said_;
    QString saidWords_;
};

} // namespace brx::list
