#include "util/TextoCompacto.h"

#include <emmintrin.h>

namespace tallora {

namespace {

// Copies the text one byte a character, eight characters at a time; false (with `destino`
// partly written) when a character does not fit in a byte.
bool Estreitar(TextoView texto, char* destino)
{
    const char16_t* p = texto.data();
    const std::size_t n = texto.size();
    const __m128i alto = _mm_set1_epi16(short(0xFF00));
    __m128i algumAlto = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        algumAlto = _mm_or_si128(algumAlto, _mm_and_si128(c, alto));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(destino + i), _mm_packus_epi16(c, c));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(algumAlto, _mm_setzero_si128())) != 0xFFFF)
        return false;
    for (; i < n; ++i) {
        if (p[i] > 0xFF)
            return false;
        destino[i] = char(p[i]);
    }
    return true;
}

} // namespace

TextoCompacto& TextoCompacto::Guardar(TextoView texto, Ajuste ajuste)
{
    ajuste_ = ajuste;
    largo_ = Texto();
    estreito_.reset();
    tamanhoEstreito_ = 0;
    if (texto.empty())
        return *this;
    std::unique_ptr<char[]> bytes(new char[texto.size()]);
    if (Estreitar(texto, bytes.get())) {
        estreito_ = std::move(bytes);
        tamanhoEstreito_ = texto.size();
    } else {
        largo_.assign(texto);
    }
    return *this;
}

const Texto& TextoCompacto::Ver() const
{
    if (estreito_) {
        largo_.resize(tamanhoEstreito_);
        const auto* p = reinterpret_cast<const unsigned char*>(estreito_.get());
        for (std::size_t i = 0; i < tamanhoEstreito_; ++i)
            largo_[i] = char16_t(p[i]);
        estreito_.reset();
        tamanhoEstreito_ = 0;
    }
    if (ajuste_ != nullptr) {
        const Ajuste ajuste = ajuste_;
        ajuste_ = nullptr;
        largo_ = ajuste(largo_);
    }
    return largo_;
}

} // namespace tallora
