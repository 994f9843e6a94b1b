#include "util/TextoCompacto.h"

#include "util/Simd.h"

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
    if (texto && !texto->empty())
        compartilhado_ = std::move(texto);
    return *this;
}

TextoCompacto& TextoCompacto::Guardar(TextoView texto, Ajuste ajuste)
{
    ajuste_ = ajuste;
    largo_ = Texto();
    estreito_.reset();
    tamanhoEstreito_ = 0;
    compartilhado_.reset();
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
    if (compartilhado_) {
        if (ajuste_ == nullptr)
            return *compartilhado_;
        const Ajuste ajuste = ajuste_;
        ajuste_ = nullptr;
        largo_ = ajuste(*compartilhado_);
        compartilhado_.reset();
        return largo_;
    }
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
