#pragma once

// What every local listener of the program (the hook server, each loopback
// sign-in, the single-instance socket) allows one client. Any local program
// can connect to them, so none may run the process out of file descriptors
// or memory, keep a connection open for nothing, or reach them through a web
// page that renamed its host to 127.0.0.1 (DNS rebinding).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QLocalSocket;
class QObject;
class QTcpServer;
class QTcpSocket;

namespace brx {

class Clock;

struct ListenerLimits {
    // Connections open at once; one more is closed as soon as it comes.
    int connections = 128;
    // Seconds from a connection's start until its request is whole; past
    // that it is closed without an answer.
    double readSeconds = 10;
    // The request line and the headers with the blank line after them (or a
    // line-based request's one line); more is refused.
    qsizetype headBytes = 64 * 1024;
    // The body (its Content-Length); more is refused.
    qsizetype bodyBytes = 1024 * 1024;
};

// Listens on 127.0.0.1 only, at `port` (0: a free one the system picks), with
// room in the system's queue for a burst of connections: a client that finds
// the queue full tries again only a second later. False when it cannot.
bool listenOnLoopback(QTcpServer& server, quint16 port);

// File descriptors no listener takes: what saving, reading and starting a
// child process need while a flood of connections is on.
inline constexpr int kSpareDescriptors = 64;

// The file descriptors the program holds now (those in /proc/self/fd); none
// when they cannot be counted, which happens when not one is left.
std::optional<int> openDescriptors();

// True when the program holds so many descriptors that fewer than
// kSpareDescriptors are left below the open-files limit (and when they cannot
// be counted). Each is counted, whatever its number: the newest socket's
// number says nothing of the descriptors above it.
bool descriptorsRunLow();

// Admits the connections of one listener: counts those open, closes one past
// the cap or when descriptors run low, and closes one whose request is not
// whole (`finished` does not hold) by the read deadline.
class ConnectionGate {
  public:
    ConnectionGate(Clock& clock, ListenerLimits limits);

    // False when `socket` was closed (it is deleted later); else it is
    // counted until it is destroyed (or released) and its deadline runs.
    bool admit(QTcpSocket* socket, std::function<bool()> finished);
    bool admit(QLocalSocket* socket, std::function<bool()> finished);
    // Stops counting the admitted `socket`: its request is whole and waits
    // on its answer, which may take as long as the user does. Nothing for a
    // socket released already.
    static void release(QObject* socket);

    int open() const { return *open_; }
    const ListenerLimits& limits() const { return limits_; }

  private:
    bool admit(QIODevice* socket, const std::function<void()>& abort, std::function<bool()> finished);

    Clock& clock_;
    ListenerLimits limits_;
    // Shared with the sockets' watchers, which may outlive the gate.
    std::shared_ptr<int> open_ = std::make_shared<int>(0);
};

// One HTTP request as its handler reads it.
struct HTTPRequest {
    // The first word of the request line as sent (case kept).
    QString method;
    // The target's percent-decoded path; "/" when the target is no URL path.
    QString path;
    // The target's query items, decoded ("+" stays "+"); an item without a
    // value is ""; the last of a repeated name holds.
    QHash<QString, QString> query;
    // Names lower-cased; values without the blanks and tabs around them; the
    // last of a repeated name holds.
    QHash<QString, QString> headers;
    // Exactly Content-Length bytes.
    QByteArray body;

    std::optional<QString> header(const char* lowerCaseName) const;
    std::optional<QString> queryItem(const char* name) const;
};

// What a handler answers; sent whole, and the connection closes after it.
struct HTTPResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;

    QByteArray serialized() const;
};

// Reads one HTTP request sent to a listener on 127.0.0.1:`port` as its bytes
// come, looking at each byte once: the end of the head is searched for only
// in what came since the last search, and the head is read once, when it is
// whole. A head is refused when its Host is not "127.0.0.1:<port>" or
// "localhost:<port>": a browser sends a page's own host name there, so a page
// that made its name point here is turned away. Requests no client of ours
// sends are malformed and end at once: a line ended by LF alone or holding a
// CR of its own, a head that is not UTF-8, a line after the request line that
// is no header field ("name: value", the name a token), a Content-Length that
// is not a plain number or differs from another, a body sent in chunks
// (Transfer-Encoding).
class LocalRequest {
  public:
    enum class Verdict { more, whole, malformed, wrongHost, headTooLarge, bodyTooLarge };

    LocalRequest(const ListenerLimits& limits, quint16 port);

    // How many bytes to read next: no more than the caps can still take.
    qint64 wanted() const;
    // Takes the next bytes (at most `wanted()`) and tells what the request
    // is now; once it is anything but `more` it stays so.
    Verdict take(const QByteArray& chunk);
    // Reads what `socket` holds, at most what the caps can still take.
    Verdict takeFrom(QIODevice& socket);
    bool finished() const { return verdict_ != Verdict::more; }

    // The request line's target ("/path?query"), once the head is read.
    const QByteArray& target() const { return target_; }
    // The whole request, once `take` said `whole`; bytes after its body are
    // never part of it.
    HTTPRequest request() const;

    // The status that refuses a request of `verdict` (400, 403, 413, 431).
    static int refusal(Verdict verdict);

  private:
    Verdict readHead();

    qsizetype headBytes_;
    qsizetype bodyBytes_;
    QByteArray host_;
    QByteArray bytes_;
    qsizetype searched_ = 0;
    qsizetype headEnd_ = -1;
    qint64 bodyLength_ = 0;
    QByteArray target_;
    Verdict verdict_ = Verdict::more;
};

// The bytes of a whole HTTP answer that closes its connection.
QByteArray localAnswer(int status, const QByteArray& contentType = "text/plain; charset=utf-8",
                       const QByteArray& body = {});

// Who listens on 127.0.0.1 (or every IPv4 address) at `port`, as the system's
// table of TCP sockets (/proc/net/tcp) tells: the user id of the listening
// socket's owner; nothing when no listener is found there. `table` stands in
// for the file's text in tests.
std::optional<uint> loopbackListenerOwner(quint16 port, std::optional<QByteArray> table = std::nullopt);

} // namespace brx
