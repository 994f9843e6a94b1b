#pragma once
// Reads the document model through its declarations (model/Declaracao.h).
//
// Reading a group that is present, at a level of the tag reader:
//   1. its fields and its embedded children, in declaration order, from the group's text;
//   2. then its child groups and lists and the fields read inside a child element
//      (`dentro`), in declaration order, each extracted one level below the group (or at
//      level 1 when the row says `nivel1`).
// A child that is absent leaves its object as it was; a list is cleared, then its
// occurrences are read in turn, in one pass over the text they stand in. A row's
// `leitura` hook replaces step 1 or 2 for that row; its `depois` hook runs once the
// child was looked up (and read, when present). A group class without rows and without
// hooks is not looked up at all.
#include "model/Declaracao.h"
#include "model/JanelasDeOcorrencia.h"
#include "util/Conversao.h"
#include "util/Leitor.h"

namespace tallora {

class TNFe;

// What every rule and hook gets: the tag reader, the layout version (as `Versao` reads
// it), the attribute quote character of the item stage and the document being read.
struct ContextoLeitura {
    TLeitor& leitor;
    TNFe& nfe;
    double versao = 2.0;
    char16_t aspas = u'"';
};

bool VersaoAplica(RegraVersao regra, double versao);

// `texto` is the group's text when the caller has it (the lists inside the group are then
// read in one pass over it); empty otherwise.
template <class G>
void LerGrupo(ContextoLeitura& ctx, G& grupo, int nivel, TextoView texto = {});

// Reads every occurrence of the repeated element `tag`, looked up at level `nivel`, into
// a new item of `colecao`, in document order. `pai` is the text of the level above (the
// whole text for level 1), empty when not known.
template <class C>
void LerOcorrencias(ContextoLeitura& ctx, C& colecao, TextoView tag, int nivel, TextoView pai);

namespace leitura {

inline void Atribuir(const TValorCampo& valor, Texto& m) { m = valor.ComoTexto(); }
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

// A field, from the tag reader's current group.
template <class L, class G>
void LerValor(ContextoLeitura& ctx, const L& linha, G& grupo)
{
    const auto& op = linha.opcoes;
    auto& membro = grupo.*(L::ponteiro);
    if (!op.atributo.empty())
        Atribuir(ctx.leitor.rAtributo(op.atributo), membro);
    else if (op.abaixo3.tag.data() != nullptr && ctx.versao < 3.0)
        Atribuir(ctx.leitor.rCampo(op.abaixo3.tipo, op.abaixo3.tag), membro);
    else
        Atribuir(ctx.leitor.rCampo(L::tipo, linha.tag), membro);
    if (op.regra != nullptr)
        op.regra(ctx, membro);
}

// Step 1: a field of the group's own text.
template <class L, class G>
void LerCampo(ContextoLeitura& ctx, const L& linha, G& grupo)
{
    const auto& op = linha.opcoes;
    if (op.dentro.empty() && VersaoAplica(op.versao, ctx.versao))
        LerValor(ctx, linha, grupo);
}

// Step 2: a field read inside a child element, when that element is present.
template <class L, class G>
void LerCampoDentro(ContextoLeitura& ctx, const L& linha, G& grupo, int nivel)
{
    const auto& op = linha.opcoes;
    if (op.dentro.empty() || !VersaoAplica(op.versao, ctx.versao))
        return;
    if (!ctx.leitor.rExtrai(nivel + 1, op.dentro).empty())
        LerValor(ctx, linha, grupo);
}

// An embedded child: read from the parent's group text, in line with the fields.
template <class L, class G>
void LerEmbutido(ContextoLeitura& ctx, const L& linha, G& grupo, int nivel, TextoView texto)
{
    const auto& op = linha.opcoes;
    if (!VersaoAplica(op.versao, ctx.versao))
        return;
    auto& filho = grupo.*(L::ponteiro);
    if (op.leitura != nullptr) {
        op.leitura(ctx, filho);
        return;
    }
    const bool presente = op.seTem.empty() || !Aparar(ctx.leitor.rCampo(tcEsp, op.seTem).ComoTexto()).empty();
    if (presente)
        LerGrupo(ctx, filho, nivel, texto);
    if (op.depois != nullptr)
        op.depois(ctx, filho, presente);
}

template <class L, class G>
void LerFilho(ContextoLeitura& ctx, const L& linha, G& grupo, int nivel, TextoView texto)
{
    using M = typename L::Membro;
    const auto& op = linha.opcoes;
    if (!VersaoAplica(op.versao, ctx.versao))
        return;
    auto& filho = grupo.*(L::ponteiro);
    if (op.leitura != nullptr) {
        op.leitura(ctx, filho);
        return;
    }
    const int n = op.nivel1 ? 1 : nivel + 1;
    if constexpr (L::estrutura == Lista) {
        using Item = std::decay_t<decltype(filho.Add())>;
        filho.Clear();
        if constexpr (TemLinhas<Item>())
            LerOcorrencias(ctx, filho, linha.tag, n, texto);
        if (op.depois != nullptr)
            op.depois(ctx, filho, filho.Count() > 0);
    } else {
        if constexpr (!TemLinhas<M>()) {
            if (op.depois == nullptr)
                return;
        }
        bool presente = true;
        if (op.textoTodo) {
            ctx.leitor.Grupo(ctx.leitor.Arquivo());
            LerGrupo(ctx, filho, 0, ctx.leitor.Arquivo());
        } else {
            const auto achado = ctx.leitor.rExtrai(n, linha.tag);
            presente = !achado.empty();
            if (presente)
                LerGrupo(ctx, filho, n, achado);
        }
        if (op.depois != nullptr)
            op.depois(ctx, filho, presente);
    }
}

} // namespace leitura

template <class C>
void LerOcorrencias(ContextoLeitura& ctx, C& colecao, TextoView tag, int nivel, TextoView pai)
{
    // The first occurrence through the tag reader itself, which then holds it at its level.
    const auto primeira = ctx.leitor.rExtrai(nivel, tag);
    if (primeira.empty())
        return;
    LerGrupo(ctx, colecao.Add(), nivel, primeira);
    if (nivel == 1)
        pai = ctx.leitor.Arquivo();
    if (pai.empty()) {
        // The text above is not known: the k-th occurrence, searched from its start.
        for (int k = 2;; ++k) {
            const auto item = ctx.leitor.rExtrai(nivel, tag, {}, k);
            if (item.empty())
                return;
            LerGrupo(ctx, colecao.Add(), nivel, item);
        }
    }
    // The others each from its own window, read by a tag reader that holds only that
    // window: the whole list costs one pass over the text above. (Inside such an item,
    // level 1 is the window: no item of a list looks anything up in the whole text.)
    leitura::JanelasDeOcorrencia janelas(pai, tag);
    janelas.Proxima();
    TLeitor leitor;
    ContextoLeitura sub{.leitor = leitor, .nfe = ctx.nfe, .versao = ctx.versao, .aspas = ctx.aspas};
    for (;;) {
        leitor.Arquivo(Texto(janelas.Proxima()));
        const auto item = leitor.rExtrai(1, tag);
        if (item.empty())
            return;
        LerGrupo(sub, colecao.Add(), 1, item);
    }
}

// Reads the group, present at level `nivel` of the tag reader (the reader's current
// group is its text), by its declaration.
template <class G>
void LerGrupo(ContextoLeitura& ctx, G& grupo, int nivel, TextoView texto)
{
    if constexpr (GrupoDeclarado<G>) {
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::tipo; })
                leitura::LerCampo(ctx, linha, grupo);
            else if constexpr (requires { L::estrutura; }) {
                if constexpr (L::estrutura == Embutido)
                    leitura::LerEmbutido(ctx, linha, grupo, nivel, texto);
            }
        });
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::tipo; })
                leitura::LerCampoDentro(ctx, linha, grupo, nivel);
            else if constexpr (requires { L::estrutura; }) {
                if constexpr (L::estrutura != Embutido)
                    leitura::LerFilho(ctx, linha, grupo, nivel, texto);
            }
        });
    }
}

} // namespace tallora
