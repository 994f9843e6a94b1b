#pragma once
// The command line's one JSON writer: appends values to a text as they come, laid out as
// a JSON library lays out a tree (objects and lists open on their own line, members
// indented by `indent` spaces per level, "{}" and "[]" when empty), so that a long
// output can be written out part by part. `show`, `tally --json` and `check --json` all
// write through it.
//
// Values: texts as strings (control characters escaped, invalid UTF-8 replaced), integers
// as numbers, doubles as the shortest text that reads back to the same double (null when
// not finite), dates as "YYYY-MM-DDThh:mm:ss" (null for 0), and a Currency as a number
// with its count's exact decimal value, which a double cannot always hold
// (99999999999999902 is 9999999999999.9902).
#include "util/Currency.h"
#include "util/Numeros.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallora {

std::string JsonString(std::string_view utf8);
std::string JsonDouble(double value);
std::string JsonCurrency(Currency value);
std::string JsonDateTime(TDateTime value);

class JsonWriter {
public:
    // Appends to `out`; a negative indent writes everything on one line.
    explicit JsonWriter(std::string& out, int indent = 2) : out_(out), indent_(indent) {}

    // Every value is a member of the open object (`name` its key) or an item of the open
    // list (`name` empty).
    void String(std::string_view name, std::string_view utf8);
    void String(std::string_view name, const char* utf8) { String(name, std::string_view(utf8)); }
    void String(std::string_view name, std::u16string_view text);
    void String(std::string_view name, const QString& text);
    void Integer(std::string_view name, std::int64_t value);
    void Double(std::string_view name, double value);
    void Amount(std::string_view name, Currency value);
    void DateTime(std::string_view name, TDateTime value);
    void Bool(std::string_view name, bool value);
    void Null(std::string_view name);

    // An object whose members all stand on its first line: {"a": 1, "b": 2}.
    enum class Layout { Indented, OneLine };
    void BeginObject(std::string_view name = {}, Layout layout = Layout::Indented);
    void EndObject();
    void BeginList(std::string_view name = {});
    void EndList();

    // Hands the output to `flush` whenever it holds `limit` bytes or more, between two
    // members, so that a large tree need not be held as text in full.
    void FlushWhenLarger(std::size_t limit, std::function<void(std::string&)> flush)
    {
        limit_ = limit;
        flush_ = std::move(flush);
    }

private:
    struct Open {
        bool hasMembers;
        bool oneLine;
    };
    void Value(std::string_view name, std::string_view json);
    void Key(std::string_view name);
    void Begin(std::string_view name, char bracket, bool oneLine);
    void End(char bracket);
    void NewLine(std::size_t depth);
    bool OneLine() const { return indent_ < 0 || (!open_.empty() && open_.back().oneLine); }

    std::string& out_;
    int indent_;
    std::vector<Open> open_;  // every open object or list, the innermost last
    std::size_t limit_ = 0;
    std::function<void(std::string&)> flush_;
};

} // namespace tallora
