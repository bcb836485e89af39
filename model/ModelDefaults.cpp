/*
 * Stores lists of texts or whole numbers in the user defaults as compact JSON arrays and reads
 * them back. Both readers go through arrayAt, which turns the stored bytes into an array, and then
 * check the kind of each element; both writers build an array and pass it through compact. A
 * reader gives the whole list or none, so a caller can tell a stored empty list from no list.
 */
#include "model/ModelDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace brx::ModelDefaults {

namespace {

std::optional<QJsonArray> arrayAt(const UserDefaults& defaults, const QString& key) {
    const DefaultsRead<QByteArray> data = defaults.dataValue(key);
    if (!data) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    return doc.array();
}

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Whole numbers up to 2^53 are exact in a JSON number read as a double.
constexpr double kExactLimit = 9007199254740992.0;

} // namespace

std::optional<TextList> textList(const UserDefaults& defaults, const QString& key) {
    const std::optional<QJsonArray> array = arrayAt(defaults, key);
    if (!array) return std::nullopt;
    TextList out;
    out.reserve(std::size_t(array->size()));
    for (const QJsonValue& v : *array) {
        // One element of another kind rejects the whole list: ["a", 3] reads as none, not as a
        // list of one.
        if (!v.isString()) return std::nullopt;
        out.push_back(v.toString());
    }
    return out;
}

std::optional<std::vector<qint64>> integerList(const UserDefaults& defaults, const QString& key) {
    const std::optional<QJsonArray> array = arrayAt(defaults, key);
    if (!array) return std::nullopt;
    std::vector<qint64> out;
    out.reserve(std::size_t(array->size()));
    for (const QJsonValue& v : *array) {
        if (!v.isDouble()) return std::nullopt;
        const double d = v.toDouble();
        // 2.5 is refused because trunc gives 2, while 3.0 passes as 3. The range check must come
        // before the cast, which is undefined for a double that qint64 cannot hold.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kExactLimit) return std::nullopt;
        out.push_back(qint64(d));
    }
    return out;
}

bool setTextList(UserDefaults& defaults, const QString& key, const TextList& values) {
    QJsonArray array;
    for (const QString& v : values)
        array.append(v);
    return defaults.set(key, compact(array));
}

bool setIntegerList(UserDefaults& defaults, const QString& key, const std::vector<qint64>& values) {
    QJsonArray array;
    for (qint64 v : values)
        array.append(double(v));
    return defaults.set(key, compact(array));
}

} // namespace brx::ModelDefaults
