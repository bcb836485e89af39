#pragma once

// The work a press started on an item (or on an account) that has not ended
// yet. One set per model, owned by it: while a key is held here a second
// press on the same key starts nothing, so one press makes one action
// however fast the presses come (a double click, a click and Ctrl+Return in
// the same turn of the event loop). A key is held by an Entry and leaves
// when that Entry goes: when the work ends, fails, throws or is cancelled.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>

namespace brx {

class AppModel;

class ActionsInFlight : public QObject {
    Q_OBJECT

  public:
    // Holds one key in the set for as long as it lives; moved, never copied.
    class Entry {
      public:
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&& other) noexcept;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();

      private:
        friend class ActionsInFlight;
        Entry(ActionsInFlight* set, QString key);
        void release();

        QPointer<ActionsInFlight> set_;
        QString key_;
    };

    // The model's set, made on first use as a child of the model (and so
    // dropped with it).
    static ActionsInFlight& of(AppModel& model);
    // Whether `key` is in flight in the model's set; false while none was
    // made.
    static bool holds(const AppModel& model, const QString& key);

    // Enters `key`: none when it is in flight already.
    std::optional<Entry> enter(const QString& key);
    bool contains(const QString& key) const { return keys_.contains(key); }

  signals:
    // A key entered or left the set.
    void changed();

  private:
    explicit ActionsInFlight(AppModel& model);
    void leave(const QString& key);

    QSet<QString> keys_;
};

} // namespace brx
