#pragma once

// The one keyboard scheme of the lists: the arrow keys (or J and K) walk the
// rows, Return opens the picked row, Escape leaves. The list owns its row
// ids, the picked id and what opening and leaving mean; the keys only turn
// presses into those three operations. A page without rows gives an empty
// order, so only Escape acts there.
//   RowKeys { id: keys; order: page.rowIds; picked: page.picked
//             onPickedChanged: page.picked = picked; onOpen: (id) => page.open(id); onBack: page.back() }
//   RowKeysScope { keys: keys; ... the list ... }

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

namespace rowkeys {

// One key press as the window delivers it: Qt's key code, the text it types,
// the modifiers held (Qt::KeyboardModifiers) and whether it is an auto-repeat.
struct Press {
    int key = 0;
    QString text;
    int modifiers = 0;
    bool autoRepeat = false;
};

// What a press does: whether it stops here, the id to pick (also when it is
// the one picked already), the id to open, and whether to leave.
struct Outcome {
    bool handled = false;
    std::optional<QString> pick;
    std::optional<QString> open;
    bool back = false;
    std::optional<QString> menu;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// What one press asks of a list, before the list's rows are looked at.
enum class Step { none, down, up, open, back, menu };

// The keys:
// - Escape (going down or repeating): leave; always handled.
// - Down and Up arrows (also repeating, whatever modifiers are held): move,
//   handled unless the order is empty.
// - "j" and "k" as typed (lowercase only, never repeating, not with Ctrl,
//   Alt or Meta held, so Ctrl+J reaches its own shortcut): move down, up.
// - Return or Enter (also repeating): open the picked row, handled only
//   when it is in the order.
// - the Menu key, or Shift+F10: the picked row's menu, handled only when
//   the picked row is in the order (the keyboard's way to a row's menu).
// Moves start from the first occurrence of the picked id and stop at the
// ends; with nothing picked (or a picked id not in the order) Down picks the
// first row and Up the last.
Outcome handle(const QStringList& order, const QString& picked, const Press& press);
// The step a press asks for, by the keys above; lists that keep their own
// rows (not a list of ids) act on it themselves.
Step stepOf(const Press& press);

} // namespace rowkeys

// The order of the meetings page's rows: "up:" and each coming-up id, then
// "live" while a meeting is live, then the earlier ids, then each day's ids.
QStringList meetingRowOrder(const QStringList& comingUp, bool live, const QStringList& earlier,
                            const std::vector<QStringList>& days);

// The keys of one list for the views. `picked` is the list's picked id
// (empty: nothing picked); a move writes it and emits `pickedChanged`, which
// the list takes back into its own state.
class RowKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList order READ order WRITE setOrder NOTIFY orderChanged)
    Q_PROPERTY(QString picked READ picked WRITE setPicked NOTIFY pickedChanged)

  public:
    using QObject::QObject;

    QStringList order() const { return order_; }
    void setOrder(const QStringList& order);
    QString picked() const { return picked_; }
    void setPicked(const QString& picked);

    // Handles one key press; true when it stops here.
    //   Keys.onPressed: (event) => event.accepted = keys.press(event.key, event.text, event.modifiers, event.isAutoRepeat)
    Q_INVOKABLE bool press(int key, const QString& text, int modifiers, bool autoRepeat);

  signals:
    void orderChanged();
    void pickedChanged();
    void open(const QString& id);
    void back();
    // The Menu key (or Shift+F10) on the picked row.
    void menuRequested(const QString& id);

  private:
    QStringList order_;
    QString picked_;
};

// The one-line hint under a list: a text on the left, the Escape key cap and
// the word for leaving on the right. Its layout numbers for the view.
class RowKeysHintLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double padX READ padX CONSTANT)
    Q_PROPERTY(double padY READ padY CONSTANT)
    Q_PROPERTY(double keySpacing READ keySpacing CONSTANT)
    Q_PROPERTY(double fontSize READ fontSize CONSTANT)
    Q_PROPERTY(QString escapeKey READ escapeKey CONSTANT)

  public:
    using QObject::QObject;
    double spacing() const { return 12; }
    double padX() const { return 12; }
    double padY() const { return 7; }
    double keySpacing() const { return 4; }
    double fontSize() const; // the caption font, 11.5
    QString escapeKey() const { return QStringLiteral("esc"); }
};

} // namespace brx
