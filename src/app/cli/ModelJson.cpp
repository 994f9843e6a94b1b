#include "app/cli/ModelJson.h"

#include "util/Numeros.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tallora {

std::string JsonString(std::string_view utf8)
{
    return nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonDouble(double value)
{
    // JSON has no form for the non-finite values.
    if (!std::isfinite(value))
        return "null";
    char text[64];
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
    if (indent_ < 0)
        return;
    out_ += '\n';
    out_.append(std::size_t(indent_) * depth, ' ');
}

// Starts a member of the open object (its key) or an item of the open list.
void JsonWriter::Key(std::string_view nome)
{
    if (open_.empty())
        return;
    if (esvaziar_ && out_.size() >= limite_)
        esvaziar_(out_);
    if (open_.back())
        out_ += ',';
    open_.back() = true;
    NewLine(open_.size());
    if (!nome.empty()) {
        out_ += JsonString(nome);
        out_ += indent_ < 0 ? ":" : ": ";
    }
}

void JsonWriter::Raw(std::string_view nome, std::string_view json)
{
    Key(nome);
    out_ += json;
}

void JsonWriter::Open(std::string_view nome, char bracket)
{
    Key(nome);
    out_ += bracket;
    open_.push_back(false);
}

void JsonWriter::Close(char bracket)
{
    const bool members = open_.back();
    open_.pop_back();
    if (members)
        NewLine(open_.size());
    out_ += bracket;
}

void JsonWriter::ValorTexto(std::string_view nome, const Texto& valor) { Raw(nome, JsonString(ParaUtf8(valor))); }
void JsonWriter::ValorInteiro(std::string_view nome, std::int64_t valor) { Raw(nome, std::to_string(valor)); }
void JsonWriter::ValorReal(std::string_view nome, double valor) { Raw(nome, JsonDouble(valor)); }
void JsonWriter::ValorMoeda(std::string_view nome, Currency valor) { Raw(nome, JsonCurrency(valor)); }
void JsonWriter::ValorData(std::string_view nome, TDateTime valor) { Raw(nome, JsonDateTime(valor)); }
void JsonWriter::ValorEnum(std::string_view nome, std::string_view membro) { Raw(nome, JsonString(membro)); }
void JsonWriter::ValorLogico(std::string_view nome, bool valor) { Raw(nome, valor ? "true" : "false"); }
void JsonWriter::InicioObjeto(std::string_view nome) { Open(nome, '{'); }
void JsonWriter::FimObjeto() { Close('}'); }
void JsonWriter::InicioLista(std::string_view nome) { Open(nome, '['); }
void JsonWriter::FimLista() { Close(']'); }

void WriteModel(const TNFe& nfe, JsonWriter& writer) { VisitarCampos(nfe, writer); }
void WriteModel(const TProcEventoNFe& evento, JsonWriter& writer) { VisitarCampos(evento, writer); }
void WriteModel(const TProcInutNFe& inutilizacao, JsonWriter& writer) { VisitarCampos(inutilizacao, writer); }

} // namespace tallora
