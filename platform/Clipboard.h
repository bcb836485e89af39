#pragma once

// The desktop clipboard.

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

// Replaces everything the clipboard holds, in every format, by `text` as plain
// text. Does nothing in a program without a GUI application.
void copyTextToClipboard(const QString& text);

// The MIME type that tells clipboard managers to keep no history of what is
// copied (KDE's and others honour it), and its value for a secret.
inline constexpr char kPasswordManagerHint[] = "x-kde-passwordManagerHint";
inline constexpr char kPasswordManagerSecret[] = "secret";

// As copyTextToClipboard, for a text that holds a secret: marked with the
// hint above. The text is never logged.
void copySecretToClipboard(const QString& text);

// How many times the clipboard changed (its owner or what it holds), this
// program's own copies included, since the first call, which starts
// counting. Zero without a GUI application. Main thread.
quint64 clipboardChangeCount();

// A copy of everything the clipboard held at one moment, to put back later.
// It is read off the main thread, on a connection to the X server of its
// own, so that a clipboard owner that is slow to answer, or a large image,
// never holds up the program: each offered format with its bytes, at most
// 16 MB in all, within 2 s. A copy that passes either limit is not kept.
class ClipboardSnapshot {
  public:
    static constexpr int kTimeLimitMs = 2000;
    static constexpr qint64 kMaxBytes = qint64(16) << 20;

    // One format: its X target name (a MIME type, or a name such as
    // "UTF8_STRING") and its bytes.
    using Format = std::pair<QByteArray, QByteArray>;

    // Starts reading the clipboard now. Main thread.
    static std::shared_ptr<ClipboardSnapshot> take();
    // A snapshot already read, for tests.
    static std::shared_ptr<ClipboardSnapshot> of(std::vector<Format> formats, quint64 changeCount);

    // The formats once they were read whole and in time; none while reading
    // and when the read failed or passed a limit. Any thread.
    std::optional<std::vector<Format>> formats() const;
    // The clipboard's change count when the snapshot was taken: a snapshot
    // is of the clipboard as it is only while the count is the same.
    quint64 changeCount() const { return changeCount_; }
    // Puts the formats back on the clipboard; false when there is nothing
    // read to put back. Main thread.
    bool restore() const;

    struct Reader; // the worker's side

  private:
    explicit ClipboardSnapshot(quint64 changeCount) : changeCount_(changeCount) {}
    const quint64 changeCount_;
    mutable std::mutex mutex_;
    std::optional<std::vector<Format>> formats_;
};

} // namespace brx
