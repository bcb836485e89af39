#pragma once

// The one transient line at the bottom of a simple-look page: the sending
// line of an item whose send can still be stopped (what goes out, with Undo
// and Ctrl+Z), or the latest toast (its text, its offer, and Undo when the
// action can be taken back). It also keeps the moment a sending line
// covered the toasts, so that a toast hidden meanwhile comes back for its
// whole lifetime once the line ends.
//   SimpleToast { toast: <SimpleToastModel> }   // windows/qml/SimpleToast.qml

#include "foundation/Timestamp.h"
#include "list/ListNotices.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {
class AppModel;
}

namespace brx::windows {

// What the row shows, worked out from the line.
struct SimpleToastRow {
    enum class Kind { none, sending, done };
    Kind kind = Kind::none;
    QString text;
    // The row's identity: the toast's id, or "sending:" and the item's id.
    QString identity;
    bool showsUndo = false;
    std::optional<QString> offerTitle;
    QString offerHelp;
    QString undoHelp;
    double leading = 16;
    double trailing = 16;
    friend bool operator==(const SimpleToastRow&, const SimpleToastRow&) = default;
};

// The row for `line`: nothing without one, and nothing for a sending line
// the page does not show (`showsSending` false) or whose item has left the
// list.
SimpleToastRow simpleToastRow(const AppModel& model, const std::optional<list::SimpleToastLine>& line,
                              bool showsSending);

// The sending line's Undo help: "Stop it before it goes, and keep the
// draft", three spaces, "Ctrl+Z".
QString sendingUndoHelp();

class SimpleToastModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that shows it")

    Q_PROPERTY(bool showsSending READ showsSending WRITE setShowsSending NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    // The item whose send the line counts down, whether or not it is drawn.
    Q_PROPERTY(QString sendingId READ sendingId NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString identity READ identity NOTIFY changed)
    Q_PROPERTY(bool showsUndo READ showsUndo NOTIFY changed)
    Q_PROPERTY(bool showsOffer READ showsOffer NOTIFY changed)
    Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY changed)
    Q_PROPERTY(QString offerHelp READ offerHelp NOTIFY changed)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT)
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY changed)
    Q_PROPERTY(double leading READ leading NOTIFY changed)
    Q_PROPERTY(double trailing READ trailing NOTIFY changed)
    Q_PROPERTY(double bottomGap READ bottomGap CONSTANT)
    Q_PROPERTY(QColor buttonInk READ buttonInk CONSTANT)

  public:
    explicit SimpleToastModel(AppModel& model, QObject* parent = nullptr);

    bool showsSending() const { return showsSending_; }
    void setShowsSending(bool on);
    bool shown() const { return row_.kind != SimpleToastRow::Kind::none; }
    bool sending() const { return row_.kind == SimpleToastRow::Kind::sending; }
    QString sendingId() const { return sendingId_; }
    QString text() const { return row_.text; }
    QString identity() const { return row_.identity; }
    bool showsUndo() const { return row_.showsUndo; }
    bool showsOffer() const { return row_.offerTitle.has_value(); }
    QString offerTitle() const { return row_.offerTitle.value_or(QString()); }
    QString offerHelp() const { return row_.offerHelp; }
    static QString undoTitle() { return QStringLiteral("Undo"); }
    QString undoHelp() const { return row_.undoHelp; }
    double leading() const { return row_.leading; }
    double trailing() const { return row_.trailing; }
    // The item pane keeps the line this far above its bottom edge.
    static double bottomGap() { return 84; }
    static QColor buttonInk() { return QColor::fromRgbF(0.62f, 0.83f, 0.90f); }

    // When the sending line appeared, by the model's clock; none while the
    // line is not a sending line (for tests).
    std::optional<Timestamp> countdownFrom() const { return countdownFrom_; }

    // Undo: on the sending line stops the send and keeps the draft (the
    // usage event "undone" only when it did stop it); on a toast takes the
    // action back.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void acceptOffer();
    // Ctrl+Z: the sending line's Undo; answers whether there was one.
    Q_INVOKABLE bool undoKey();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    bool showsSending_ = true;
    std::optional<list::SimpleToastLine> line_;
    SimpleToastRow row_;
    std::optional<Timestamp> countdownFrom_;
    QString sendingId_;
};

} // namespace brx::windows
