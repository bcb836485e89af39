/*
 * Counts clipboard changes, and copies the whole X clipboard on a worker thread so that it can be
 * put back later. take() notes the change count and starts the thread, where ClipboardRead asks
 * the owner for its list of targets and then for each target in turn. The result is published in
 * one piece under the mutex; until then formats() and restore() find nothing. One deadline for the
 * owner's answers and one byte total span the whole read, and passing either gives up the entire
 * snapshot.
 */
#include "platform/Clipboard.h"

#include <QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>

namespace brx {

quint64 clipboardChangeCount() {
    static quint64 count = 0;
    static bool watching = false;
    if (!watching) {
        // `watching` stays false here, so a later call can still start counting once the GUI
        // application exists.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
        watching = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, QGuiApplication::clipboard(),
                         [](QClipboard::Mode mode) {
                             // The signal also fires for the mouse selection, which must not
                             // count.
                             if (mode == QClipboard::Clipboard) ++count;
                         });
    }
    return count;
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// xcb allocates replies and events with malloc, so they are released with free, not delete.
template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> XcbReply<T> xcbReply(T* p) { return XcbReply<T>(p, &std::free); }

// The 0 asks the server to create the atom if it doesn't exist yet. Each call waits for a full
// round trip.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const auto reply = xcbReply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray nameOfAtom(xcb_connection_t* c, xcb_atom_t a) {
    const auto reply = xcbReply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr));
    if (!reply) return {};
    // The name in the reply has no terminating zero, so its length must be passed along.
    return QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The next event that `wanted` accepts, or none once the deadline passed or
// the connection broke.
template <class Wanted> XcbReply<xcb_generic_event_t> waitForEvent(xcb_connection_t* c, SteadyClock::time_point deadline, Wanted wanted) {
    for (;;) {
        // The queue is emptied before poll(), because xcb may already have read events off the
        // socket, and poll() wouldn't wake for those. Events that `wanted` turns down are freed
        // and gone, so callers have to wait for things in the order they happen.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if (wanted(event)) return xcbReply(event);
            std::free(event);
        }
        if (xcb_connection_has_error(c)) return xcbReply<xcb_generic_event_t>(nullptr);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
        // Checked before poll(), for which a negative timeout means waiting without end.
        if (left <= 0) return xcbReply<xcb_generic_event_t>(nullptr);
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
}

// Reads the clipboard on its own connection; none when it did not finish
// within the limits.
class ClipboardRead {
  public:
    ClipboardRead() : deadline_(SteadyClock::now() + std::chrono::milliseconds(ClipboardSnapshot::kTimeLimitMs)) {}
    ~ClipboardRead() {
        // xcb_connect returns an object even when connecting failed, and that one has to be
        // released too.
        if (c_) xcb_disconnect(c_);
    }

    std::optional<std::vector<ClipboardSnapshot::Format>> run() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return std::nullopt;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        if (!screen) return std::nullopt;
        window_ = xcb_generate_id(c_);
        // Without this mask the server wouldn't report property changes, which carry the data sent
        // in parts.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // A window that is never shown: it only serves as the address to which the owner delivers
        // its answers.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        clipboard_ = internAtom(c_, "CLIPBOARD");
        property_ = internAtom(c_, "BRENVIX_CLIPBOARD_COPY");
        incr_ = internAtom(c_, "INCR");
        const xcb_atom_t targets = internAtom(c_, "TARGETS");

        // No owner: an empty clipboard, which is a snapshot too.
        const auto owner = xcbReply(xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
        if (!owner) return std::nullopt;
        if (owner->owner == XCB_WINDOW_NONE) return std::vector<ClipboardSnapshot::Format>{};

        const std::optional<QByteArray> offered = convert(targets);
        if (!offered) return std::nullopt;
        // The answer is an array of 4-byte atoms: 24 bytes give 6 targets.
        std::vector<xcb_atom_t> list(std::size_t(offered->size()) / sizeof(xcb_atom_t));
        std::memcpy(list.data(), offered->constData(), list.size() * sizeof(xcb_atom_t));

        // These are questions or commands to the owner rather than formats. Asking for DELETE, for
        // instance, would tell it to delete the selected content.
        static const QByteArray skipped[] = {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "DELETE",
                                             "INSERT_PROPERTY", "INSERT_SELECTION"};
        std::vector<ClipboardSnapshot::Format> formats;
        for (const xcb_atom_t target : list) {
            const QByteArray name = nameOfAtom(c_, target);
            if (name.isEmpty() || std::find(std::begin(skipped), std::end(skipped), name) != std::end(skipped))
                continue;
            std::optional<QByteArray> data = convert(target);
            if (!data) return std::nullopt; // late or too large: no snapshot
            formats.emplace_back(name, std::move(*data));
        }
        return formats;
    }

  private:
    // The clipboard's data of `target`; none when it came late, did not
    // come, or passed the size limit.
    std::optional<QByteArray> convert(xcb_atom_t target) {
        // Every answer goes into the same property, so what an earlier one left there is removed
        // first.
        xcb_delete_property(c_, window_, property_);
        xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        // waitForEvent only reads; unsent requests would stay in xcb's buffer and the owner would
        // never see them.
        xcb_flush(c_);
        const auto event = waitForEvent(c_, deadline_, [](xcb_generic_event_t* e) {
            // The top bit marks events sent by another client, as the owner's answer is, so it is
            // masked off before comparing.
            return (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        });
        if (!event) return std::nullopt;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify->property == XCB_ATOM_NONE) return QByteArray(); // refused: the format is left empty
        xcb_atom_t type = XCB_ATOM_NONE;
        std::optional<QByteArray> data = takeProperty(&type);
        // INCR as the type announces data in parts. takeProperty has deleted that marker by now,
        // which is the owner's signal to send the first part; reading each part asks for the next
        // in the same way.
        if (!data || type != incr_) return data;
        // Sent in parts: each new value of the property is the next part,
        // an empty one the end.
        QByteArray whole;
        for (;;) {
            const auto change = waitForEvent(c_, deadline_, [this](xcb_generic_event_t* e) {
                if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                // Our own deletions raise property events as well; only a new value is a part.
                return p->window == window_ && p->atom == property_ && p->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!change) return std::nullopt;
            std::optional<QByteArray> part = takeProperty(&type);
            if (!part) return std::nullopt;
            if (part->isEmpty()) return whole;
            whole += *part;
            if (!count(part->size())) return std::nullopt;
        }
    }

    // Reads and deletes the property; none when it passes the size limit.
    std::optional<QByteArray> takeProperty(xcb_atom_t* type) {
        // The length is in 4-byte units. With nothing read yet it is 16777216 / 4 + 1 = 4194305,
        // just over what is allowed, so data that is too large shows up without being fetched
        // whole. total_ can't exceed the limit here, since passing it ends the read.
        const std::uint32_t longs = std::uint32_t((ClipboardSnapshot::kMaxBytes - total_) / 4 + 1);
        const auto reply = xcbReply(xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, longs), nullptr));
        if (!reply) return std::nullopt;
        *type = reply->type;
        if (reply->bytes_after > 0) return std::nullopt;
        const int length = xcb_get_property_value_length(reply.get());
        QByteArray data(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        // An INCR marker holds just a size hint, so its bytes don't count.
        if (reply->type != incr_ && !count(length)) return std::nullopt;
        return data;
    }

    bool count(qint64 bytes) {
        total_ += bytes;
        return total_ <= ClipboardSnapshot::kMaxBytes;
    }

    const SteadyClock::time_point deadline_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    qint64 total_ = 0;
};

} // namespace

// Being nested gives it access to the private members. publish() is the only writer of formats_; a
// failed read publishes none, which looks the same as one still running.
struct ClipboardSnapshot::Reader {
    static void publish(ClipboardSnapshot& snapshot, std::optional<std::vector<Format>> formats) {
        std::lock_guard lock(snapshot.mutex_);
        snapshot.formats_ = std::move(formats);
    }
};

std::shared_ptr<ClipboardSnapshot> ClipboardSnapshot::take() {
    // The count is taken before reading starts, so a change during the read leaves the snapshot
    // with an outdated count.
    std::shared_ptr<ClipboardSnapshot> snapshot(new ClipboardSnapshot(clipboardChangeCount()));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return snapshot;
    // The thread shares ownership of the snapshot, so the caller may drop it before the read ends.
    std::thread([snapshot] {
        ClipboardRead read;
        Reader::publish(*snapshot, read.run());
    }).detach();
    return snapshot;
}

std::shared_ptr<ClipboardSnapshot> ClipboardSnapshot::of(std::vector<Format> formats, quint64 changeCount) {
    std::shared_ptr<ClipboardSnapshot> snapshot(new ClipboardSnapshot(changeCount));
    Reader::publish(*snapshot, std::move(formats));
    return snapshot;
}

std::optional<std::vector<ClipboardSnapshot::Format>> ClipboardSnapshot::formats() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can use it while the worker publishes.
    return formats_;
}

bool ClipboardSnapshot::restore() const {
    const std::optional<std::vector<Format>> read = formats();
    if (!read || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard was empty when read, so putting it back means clearing it.
    if (read->empty()) {
        clipboard->clear(QClipboard::Clipboard);
        return true;
    }
    // All formats go into one object, since each setMimeData replaces the whole content. Names
    // without a slash other than UTF8_STRING, such as STRING, are not put back.
    auto* data = new QMimeData;
    for (const auto& [name, bytes] : *read) {
        // Qt offers the X text targets for text/plain itself.
        if (name == "UTF8_STRING") data->setText(QString::fromUtf8(bytes));
        else if (name.contains('/')) data->setData(QString::fromLatin1(name), bytes);
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

} // namespace brx
