// Compiled by the build's own tests, not linked: a declaration row whose value kind does
// not suit its member's type must not compile. CASO selects the row; 0 is a sound one.
#include "model/Declaracao.h"

#include <cstdint>

namespace tallora {

#if CASO == 0
#define TALLORA_CAMPOS_TGrupoDeTeste(X)                                                          \
    X(dEmi, TData, tcDatHor, .abaixo3 = {u"dEmi", tcDat}) X(vNF, Currency, tcDe2) X(nNF, std::int32_t, tcInt) \
    X(cMun, std::int32_t, tcStr, .estrito = true) X(dia, std::int32_t, tcStr, .atributo = u"dia=", .estrito = true)
#elif CASO == 1 // a date read as an amount
#define TALLORA_CAMPOS_TGrupoDeTeste(X) X(dEmi, TData, tcDe2)
#elif CASO == 2 // an amount read as a date
#define TALLORA_CAMPOS_TGrupoDeTeste(X) X(vNF, Currency, tcDat)
#elif CASO == 3 // an integer read as a text
#define TALLORA_CAMPOS_TGrupoDeTeste(X) X(nNF, std::int32_t, tcStr)
#elif CASO == 4 // a date whose older element is read as a text
#define TALLORA_CAMPOS_TGrupoDeTeste(X) X(dEmi, TData, tcDatHor, .abaixo3 = {u"dEmi", tcStr})
#elif CASO == 5 // a strict conversion of an integer read by its digits
#define TALLORA_CAMPOS_TGrupoDeTeste(X) X(nNF, std::int32_t, tcInt, .estrito = true)
#elif CASO == 6 // an attribute read as a number
#define TALLORA_CAMPOS_TGrupoDeTeste(X) X(vNF, Currency, tcDe2, .atributo = u"v=")
#endif

class TGrupoDeTeste : public TObjetoModelo {
public:
    TALLORA_GRUPO(TGrupoDeTeste)
};

constexpr auto kLinhas = TGrupoDeTeste::Linhas();

} // namespace tallora
