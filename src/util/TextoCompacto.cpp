/*
 * Holds a text as an optional shared prefix plus a remainder of its own, in bytes or UTF-16, and
 * joins them when Ver is asked. Guardar drops any earlier prefix, so CompartilharInicio has to
 * come after it. Unless the whole text is shared unchanged, Ver folds everything into largo_,
 * which later calls return.
 */
#include "util/TextoCompacto.h"

#include "util/Simd.h"

#include <algorithm>

namespace tallora {

namespace {

// Copies the text one byte a character, many characters at a time; false (with
// `destino` partly written) when a character does not fit in a byte.
bool Estreitar(TextoView texto, char* destino)
{
    return simd::EstreitarLatin1(texto.data(), texto.size(), reinterpret_cast<unsigned char*>(destino)) ==
           texto.size();
}

} // namespace

TextoCompacto& TextoCompacto::Compartilhar(std::shared_ptr<const Texto> texto, Ajuste ajuste)
{
    Guardar(TextoView(), ajuste);
    CompartilharInicio(std::move(texto), Texto::npos);
    return *this;
}

void TextoCompacto::CompartilharInicio(std::shared_ptr<const Texto> texto, std::size_t quantos)
{
    compartilhado_.reset();
    // A null text or a count of 0 leaves no prefix, so compartilhado_ is set exactly when
    // compartilhados_ is above 0.
    compartilhados_ = texto ? std::min(quantos, texto->size()) : 0;
    if (compartilhados_ > 0)
        compartilhado_ = std::move(texto);
}

TextoCompacto& TextoCompacto::Guardar(TextoView texto, Ajuste ajuste)
{
    ajuste_ = ajuste;
    largo_ = Texto();
    estreito_.reset();
    tamanhoEstreito_ = 0;
    compartilhado_.reset();
    compartilhados_ = 0;
    if (texto.empty())
        return *this;
    std::unique_ptr<char[]> bytes(new char[texto.size()]);
    if (Estreitar(texto, bytes.get())) {
        estreito_ = std::move(bytes);
        tamanhoEstreito_ = texto.size();
    } else {
        // One character above U+00FF puts the whole text here; the partly written bytes are
        // dropped.
        largo_.assign(texto);
    }
    return *this;
}

const Texto& TextoCompacto::Ver() const
{
    const bool proprio = estreito_ || !largo_.empty();
    // Nothing needs joining when the prefix is the entire shared text and no remainder follows.
    if (compartilhado_ && !proprio && compartilhados_ == compartilhado_->size()) {
        if (ajuste_ == nullptr)
            return *compartilhado_;
        const Ajuste ajuste = ajuste_;
        ajuste_ = nullptr;
        largo_ = ajuste(*compartilhado_);
        compartilhado_.reset();
        compartilhados_ = 0;
        return largo_;
    }
    // The shared beginning, then the rest kept here, widened.
    const std::size_t inicio = compartilhados_;
    // With 3 shared characters and 2 bytes, largo_ grows to 5 and the bytes land at 3 and 4; the
    // prefix then fills 0 to 2.
    if (estreito_) {
        largo_.resize(inicio + tamanhoEstreito_);
        const auto* p = reinterpret_cast<const unsigned char*>(estreito_.get());
        for (std::size_t i = 0; i < tamanhoEstreito_; ++i)
            largo_[inicio + i] = char16_t(p[i]);
        estreito_.reset();
        tamanhoEstreito_ = 0;
    } else if (inicio > 0) {
        largo_.insert(0, inicio, u'\0');
    }
    if (inicio > 0) {
        std::copy_n(compartilhado_->data(), inicio, largo_.data());
        compartilhado_.reset();
        compartilhados_ = 0;
    }
    // The change runs on the joined text, and clearing it first keeps it from being applied twice.
    if (ajuste_ != nullptr) {
        const Ajuste ajuste = ajuste_;
        ajuste_ = nullptr;
        largo_ = ajuste(largo_);
    }
    return largo_;
}

} // namespace tallora
