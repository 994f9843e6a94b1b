#pragma once
// The value kinds of the tag reader: how the content of an element is converted.
#include <cstdint>

namespace tallora {

enum TpcnTipoCampo : std::uint8_t {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6,
    tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};

// The kinds whose content is a decimal number (tcDe2 to tcDe10: two to ten decimals).
constexpr bool EhTipoDecimal(TpcnTipoCampo tipo)
{
    return tipo == tcDe2 || tipo == tcDe3 || tipo == tcDe4 || tipo == tcDe6 || tipo == tcDe10;
}

// The kinds whose content is a date, a time or both.
constexpr bool EhTipoDeData(TpcnTipoCampo tipo)
{
    return tipo == tcDat || tipo == tcDatHor || tipo == tcHor || tipo == tcDatCFe || tipo == tcHorCFe ||
           tipo == tcDatVcto || tipo == tcDatHorCFe;
}

} // namespace tallora
