#pragma once
// Walks the document model through its declarations and tells a visitor every value in
// declaration order: what the printer of `talloraxml show` is built on. It depends on
// the declarations alone, not on the tag reader.
#include "model/Declaracao.h"
#include "util/Conversao.h"

#include <cstdint>
#include <string_view>

namespace tallora {

class VisitanteModelo {
public:
    virtual ~VisitanteModelo() = default;
    virtual void ValorTexto(std::string_view nome, const Texto& valor) = 0;
    virtual void ValorInteiro(std::string_view nome, std::int64_t valor) = 0;
    virtual void ValorReal(std::string_view nome, double valor) = 0;
    virtual void ValorMoeda(std::string_view nome, Currency valor) = 0;
    virtual void ValorData(std::string_view nome, TDateTime valor) = 0;
    virtual void ValorEnum(std::string_view nome, std::string_view membro) = 0;
    virtual void ValorLogico(std::string_view nome, bool valor) = 0;
    // An object member (nome not empty) or an item of the open list (nome empty).
    virtual void InicioObjeto(std::string_view nome) = 0;
    virtual void FimObjeto() = 0;
    virtual void InicioLista(std::string_view nome) = 0;
    virtual void FimLista() = 0;
};

template <class G>
void VisitarCampos(const G& grupo, VisitanteModelo& v);

namespace visita {

template <class M>
void Valor(std::string_view nome, const M& valor, VisitanteModelo& v)
{
    if constexpr (std::is_same_v<M, Texto>)
        v.ValorTexto(nome, valor);
    else if constexpr (std::is_same_v<M, TextoCurto>)
        v.ValorTexto(nome, valor.Ver());
    else if constexpr (std::is_same_v<M, std::int32_t>)
        v.ValorInteiro(nome, valor);
    else if constexpr (std::is_same_v<M, double>)
        v.ValorReal(nome, valor);
    else if constexpr (std::is_same_v<M, Currency>)
        v.ValorMoeda(nome, valor);
    else if constexpr (std::is_same_v<M, TData>)
        v.ValorData(nome, valor);
    else if constexpr (std::is_enum_v<M>)
        v.ValorEnum(nome, NomeMembro(valor));
    else
        static_assert(sizeof(M) == 0, "a field of a type the printer does not know");
}

template <class G>
void Objeto(std::string_view nome, const G& grupo, VisitanteModelo& v)
{
    v.InicioObjeto(nome);
    VisitarCampos(grupo, v);
    v.FimObjeto();
}

// A list prints as a list of its items; a list with fields of its own prints as an
// object with those fields and its items under "Items".
template <class C>
void Colecao(std::string_view nome, const C& colecao, VisitanteModelo& v)
{
    if constexpr (TemLinhas<C>()) {
        v.InicioObjeto(nome);
        VisitarCampos(colecao, v);
        v.InicioLista("Items");
    } else {
        v.InicioLista(nome);
    }
    for (std::size_t i = 0; i < colecao.Count(); ++i)
        Objeto({}, colecao.Items(i), v);
    v.FimLista();
    if constexpr (TemLinhas<C>())
        v.FimObjeto();
}

} // namespace visita

// Tells the visitor every field and child of the group, in declaration order. A child
// whose class declares no rows (a group not read yet) is not told.
template <class G>
void VisitarCampos(const G& grupo, VisitanteModelo& v)
{
    ParaCadaLinha<G>([&](const auto& linha) {
        using L = std::decay_t<decltype(linha)>;
        if constexpr (requires { L::estrutura; }) {
            using M = typename L::Membro;
            const M& filho = grupo.*(L::ponteiro);
            if constexpr (L::estrutura == Lista) {
                using Item = std::decay_t<decltype(filho.Items(0))>;
                if constexpr (TemLinhas<Item>() || TemLinhas<M>())
                    visita::Colecao(linha.nome, filho, v);
            } else if constexpr (TemLinhas<typename L::Grupo>()) {
                if constexpr (L::estrutura == Embutido) {
                    if (linha.opcoes.emLinha) {
                        VisitarCampos(GrupoParaLer(filho), v);
                        return;
                    }
                }
                visita::Objeto(linha.nome, GrupoParaLer(filho), v);
            }
        } else if constexpr (requires { L::tipo; }) {
            visita::Valor(linha.nome, grupo.*(L::ponteiro), v);
        } else {
            v.ValorReal(linha.nome, linha.valor(grupo));
        }
    });
}

} // namespace tallora
