#include "app/cli/ModelJson.h"

#include "model/Documento.h"
#include "util/Numeros.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tallora {

using nlohmann::ordered_json;

ordered_json CurrencyJson(Currency value)
{
    const auto count = static_cast<std::uint64_t>(value.Contagem());
    std::vector<std::uint8_t> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[std::size_t(i)] = std::uint8_t(count >> (8 * i));
    return ordered_json::binary(std::move(bytes), kCurrencyJsonSubtype);
}

std::optional<Currency> CurrencyOf(const ordered_json& value)
{
    if (!value.is_binary())
        return std::nullopt;
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != kCurrencyJsonSubtype || bytes.size() != 8)
        return std::nullopt;
    std::uint64_t count = 0;
    for (int i = 7; i >= 0; --i)
        count = (count << 8) | bytes[std::size_t(i)];
    return Currency::DeContagem(static_cast<std::int64_t>(count));
}

ordered_json DateTimeJson(TDateTime value)
{
    if (value == 0 || !std::isfinite(value))
        return nullptr;
    const PartesDataHora p = DecodeDateTime(value);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.ano, p.mes, p.dia, p.hora, p.minuto,
                  p.segundo);
    return text;
}

ModelJsonBuilder::ModelJsonBuilder(ordered_json root) { open_.push_back({std::string(), std::move(root)}); }

void ModelJsonBuilder::Add(std::string_view name, ordered_json value)
{
    ordered_json& top = open_.back().value;
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[std::string(name)] = std::move(value);
}

void ModelJsonBuilder::ValorTexto(std::string_view nome, const Texto& valor) { Add(nome, ParaUtf8(valor)); }
void ModelJsonBuilder::ValorInteiro(std::string_view nome, std::int64_t valor) { Add(nome, valor); }
void ModelJsonBuilder::ValorReal(std::string_view nome, double valor) { Add(nome, valor); }
void ModelJsonBuilder::ValorMoeda(std::string_view nome, Currency valor) { Add(nome, CurrencyJson(valor)); }
void ModelJsonBuilder::ValorData(std::string_view nome, TDateTime valor) { Add(nome, DateTimeJson(valor)); }
void ModelJsonBuilder::ValorEnum(std::string_view nome, std::string_view membro)
{
    Add(nome, std::string(membro));
}
void ModelJsonBuilder::ValorLogico(std::string_view nome, bool valor) { Add(nome, valor); }

void ModelJsonBuilder::InicioObjeto(std::string_view nome)
{
    open_.push_back({std::string(nome), ordered_json::object()});
}

void ModelJsonBuilder::InicioLista(std::string_view nome)
{
    open_.push_back({std::string(nome), ordered_json::array()});
}

void ModelJsonBuilder::FimObjeto()
{
    Open closed = std::move(open_.back());
    open_.pop_back();
    Add(closed.name, std::move(closed.value));
}

void ModelJsonBuilder::FimLista() { FimObjeto(); }

ordered_json ModelJsonBuilder::Take()
{
    ordered_json root = std::move(open_.front().value);
    open_.clear();
    open_.push_back({std::string(), ordered_json::object()});
    return root;
}

ordered_json ModelToJson(const TNFe& nfe, ordered_json root)
{
    ModelJsonBuilder builder(std::move(root));
    VisitarCampos(nfe, builder);
    return builder.Take();
}

namespace {

void NewLine(std::string& out, int indent, int depth)
{
    if (indent < 0)
        return;
    out += '\n';
    out.append(std::size_t(indent) * std::size_t(depth), ' ');
}

std::string Leaf(const ordered_json& value)
{
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The shortest text that reads back to the same double; JSON has no form for the
// non-finite values.
std::string Shortest(double value)
{
    if (!std::isfinite(value))
        return "null";
    char text[64];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

void Write(std::string& out, const ordered_json& value, int indent, int depth)
{
    const char* separator = indent < 0 ? ":" : ": ";
    switch (value.type()) {
    case ordered_json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            NewLine(out, indent, depth + 1);
            out += Leaf(it.key());
            out += separator;
            Write(out, it.value(), indent, depth + 1);
        }
        NewLine(out, indent, depth);
        out += '}';
        return;
    }
    case ordered_json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const ordered_json& item : value) {
            if (!first)
                out += ',';
            first = false;
            NewLine(out, indent, depth + 1);
            Write(out, item, indent, depth + 1);
        }
        NewLine(out, indent, depth);
        out += ']';
        return;
    }
    case ordered_json::value_t::number_float:
        out += Shortest(value.get<double>());
        return;
    case ordered_json::value_t::binary:
        if (auto currency = CurrencyOf(value)) {
            out += currency->ParaTextoDecimal();
            return;
        }
        out += Leaf(value);
        return;
    default:
        out += Leaf(value);
        return;
    }
}

} // namespace

std::string DumpJson(const ordered_json& value, int indent)
{
    std::string out;
    Write(out, value, indent, 0);
    return out;
}

} // namespace tallora
