#pragma once
// Coded values: enumerations stored as one byte, converted to and from the short codes
// of the invoice layout through one ordered table per enumeration.
#include "util/Texto.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tallora {

template <class E>
struct LinhaCodigo {
    TextoView texto;
    E membro;
};

// The table of an enumeration: specialise with `static constexpr LinhaCodigo<E> tabela[]`.
template <class E>
struct Codigos;

// The members' names of an enumeration, in ordinal order (declared by TALLORA_ENUM).
template <class E>
struct NomesEnum;

// Text to member: the last row whose text equals the given text without regard to
// case wins; when none does, `ok` is false and the first row's member is the result.
template <class E>
E CodigoParaMembro(bool& ok, TextoView texto, std::span<const LinhaCodigo<E>> tabela)
{
    ok = false;
    E resultado = tabela.front().membro;
    for (const auto& linha : tabela) {
        if (linha.texto.size() != texto.size())
            continue;
        bool igual = true;
        for (std::size_t i = 0; i < texto.size() && igual; ++i)
            igual = MaiusculaAscii(linha.texto[i]) == MaiusculaAscii(texto[i]);
        if (igual) {
            resultado = linha.membro;
            ok = true;
        }
    }
    return resultado;
}

// Member to text: the last row holding the member wins; none gives empty text.
template <class E>
Texto MembroParaCodigo(E membro, std::span<const LinhaCodigo<E>> tabela)
{
    Texto resultado;
    for (const auto& linha : tabela)
        if (linha.membro == membro)
            resultado = Texto(linha.texto);
    return resultado;
}

// The same pair bound to the enumeration's own table.
template <class E>
E CodigoPara(bool& ok, TextoView texto)
{
    return CodigoParaMembro<E>(ok, texto, Codigos<E>::tabela);
}
template <class E>
E CodigoPara(TextoView texto)
{
    bool ok;
    return CodigoPara<E>(ok, texto);
}
template <class E>
Texto ParaCodigo(E membro)
{
    return MembroParaCodigo<E>(membro, Codigos<E>::tabela);
}

// The names of a comma-separated list of members, as written in the declaration.
std::vector<std::string_view> SepararNomes(std::string_view lista);

// The member's name ("tnSaida"); empty for an ordinal outside the enumeration.
template <class E>
std::string_view NomeMembro(E membro)
{
    static const std::vector<std::string_view> nomes = SepararNomes(NomesEnum<E>::lista);
    auto ordinal = static_cast<std::size_t>(membro);
    return ordinal < nomes.size() ? nomes[ordinal] : std::string_view{};
}

} // namespace tallora

// Declares a one-byte enumeration and records its members' names.
#define TALLORA_ENUM(Tipo, ...)                                                     \
    enum Tipo : std::uint8_t { __VA_ARGS__ };                                       \
    template <>                                                                     \
    struct NomesEnum<Tipo> {                                                        \
        static constexpr std::string_view lista = #__VA_ARGS__;                     \
    }
