// Writes the app model's state from its field tables: one state object per
// table, the field numbers shared by all of them, and the interface through
// which the states call the model back.
//
//   FieldGen <out-folder> <Name>Fields.tsv...
//
// A table line is "number TAB name TAB kind TAB type TAB initial TAB after",
// "include TAB header" or "declare TAB class Name". Kinds: observed,
// observed-always (the type has no equality: every assignment notifies),
// plain, lazy (made on first read, held through a std::shared_ptr).
// The initial value "-" is the type's empty value, and "made" (plain fields)
// is the value the hook first<Name>() gives when the state is made; the
// after-change work "-" is none, "name" calls the hook name(), "name(old)"
// calls it with the value the field held before the write. A table's include
// lines name the headers its own fields need; its declare lines name the
// classes it holds only through pointers or makes through hooks, which the
// state declares without their headers (`class Name;`, or `struct Name;`).
// Its leading comment describes the state.
//
// The table <Name>Fields.tsv becomes the class <Name>State in
// <out-folder>/<Name>State.h and .cpp (model/ListState.h). For an observed
// field `foo` of type T the state has: `const T& foo() const` (a read the
// registrar records), `setFoo(T)` (stores silently when equal, notifies
// otherwise; the after-change work runs on both paths), `mutateFoo(change)`
// (an in-place change, always notified), the Qt signal `fooChanged()`, and a
// Qt property for bool, integer, double and text fields. Plain fields are
// public members.
//
// Besides the states:
// - FieldIds.h/.cpp: the numbers of the observed fields (`FieldId`), the
//   table of every field in declaration order (`kFields`) and the counts.
//   Numbers are unique across all tables.
// - StateHooks.h/.cpp: `StateHooks`, the after-change work, the makers of
//   the lazy fields and the first values of the made ones, which the model
//   implements and the states call; and
//   `routeFieldChanges`, which hands the one registrar's did-change notice of
//   each field to the signal of the state that holds it.
// All states share one ObservationRegistrar: the plain field of that type,
// in exactly one table, whose state is made first and lends it to the others.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Field {
    int number = 0;
    std::string name, kind, type, initial, after;
    bool afterTakesOld = false;
    std::string origin;
    std::size_t table = 0;
};

struct Table {
    std::string name;  // "List"
    std::string path;  // the table file as given
    std::string about; // its leading comment
    std::vector<std::string> includes;
    std::vector<std::string> declared; // "class Name", "struct Name"
    std::vector<std::size_t> fields; // indexes into the field list, in number order
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": " << what << "\n";
    std::exit(1);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \r");
    return s.substr(b, e - b + 1);
}

std::string upperFirst(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = char(s[0] - 'a' + 'A');
    return s;
}

std::string lowerFirst(std::string s) {
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z')
        s[0] = char(s[0] - 'A' + 'a');
    return s;
}

bool isObserved(const Field& f) { return f.kind == "observed" || f.kind == "observed-always"; }

bool isRegistrar(const Field& f) { return f.type == "ObservationRegistrar"; }

// A plain field whose first value the model makes with the state.
bool isMade(const Field& f) { return f.kind == "plain" && f.initial == "made"; }

// "class Name" -> "Name".
std::string declaredName(const std::string& declaration) { return declaration.substr(declaration.find(' ') + 1); }

bool hasQtProperty(const Field& f) {
    return isObserved(f) && (f.type == "bool" || f.type == "qint64" || f.type == "double" || f.type == "QString");
}

// "model/fields/ListFields.tsv" or "ListFields.tsv.wip" -> "List".
std::string tableName(const std::string& path) {
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".wip") == 0)
        base.resize(base.size() - 4);
    const std::string suffix = "Fields.tsv";
    if (base.size() <= suffix.size() || base.compare(base.size() - suffix.size(), suffix.size(), suffix) != 0)
        fail(path, "a field table is named <Name>Fields.tsv");
    base.resize(base.size() - suffix.size());
    if (base[0] < 'A' || base[0] > 'Z')
        fail(path, "a table's name starts with a capital letter");
    return base;
}

std::string quoted(const std::string& header) { return header[0] == '<' ? header : "\"" + header + "\""; }

// The header of the type named `name` among a table's includes: the one whose
// file is called after it ("model/records/Person.h" for Person), else none.
std::string headerNamed(const Table& table, const std::string& name) {
    for (const std::string& inc : table.includes) {
        std::string file = inc.substr(inc.find_last_of("/<\"") + 1);
        while (!file.empty() && (file.back() == '>' || file.back() == '"'))
            file.pop_back();
        const auto dot = file.find('.');
        if (file.substr(0, dot) == name)
            return inc;
    }
    return {};
}

// The class the table declares as `name` ("class Name"), else none.
std::string declarationNamed(const Table& table, const std::string& name) {
    for (const std::string& d : table.declared)
        if (declaredName(d) == name)
            return d;
    return {};
}

// The headers a hook's declaration needs for `type`: the standard library's
// and Qt's by the name, ours from the table that holds the field; a class the
// table declares goes to `declarations` instead.
void addHeadersOf(const std::string& type, const Table& table, const std::string& where,
                  std::set<std::string>& out, std::set<std::string>& declarations) {
    static const std::map<std::string, std::string> standard = {
        {"optional", "<optional>"},     {"vector", "<vector>"}, {"map", "<map>"},
        {"set", "<set>"},               {"function", "<functional>"},
        {"unique_ptr", "<memory>"},     {"shared_ptr", "<memory>"}};
    static const std::set<std::string> builtin = {"const", "bool",   "int",    "double", "float",  "char",
                                                  "long",  "short",  "unsigned", "signed", "qint64", "quint32",
                                                  "qint32", "quint64", "void"};
    static const std::regex word(R"([A-Za-z_]\w*)");
    std::string previous;
    for (auto it = std::sregex_iterator(type.begin(), type.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string name = it->str();
        const auto at = std::size_t(it->position());
        const bool qualified = at >= 2 && type.compare(at - 2, 2, "::") == 0;
        if (name == "std" && !qualified) {
            previous = name;
            continue;
        }
        if (previous == "std" && qualified) {
            const auto s = standard.find(name);
            out.insert(s != standard.end() ? s->second : "<" + name + ">");
        } else if (qualified || builtin.count(name)) {
            // A member of a type already named (Book::Page), or a built-in type.
        } else if (name[0] == 'Q' && name.size() > 1 && name[1] >= 'A' && name[1] <= 'Z') {
            out.insert("<" + name + ">");
        } else if (const std::string declaration = declarationNamed(table, name); !declaration.empty()) {
            declarations.insert(declaration);
        } else {
            const std::string header = headerNamed(table, name);
            if (header.empty())
                fail(where, "no include line of the table names a header " + name +
                                ".h, and no declare line the class, which the after-change work or the maker needs for " +
                                type);
            out.insert(quoted(header));
        }
        previous = name;
    }
}

// Writes `text` to `path` unless the file already holds it, so an unchanged
// table does not rebuild every file that includes its state.
void writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text)
            return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        fail(path, "cannot write");
}

const char* const kBanner = "// Generated by FieldGen from model/fields/*.tsv: edit the tables, not this file.\n";

std::string hookCall(const Field& f) {
    if (f.after.empty())
        return {};
    return "hooks_." + f.after + (f.afterTakesOld ? "(old);" : "();");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: FieldGen out-folder table.tsv...\n";
        return 2;
    }
    const std::string outDir = argv[1];
    std::vector<Field> fields;
    std::vector<Table> tables;
    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a]);
        if (!in)
            fail(argv[a], "cannot read");
        Table table;
        table.path = argv[a];
        table.name = tableName(table.path);
        for (const Table& t : tables)
            if (t.name == table.name)
                fail(argv[a], "a second table " + table.name + " (also " + t.path + ")");
        const std::size_t tableIndex = tables.size();
        std::string line;
        int lineNo = 0;
        bool inLeadingComment = true;
        while (std::getline(in, line)) {
            ++lineNo;
            const std::string where = std::string(argv[a]) + ":" + std::to_string(lineNo);
            if (trim(line).empty() || trim(line)[0] == '#') {
                if (inLeadingComment && !trim(line).empty()) {
                    std::string text = trim(line).substr(1);
                    if (!text.empty() && text[0] == ' ')
                        text.erase(0, 1);
                    table.about += "// " + text + "\n";
                } else {
                    inLeadingComment = false;
                }
                continue;
            }
            inLeadingComment = false;
            auto cols = splitTabs(line);
            for (auto& c : cols)
                c = trim(c);
            if (cols[0] == "include") {
                if (cols.size() != 2 || cols[1].empty())
                    fail(where, "an include line has one header");
                if (std::find(table.includes.begin(), table.includes.end(), cols[1]) == table.includes.end())
                    table.includes.push_back(cols[1]);
                continue;
            }
            if (cols[0] == "declare") {
                static const std::regex declaration(R"((class|struct) [A-Za-z_]\w*)");
                if (cols.size() != 2 || !std::regex_match(cols[1], declaration))
                    fail(where, "a declare line names one class: \"class Name\" or \"struct Name\"");
                if (!declarationNamed(table, declaredName(cols[1])).empty())
                    fail(where, "a second declare line of " + declaredName(cols[1]));
                table.declared.push_back(cols[1]);
                continue;
            }
            if (cols.size() != 6)
                fail(where, "expected 6 tab-separated columns, found " + std::to_string(cols.size()));
            Field f;
            try {
                std::size_t used = 0;
                f.number = std::stoi(cols[0], &used);
                if (used != cols[0].size())
                    throw std::invalid_argument("number");
            } catch (...) {
                fail(where, "the first column is not a number");
            }
            f.name = cols[1];
            f.kind = cols[2];
            f.type = cols[3];
            f.initial = cols[4] == "-" ? "" : cols[4];
            f.after = cols[5] == "-" ? "" : cols[5];
            if (f.after.size() > 5 && f.after.compare(f.after.size() - 5, 5, "(old)") == 0) {
                f.afterTakesOld = true;
                f.after.resize(f.after.size() - 5);
            }
            f.origin = where;
            f.table = tableIndex;
            if (f.name.empty() || f.type.empty())
                fail(where, "empty name or type");
            if (f.kind != "observed" && f.kind != "observed-always" && f.kind != "plain" && f.kind != "lazy")
                fail(where, "unknown kind '" + f.kind + "'");
            if (!f.after.empty() && !isObserved(f))
                fail(where, "only observed fields have after-change work");
            if (isRegistrar(f) && f.kind != "plain")
                fail(where, "the registrar is a plain field");
            if (f.initial == "made" && (f.kind != "plain" || isRegistrar(f)))
                fail(where, "only a plain field other than the registrar is made by the model");
            fields.push_back(f);
        }
        tables.push_back(table);
    }
    std::sort(fields.begin(), fields.end(), [](const Field& x, const Field& y) { return x.number < y.number; });
    std::set<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0 && fields[i].number == fields[i - 1].number)
            fail(fields[i].origin, "number " + std::to_string(fields[i].number) + " also at " + fields[i - 1].origin);
        if (!names.insert(fields[i].name).second)
            fail(fields[i].origin, "field '" + fields[i].name + "' declared twice");
        tables[fields[i].table].fields.push_back(i);
    }
    // The one registrar and the table whose state holds it.
    std::size_t owner = tables.size();
    for (const Field& f : fields) {
        if (!isRegistrar(f))
            continue;
        if (owner != tables.size())
            fail(f.origin, "a second ObservationRegistrar field: all states share one");
        owner = f.table;
    }
    if (owner == tables.size())
        fail(argv[2], "no table has the ObservationRegistrar field the states share");
    // The model's tables in a fixed order: by name.
    std::vector<std::size_t> order(tables.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return tables[x].name < tables[y].name; });

    int observed = 0, plain = 0, lazy = 0;
    for (const Field& f : fields)
        (isObserved(f) ? observed : f.kind == "plain" ? plain : lazy)++;

    // ---- FieldIds.h/.cpp
    std::ostringstream ih;
    ih << "#pragma once\n\n" << kBanner << "\nnamespace brx {\n\n";
    ih << "// The observed fields of every state, numbered by their place in the\n"
          "// declaration order; the numbers are the keys of the shared registrar.\n"
          "enum class FieldId : int {\n";
    for (const Field& f : fields)
        if (isObserved(f))
            ih << "    " << f.name << " = " << f.number << ",\n";
    ih << "};\n\n";
    ih << "struct FieldInfo {\n    int number;\n    const char* name;\n    const char* kind;\n};\n";
    ih << "inline constexpr int kFieldCount = " << fields.size() << ";\n";
    ih << "inline constexpr int kObservedFieldCount = " << observed << ";\n";
    ih << "inline constexpr int kPlainFieldCount = " << plain << ";\n";
    ih << "inline constexpr int kLazyFieldCount = " << lazy << ";\n";
    ih << "// Every field in declaration order.\nextern const FieldInfo kFields[kFieldCount];\n\n";
    ih << "} // namespace brx\n";

    std::ostringstream ic;
    ic << kBanner << "\n#include \"model/FieldIds.h\"\n\nnamespace brx {\n\n";
    ic << "const FieldInfo kFields[kFieldCount] = {\n";
    for (const Field& f : fields)
        ic << "    {" << f.number << ", \"" << f.name << "\", \"" << f.kind << "\"},\n";
    ic << "};\n\n} // namespace brx\n";

    // ---- StateHooks.h/.cpp
    std::set<std::string> hookHeaders = {"<memory>"};
    std::set<std::string> hookDeclarations;
    std::ostringstream hooks;
    std::set<std::string> seenHooks;
    for (const Field& f : fields) {
        if (f.after.empty() || !seenHooks.insert(f.after).second)
            continue;
        hooks << "    virtual void " << f.after << "(";
        if (f.afterTakesOld) {
            hooks << "const " << f.type << "& old";
            addHeadersOf(f.type, tables[f.table], f.origin, hookHeaders, hookDeclarations);
        }
        hooks << ") = 0;\n";
    }
    for (const Field& f : fields) {
        if (f.kind != "lazy")
            continue;
        hooks << "    // Makes `" << f.name << "` on its first read.\n";
        hooks << "    virtual std::shared_ptr<" << f.type << "> make" << upperFirst(f.name) << "() = 0;\n";
        addHeadersOf(f.type, tables[f.table], f.origin, hookHeaders, hookDeclarations);
    }
    for (const Field& f : fields) {
        if (!isMade(f))
            continue;
        hooks << "    // The first value of `" << f.name << "`, when its state is made.\n";
        hooks << "    virtual " << f.type << " first" << upperFirst(f.name) << "() = 0;\n";
        addHeadersOf(f.type, tables[f.table], f.origin, hookHeaders, hookDeclarations);
    }
    std::ostringstream hh;
    hh << "#pragma once\n\n" << kBanner << "\n";
    for (const std::string& inc : hookHeaders)
        hh << "#include " << inc << "\n";
    hh << "\nnamespace brx {\n\nclass ObservationRegistrar;\n";
    for (const std::string& d : hookDeclarations)
        hh << d << ";\n";
    for (std::size_t t : order)
        hh << "class " << tables[t].name << "State;\n";
    hh << "\n// The model's side of its states: the work that follows a change of some\n"
          "// fields, the makers of the fields made on first read, and the first\n"
          "// values of the fields the model makes with their state. The states\n"
          "// call it; the model implements it.\n";
    hh << "class StateHooks {\npublic:\n" << hooks.str();
    hh << "\nprotected:\n    ~StateHooks() = default;\n};\n\n";
    hh << "// Has the registrar hand each observed field's did-change notice to the\n"
          "// Qt signal of the state that holds the field.\n";
    hh << "void routeFieldChanges(ObservationRegistrar& registrar";
    for (std::size_t t : order)
        hh << ", " << tables[t].name << "State& " << lowerFirst(tables[t].name);
    hh << ");\n\n} // namespace brx\n";

    std::ostringstream hc;
    hc << kBanner << "\n#include \"model/StateHooks.h\"\n\n";
    for (std::size_t t : order)
        hc << "#include \"model/" << tables[t].name << "State.h\"\n";
    hc << "\nnamespace brx {\n\n";
    hc << "void routeFieldChanges(ObservationRegistrar& registrar";
    std::vector<std::string> captures;
    for (std::size_t t : order) {
        bool any = false;
        for (std::size_t i : tables[t].fields)
            any = any || isObserved(fields[i]);
        hc << ", " << tables[t].name << "State&";
        if (any) {
            hc << " " << lowerFirst(tables[t].name);
            captures.push_back("&" + lowerFirst(tables[t].name));
        }
    }
    hc << ") {\n    registrar.setDidChange([";
    for (std::size_t i = 0; i < captures.size(); ++i)
        hc << (i ? ", " : "") << captures[i];
    hc << "](int field) {\n        switch (FieldId(field)) {\n";
    for (const Field& f : fields)
        if (isObserved(f))
            hc << "        case FieldId::" << f.name << ":\n            emit " << lowerFirst(tables[f.table].name) << "."
               << f.name << "Changed();\n            break;\n";
    hc << "        }\n    });\n}\n\n} // namespace brx\n";

    writeIfChanged(outDir + "/FieldIds.h", ih.str());
    writeIfChanged(outDir + "/FieldIds.cpp", ic.str());
    writeIfChanged(outDir + "/StateHooks.h", hh.str());
    writeIfChanged(outDir + "/StateHooks.cpp", hc.str());

    // ---- One state per table.
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        const std::string cls = table.name + "State";
        bool anyObserved = false, anyHook = false, anyMade = false;
        for (std::size_t i : table.fields) {
            anyObserved = anyObserved || isObserved(fields[i]);
            anyHook = anyHook || !fields[i].after.empty() || fields[i].kind == "lazy";
            anyMade = anyMade || isMade(fields[i]);
        }
        const bool owns = t == owner;

        std::ostringstream h;
        h << "#pragma once\n\n" << kBanner << "\n";
        h << "#include \"foundation/Observation.h\"\n#include \"model/FieldIds.h\"\n#include \"model/StateHooks.h\"\n\n";
        h << "#include <QObject>\n#include <memory>\n";
        for (const auto& inc : table.includes)
            h << "#include " << quoted(inc) << "\n";
        h << "\nnamespace brx {\n\n";
        for (const auto& d : table.declared)
            h << d << ";\n";
        if (!table.declared.empty())
            h << "\n";
        h << table.about;
        h << "class " << cls << " : public QObject {\n    Q_OBJECT\n";
        for (std::size_t i : table.fields) {
            const Field& f = fields[i];
            if (hasQtProperty(f))
                h << "    Q_PROPERTY(" << f.type << " " << f.name << " READ " << f.name << " WRITE set"
                  << upperFirst(f.name) << " NOTIFY " << f.name << "Changed)\n";
        }
        h << "\npublic:\n";
        if (owns)
            h << "    // Holds the registrar the other states share.\n    explicit " << cls
              << "(StateHooks& hooks, QObject* parent = nullptr);\n";
        else
            h << "    " << cls << "(ObservationRegistrar& registrar, StateHooks& hooks, QObject* parent = nullptr);\n";
        h << "    ~" << cls << "() override;\n\n";
        for (std::size_t i : table.fields) {
            const Field& f = fields[i];
            const std::string up = upperFirst(f.name);
            if (isObserved(f)) {
                h << "    const " << f.type << "& " << f.name << "() const {\n        registrar_.access(int(FieldId::"
                  << f.name << "));\n        return " << f.name << "_;\n    }\n";
                h << "    void set" << up << "(" << f.type << " value);\n";
                h << "    template <class Change> void mutate" << up << "(Change&& change) {\n";
                h << "        ChangeScope scope;\n        registrar_.access(int(FieldId::" << f.name << "));\n";
                h << "        registrar_.willSet(int(FieldId::" << f.name << "));\n";
                if (f.afterTakesOld)
                    h << "        const " << f.type << " old = " << f.name << "_;\n";
                h << "        change(" << f.name << "_);\n";
                if (!f.after.empty())
                    h << "        " << hookCall(f) << "\n";
                h << "        registrar_.didSet(int(FieldId::" << f.name << "));\n    }\n";
            } else if (f.kind == "lazy") {
                h << "    // Made on first read and kept for the life of the model.\n";
                h << "    " << f.type << "& " << f.name << "();\n";
            } else {
                // A made field gets its value from the constructor.
                h << "    " << (isRegistrar(f) ? "mutable " : "") << f.type << " " << f.name;
                if (!f.initial.empty() && !isMade(f))
                    h << " = " << f.initial;
                else if (!isRegistrar(f) && !isMade(f))
                    h << "{}";
                h << ";\n";
            }
        }
        h << "\nsignals:\n";
        for (std::size_t i : table.fields)
            if (isObserved(fields[i]))
                h << "    void " << fields[i].name << "Changed();\n";
        h << "\nprivate:\n";
        if (anyObserved)
            h << "    ObservationRegistrar& registrar_;\n";
        if (anyHook)
            h << "    StateHooks& hooks_;\n";
        for (std::size_t i : table.fields) {
            const Field& f = fields[i];
            if (isObserved(f))
                h << "    " << f.type << " " << f.name << "_" << (f.initial.empty() ? "{}" : " = " + f.initial)
                  << ";\n";
            else if (f.kind == "lazy")
                h << "    std::shared_ptr<" << f.type << "> " << f.name << "_;\n";
        }
        h << "};\n\n} // namespace brx\n";

        std::ostringstream c;
        c << kBanner << "\n#include \"model/" << cls << ".h\"\n\nnamespace brx {\n\n";
        const std::string hooksParameter = anyHook || anyMade ? "StateHooks& hooks" : "StateHooks&";
        if (owns)
            c << cls << "::" << cls << "(" << hooksParameter << ", QObject* parent)\n    : QObject(parent)";
        else
            c << cls << "::" << cls << "(ObservationRegistrar&" << (anyObserved ? " registrar" : "") << ", "
              << hooksParameter << ", QObject* parent)\n    : QObject(parent)";
        // The public fields come before the private members.
        for (std::size_t i : table.fields)
            if (isMade(fields[i]))
                c << ",\n      " << fields[i].name << "(hooks.first" << upperFirst(fields[i].name) << "())";
        if (anyObserved)
            c << (anyMade ? ",\n      " : ", ") << "registrar_(" << (owns ? "observationRegistrar" : "registrar") << ")";
        if (anyHook)
            c << ", hooks_(hooks)";
        c << " {}\n\n";
        c << cls << "::~" << cls << "() = default;\n\n";
        for (std::size_t i : table.fields) {
            const Field& f = fields[i];
            const std::string up = upperFirst(f.name);
            const std::string id = "int(FieldId::" + f.name + ")";
            if (isObserved(f)) {
                c << "void " << cls << "::set" << up << "(" << f.type << " value) {\n";
                if (f.afterTakesOld)
                    c << "    const " << f.type << " old = " << f.name << "_;\n";
                const std::string call = hookCall(f);
                if (f.kind == "observed-always") {
                    c << "    ChangeScope scope;\n    registrar_.willSet(" << id << ");\n";
                    c << "    " << f.name << "_ = std::move(value);\n";
                    if (!call.empty())
                        c << "    " << call << "\n";
                    c << "    registrar_.didSet(" << id << ");\n}\n\n";
                } else {
                    c << "    assignObserved(registrar_, " << id << ", " << f.name << "_, std::move(value), [&] {"
                      << (call.empty() ? "" : " " + call + " ") << "});\n}\n\n";
                }
            } else if (f.kind == "lazy") {
                c << f.type << "& " << cls << "::" << f.name << "() {\n    if (!" << f.name << "_)\n        " << f.name
                  << "_ = hooks_.make" << up << "();\n    return *" << f.name << "_;\n}\n\n";
            }
        }
        c << "} // namespace brx\n";

        writeIfChanged(outDir + "/" + cls + ".h", h.str());
        writeIfChanged(outDir + "/" + cls + ".cpp", c.str());
    }
    return 0;
}
