#pragma once

#include "foundation/Codec.h"

#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

// A JSON value whose shape no record fixes: compared and hashed by content,
// written and read as the bare JSON value it stands for. Numbers are doubles;
// an object keeps one value per key and no member order. Copies share an
// object's members and an array's elements until one of them changes.
class JSONValue {
public:
    // The order is fixed: hashing feeds the position.
    enum class Case { String, Number, Bool, Object, Array, Null };
    using Member = std::pair<QString, JSONValue>;

    JSONValue() = default; // null
    static JSONValue string(QString s);
    static JSONValue number(double d);
    static JSONValue boolean(bool b);
    // Later members win over earlier ones with the same key.
    static JSONValue object(std::vector<Member> members);
    static JSONValue array(std::vector<JSONValue> elements);
    static JSONValue null() { return {}; }

    Case kind() const { return case_; }
    bool isNull() const { return case_ == Case::Null; }

    // The payload when the value is of that case, else none.
    std::optional<QString> asString() const;
    std::optional<double> asNumber() const;
    std::optional<bool> asBool() const;
    const std::vector<Member>* asObject() const { return case_ == Case::Object ? &members() : nullptr; }
    const std::vector<JSONValue>* asArray() const { return case_ == Case::Array ? &elements() : nullptr; }

    // The value under `key` when this is an object holding the key; else none.
    std::optional<JSONValue> member(const QString& key) const;
    const JSONValue* find(const QString& key) const;
    // Makes this an object (when it is not one) and sets the member.
    void setMember(const QString& key, JSONValue v);

    static JSONValue fromQJson(const QJsonValue& v);
    QJsonValue toQJson() const;

    // Parses a whole JSON document.
    static std::expected<JSONValue, DecodeError> parse(QByteArrayView text);
    QByteArray toJson() const;

    friend bool operator==(const JSONValue& a, const JSONValue& b);
    friend void hashInto(Hasher& h, const JSONValue& v);
    friend void jsonWrite(JsonWriter& w, const JSONValue& v);
    friend bool jsonRead(JsonReader& r, JSONValue& v, DecodeContext& ctx);

private:
    const std::vector<Member>& members() const;
    const std::vector<JSONValue>& elements() const;
    // The members for changing: copied first while another value shares them.
    std::vector<Member>& ownMembers();

    Case case_ = Case::Null;
    bool bool_ = false;
    double number_ = 0;
    QString string_;
    // Set only for an object (sorted by key, keys unique) or an array.
    std::shared_ptr<std::vector<Member>> members_;
    std::shared_ptr<const std::vector<JSONValue>> elements_;
};

bool operator==(const JSONValue& a, const JSONValue& b);
void hashInto(Hasher& h, const JSONValue& v);
void jsonWrite(JsonWriter& w, const JSONValue& v);
bool jsonRead(JsonReader& r, JSONValue& v, DecodeContext& ctx);

} // namespace brx
