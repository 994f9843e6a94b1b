#pragma once
// Reads the document model through its declarations (model/Declaracao.h).
//
// Reading a group that is present, at a level of the tag reader:
//   1. its fields and its embedded children, in declaration order, from the group's text;
//   2. then its child groups and lists, in declaration order, each extracted one level
//      below the group (or at level 1 when the row says `nivel1`).
// A child that is absent leaves its object as it was; a list is cleared, then its
// occurrences are read in turn. A row's `leitura` hook replaces step 1 or 2 for that
// row; its `depois` hook runs once the child was looked up (and read, when present).
// A group class without rows and without hooks is not looked up at all.
#include "model/Declaracao.h"
#include "model/DicionarioModelo.h"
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

template <class G>
void LerGrupo(ContextoLeitura& ctx, G& grupo, int nivel);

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

template <class L, class G>
void LerCampo(ContextoLeitura& ctx, const L& linha, G& grupo)
{
    const auto& op = linha.opcoes;
    if (!VersaoAplica(op.versao, ctx.versao))
        return;
    auto& membro = grupo.*(L::ponteiro);
    // Each row stands for one member, so a static of this function is the row's own.
    static const TNomeTag tag = TagDoModelo(linha.tag);
    if (op.abaixo3.tag.data() != nullptr && ctx.versao < 3.0) {
        static const TNomeTag tagAbaixo3 = TagDoModelo(op.abaixo3.tag);
        Atribuir(ctx.leitor.rCampo(op.abaixo3.tipo, tagAbaixo3), membro);
    } else {
        Atribuir(ctx.leitor.rCampo(L::tipo, tag), membro);
    }
    if (op.regra != nullptr)
        op.regra(ctx, membro);
}

// An embedded child: read from the parent's group text, in line with the fields.
template <class L, class G>
void LerEmbutido(ContextoLeitura& ctx, const L& linha, G& grupo, int nivel)
{
    const auto& op = linha.opcoes;
    if (!VersaoAplica(op.versao, ctx.versao))
        return;
    auto& filho = grupo.*(L::ponteiro);
    if (op.leitura != nullptr) {
        op.leitura(ctx, filho);
        return;
    }
    static const TNomeTag seTem = TagDoModelo(op.seTem);
    const bool presente = op.seTem.empty() || !ctx.leitor.Conteudo(seTem).empty();
    if (presente)
        LerGrupo(ctx, filho, nivel);
    if (op.depois != nullptr)
        op.depois(ctx, filho, presente);
}

template <class L, class G>
void LerFilho(ContextoLeitura& ctx, const L& linha, G& grupo, int nivel)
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
    static const TNomeTag tag = TagDoModelo(linha.tag);
    if constexpr (L::estrutura == Lista) {
        using Item = std::decay_t<decltype(filho.Add())>;
        filho.Clear();
        if constexpr (TemLinhas<Item>())
            for (int k = 1; !ctx.leitor.rExtrai(n, tag, {}, k).empty(); ++k)
                LerGrupo(ctx, filho.Add(), n);
        if (op.depois != nullptr)
            op.depois(ctx, filho, filho.Count() > 0);
    } else {
        if constexpr (!TemLinhas<M>()) {
            if (op.depois == nullptr)
                return;
        }
        const bool presente = !ctx.leitor.rExtrai(n, tag).empty();
        if (presente)
            LerGrupo(ctx, filho, n);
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
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::tipo; })
                leitura::LerCampo(ctx, linha, grupo);
            else if constexpr (requires { L::estrutura; }) {
                if constexpr (L::estrutura == Embutido)
                    leitura::LerEmbutido(ctx, linha, grupo, nivel);
            }
        });
        ParaCadaLinha<G>([&](const auto& linha) {
            using L = std::decay_t<decltype(linha)>;
            if constexpr (requires { L::estrutura; }) {
                if constexpr (L::estrutura != Embutido)
                    leitura::LerFilho(ctx, linha, grupo, nivel);
            }
        });
    }
}

} // namespace tallora
