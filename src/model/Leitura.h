#pragma once
// Reads the document model through its declarations (model/Declaracao.h).
//
// Reading a group that is present, at a level of the tag reader:
//   1. its fields and its embedded children, in declaration order, from the group's text;
//   2. its fields that live in a sub-group (`dentro`), in declaration order, read only
//      when the sub-group is found, which is extracted once for consecutive rows;
//   3. then its child groups and lists, in declaration order, each extracted one level
//      below the group (or at level 1 when the row says `nivel1`).
// A child that is absent leaves its object as it was; a list is cleared, then its
// occurrences are read in turn, each found from where the one before it ended. A row's `leitura` hook replaces step 1 or 3 for that
// row; its `depois` hook runs once the child was looked up (and read, when present).
// A group class without rows and without hooks is not looked up at all. A field read
// `tolerante` (its row says so, or a child row above it) takes its empty value when its
// content does not convert, where another field would end the reading of the document.
#include "model/Declaracao.h"
#include "model/DicionarioModelo.h"
#include "util/Conversao.h"
#include "util/Excecoes.h"
#include "util/Leitor.h"
#include "util/TextoXml.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace tallora {

class TNFe;

// What every rule and hook gets: the tag reader, the layout version (as `Versao` reads
// it), the attribute quote character of the item stage, the document being read (none
// for an event or a voiding), the level of the group being read (a `depois` hook sees
// its parent's level), and whether that group is read inside a child declared `tolerante`.
struct ContextoLeitura {
    TLeitor& leitor;
    TNFe* nfe;
    double versao = 2.0;
    char16_t aspas = u'"';
    int nivel = 0;
    bool tolerante = false;
};

// Inline: asked for every row of every group read, and mostly of a row that always applies.
inline bool VersaoAplica(RegraVersao regra, double versao)
{
    switch (regra) {
    case RegraVersao::Sempre:
        return true;
    case RegraVersao::Desde3:
        return versao >= 3.0;
    case RegraVersao::Abaixo3:
        return versao < 3.0;
    case RegraVersao::Desde4:
        return versao >= 4.0;
    case RegraVersao::Nunca:
        return false;
    }
    return false;
}

template <class G>
void LerGrupo(ContextoLeitura& ctx, G& grupo, int nivel);

// Reads every occurrence of the repeated element `tag`, looked up at level `nivel` inside
// the group above, into a new item of `colecao`, in document order; each occurrence is
// found from where the one before it ended, so the list costs time linear in its text.
template <class C>
void LerOcorrencias(ContextoLeitura& ctx, C& colecao, const TNomeTag& tag, int nivel)
{
    if (ctx.leitor.SemElemento(nivel, tag))
        return;
    TLeitor::TPercurso percurso;
    while (!ctx.leitor.rExtraiSeguinte(nivel, tag, percurso).empty())
        LerGrupo(ctx, colecao.Add(), nivel);
}

namespace leitura {

inline void Atribuir(TValorCampo&& valor, Texto& m) { m = std::move(valor).ComoTexto(); }
inline void Atribuir(TValorCampo&& valor, TextoCurto& m) { m = TextoView(std::move(valor).ComoTexto()); }
inline void Atribuir(const TValorCampo& valor, std::int32_t& m) { m = valor.ComoInteiro(); }
inline void Atribuir(const TValorCampo& valor, double& m) { m = valor.ComoDouble(); }
inline void Atribuir(const TValorCampo& valor, Currency& m) { m = valor.ComoCurrency(); }
inline void Atribuir(const TValorCampo& valor, TData& m) { m = valor.ComoDouble(); }
template <class E>
    requires std::is_enum_v<E>
void Atribuir(const TValorCampo& valor, E& m)
{
    m = CodigoPara<E>(valor.ComoTexto());
}

template <class M>
void AtribuirVazio(M& membro, const M& vazio)
{
    membro = vazio;
}
// A text's empty value is the empty text, for every kind a text row has: most of the
// text rows of a group are missing, and clearing costs less than a copy.
template <class T>
    requires std::is_same_v<T, Texto> || std::is_same_v<T, TextoCurto>
void AtribuirVazio(T& membro, const T& vazio)
{
    if (vazio.empty())
        membro.clear();
    else
        membro = vazio;
}
// A member held on demand is not created for an empty value.
template <class G>
void AtribuirVazio(SobDemanda<G>& membro, const SobDemanda<G>& vazio)
{
    if (membro.Presente())
        *membro = *vazio;
}

// What a field of kind `tipo` holds when its element is missing or empty: the same for
// every document, so it is converted once per row (a kind that refuses any content
// raises here each time, as converting would).
template <class M>
M ValorVazio(TpcnTipoCampo tipo, TextoView tag)
{
    M m{};
    Atribuir(ConverterConteudo(tipo, tag, {}), m);
    return m;
}

// An integer field's usual content: one to nine digits and nothing else, which the
// integer conversion reads as their value.
inline bool SoDigitos(TextoView conteudo, std::int32_t& valor)
{
    if (conteudo.empty() || conteudo.size() > 9)
        return false;
    std::int32_t v = 0;
    for (char16_t c : conteudo) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    valor = v;
    return true;
}

// A number that is not negative in decimal digits, as a number's text writes it, in the
// buffer given.
inline TextoView EscreverInteiro(std::int64_t valor, char16_t (&buffer)[24])
{
    std::size_t inicio = 24;
    do {
        buffer[--inicio] = char16_t(u'0' + valor % 10);
        valor /= 10;
    } while (valor > 0);
    return TextoView(buffer + inicio, 24 - inicio);
}

// The row's field from its element's content; most elements a row names are missing
// from a given group, and those take the row's empty value without a conversion.
template <class M, class Vazio>
void LerConteudo(ContextoLeitura& ctx, TpcnTipoCampo tipo, const TNomeTag& tag, M& membro, Vazio vazio)
{
    const TextoView escrito = ctx.leitor.Conteudo(tag);
    if (escrito.empty()) {
        AtribuirVazio(membro, vazio());
        return;
    }
    Texto decodificado;
    bool tinhaReferencias;
    const TextoView conteudo = ValorDecodificado(escrito, decodificado, tinhaReferencias);
    // A content without references decodes to itself: its value holds none either.
    [[maybe_unused]] const auto semReferencias = [&] { return !tinhaReferencias || SemReferencias(conteudo); };
    if (conteudo.empty()) {
        AtribuirVazio(membro, vazio());
        return;
    }
    // The usual contents of each kind of member take a road of their own, each giving
    // exactly what the conversion below gives them.
    if constexpr (std::is_same_v<M, Currency>) {
        // An amount's count straight from its digits, when that is exact.
        std::int64_t contagem = 0;
        if (EhTipoDecimal(tipo) && ContagemDeDecimalSimples(conteudo, contagem)) {
            membro = Currency::DeContagem(contagem);
            return;
        }
    } else if constexpr (std::is_same_v<M, double>) {
        if (EhTipoDecimal(tipo)) {
            membro = ConverterDecimalPadrao(conteudo, 0);
            return;
        }
    } else if constexpr (std::is_same_v<M, Texto> || std::is_same_v<M, TextoCurto>) {
        // A text without an entity reference is its content as it stands.
        if (tipo == tcEsp || (tipo == tcStr && semReferencias())) {
            membro = conteudo;
            return;
        }
    } else if constexpr (std::is_same_v<M, std::int32_t>) {
        if (tipo == tcInt && SoDigitos(conteudo, membro))
            return;
    } else if constexpr (std::is_enum_v<M>) {
        // A code is looked up by its text: the content itself, or the integer a number
        // writes as.
        if (tipo == tcStr && semReferencias()) {
            membro = CodigoPara<M>(conteudo);
            return;
        }
        std::int32_t inteiro = 0;
        std::int64_t contagem = 0;
        char16_t digitos[24];
        if (tipo == tcInt && SoDigitos(conteudo, inteiro)) {
            membro = CodigoPara<M>(EscreverInteiro(inteiro, digitos));
            return;
        }
        // A whole amount without a sign writes as its integer (a negative zero would not).
        if (EhTipoDecimal(tipo) && conteudo.front() != u'-' && ContagemDeDecimalSimples(conteudo, contagem) &&
            contagem % 10000 == 0) {
            membro = CodigoPara<M>(EscreverInteiro(contagem / 10000, digitos));
            return;
        }
    }
    Atribuir(ConverterConteudo(tipo, tag.texto, conteudo), membro);
}

// The row of type L among G's rows, as the constant it is: its options are known where
// its reading compiles, so that a test of an option the row leaves unset costs nothing.
// (Each row's type is its own: it names its member.)
template <class G, class L>
constexpr const L& LinhaDe()
{
    return std::get<L>(LinhasDe<G>);
}

template <class L, class G>
void LerValor(ContextoLeitura& ctx, const L& linha, G& grupo)
{
    using M = std::decay_t<decltype(grupo.*(L::ponteiro))>;
    constexpr const auto& op = LinhaDe<G, L>().opcoes;
    auto& membro = grupo.*(L::ponteiro);
    // Each row stands for one member, so a static of this function is the row's own.
    static const TNomeTag tag = TagDoModelo(linha.tag);
    if (!op.atributo.empty()) {
        Atribuir(ctx.leitor.rAtributo(op.atributo), membro);
    } else if (op.abaixo3.tag.data() != nullptr && ctx.versao < 3.0) {
        static const TNomeTag tagAbaixo3 = TagDoModelo(op.abaixo3.tag);
        LerConteudo(ctx, op.abaixo3.tipo, tagAbaixo3, membro, [&]() -> const M& {
            static const M vazio = ValorVazio<M>(op.abaixo3.tipo, tagAbaixo3.texto);
            return vazio;
        });
    } else {
        LerConteudo(ctx, L::tipo, tag, membro, [&]() -> const M& {
            static const M vazio = ValorVazio<M>(L::tipo, tag.texto);
            return vazio;
        });
    }
}

// The field read as tolerant: a content that does not convert gives the row's empty
// value. A function of its own, so that LerCampo, which the compiler puts in line in the
// group's reading, stays small for the usual field.
template <class L, class G>
[[gnu::noinline]] void LerValorTolerante(ContextoLeitura& ctx, const L& linha, G& grupo)
{
    using M = std::decay_t<decltype(grupo.*(L::ponteiro))>;
    auto& membro = grupo.*(L::ponteiro);
    try {
        LerValor(ctx, linha, grupo);
    } catch (const EConvertError&) {
        AtribuirVazio(membro, ValorVazio<M>(L::tipo, linha.tag));
    } catch (const EOverflow&) {
        AtribuirVazio(membro, ValorVazio<M>(L::tipo, linha.tag));
    }
}

template <class L, class G>
void LerCampo(ContextoLeitura& ctx, const L& linha, G& grupo)
{
    using M = std::decay_t<decltype(grupo.*(L::ponteiro))>;
    constexpr const auto& op = LinhaDe<G, L>().opcoes;
    // Only the kinds that convert a content can fail: a text of kind tcEsp, an integer of
    // kind tcInt and a code never do.
    constexpr bool podeFalhar = std::is_same_v<M, Currency> || std::is_same_v<M, TData> ||
                                std::is_same_v<M, double> || L::tipo == tcStr;
    if constexpr (podeFalhar) {
        if (op.tolerante || ctx.tolerante) {
            LerValorTolerante(ctx, linha, grupo);
            if (op.regra != nullptr)
                op.regra(ctx, grupo.*(L::ponteiro));
            return;
        }
    }
    LerValor(ctx, linha, grupo);
    if (op.regra != nullptr)
        op.regra(ctx, grupo.*(L::ponteiro));
}

// Reads a child group, as tolerant as its row says or as the group above it is.
template <class Ler>
void LerTolerante(ContextoLeitura& ctx, bool tolerante, Ler&& ler)
{
    const bool antes = ctx.tolerante;
    ctx.tolerante = antes || tolerante;
    ler();
    ctx.tolerante = antes;
}

// The elements of a path "a/b", each resolved in the model's dictionary: made once for
// each row that names one, not at every search.
inline std::vector<TNomeTag> PartesDoCaminho(TextoView caminho)
{
    std::vector<TNomeTag> partes;
    for (std::size_t inicio = 0; inicio <= caminho.size();) {
        std::size_t barra = caminho.find(u'/', inicio);
        if (barra == TextoView::npos)
            barra = caminho.size();
        partes.push_back(TagDoModelo(caminho.substr(inicio, barra - inicio)));
        inicio = barra + 1;
    }
    return partes;
}

// The sub-group that `dentro` rows are read from: extracted once for consecutive rows
// that name the same one; a path whose first element was missing is not looked up again.
class SubGrupoAtual {
public:
    // True when the element (a path "a/b", its elements `partes`) is found below the group
    // at level `nivel`; the reader's current group is then its text.
    bool Presente(ContextoLeitura& ctx, TextoView caminho, const std::vector<TNomeTag>& partes, int nivel)
    {
        if (caminho == caminho_)
            return presente_;
        if (!presente_ && !caminho_.empty() && caminho.size() > caminho_.size() &&
            caminho.substr(0, caminho_.size()) == caminho_ && caminho[caminho_.size()] == u'/')
            return false;
        caminho_ = caminho;
        presente_ = true;
        for (const TNomeTag& parte : partes) {
            presente_ = !ctx.leitor.rExtrai(++nivel, parte).empty();
            if (!presente_)
                break;
        }
        return presente_;
    }

private:
    TextoView caminho_{};
    bool presente_ = true;
};

// Whether a field holds the same value as another, bit for bit where a number is
// floating (a negative zero is not a zero: it prints otherwise).
template <class M>
bool MesmoValor(const M& a, const M& b)
{
    if constexpr (std::is_floating_point_v<M> || std::is_same_v<M, TData>)
        return std::memcmp(&a, &b, sizeof(M)) == 0;
    else
        return a == b;
}

// Whether every field of a group of fields holds its start value: what a holder of the
// group that was never created shows.
template <class G>
bool NoInicio(const G& grupo)
{
    const G& inicio = SobDemanda<G>::Padrao();
    bool igual = true;
    ParaCadaLinha<G>([&](const auto& linha) {
        using L = std::decay_t<decltype(linha)>;
        static_assert(requires { L::tipo; }, "a group read in line holds fields only");
        igual = igual && MesmoValor(grupo.*(L::ponteiro), inicio.*(L::ponteiro));
    });
    return igual;
}

// An embedded child held on demand and read in line: read apart, and kept only when it
// holds something other than its start values (or was there already). What was read
// before a field fails the document is kept as well, as a child read in place keeps it.
//
// Most documents fill none of such a group's fields. When none of its elements stands in
// the group, what it reads is what it reads from a group without them: read once per
// layout version and kind of reading (at the first document), not again for every item.
namespace leitura {
// Whether every row of G is a field read from an element's content alone: no attribute,
// no sub-group, no rule that looks at the reader.
template <class G>
constexpr bool SoConteudos()
{
    bool so = true;
    ParaCadaLinha<G>([&](const auto& linha) {
        using L = std::decay_t<decltype(linha)>;
        if constexpr (requires { L::tipo; })
            so = so && linha.opcoes.atributo.empty() && linha.opcoes.dentro.empty() && linha.opcoes.regra == nullptr;
        else
            so = false;
    });
    return so;
}
// The elements G's rows read, for any layout version, by their folded ids in the model's
// dictionary; `conhecidos` is false when one is not a name the dictionary knows (then the
// tables cannot tell that none is there).
struct ElementosDoGrupo {
    bool conhecidos = true;
    std::vector<TagId> dobrados;
};
template <class G>
const ElementosDoGrupo& ElementosDe()
{
    static const ElementosDoGrupo elementos = [] {
        ElementosDoGrupo r;
        auto juntar = [&](TextoView nome) {
            const TNomeTag tag = TagDoModelo(nome);
            r.conhecidos = r.conhecidos && tag.Simples() && tag.dobrado != kTagDesconhecida;
            r.dobrados.push_back(tag.dobrado);
        };
        ParaCadaLinha<G>([&](const auto& linha) {
            juntar(linha.tag);
            if (linha.opcoes.abaixo3.tag.data() != nullptr)
                juntar(linha.opcoes.abaixo3.tag);
        });
        return r;
    }();
    return elementos;
}
// What G reads from a group that holds none of its elements, by the versions that tell
// its rows apart (below 3.0, below 4.0, from 4.0) and the kind of reading; none when
// that reading fails.
template <class G>
const G* LidoDeNada(const ContextoLeitura& ctx)
{
    static const auto lidos = [] {
        std::array<std::optional<G>, 6> r;
        const double versoes[] = {2.0, 3.0, 4.0};
        for (int v = 0; v < 3; ++v)
            for (int tolerante = 0; tolerante < 2; ++tolerante) {
                TLeitor vazio;
                vazio.Dicionario(DicionarioDoModelo());
                vazio.Grupo(vazio.Arquivo());
                ContextoLeitura c{vazio, nullptr, versoes[v], u'"', 0, tolerante == 1};
                try {
                    G g{};
                    LerGrupo(c, g, 0);
                    r[std::size_t(v * 2 + tolerante)] = std::move(g);
                } catch (...) {
                }
            }
        return r;
    }();
    const int v = ctx.versao < 3.0 ? 0 : ctx.versao < 4.0 ? 1 : 2;
    const auto& lido = lidos[std::size_t(v * 2 + (ctx.tolerante ? 1 : 0))];
    return lido ? &*lido : nullptr;
}
} // namespace leitura

template <class G>
void LerEmLinha(ContextoLeitura& ctx, SobDemanda<G>& filho, int nivel)
{
    if constexpr (leitura::SoConteudos<G>()) {
        const leitura::ElementosDoGrupo& elementos = leitura::ElementosDe<G>();
        if (!filho.Presente() && elementos.conhecidos &&
            ctx.leitor.NenhumaAbertura(elementos.dobrados, DicionarioDoModelo()))
            if (const G* nada = leitura::LidoDeNada<G>(ctx)) {
                if (!NoInicio(*nada))
                    *filho = *nada;
                return;
            }
    }
    G lido{};
    auto guardar = [&] {
        if (filho.Presente() || !NoInicio(lido))
            *filho = std::move(lido);
    };
    try {
        LerGrupo(ctx, lido, nivel);
    } catch (...) {
        guardar();
        throw;
    }
    guardar();
}

// An embedded child: read from the parent's group text, in line with the fields.
template <class L, class G>
void LerEmbutido(ContextoLeitura& ctx, const L&, G& grupo, int nivel)
{
    constexpr const auto& op = LinhaDe<G, L>().opcoes;
    if (!VersaoAplica(op.versao, ctx.versao))
        return;
    auto& filho = grupo.*(L::ponteiro);
    if (op.leitura != nullptr) {
        op.leitura(ctx, filho);
        return;
    }
    static const TNomeTag seTem = TagDoModelo(op.seTem);
    const bool presente = op.seTem.empty() || !ctx.leitor.Conteudo(seTem).empty();
    if (presente) {
        LerTolerante(ctx, op.tolerante, [&] {
            if constexpr (!std::is_same_v<typename L::Membro, typename L::Grupo>) {
                if (op.emLinha) {
                    LerEmLinha(ctx, filho, nivel);
                    return;
                }
            }
            LerGrupo(ctx, GrupoParaEscrever(filho), nivel);
        });
    }
    if (op.depois != nullptr)
        op.depois(ctx, filho, presente);
}

template <class L, class G>
void LerFilho(ContextoLeitura& ctx, const L& linha, G& grupo, int nivel)
{
    constexpr const auto& op = LinhaDe<G, L>().opcoes;
    if (!VersaoAplica(op.versao, ctx.versao))
        return;
    auto& filho = grupo.*(L::ponteiro);
    if (op.leitura != nullptr) {
        op.leitura(ctx, filho);
        return;
    }
    const int n = op.nivel1 ? 1 : nivel + 1;
    static const TNomeTag tag = TagDoModelo(linha.tag);
    if constexpr (L::estrutura == Lista) {
        using Item = std::decay_t<decltype(filho.Add())>;
        filho.Clear();
        if constexpr (TemLinhas<Item>())
            LerTolerante(ctx, op.tolerante, [&] { LerOcorrencias(ctx, filho, tag, n); });
        if (op.depois != nullptr)
            op.depois(ctx, filho, filho.Count() > 0);
    } else {
        if constexpr (!TemLinhas<typename L::Grupo>()) {
            if (op.depois == nullptr)
                return;
        }
        // An optional group is created only when its element is found.
        bool presente = true;
        if (op.textoTodo) {
            ctx.leitor.Grupo(ctx.leitor.Arquivo());
            LerTolerante(ctx, op.tolerante, [&] { LerGrupo(ctx, GrupoParaEscrever(filho), 0); });
        } else {
            // Asked here, in line, before the search (which asks it again): most optional
            // groups are missing, and the call is what a missing one would cost.
            presente = !ctx.leitor.SemElemento(n, tag) && !ctx.leitor.rExtrai(n, tag).empty();
            if (presente)
                LerTolerante(ctx, op.tolerante, [&] { LerGrupo(ctx, GrupoParaEscrever(filho), n); });
        }
        if (op.depois != nullptr)
            op.depois(ctx, filho, presente);
    }
}

} // namespace leitura

// Reads the group, present at level `nivel` of the tag reader (the reader's current
// group is its text), by its declaration.
template <class G>
void LerGrupo(ContextoLeitura& ctx, G& grupo, int nivel)
{
    if constexpr (GrupoDeclarado<G>) {
        const int nivelDoPai = ctx.nivel;
        ctx.nivel = nivel;
        bool temDentro = false;
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::tipo; }) {
                constexpr const auto& op = leitura::LinhaDe<G, L>().opcoes;
                if (!VersaoAplica(op.versao, ctx.versao))
                    return;
                if (op.dentro.empty())
                    leitura::LerCampo(ctx, linha, grupo);
                else
                    temDentro = true;
            } else if constexpr (requires { L::estrutura; }) {
                if constexpr (L::estrutura == Embutido)
                    leitura::LerEmbutido(ctx, linha, grupo, nivel);
            }
        });
        if (temDentro) {
            leitura::SubGrupoAtual sub;
            ParaCadaLinha<G>([&](const auto& linha) {
                using L = std::decay_t<decltype(linha)>;
                if constexpr (requires { L::tipo; }) {
                    constexpr const auto& op = leitura::LinhaDe<G, L>().opcoes;
                    if constexpr (!op.dentro.empty()) {
                        static const std::vector<TNomeTag> partes = leitura::PartesDoCaminho(op.dentro);
                        if (VersaoAplica(op.versao, ctx.versao) && sub.Presente(ctx, op.dentro, partes, nivel))
                            leitura::LerCampo(ctx, linha, grupo);
                    }
                }
            });
        }
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::estrutura; }) {
                if constexpr (L::estrutura != Embutido)
                    leitura::LerFilho(ctx, linha, grupo, nivel);
            }
        });
        ctx.nivel = nivelDoPai;
    }
}

} // namespace tallora
