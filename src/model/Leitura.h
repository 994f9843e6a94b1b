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
#include "util/Conversao.h"
#include "util/Leitor.h"

#include <algorithm>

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

// Where rExtrai looks for the k-th occurrence of an element in the text of the level
// above, for k = 1, 2, 3 and so on, found in one pass instead of k passes: past the
// (k-1)-th closing tag `</tag>` (or L + 2 characters further when there is none), up to
// the first closing tag after that (`</tag>`, else `</tag:`) and one character more, or
// L + 3 characters when there is neither. rExtrai at level 1 of a text holding only that
// window finds what rExtrai(nivel, tag, {}, k) finds in the whole level.
class JanelasDeOcorrencia {
public:
    JanelasDeOcorrencia(TextoView texto, TextoView tag)
        : texto_(texto), tag_(Aparar(tag)), fechamento_{u"</" + tag_ + u">"}, prefixado_{u"</" + tag_ + u":"}
    {
    }

    // The window of the next occurrence.
    TextoView Proxima()
    {
        const std::size_t L = tag_.size();
        if (primeira_)
            primeira_ = false;
        else if (const std::size_t fim = Proximo(fechamento_); fim != TextoView::npos)
            inicio_ = fim + L + 3;
        else
            inicio_ = std::min(inicio_ + L + 2, texto_.size());
        std::size_t fim = Proximo(fechamento_);
        if (fim == TextoView::npos)
            fim = Proximo(prefixado_);
        return texto_.substr(inicio_, fim == TextoView::npos ? L + 3 : fim - inicio_ + L + 4);
    }

private:
    // A closing mark and where it was last found; the window's start only moves forward,
    // so each search resumes from the last one and the whole pass reads the text once.
    struct Marca {
        Texto texto;
        std::size_t em = TextoView::npos;
        bool esgotada = false; // none at or after the start of the last search
    };
    // The first occurrence of the mark at or after the window's start (from 0), or npos.
    std::size_t Proximo(Marca& m) const
    {
        if (m.esgotada)
            return TextoView::npos;
        if (m.em == TextoView::npos || m.em < inicio_) {
            const std::size_t p = Pos(m.texto, texto_, inicio_ + 1);
            m.esgotada = p == 0;
            m.em = p == 0 ? TextoView::npos : p - 1;
        }
        return m.em;
    }

    TextoView texto_;
    Texto tag_;
    Marca fechamento_, prefixado_;
    std::size_t inicio_ = 0;
    bool primeira_ = true;
};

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
    // window: the whole list costs one pass over the text above.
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
