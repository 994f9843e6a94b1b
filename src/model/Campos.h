#pragma once
// Each group of the document model declares its fields once, in reading order: the
// property name, the XML tag, the value kind, the member that receives the value and
// any special rule. The reader fills a group by walking its declaration, and the JSON
// printer writes the group by walking the same declaration (owned child groups and
// collections are entries too, which the reader leaves to the group's own procedure).
#include "util/Conversao.h"
#include "util/Currency.h"
#include "util/Leitor.h"
#include "util/Numeros.h"
#include "util/Texto.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tallora {

// Which layout versions read a field.
enum class RegraVersao : std::uint8_t {
    Sempre,  // every version
    Desde3,  // version 3.0 and later
    Abaixo3, // below version 3.0
    Desde4,  // version 4.0 and later
};

// What happens to a value after it has been read.
enum class RegraCampo : std::uint8_t {
    Nenhuma,
    CNPJCPF,         // the CNPJ, or the CPF when the CNPJ is empty (the tag is ignored)
    ZeroViraMenos2,  // an integer 0 is stored as -2
    ZeroVira1058,    // an integer 0 is stored as 1058 (Brazil)
    VazioViraBrasil, // an empty text is stored as "BRASIL"
};

class VisitanteModelo;

template <class G>
struct MembroData {
    TDateTime G::*membro;
};

template <class G>
struct MembroEnum {
    void (*gravar)(G&, TextoView codigo);
    std::string_view (*nome)(const G&);
};

// A value computed from the group (a property with a getter): printed, never read.
template <class G>
struct MembroCalculado {
    double (*ler)(const G&);
};

// An owned child group or collection. The printer walks into every child; the reader
// walks into a child only when the entry gives it `ler` (a child read from the parent's
// own group text), and then, when the entry names a tag, only when that tag has content.
// Children read from a group of their own are left to the group's reading procedure.
template <class G>
struct MembroFilho {
    void (*visitar)(std::string_view nome, const G&, VisitanteModelo&);
    void (*ler)(const TLeitor&, G&, double versao) = nullptr;
};

template <class G>
using Membro = std::variant<Texto G::*, std::int32_t G::*, double G::*, Currency G::*, MembroData<G>,
                            MembroEnum<G>, MembroCalculado<G>, MembroFilho<G>>;

template <class G>
struct Campo {
    std::string_view nome;
    TextoView tag;
    TpcnTipoCampo tipo;
    Membro<G> membro;
    RegraVersao versao = RegraVersao::Sempre;
    RegraCampo regra = RegraCampo::Nenhuma;
};

// The declaration of a group: specialise with `static std::span<const Campo<G>> Campos()`.
template <class G>
struct Declaracao;

// What the printer (or any other walk of the model) is told, in declaration order.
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

bool VersaoAplica(RegraVersao regra, double versao);

// Reads every value field of the declaration from the reader's current group, and the
// children declared as read from it, in declaration order.
template <class G>
void LerCampos(const TLeitor& leitor, G& grupo, double versao)
{
    for (const Campo<G>& campo : Declaracao<G>::Campos()) {
        if (std::holds_alternative<MembroCalculado<G>>(campo.membro) || !VersaoAplica(campo.versao, versao))
            continue;
        if (const auto* filho = std::get_if<MembroFilho<G>>(&campo.membro)) {
            if (filho->ler != nullptr &&
                (campo.tag.empty() || !Aparar(leitor.rCampo(campo.tipo, campo.tag).ComoTexto()).empty()))
                filho->ler(leitor, grupo, versao);
            continue;
        }
        const TValorCampo valor = campo.regra == RegraCampo::CNPJCPF
                                      ? TValorCampo::DeTexto(leitor.rCampoCNPJCPF())
                                      : leitor.rCampo(campo.tipo, campo.tag);
        std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, Texto G::*>) {
                    Texto texto = valor.ComoTexto();
                    if (campo.regra == RegraCampo::VazioViraBrasil && texto.empty())
                        texto = u"BRASIL";
                    grupo.*m = std::move(texto);
                } else if constexpr (std::is_same_v<M, std::int32_t G::*>) {
                    std::int32_t inteiro = valor.ComoInteiro();
                    if (inteiro == 0 && campo.regra == RegraCampo::ZeroViraMenos2)
                        inteiro = -2;
                    if (inteiro == 0 && campo.regra == RegraCampo::ZeroVira1058)
                        inteiro = 1058;
                    grupo.*m = inteiro;
                } else if constexpr (std::is_same_v<M, double G::*>) {
                    grupo.*m = valor.ComoDouble();
                } else if constexpr (std::is_same_v<M, Currency G::*>) {
                    grupo.*m = valor.ComoCurrency();
                } else if constexpr (std::is_same_v<M, MembroData<G>>) {
                    grupo.*(m.membro) = valor.ComoDouble();
                } else if constexpr (std::is_same_v<M, MembroEnum<G>>) {
                    m.gravar(grupo, valor.ComoTexto());
                }
            },
            campo.membro);
    }
}

// Tells the visitor every field and child of the group, in declaration order; a field
// declared twice (one tag per layout version) is told once.
template <class G>
void VisitarCampos(const G& grupo, VisitanteModelo& v)
{
    const auto campos = Declaracao<G>::Campos();
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const Campo<G>& campo = campos[i];
        bool repetido = false;
        for (std::size_t j = 0; j < i && !repetido; ++j)
            repetido = campos[j].nome == campo.nome;
        if (repetido)
            continue;
        std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, Texto G::*>)
                    v.ValorTexto(campo.nome, grupo.*m);
                else if constexpr (std::is_same_v<M, std::int32_t G::*>)
                    v.ValorInteiro(campo.nome, grupo.*m);
                else if constexpr (std::is_same_v<M, double G::*>)
                    v.ValorReal(campo.nome, grupo.*m);
                else if constexpr (std::is_same_v<M, Currency G::*>)
                    v.ValorMoeda(campo.nome, grupo.*m);
                else if constexpr (std::is_same_v<M, MembroData<G>>)
                    v.ValorData(campo.nome, grupo.*(m.membro));
                else if constexpr (std::is_same_v<M, MembroEnum<G>>)
                    v.ValorEnum(campo.nome, m.nome(grupo));
                else if constexpr (std::is_same_v<M, MembroCalculado<G>>)
                    v.ValorReal(campo.nome, m.ler(grupo));
                else if constexpr (std::is_same_v<M, MembroFilho<G>>)
                    m.visitar(campo.nome, grupo, v);
            },
            campo.membro);
    }
}

template <class G>
void VisitarObjeto(std::string_view nome, const G& grupo, VisitanteModelo& v)
{
    v.InicioObjeto(nome);
    VisitarCampos(grupo, v);
    v.FimObjeto();
}

template <class>
struct ClasseDoMembro;
template <class G, class T>
struct ClasseDoMembro<T G::*> {
    using Grupo = G;
    using Tipo = T;
};

// Entry helpers, so that a declaration reads as a table.
template <auto M>
MembroEnum<typename ClasseDoMembro<decltype(M)>::Grupo> Enum()
{
    using G = typename ClasseDoMembro<decltype(M)>::Grupo;
    using E = typename ClasseDoMembro<decltype(M)>::Tipo;
    return MembroEnum<G>{[](G& g, TextoView codigo) { g.*M = CodigoPara<E>(codigo); },
                         [](const G& g) { return NomeMembro<E>(g.*M); }};
}

template <auto M>
MembroData<typename ClasseDoMembro<decltype(M)>::Grupo> Data()
{
    return {M};
}

// An owned child group: told as an object under its property name.
template <auto M>
MembroFilho<typename ClasseDoMembro<decltype(M)>::Grupo> Filho()
{
    using G = typename ClasseDoMembro<decltype(M)>::Grupo;
    return {[](std::string_view nome, const G& g, VisitanteModelo& v) { VisitarObjeto(nome, g.*M, v); }};
}

// An owned child group read from the parent's own group text (see MembroFilho): its
// entry's tag, when not empty, is the element whose content must not be empty.
template <auto M>
MembroFilho<typename ClasseDoMembro<decltype(M)>::Grupo> FilhoLido()
{
    using G = typename ClasseDoMembro<decltype(M)>::Grupo;
    MembroFilho<G> filho = Filho<M>();
    filho.ler = [](const TLeitor& leitor, G& g, double versao) { LerCampos(leitor, g.*M, versao); };
    return filho;
}

// An owned collection: told as a list of objects.
template <auto M>
MembroFilho<typename ClasseDoMembro<decltype(M)>::Grupo> Lista()
{
    using G = typename ClasseDoMembro<decltype(M)>::Grupo;
    return {[](std::string_view nome, const G& g, VisitanteModelo& v) {
        const auto& colecao = g.*M;
        v.InicioLista(nome);
        for (std::size_t i = 0; i < colecao.Count(); ++i)
            VisitarObjeto({}, colecao.Items(i), v);
        v.FimLista();
    }};
}

} // namespace tallora
