#pragma once
// A date, a time or both, as the document model holds them: a type of its own, so that
// a date field can only be declared with a date kind and is printed as a date.
#include "util/Numeros.h"

namespace tallora {

class TData {
public:
    constexpr TData() = default;
    constexpr TData(TDateTime valor) : valor_(valor) {}
    constexpr operator TDateTime() const { return valor_; }

private:
    TDateTime valor_ = 0; // 0 when absent
};

} // namespace tallora
