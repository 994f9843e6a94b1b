#pragma once
// The document model as JSON: a visitor that walks the groups' field declarations and
// builds a JSON tree, and the writer that turns the tree into text.
//
// Values: texts as strings, integers as numbers, doubles as the shortest text that
// reads back to the same double, dates as "YYYY-MM-DDThh:mm:ss" (null for 0),
// enumerations as their member's name. A Currency is kept in the tree as its exact
// count (see CurrencyJson) and written as a number with the count's exact decimal value,
// which a double cannot always hold (99999999999999902 is 9999999999999.9902).
#include "model/Campos.h"
#include "model/NFe.h"
#include "util/Currency.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallora {

// A Currency in the tree: a binary value of this subtype holding the count's 8 bytes.
inline constexpr std::uint8_t kCurrencyJsonSubtype = 0xC4;
nlohmann::ordered_json CurrencyJson(Currency value);
// The Currency a tree value holds, if it is one.
std::optional<Currency> CurrencyOf(const nlohmann::ordered_json& value);

// "YYYY-MM-DDThh:mm:ss", or null for 0.
nlohmann::ordered_json DateTimeJson(TDateTime value);

class ModelJsonBuilder : public VisitanteModelo {
public:
    // Fields are added to `root` (an object).
    explicit ModelJsonBuilder(nlohmann::ordered_json root = nlohmann::ordered_json::object());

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

    // The finished tree; every object and list opened must have been closed.
    nlohmann::ordered_json Take();

private:
    void Add(std::string_view name, nlohmann::ordered_json value);

    struct Open {
        std::string name;
        nlohmann::ordered_json value;
    };
    std::vector<Open> open_;
};

// Every group of the document that the reader fills, keyed by the model's property
// names, added after the members already in `root`.
nlohmann::ordered_json ModelToJson(const TNFe& nfe,
                                   nlohmann::ordered_json root = nlohmann::ordered_json::object());

// The tree as text, indented by `indent` spaces per level (as nlohmann's dump), with
// doubles and Currency values written as described above. Invalid UTF-8 in a string is
// replaced, never raised.
std::string DumpJson(const nlohmann::ordered_json& value, int indent = 2);

} // namespace tallora
