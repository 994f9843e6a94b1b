#include "util/TextoCompacto.h"

#include <algorithm>

namespace tallora {

TextoCompacto& TextoCompacto::operator=(Texto texto)
{
    estreito_.clear();
    estreito_.shrink_to_fit();
    if (std::all_of(texto.begin(), texto.end(), [](char16_t c) { return c <= 0xFF; })) {
        estreito_.resize(texto.size());
        std::transform(texto.begin(), texto.end(), estreito_.begin(), [](char16_t c) { return char(c); });
        largo_ = Texto();
    } else {
        largo_ = std::move(texto);
    }
    return *this;
}

const Texto& TextoCompacto::Ver() const
{
    if (!estreito_.empty()) {
        largo_.resize(estreito_.size());
        std::transform(estreito_.begin(), estreito_.end(), largo_.begin(),
                       [](char c) { return char16_t(static_cast<unsigned char>(c)); });
        estreito_ = std::string();
    }
    return largo_;
}

} // namespace tallora
