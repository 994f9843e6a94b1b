/*
 * Builds JSON text by appending to a string the caller owns, with a stack of the objects and lists
 * still open. Values and opening brackets both pass through Key, which puts the comma, line break
 * and indent in front of them, so callers never handle separators. Each Begin call needs its
 * matching End, innermost first: the closing bracket comes from the End call and is not checked
 * against the stack.
 */
#include "app/cli/JsonWriter.h"

#include "util/Texto.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tallora {

std::string JsonString(std::string_view utf8)
{
    // The replace handler puts U+FFFD where the default one would throw on invalid UTF-8; the
    // false keeps non-ASCII characters as they are instead of escaping them.
    return nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonDouble(double value)
{
    // JSON has no form for the non-finite values.
    if (!std::isfinite(value))
        return "null";
    char text[64];
    // Without a precision, to_chars gives the shortest round-trip text whatever the locale, and
    // writes no terminating zero, hence the end pointer.
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string JsonCurrency(Currency value) { return value.ParaTextoDecimal(); }

std::string JsonDateTime(TDateTime value)
{
    if (value == 0 || !std::isfinite(value))
        return "null";
    const PartesDataHora p = DecodeDateTime(value);
    char text[64];
    std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d\"", p.ano, p.mes, p.dia, p.hora, p.minuto,
                  p.segundo);
    return text;
}

void JsonWriter::NewLine(std::size_t depth)
{
    out_ += '\n';
    out_.append(std::size_t(indent_) * depth, ' ');
}

// Starts a member of the open object (its key) or an item of the open list.
void JsonWriter::Key(std::string_view name)
{
    if (open_.empty())
        return;
    // Runs before the separator is added, so a piece ends after a complete member or an opening
    // bracket. The callback must empty the string, or the same text is handed over again; what
    // follows the last flush stays for the caller.
    if (flush_ && out_.size() >= limit_)
        flush_(out_);
    const bool oneLine = OneLine();
    if (open_.back().hasMembers)
        out_ += oneLine && indent_ >= 0 ? ", " : ",";
    open_.back().hasMembers = true;
    if (!oneLine)
        NewLine(open_.size());
    if (!name.empty()) {
        out_ += JsonString(name);
        out_ += indent_ < 0 ? ":" : ": ";
    }
}

void JsonWriter::Value(std::string_view name, std::string_view json)
{
    Key(name);
    out_ += json;
}

void JsonWriter::Begin(std::string_view name, char bracket, bool oneLine)
{
    Key(name);
    out_ += bracket;
    // Pushed after Key, which must still see the parent's entry. One-line layout passes down to
    // everything nested inside.
    open_.push_back({false, oneLine || OneLine()});
}

void JsonWriter::End(char bracket)
{
    // Needs an open level. Popping first makes the depth the parent's, which lines the bracket up
    // with the line that opened it.
    const Open closed = open_.back();
    open_.pop_back();
    if (closed.hasMembers && !closed.oneLine)
        NewLine(open_.size());
    out_ += bracket;
}

void JsonWriter::String(std::string_view name, std::string_view utf8) { Value(name, JsonString(utf8)); }
void JsonWriter::String(std::string_view name, std::u16string_view text) { String(name, ParaUtf8(text)); }
void JsonWriter::String(std::string_view name, const QString& text)
{
    String(name, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}
void JsonWriter::Integer(std::string_view name, std::int64_t value) { Value(name, std::to_string(value)); }
void JsonWriter::Double(std::string_view name, double value) { Value(name, JsonDouble(value)); }
void JsonWriter::Amount(std::string_view name, Currency value) { Value(name, JsonCurrency(value)); }
void JsonWriter::DateTime(std::string_view name, TDateTime value) { Value(name, JsonDateTime(value)); }
void JsonWriter::Bool(std::string_view name, bool value) { Value(name, value ? "true" : "false"); }
void JsonWriter::Null(std::string_view name) { Value(name, "null"); }
void JsonWriter::BeginObject(std::string_view name, Layout layout) { Begin(name, '{', layout == Layout::OneLine); }
void JsonWriter::EndObject() { End('}'); }
void JsonWriter::BeginList(std::string_view name) { Begin(name, '[', false); }
void JsonWriter::EndList() { End(']'); }

} // namespace tallora
