#pragma once
// The tag reader: reads values out of one XML document held as a single text by the
// lenient substring searches of the layout's readers, with no parse tree. A stack of
// groups, one per nesting level, narrows each search to the group last extracted at the
// level above. The searches for tags are answered from an index of the text's tags
// (util/IndiceTags.h), built once per text; a group is a window into the text.
#include "util/IndiceTags.h"
#include "util/Numeros.h"
#include "util/Texto.h"
#include "util/TipoCampo.h"
#include "util/ValorCampo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tallora {

// A piece of the reader's text (a group): a view into it, valid until the reader reads
// another document, that turns into an owned text where one is wanted.
class TTrecho : public TextoView {
public:
    TTrecho() = default;
    TTrecho(TextoView v) : TextoView(v) {}
    operator Texto() const { return Texto(TextoView(*this)); }
};

class TLeitor {
public:
    TLeitor();

    // The whole text: what level 0 and the searches at level 1 look into.
    TTrecho Arquivo() const { return FTodo.Ver(); }
    // A new text; the groups already extracted keep the text they were cut from. The
    // owner may say that every character of it survives the ANSI code page, when the
    // loading road knows it.
    void Arquivo(Texto texto, bool sobreviveAnsi = false);
    // The whole text as it stands, kept with its index to be given back whole or in
    // pieces: a piece of an indexed text is searched through the same index, so it costs
    // nothing to make it the whole text.
    class TArquivoGuardado;
    TArquivoGuardado GuardarArquivo() const;
    void Arquivo(const TArquivoGuardado& guardado);
    // The piece of the kept text from `inicio`, `tamanho` characters long, as the whole
    // text; it reads exactly as a new text holding those characters would.
    void Arquivo(const TArquivoGuardado& guardado, std::size_t inicio, std::size_t tamanho);
    // Lets go of the index of the kept text, which stays as it is: for a large text read
    // to its end, whose index is then only memory. A later search builds it again.
    void SoltarIndice(const TArquivoGuardado& guardado);
    // Whether every character of the text survives the ANSI code page (util/CodigoAnsi.h),
    // from the owner's word or by looking, once per text.
    bool ArquivoSobreviveAnsi() const;
    TTrecho Grupo() const { return FGrupo.Ver(); }
    // The current group set by the caller: the whole text, or another text of its own.
    void Grupo(TextoView texto);

    // The names the index of each text resolves (see util/IndiceTags.h); without one,
    // every search is a plain scan.
    void Dicionario(const TDicionarioTags& dicionario)
    {
        FDicionario = &dicionario;
        FGrupoNaTabela = false;
    }
    const TDicionarioTags& Dicionario() const { return *FDicionario; }

    // The group from its opening tag through the first closing tag that follows, found
    // inside the group last extracted at level `nivel` - 1 (level 0 is the whole text);
    // `item` k picks the opening tag between the (k-1)-th and k-th closing tag. Empty
    // text when not found. `nivel` outside 1..10 raises EListError.
    TTrecho rExtrai(int nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim = {}, int item = 1);

    // The walk of a repeated element: what rExtrai(nivel, Tag, {}, k) gives for k = 1, 2,
    // ... in turn, each found from where the one before it ended instead of from the start
    // of the group above, so that a whole list costs time linear in its text. The group
    // above is the one extracted at level `nivel` - 1 when the walk begins; reading an
    // item may extract other groups at any level meanwhile.
    class TPercurso;
    TTrecho rExtraiSeguinte(int nivel, const TNomeTag& Tag, TPercurso& percurso);
    // The content of the first element <TAG> of the current group (tag names compared
    // without regard to case), its entity references replaced (ValorDecodificado in
    // util/TextoXml.h), converted by the kind.
    TValorCampo rCampo(TpcnTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada = {}) const;
    // That content before decoding and conversion: from the first <TAG> through the first </TAG> of
    // the current group, trimmed; empty when either is missing, out of order or after
    // the first <TAGparada>.
    TextoView Conteudo(const TNomeTag& TAG, const TNomeTag& TAGparada) const;
    // The same without a stop tag. Inline for the usual call, a tag resolved in this
    // reader's dictionary and missing from the group: most of the fields a group declares.
    TextoView Conteudo(const TNomeTag& TAG) const
    {
        if (TAG.dicionario != FDicionario)
            return Conteudo(TAG, TNomeTag{});
        const std::size_t a = PrimeiraNoGrupo(TAG, false);
        return a == npos ? TextoView() : ConteudoDesde(TAG, a);
    }
    // The CNPJ of the current group, or its CPF when the CNPJ is empty.
    Texto rCampoCNPJCPF(const TNomeTag& TAGparada = {}) const;
    // The value of the first `Atributo` (written with its equals sign) after `Tag`, its
    // entity references replaced as a content's are, then by DecodificarValorXml.
    TValorCampo rAtributo(TextoView Atributo, TextoView Tag = {}) const;

    static std::size_t PosLast(TextoView SubStr, TextoView S);

private:
    // A text with the index of its tags, built at its first search. Groups are windows
    // into it, so a text replaced while groups of it are kept stays alive for them.
    struct TextoIndexado {
        TextoIndexado();
        Texto texto;
        TIndiceTags indice;
        bool indexado = false;
        // Changes whenever the text or its index does: what a table of the text's
        // tags checks to know that it still describes them.
        std::uint64_t serie;
        void NovaSerie();
        enum class Ansi : std::uint8_t { NaoSei, Sobrevive, NaoSobrevive } ansi = Ansi::NaoSei;
        const TIndiceTags& Indice(const TDicionarioTags& dicionario);
    };
    struct Janela {
        std::shared_ptr<TextoIndexado> texto;
        std::size_t inicio = 0, fim = 0;
        TextoView Ver() const
        {
            return texto ? TextoView(texto->texto).substr(inicio, fim - inicio) : TextoView();
        }
        // The window [inicio, fim) of `t`; the text's count of owners changes only when
        // the window moves to another text.
        void Mirar(const std::shared_ptr<TextoIndexado>& t, std::size_t i, std::size_t f)
        {
            if (texto != t)
                texto = t;
            inicio = i;
            fim = f;
        }
    };
    // One form of a tag searched in a window: "<" or "</", the tag's text, then `depois`.
    struct Busca {
        const TNomeTag& tag;
        bool fechamento;
        char16_t depois;
        bool semCaixa;
    };
    static constexpr std::size_t npos = TextoView::npos;

    // The group above level `nivel` (the whole text for level 1); raises EListError for a
    // level outside 1..10.
    const Janela& Acima(int nivel) const;
    // Where rExtrai's k-th look-up goes on from after passing one more closing tag </F>.
    std::size_t AposFechamento(const Janela& pai, std::size_t inicio, const TNomeTag& F) const;
    // The group <T ... </F> found from `inicio` inside `pai`, kept as level `nivel`.
    TTrecho Extrair(int nivel, const Janela& pai, std::size_t inicio, const TNomeTag& T, const TNomeTag& F);
    // Position of the first occurrence wholly inside the window, or npos.
    std::size_t Primeira(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca) const;
    // The length of the tag "<N>" (or "</N>"), '>' included.
    static std::size_t TamanhoDaTag(const TNomeTag& N, bool fechamento)
    {
        return (fechamento ? 2 : 1) + N.texto.size() + 1;
    }
    // The first "<N" (or "</N") of every known name in a window of the text, each linked
    // to the next one of its name: built in one pass over the window's tags, it answers
    // the searches of every window inside it, the groups a group holds included, with a
    // look-up and a few steps instead of a search. It is built for a group searched
    // often enough to pay for the pass, or for the whole text when that is a piece of a
    // text (an item), where it serves every search made in the item.
    struct TabelaDeTags {
        const TextoIndexado* texto = nullptr;
        std::uint64_t serie = 0;
        std::size_t inicio = 0, fim = 0;
        std::size_t buscas = 0;   // made in the window so far, before the table was built
        bool pronta = false;
        std::uint32_t geracao = 0;
        const OcorrenciaTag* tags = nullptr; // the text's tags in text order
        // The index there of the window's first tag; where the next window's are looked
        // for from, since windows are read one after the other and one inside the other.
        std::size_t base = 0;
        // By key (folded id * 2 + closing): the marked keys' first tag in the window.
        std::vector<std::uint32_t> marca, primeira;
        // By tag of the window, from `base`: the next tag of its key in the window.
        std::vector<std::uint32_t> proxima;
        static constexpr std::uint32_t kNenhuma = ~std::uint32_t(0);

        // Whether the table describes the text `t` as it stands over [i, f).
        bool Cobre(const TextoIndexado* t, std::size_t i, std::size_t f) const
        {
            return pronta && texto == t && inicio <= i && f <= fim && serie == t->serie;
        }
    };
    // What Primeira(FGrupo, ..., Busca{N, fechamento, '>', true}) gives over the whole
    // current group: the first "<N>" (or "</N>") in it without regard to case.
    std::size_t PrimeiraNoGrupo(const TNomeTag& N, bool fechamento) const
    {
        // Inline for the usual case, a group that a table describes and whose first tag
        // of the name in the table is the one wanted: most of a group's fields.
        if (N.Simples() && N.dobrado != kTagDesconhecida && N.dicionario == FDicionario) {
            if (FGrupoNaTabela) {
                const TabelaDeTags& t = FTabela;
                const std::uint32_t chave = ChaveDaTag(N.dobrado, fechamento);
                if (t.marca[chave] != t.geracao)
                    return npos;
                const OcorrenciaTag& o = t.tags[t.primeira[chave]];
                if (o.posicao >= FGrupo.inicio && o.depois == u'>')
                    return DentroDoGrupo(o.posicao, N, fechamento);
            }
        }
        return PrimeiraNoGrupoSemTabela(N, fechamento);
    }
    // The tag <N> (or </N>) at `p` when it is wholly inside the current group, '>' included.
    std::size_t DentroDoGrupo(std::size_t p, const TNomeTag& N, bool fechamento) const
    {
        return p != npos && p + TamanhoDaTag(N, fechamento) <= FGrupo.fim ? p : npos;
    }
    std::size_t PrimeiraNoGrupoSemTabela(const TNomeTag& N, bool fechamento) const;
    // The content of the element whose opening tag <N> stands at `abertura` of the group.
    TextoView ConteudoDesde(const TNomeTag& N, std::size_t abertura) const;
    // The first tag of key `chave` at or after `desde` in the table's window, followed by
    // `depois` and written as `exato` (in any spelling for kTagDesconhecida): true with
    // its position, npos when the window has none; false when it lies more than a few
    // tags of the name further on, which a search finds sooner.
    bool Seguir(std::uint32_t chave, std::size_t desde, char16_t depois, TagId exato, std::size_t& posicao) const;
    // Builds the table for the window [inicio, fim) of `texto`.
    void ConstruirTabela(TextoIndexado& texto, std::size_t inicio, std::size_t fim) const;
    // Whether the table describes a window of the text: the one built, or the whole
    // text's, built now when the whole text is a piece of its text and holds the window.
    bool TabelaCobre(const TextoIndexado* texto, std::size_t inicio, std::size_t fim) const;
    // Primeira, answered by a table when one describes the window.
    std::size_t Buscar(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca) const;
    // The tag resolved in the reader's dictionary.
    TNomeTag Resolver(const TNomeTag& tag) const
    {
        return tag.dicionario == FDicionario ? tag : FDicionario->Nome(tag);
    }

    const TDicionarioTags* FDicionario;
    // The whole text: all of an indexed text, or a piece of one.
    Janela FTodo;
    Janela FGrupo;
    // Levels 1 to 10; level 0 is always the whole text.
    std::array<Janela, 11> FNivel;
    mutable TabelaDeTags FTabela;
    // Whether FTabela describes the current group: known once, when either changes, not
    // asked again at each field.
    mutable bool FGrupoNaTabela = false;
};

class TLeitor::TArquivoGuardado {
    friend class TLeitor;
    Janela janela;

public:
    // The text kept.
    TextoView Ver() const { return janela.Ver(); }
};

// Where a walk of a repeated element stands: start a walk with a new one.
class TLeitor::TPercurso {
    friend class TLeitor;
    Janela pai;
    std::size_t inicio = 0;
    bool iniciado = false;
};

} // namespace tallora
