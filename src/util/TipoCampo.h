#pragma once
// The value kinds of the tag reader: how the content of an element is converted.
#include <cstdint>

namespace tallora {

enum TpcnTipoCampo : std::uint8_t {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6,
    tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};

} // namespace tallora
