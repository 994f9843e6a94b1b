#pragma once
// How the document model declares itself. Each group class lists its fields and its child
// groups once, in one list, one row each:
//
//     #define TALLORA_CAMPOS_TIde(X)
//         X(cUF,    std::int32_t,     tcInt)
//         X(modelo, std::int32_t,     tcInt, .tag = u"mod")
//         X(dEmi,   TData,            tcDatHor, .tag = u"dhEmi", .abaixo3 = {u"dEmi", tcDat})
//         X(NFref,  TNFrefCollection, Lista)
//     class TIde : public TObjetoModelo {
//     public:
//         TALLORA_GRUPO(TIde)
//     };
//
// A row is X(property, type, kind, options...). The property is the member's name and
// the name the printer shows; the kind is a value kind of the tag reader for a field, or
// a structure (Grupo, Lista, Embutido) for a child; the options (OpcoesCampo,
// OpcoesFilho) name the element when it differs from the property, the layout versions
// that read it, the sub-group a field lives in and any special rule (see OpcoesCampo for
// attributes, fields read inside a child element, integers converted strictly from
// their text and values that never fail the document). TALLORA_GRUPO turns the list into the members and into `Linhas()`, the
// rows as a tuple, which the reader (model/Leitura.h) and the printer (model/Visita.h)
// both walk. A row whose kind does not suit its member's type does not compile.
//
// This header knows nothing of the tag reader: the printer depends on it alone.
#include "model/Data.h"
#include "model/Reciclagem.h"
#include "model/SobDemanda.h"
#include "util/Currency.h"
#include "util/Texto.h"
#include "util/TextoCurto.h"
#include "util/TipoCampo.h"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

namespace tallora {

// Common base of the model's classes; it holds nothing. A group made on its own (a child
// made on demand, an item of a list) takes its storage from model/Reciclagem.h.
class TObjetoModelo {
public:
    static void* operator new(std::size_t tamanho) { return reciclagem::Reservar(tamanho); }
    static void operator delete(void* bloco, std::size_t tamanho) noexcept { reciclagem::Devolver(bloco, tamanho); }
};

// What a row's special rule gets: the tag reader, the layout version, the attribute
// quote character and the document being read (model/Leitura.h).
struct ContextoLeitura;

// Which layout versions read a row.
enum class RegraVersao : std::uint8_t {
    Sempre,  // every version
    Desde3,  // version 3.0 and later
    Abaixo3, // below version 3.0
    Desde4,  // version 4.0 and later
    Nunca,   // no version: a member of the model that no element fills (or a hook does)
};

// How a child of a group is found in the text.
enum Estrutura : std::uint8_t {
    // An owned child group: its element is extracted one level below its parent's (or at
    // level 1 with `nivel1`) and its rows read from it.
    Grupo,
    // A repeated group (a TColecao): cleared, then every occurrence of its element read in
    // turn into a new item. Cleared only when its parent group is present.
    Lista,
    // An owned child whose rows are read from the parent's own group text.
    Embutido,
};

// A special rule, given the value as read (a field) or the child (a child row).
template <class M>
using Regra = void (*)(ContextoLeitura&, M&);

// The element and kind a field is read from below layout 3.00, when they differ.
struct TagAbaixo3 {
    TextoView tag{};
    TpcnTipoCampo tipo = tcStr;
};

// The value a field starts with, when it is not zero, empty or the first member.
template <class M>
using ValorInicial = std::conditional_t<std::is_same_v<M, Texto> || std::is_same_v<M, TextoCurto>, TextoView,
                                        std::conditional_t<std::is_scalar_v<M>, M, std::monostate>>;

template <class M>
struct OpcoesCampo {
    TextoView tag{};                          // the element, when it differs from the property
    RegraVersao versao = RegraVersao::Sempre; // the versions that read the field
    TagAbaixo3 abaixo3{};                     // the element read below layout 3.00, if another
    Regra<M> regra = nullptr;                 // applied to the value once it is read
    ValorInicial<M> inicio{};                 // the start value, when not zero or empty
    // The value of this attribute, written with its equals sign (u"dia="), in the
    // group's text instead of an element's content.
    TextoView atributo{};
    // Read from a child element of the group (or from "a/b", an element inside a child
    // element, each one level below the other) instead of the group itself, after the
    // group's own fields, and only when that element is found (else the field keeps its
    // value): how a group keeps fields of its sub-groups.
    TextoView dentro{};
    // An integer read as text (kind tcStr) and converted by the general text-to-integer
    // conversion, which raises on a text that is no integer (empty included), where the
    // kind tcInt would keep the digits and never fail. Said on the row, so that neither
    // is chosen by mistake.
    bool estrito = false;
    // A content that does not convert (a date that is no date, an amount beyond the
    // Currency range) gives the row's empty value instead of failing the document.
    bool tolerante = false;
};

template <class M>
struct OpcoesFilho {
    TextoView tag{};                          // the element, when it differs from the property
    RegraVersao versao = RegraVersao::Sempre; // the versions that read the child
    bool nivel1 = false;                      // looked up in the whole text, not in the parent
    bool textoTodo = false;                   // Grupo: the whole text is the group, nothing looked up
    TextoView seTem{};                        // Embutido: read only when this element has content
    // Embutido, of fields only: its fields print among the parent's, as if the parent
    // declared them in its place, and a holder (SobDemanda) of it is created only when
    // what is read differs from its start values. How a group keeps the many fields
    // that few documents fill apart from the few that most fill, without a name of its own.
    bool emLinha = false;
    // Hooks, for what no row can say. `leitura` replaces the generic reading of the child;
    // `depois` runs after the child was looked up (and read, when present).
    Regra<M> leitura = nullptr;
    void (*depois)(ContextoLeitura&, M&, bool presente) = nullptr;
    // Every field of the child and of the groups below it is read as `tolerante` (see
    // OpcoesCampo): a group whose values never fail the document.
    bool tolerante = false;
};

template <class M, class K>
using OpcoesDe = std::conditional_t<std::is_same_v<K, Estrutura>, OpcoesFilho<M>, OpcoesCampo<M>>;

// A member's start value, from its row's options.
template <class M>
constexpr M ValorInicialDe(const OpcoesCampo<M>& opcoes)
{
    if constexpr (std::is_same_v<M, Texto>)
        return Texto(opcoes.inicio);
    else if constexpr (std::is_same_v<M, TextoCurto>)
        return TextoCurto(opcoes.inicio);
    else if constexpr (std::is_scalar_v<M>)
        return opcoes.inicio;
    else
        return M{};
}
template <class M>
constexpr M ValorInicialDe(const OpcoesFilho<M>&)
{
    return M{};
}

template <class>
struct PonteiroDeMembro;
template <class G, class T>
struct PonteiroDeMembro<T G::*> {
    using Classe = G;
    using Tipo = T;
};

// Which value kinds suit which member types.
namespace declaracao {
template <class M>
constexpr bool TipoServeAoMembro(TpcnTipoCampo k)
{
    if constexpr (std::is_same_v<M, Texto> || std::is_same_v<M, TextoCurto>)
        return k == tcStr || k == tcEsp || k == tcInt; // tcInt: the integer's decimal text
    else if constexpr (std::is_same_v<M, std::int32_t>)
        return k == tcInt || k == tcStr; // tcStr: only with `estrito` (LinhaCampo checks)
    else if constexpr (std::is_same_v<M, double> || std::is_same_v<M, Currency>)
        return EhTipoDecimal(k) || k == tcInt;
    else if constexpr (std::is_same_v<M, TData>)
        return EhTipoDeData(k);
    else if constexpr (std::is_enum_v<M>)
        return k == tcStr || k == tcEsp || k == tcInt || EhTipoDecimal(k); // a number's shortest text
    else
        return false;
}
// Called only when a row does not suit its member, which stops the compilation there.
void OTipoDoCampoNaoServeAoMembro();
} // namespace declaracao

// A field: a value of the group read by its kind.
template <auto P, TpcnTipoCampo K>
struct LinhaCampo {
    using Classe = typename PonteiroDeMembro<decltype(P)>::Classe;
    using Membro = typename PonteiroDeMembro<decltype(P)>::Tipo;
    static constexpr auto ponteiro = P;
    static constexpr TpcnTipoCampo tipo = K;
    static_assert(declaracao::TipoServeAoMembro<Membro>(K), "the value kind does not suit the member's type");

    std::string_view nome;
    TextoView tag;
    OpcoesCampo<Membro> opcoes;

    consteval LinhaCampo(std::string_view nome_, TextoView propriedade, OpcoesCampo<Membro> opcoes_)
        : nome(nome_), tag(opcoes_.tag.data() ? opcoes_.tag : propriedade), opcoes(opcoes_)
    {
        if (opcoes.abaixo3.tag.data() != nullptr && !declaracao::TipoServeAoMembro<Membro>(opcoes.abaixo3.tipo))
            declaracao::OTipoDoCampoNaoServeAoMembro();
        // An integer from a text, and `estrito`, go together.
        constexpr bool inteiro = std::is_same_v<Membro, std::int32_t>;
        const bool porTexto = inteiro && (K == tcStr || (opcoes.abaixo3.tag.data() != nullptr &&
                                                         opcoes.abaixo3.tipo == tcStr));
        if (porTexto != opcoes.estrito)
            declaracao::OTipoDoCampoNaoServeAoMembro();
        // An attribute's value is a text (entity-decoded), whatever the member.
        if (opcoes.atributo.data() != nullptr && K != tcStr)
            declaracao::OTipoDoCampoNaoServeAoMembro();
    }
};

// A child group, list or embedded object.
template <auto P, Estrutura K>
struct LinhaFilho {
    using Classe = typename PonteiroDeMembro<decltype(P)>::Classe;
    using Membro = typename PonteiroDeMembro<decltype(P)>::Tipo;
    // The group read and printed: the member, or the group its holder holds.
    using Grupo = typename GrupoDoMembro<Membro>::Tipo;
    static constexpr auto ponteiro = P;
    static constexpr Estrutura estrutura = K;

    std::string_view nome;
    TextoView tag;
    OpcoesFilho<Membro> opcoes;

    consteval LinhaFilho(std::string_view nome_, TextoView propriedade, OpcoesFilho<Membro> opcoes_)
        : nome(nome_), tag(opcoes_.tag.data() ? opcoes_.tag : propriedade), opcoes(opcoes_)
    {
    }
};

// A value computed from the group (a property with a getter): printed, never read.
template <class G>
struct LinhaCalculada {
    std::string_view nome;
    double (*valor)(const G&);
};

template <auto P, auto K>
consteval auto Linha(std::string_view nome, TextoView propriedade,
                     OpcoesDe<typename PonteiroDeMembro<decltype(P)>::Tipo, decltype(K)> opcoes)
{
    if constexpr (std::is_same_v<decltype(K), Estrutura>)
        return LinhaFilho<P, K>(nome, propriedade, opcoes);
    else
        return LinhaCampo<P, K>(nome, propriedade, opcoes);
}

// Closes every list of rows (so that each row can end with a comma); walks skip it.
struct FimDasLinhas {};

// The group classes: those that declare rows.
template <class G>
concept GrupoDeclarado = requires { G::Linhas(); };

// A group that declares at least one row (an empty one is neither read nor printed).
template <class G>
constexpr bool TemLinhas()
{
    if constexpr (GrupoDeclarado<G>)
        return std::tuple_size_v<decltype(G::Linhas())> > 1;
    else
        return false;
}

// The rows of a group, built once at compile time rather than at every walk.
template <class G>
inline constexpr auto LinhasDe = G::Linhas();

// Calls f(row) for every row of the group, in order.
template <class G, class F>
constexpr void ParaCadaLinha(F&& f)
{
    std::apply(
        [&](const auto&... linhas) {
            (
                [&](const auto& linha) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(linha)>, FimDasLinhas>)
                        f(linha);
                }(linhas),
                ...);
        },
        LinhasDe<G>);
}

} // namespace tallora

#define TALLORA_MEMBRO_(nome, tipo, kind, ...)                                                 \
    tipo nome = ::tallora::ValorInicialDe<tipo>(                                               \
        ::tallora::OpcoesDe<tipo, std::remove_const_t<decltype(kind)>>{__VA_ARGS__});
#define TALLORA_LINHA_(nome, tipo, kind, ...)                                                  \
    ::tallora::Linha<&Proprio_::nome, kind>(#nome, u"" #nome, {__VA_ARGS__}),

// The members of the group `Classe` and its rows, from the list TALLORA_CAMPOS_<Classe>.
#define TALLORA_GRUPO(Classe)                                                                  \
    TALLORA_CAMPOS_##Classe(TALLORA_MEMBRO_)                                                   \
    static constexpr auto Linhas()                                                             \
    {                                                                                          \
        using Proprio_ = Classe;                                                               \
        return std::tuple{TALLORA_CAMPOS_##Classe(TALLORA_LINHA_)::tallora::FimDasLinhas{}};   \
    }
