#pragma once
// The document model as JSON text, written as the model is walked: a visitor of the
// model's declarations (model/Visita.h) that appends each value to the output as it
// comes, laid out as a JSON library lays out a tree (objects and lists open on their own
// line, members indented by `indent` spaces per level, "{}" and "[]" when empty).
//
// Values: texts as strings (control characters escaped, invalid UTF-8 replaced), integers
// as numbers, doubles as the shortest text that reads back to the same double (null when
// not finite), dates as "YYYY-MM-DDThh:mm:ss" (null for 0), enumerations as their
// member's name, and a Currency as a number with its count's exact decimal value, which
// a double cannot always hold (99999999999999902 is 9999999999999.9902).
#include "model/Eventos.h"
#include "model/NFe.h"
#include "model/Visita.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallora {

std::string JsonString(std::string_view utf8);
std::string JsonDouble(double value);
std::string JsonCurrency(Currency value);
std::string JsonDateTime(TDateTime value);

class JsonWriter : public VisitanteModelo {
public:
    // Appends to `out`; a negative indent writes everything on one line.
    explicit JsonWriter(std::string& out, int indent = 2) : out_(out), indent_(indent) {}

    void ValorTexto(std::string_view nome, const Texto& valor) override;
    void ValorInteiro(std::string_view nome, std::int64_t valor) override;
    void ValorReal(std::string_view nome, double valor) override;
    void ValorMoeda(std::string_view nome, Currency valor) override;
    void ValorData(std::string_view nome, TDateTime valor) override;
    void ValorEnum(std::string_view nome, std::string_view membro) override;
    void ValorLogico(std::string_view nome, bool valor) override;
    void InicioObjeto(std::string_view nome) override;
    void FimObjeto() override;
    void InicioLista(std::string_view nome) override;
    void FimLista() override;

    // A value already written as JSON text (a string, number, true, false or null).
    void Raw(std::string_view nome, std::string_view json);

    // Hands the output to `esvaziar` whenever it holds `limite` bytes or more, between two
    // members, so that a large model need not be held as text in full.
    void Esvaziando(std::size_t limite, std::function<void(std::string&)> esvaziar)
    {
        limite_ = limite;
        esvaziar_ = std::move(esvaziar);
    }

private:
    void Key(std::string_view nome);
    void Open(std::string_view nome, char bracket);
    void Close(char bracket);
    void NewLine(std::size_t depth);

    std::string& out_;
    int indent_;
    // For every open object or list: whether it has a member yet.
    std::vector<bool> open_;
    std::size_t limite_ = 0;
    std::function<void(std::string&)> esvaziar_;
};

// The model's groups, keyed by the model's property names, as the members of the object
// that the writer has open.
void WriteModel(const TNFe& nfe, JsonWriter& writer);
// An event or a voiding file's model, the same way.
void WriteModel(const TProcEventoNFe& evento, JsonWriter& writer);
void WriteModel(const TProcInutNFe& inutilizacao, JsonWriter& writer);

} // namespace tallora
