#pragma once

// The user defaults: small typed values by key that outlive the run, kept in
// one JSON file, $XDG_CONFIG_HOME/Brenvix/defaults.json (folder 0700, file
// 0600), written whole and atomically on every change.
//
// The file is one JSON object from key to value:
//   true / false            a Boolean
//   a number                a number (an integer when it is whole)
//   "text"                  text
//   {"data": "<Base64>"}    data: bytes kept exactly as they were given
// The settings document is stored as data, so its bytes come back exactly as
// written, whatever they hold. Any other JSON value under a key reads as a
// value of another type.
//
// Every call reads the file again under one process-wide lock, so separate
// UserDefaults objects (and threads) agree. A value set soon (setSoon) is
// read back at once by every UserDefaults of its file in the process, and
// written to the file on a worker thread. A file that is not a JSON object
// (or not a regular file, or far too large to be one of ours) is moved aside
// unread as "defaults-unreadable-<seconds>.json" (0600) and logged, never
// written over; one that cannot be read at all is left alone, reads give no
// value and writes are refused.

#include <QByteArray>
#include <QString>
#include <expected>
#include <utility>
#include <variant>
#include <vector>

namespace brx {

// Why a read gives no value: nothing is stored under the key, or what is
// stored there is of another type.
enum class DefaultsMiss { noValue, otherType };

template <class T> using DefaultsRead = std::expected<T, DefaultsMiss>;

using DefaultsValue = std::variant<bool, qint64, double, QString, QByteArray>;

class UserDefaults {
  public:
    explicit UserDefaults(QString filePath);

    // $XDG_CONFIG_HOME/Brenvix/defaults.json; empty when the system gives no
    // configuration folder.
    static QString standardFilePath();
    static UserDefaults standard();

    const QString& filePath() const { return path_; }
    // The folder of the file, where copies set aside go too.
    QString folder() const;

    DefaultsRead<DefaultsValue> value(const QString& key) const;
    DefaultsRead<bool> boolValue(const QString& key) const;
    // A whole number in range; 5.0 reads as 5, 5.5 as another type.
    DefaultsRead<qint64> integerValue(const QString& key) const;
    DefaultsRead<double> doubleValue(const QString& key) const;
    DefaultsRead<QString> textValue(const QString& key) const;
    DefaultsRead<QByteArray> dataValue(const QString& key) const;

    // Each write reads the file, changes it and writes it back whole; false
    // (and logged) when it could not be written, the file then staying as it
    // was. A number that is not finite cannot be stored.
    bool set(const QString& key, const DefaultsValue& value);
    // Several keys in one write, in order.
    bool set(const std::vector<std::pair<QString, DefaultsValue>>& values);
    bool remove(const QString& key);
    // Sets `key` for the process at once and writes the file on a worker
    // thread (on the main thread while the start is held, once it is over:
    // platform/AfterStart.h), so that the caller does not wait for the
    // disk: every read of this file in the process sees the value from now
    // on, and a later set() or remove() of the key wins over it. False
    // (storing nothing) when there is no file to write or the number is not
    // finite; a write that fails is logged and the value stays for the
    // process.
    bool setSoon(const QString& key, const DefaultsValue& value);
    // Returns once every value set soon is in its file (or failed to be):
    // waits for the worker's writes and writes those still held for the end
    // of the start. The program's quit calls it.
    static void waitForWrites();
    // Removes every value: the file goes. True when no file is left.
    bool clear();

    // Keeps a copy of bytes that could not be used, as
    // "<label>-unreadable-<seconds>.json" in folder() (0600), never replacing
    // a file there; when a copy with the same bytes is there already, that one
    // is given. Gives the copy's file name, or why it could not be made.
    std::expected<QString, QString> setAside(const QString& label, const QByteArray& bytes) const;

  private:
    QString path_;
};

} // namespace brx
