#include "platform/LocalListener.h"

#include "foundation/Clock.h"

#include <QFile>
#include <QHostAddress>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <dirent.h>
#include <optional>
#include <sys/resource.h>

namespace brx {

bool listenOnLoopback(QTcpServer& server, quint16 port) {
    server.setListenBacklogSize(1024);
    return server.listen(QHostAddress::LocalHost, port);
}

std::optional<int> openDescriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return std::nullopt;
    int count = 0;
    while (const dirent* entry = ::readdir(folder))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(folder);
    return count - 1; // the folder's own, closed now
}

bool descriptorsRunLow() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    const std::optional<int> open = openDescriptors();
    return !open || rlim_t(*open) + kSpareDescriptors >= limit.rlim_cur;
}

namespace {
constexpr const char* kTicketName = "brx-connection-gate-ticket";
} // namespace

ConnectionGate::ConnectionGate(Clock& clock, ListenerLimits limits) : clock_(clock), limits_(limits) {}

void ConnectionGate::release(QObject* socket) {
    if (!socket) return;
    delete socket->findChild<QObject*>(QString::fromLatin1(kTicketName), Qt::FindDirectChildrenOnly);
}

bool ConnectionGate::admit(QTcpSocket* socket, std::function<bool()> finished) {
    return admit(socket, [socket] { socket->abort(); }, std::move(finished));
}

bool ConnectionGate::admit(QLocalSocket* socket, std::function<bool()> finished) {
    return admit(socket, [socket] { socket->abort(); }, std::move(finished));
}

bool ConnectionGate::admit(QIODevice* socket, const std::function<void()>& abort, std::function<bool()> finished) {
    if (*open_ >= limits_.connections || descriptorsRunLow()) {
        abort();
        socket->deleteLater();
        return false;
    }
    ++*open_;
    // The count goes with a ticket the socket owns, so it ends with the
    // socket or sooner, when the socket is released, and only once.
    auto* ticket = new QObject(socket);
    ticket->setObjectName(QString::fromLatin1(kTicketName));
    QObject::connect(ticket, &QObject::destroyed, [open = open_] { --*open; });
    clock_.callAfter(limits_.readSeconds, socket, [socket, abort, finished = std::move(finished)] {
        if (finished()) return;
        abort();
        socket->deleteLater();
    });
    return true;
}

LocalRequest::LocalRequest(const ListenerLimits& limits, quint16 port)
    : headBytes_(limits.headBytes), bodyBytes_(limits.bodyBytes), host_(QByteArray::number(port)) {}

qint64 LocalRequest::wanted() const {
    return headEnd_ < 0 ? headBytes_ + 1 - bytes_.size() : headEnd_ + bodyLength_ - bytes_.size();
}

LocalRequest::Verdict LocalRequest::take(const QByteArray& chunk) {
    if (verdict_ != Verdict::more) return verdict_;
    bytes_.append(chunk);
    if (headEnd_ < 0) {
        // Each byte of the head is looked at once, as it comes: a line feed
        // ends a line only after a carriage return, and an empty line ends
        // the head.
        for (qsizetype i = searched_; i < bytes_.size(); ++i) {
            if (bytes_[i] != '\n') continue;
            if (i == 0 || bytes_[i - 1] != '\r') return verdict_ = Verdict::malformed;
            if (i >= 3 && bytes_[i - 2] == '\n' && bytes_[i - 3] == '\r') {
                headEnd_ = i + 1;
                break;
            }
        }
        if (headEnd_ < 0) {
            searched_ = bytes_.size();
            if (bytes_.size() > headBytes_) verdict_ = Verdict::headTooLarge;
            return verdict_;
        }
        verdict_ = headEnd_ > headBytes_ ? Verdict::headTooLarge : readHead();
        if (verdict_ != Verdict::more) return verdict_;
    }
    if (bytes_.size() - headEnd_ >= bodyLength_) verdict_ = Verdict::whole;
    return verdict_;
}

LocalRequest::Verdict LocalRequest::takeFrom(QIODevice& socket) {
    Verdict verdict = verdict_;
    while (verdict == Verdict::more && socket.bytesAvailable() > 0) verdict = take(socket.read(wanted()));
    return verdict;
}

namespace {

// The lines of a head without its closing empty line (every line ends in
// CR LF: the reader refuses any other end).
QList<QByteArray> headLines(QByteArrayView head) {
    QList<QByteArray> lines = head.toByteArray().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

bool isOptionalWhitespace(char c) { return c == ' ' || c == '\t'; }

// The characters of a header name (a token): letters, digits and
// !#$%&'*+-.^_`|~.
bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// The name (lower-cased) and value of a header line, the value without the
// blanks and tabs around it; nothing for a line that is no header: one
// without a colon, with a name that is not a token (blanks before the colon,
// or a line that begins with a blank and so would continue the line before
// it), or with a CR or NUL in its value.
std::optional<std::pair<QByteArray, QByteArray>> headerField(const QByteArray& line) {
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !std::all_of(line.begin(), line.begin() + colon, isTokenChar)) return std::nullopt;
    QByteArrayView value = QByteArrayView(line).sliced(colon + 1);
    while (!value.isEmpty() && isOptionalWhitespace(value.front())) value = value.sliced(1);
    while (!value.isEmpty() && isOptionalWhitespace(value.back())) value.chop(1);
    if (value.contains('\r') || value.contains('\0')) return std::nullopt;
    return std::pair{line.first(colon).toLower(), value.toByteArray()};
}

constexpr qsizetype kMostLengthDigits = 18; // below 2^63 whatever the digits

} // namespace

// The request line needs a method and a target, and every line after it is
// a header; the head needs one Host of ours. The body's length is the
// Content-Length, a plain decimal number; fields of it that differ are
// refused, as what follows the body is a second request to the one reader
// and more of the body to the other.
LocalRequest::Verdict LocalRequest::readHead() {
    const QByteArrayView head = QByteArrayView(bytes_).first(headEnd_ - 4);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(head);
    if (utf8.hasError() || decoded.isEmpty()) return Verdict::malformed;
    const QList<QByteArray> lines = headLines(head);
    if (lines.first().contains('\r') || lines.first().contains('\0')) return Verdict::malformed;
    const QList<QByteArray> requestLine = lines.first().simplified().split(' ');
    if (requestLine.size() < 2) return Verdict::malformed;
    std::optional<QByteArray> lengthField;
    std::optional<QByteArray> host;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto field = headerField(lines[i]);
        if (!field) return Verdict::malformed;
        const auto& [name, value] = *field;
        if (name == "host") {
            if (host) return Verdict::malformed;
            host = value.toLower();
        } else if (name == "content-length") {
            if (value.isEmpty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Verdict::malformed;
            if (lengthField && *lengthField != value) return Verdict::malformed;
            lengthField = value;
        } else if (name == "transfer-encoding") {
            return Verdict::malformed;
        }
    }
    if (!host) return Verdict::malformed;
    if (*host != "127.0.0.1:" + host_ && *host != "localhost:" + host_) return Verdict::wrongHost;
    const bool tooLong = lengthField && lengthField->size() > kMostLengthDigits;
    const qint64 length = lengthField && !tooLong ? lengthField->toLongLong() : 0;
    if (tooLong || length > bodyBytes_) return Verdict::bodyTooLarge;
    target_ = requestLine[1];
    bodyLength_ = length;
    return Verdict::more;
}

HTTPRequest LocalRequest::request() const {
    HTTPRequest request;
    if (verdict_ != Verdict::whole) return request;
    const QList<QByteArray> lines = headLines(QByteArrayView(bytes_).first(headEnd_ - 4));
    request.method = QString::fromUtf8(lines.first().simplified().split(' ').first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (const auto field = headerField(lines[i]))
            request.headers.insert(QString::fromUtf8(field->first), QString::fromUtf8(field->second));
    request.body = bytes_.mid(headEnd_, bodyLength_);
    // The target read as a URL on this host; one that is none reads as "/".
    const QUrl url(QStringLiteral("http://localhost") + QString::fromUtf8(target_), QUrl::StrictMode);
    if (!url.isValid() || url.host() != QLatin1StringView("localhost")) {
        request.path = QStringLiteral("/");
        return request;
    }
    request.path = url.path(QUrl::FullyDecoded);
    const QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray& item : query.split('&')) {
        if (item.isEmpty()) continue;
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.first(equals);
        const QByteArray value = equals < 0 ? QByteArray() : item.sliced(equals + 1);
        request.query.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                             QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return request;
}

std::optional<QString> HTTPRequest::header(const char* lowerCaseName) const {
    const auto found = headers.constFind(QString::fromLatin1(lowerCaseName));
    if (found == headers.constEnd()) return std::nullopt;
    return *found;
}

std::optional<QString> HTTPRequest::queryItem(const char* name) const {
    const auto found = query.constFind(QString::fromLatin1(name));
    if (found == query.constEnd()) return std::nullopt;
    return *found;
}

QByteArray HTTPResponse::serialized() const { return localAnswer(status, contentType, body); }

int LocalRequest::refusal(Verdict verdict) {
    switch (verdict) {
    case Verdict::wrongHost: return 403;
    case Verdict::headTooLarge: return 431;
    case Verdict::bodyTooLarge: return 413;
    default: return 400;
    }
}

QByteArray localAnswer(int status, const QByteArray& contentType, const QByteArray& body) {
    // Phrases as HTTP clients know them; a status without one says "Status".
    const char* reason = status == 200   ? "OK"
                         : status == 202 ? "Accepted"
                         : status == 400 ? "Bad Request"
                         : status == 401 ? "Unauthorized"
                         : status == 403 ? "Forbidden"
                         : status == 404 ? "Not Found"
                         : status == 405 ? "Method Not Allowed"
                                         : "Status";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

std::optional<uint> loopbackListenerOwner(quint16 port, std::optional<QByteArray> table) {
    if (!table) {
        QFile file(QStringLiteral("/proc/net/tcp"));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        table = file.readAll(); // a file of the proc filesystem has no size to read up to
    }
    // Each line: "sl local_address rem_address st tx:rx tr:when retrnsmt uid
    // ...", addresses as hex "ADDRESS:PORT", state 0A for listening.
    const QByteArray wanted = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> lines = table->split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8 || fields[3] != "0A") continue;
        const QByteArray& local = fields[1];
        if (!local.endsWith(wanted)) continue;
        const QByteArray address = local.first(local.size() - wanted.size());
        if (address != "0100007F" && address != "00000000") continue;
        bool number = false;
        const uint uid = fields[7].toUInt(&number);
        if (number) return uid;
    }
    return std::nullopt;
}

} // namespace brx
