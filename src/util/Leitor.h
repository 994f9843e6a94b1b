#pragma once
// The tag reader: reads values out of one XML document held as a single text by the
// lenient substring searches of the layout's readers, with no parse tree. A stack of
// groups, one per nesting level, narrows each search to the group last extracted at the
// level above; a group is a window into the text.
//
// A text whose tags are regular (util/EstruturaTags.h) is searched through the
// structure of its tags, recorded once per text: a group is an element, and each search
// in it is a look-up in the table of its first tags, made in one pass over them. Any
// other text, and every text of a reader given the dictionary of no name (the plain
// engine), is searched by plain scans. Both give the same answers.
#include "util/DicionarioTags.h"
#include "util/EstruturaTags.h"
#include "util/Numeros.h"
#include "util/Texto.h"
#include "util/TipoCampo.h"
#include "util/ValorCampo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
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
    // The whole text as it stands, kept with its structure to be given back whole or in
    // pieces: a piece of a text is searched through the same structure, so it costs
    // nothing to make it the whole text.
    class TArquivoGuardado;
    TArquivoGuardado GuardarArquivo() const;
    void Arquivo(const TArquivoGuardado& guardado);
    // The piece of the kept text from `inicio`, `tamanho` characters long, as the whole
    // text; it reads exactly as a new text holding those characters would.
    void Arquivo(const TArquivoGuardado& guardado, std::size_t inicio, std::size_t tamanho);
    // Lets go of the structure of the kept text, which stays as it is, and of the tables:
    // for a text read to its end, whose structure is then only memory. A later search
    // records it again.
    void SoltarEstrutura(const TArquivoGuardado& guardado);
    // Lets go of the tables of the groups' first tags (they are made again when needed):
    // for a reader whose document is read, which its document keeps.
    void SoltarTabelas();
    // Lets go of the tables when it leaves its scope, however the reading ends.
    struct TabelasDaLeitura {
        TLeitor& leitor;
        ~TabelasDaLeitura() { leitor.SoltarTabelas(); }
    };
    // Whether the whole text is searched through the structure of its tags (a regular
    // text, read by the structured engine) rather than by plain scans.
    bool ArquivoEstruturado() const;
    // Whether every character of the text survives the ANSI code page (util/CodigoAnsi.h),
    // from the owner's word or by looking, once per text.
    bool ArquivoSobreviveAnsi() const;
    TTrecho Grupo() const { return FGrupo.Ver(); }
    // The current group set by the caller: the whole text, or another text of its own.
    void Grupo(TextoView texto);

    // The names whose tags the structure of each text records (util/EstruturaTags.h);
    // without one, every search is a plain scan.
    void Dicionario(const TDicionarioTags& dicionario) { FDicionario = &dicionario; }
    const TDicionarioTags& Dicionario() const { return *FDicionario; }

    // The group from its opening tag through the first closing tag that follows, found
    // inside the group last extracted at level `nivel` - 1 (level 0 is the whole text);
    // `item` k picks the opening tag between the (k-1)-th and k-th closing tag. Empty
    // text when not found. `nivel` outside 1..10 raises EListError.
    TTrecho rExtrai(int nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim = {}, int item = 1);
    // True when rExtrai(nivel, Tag) finds nothing for a reason told at once: the group
    // above is an element of a regular text and holds no element of Tag's name (a name
    // alone, resolved in this reader's dictionary). The reader is then left as that search
    // leaves it, with no current group. False when that is not known this way. Most of the
    // optional groups and lists a group declares are missing from it: this answers them
    // without the search's work, and a list without the walk's.
    bool SemElemento(int nivel, const TNomeTag& Tag)
    {
        if (nivel < 1 || nivel > 10 || !NaTabela(Tag) || Tag.exato == kTagDesconhecida)
            return false;
        const Janela& pai = nivel == 1 ? FTodo : FNivel[std::size_t(nivel - 1)];
        if (pai.elemento == kNenhuma)
            return false;
        const Tabela* t = TabelaDe(pai);
        if (t == nullptr || t->PrimeiroElemento(Tag.dobrado) != kNenhuma)
            return false;
        SemGrupo();
        return true;
    }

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
        if (NaTabela(TAG))
            if (const Tabela* t = TabelaDe(FGrupo)) {
                const std::uint32_t a = t->Primeira(TAG.dobrado, kAbertura);
                if (a == kNenhuma)
                    return TextoView();
                // What ConteudoDesde finds, from the table at hand: the first "</TAG>"
                // closes the first element of the name.
                return ConteudoEntre(TAG, t->estrutura->Tag(a).posicao,
                                     t->estrutura->Tag(t->PrimeiroElemento(TAG.dobrado)).fecho);
            }
        return Conteudo(TAG, TNomeTag{});
    }
    // True when the current group is searched through the structure of its text, with
    // `dicionario` (this reader's), and holds no "<N>" of any of the names, given by their
    // folded ids: then no content of theirs is found in it. False when that is not known.
    bool NenhumaAbertura(std::span<const TagId> dobrados, const TDicionarioTags& dicionario) const;
    // The CNPJ of the current group, or its CPF when the CNPJ is empty.
    Texto rCampoCNPJCPF(const TNomeTag& TAGparada = {}) const;
    // The value of the first `Atributo` (written with its equals sign) after `Tag`, its
    // entity references replaced as a content's are, then by DecodificarValorXml.
    TValorCampo rAtributo(TextoView Atributo, TextoView Tag = {}) const;

    static std::size_t PosLast(TextoView SubStr, TextoView S);

private:
    static constexpr std::uint32_t kNenhuma = TEstruturaTags::kNenhuma;
    // A window that is the whole of its text, not an element of it.
    static constexpr std::uint32_t kTextoTodo = kNenhuma - 1;

    // A text with the structure of its tags, recorded at its first search. Groups are
    // windows into it, so a text replaced while groups of it are kept stays alive for them.
    struct TextoLido {
        TextoLido();
        Texto texto;
        TEstruturaTags estrutura;
        // The dictionary the structure was recorded with; none until it is.
        const TDicionarioTags* estruturado = nullptr;
        // Changes whenever the text or its structure does: what a table of the text's
        // tags checks to know that it still describes them.
        std::uint64_t serie;
        void NovaSerie();
        enum class Ansi : std::uint8_t { NaoSei, Sobrevive, NaoSobrevive } ansi = Ansi::NaoSei;
        // The structure when the text is regular, else none: its searches are plain scans.
        const TEstruturaTags* Estrutura(const TDicionarioTags& dicionario);
    };
    struct Janela {
        std::shared_ptr<TextoLido> texto;
        std::size_t inicio = 0, fim = 0;
        // The opening tag of the element that the window is, kTextoTodo for the whole
        // text, kNenhuma for any other window (searched by plain scans).
        std::uint32_t elemento = kNenhuma;
        // The reader's table that serves the window's searches (see Tabela).
        std::uint8_t tabela = 0;
        TextoView Ver() const
        {
            return texto ? TextoView(texto->texto).substr(inicio, fim - inicio) : TextoView();
        }
        // The window [inicio, fim) of `t`; the text's count of owners changes only when
        // the window moves to another text.
        void Mirar(const std::shared_ptr<TextoLido>& t, std::size_t i, std::size_t f, std::uint32_t e)
        {
            if (texto != t)
                texto = t;
            inicio = i;
            fim = f;
            elemento = e;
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

    // The first elements of every known name in an element (or a whole text), by folded
    // name and the form of the opening tag, made in one pass over the elements within it
    // when it is first searched: what a search in the element finds, in a regular text. The whole text uses the first table, each
    // level its own (a group is mostly searched while it is the last one extracted at its
    // level), a group text of its own the next, and a piece of the text made the whole
    // text (an item) the last, so that the whole text's stays for when it comes back.
    struct Primeiras {
        // The generation of the table it is of: an entry of another describes nothing.
        std::uint32_t geracao;
        // By kind (Tipo): "<T>", "<T attributes>".
        std::uint32_t tag[2];
    };
    enum Tipo : std::uint8_t { kAbertura = 0, kComAtributos = 1 };
    struct Tabela {
        const TextoLido* texto = nullptr;
        std::uint64_t serie = 0;
        std::uint32_t elemento = kNenhuma;
        const TEstruturaTags* estrutura = nullptr;
        std::uint32_t geracao = 0;
        // By folded id, the generation beside the places, so that a look-up reads one
        // place of memory.
        std::vector<Primeiras> primeiras;
        // Whether it describes the window's tags as they stand.
        bool Descreve(const Janela& janela) const
        {
            return texto == janela.texto.get() && serie == janela.texto->serie && elemento == janela.elemento &&
                   estrutura != nullptr;
        }
        // The first element of the folded name whose opening tag is of that kind in the
        // window, or kNenhuma.
        std::uint32_t Primeira(TagId dobrado, Tipo tipo) const
        {
            const Primeiras& p = primeiras[dobrado];
            return p.geracao == geracao ? p.tag[tipo] : kNenhuma;
        }
        // The first element of the folded name in the window, or kNenhuma: the first "</T>"
        // there closes it.
        std::uint32_t PrimeiroElemento(TagId dobrado) const
        {
            const Primeiras& p = primeiras[dobrado];
            return p.geracao == geracao ? std::min(p.tag[0], p.tag[1]) : kNenhuma;
        }
    };
    static constexpr std::uint8_t kTabelaDoGrupoProprio = 11, kTabelaDaPeca = 12;

    // The group above level `nivel` (the whole text for level 1); raises EListError for a
    // level outside 1..10.
    const Janela& Acima(int nivel) const;
    // Where rExtrai's k-th look-up goes on from after passing one more closing tag </F>.
    std::size_t AposFechamento(const Janela& pai, std::size_t inicio, const TNomeTag& F,
                               TPercurso* percurso = nullptr) const;
    // The group <T ... </F> found from `inicio` inside `pai`, kept as level `nivel`;
    // `anterior`, when it is not kNenhuma, the element T found last from which `inicio`
    // follows, and then the element found now.
    TTrecho Extrair(int nivel, const Janela& pai, std::size_t inicio, const TNomeTag& T, const TNomeTag& F,
                    std::uint32_t* anterior = nullptr, TPercurso* percurso = nullptr);
    // The element T (simple and resolved here) from where `Extrair` looks, from the
    // window's tags: true with it (kNenhuma when there is none), false when the search
    // must be a plain scan.
    bool ElementoNaJanela(const Janela& pai, std::size_t inicio, const TNomeTag& T, std::uint32_t anterior,
                          std::uint32_t& elemento) const;
    // Whether the opening tag of the element begins as T is written: always for a name
    // alone; for a tag with attribute text, what the searches of it in the window find.
    bool ComecaComo(const Janela& pai, std::uint32_t elemento, const TNomeTag& T) const;
    // Keeps the window [inicio, fim) of `pai`'s text as level `nivel` and the current group.
    TTrecho Guardar(int nivel, const Janela& pai, std::size_t inicio, std::size_t fim, std::uint32_t elemento);
    // Position of the first occurrence wholly inside the window, by a plain scan, or npos;
    // remembered by the walk of a repeated element, when one makes it.
    std::size_t Primeira(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca) const;
    std::size_t Primeira(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca,
                         TPercurso* percurso) const;
    // The length of the tag "<N>" (or "</N>"), '>' included.
    static std::size_t TamanhoDaTag(const TNomeTag& N, bool fechamento)
    {
        return (fechamento ? 2 : 1) + N.texto.size() + 1;
    }
    // The table of the window's tags, made now when it does not describe them; none for
    // a window searched by plain scans.
    const Tabela* TabelaDe(const Janela& janela) const
    {
        const Tabela& t = FTabelas[janela.tabela];
        return janela.elemento != kNenhuma && t.Descreve(janela) ? &t : FazerTabela(janela);
    }
    const Tabela* FazerTabela(const Janela& janela) const;
    // The storage of the tables let go, kept by each thread for its next tables: a table
    // is a few kilobytes, cleared when it is made anew, and a reader makes several for each
    // document. Each keeps its generation, so that its marks stay those of no table it
    // describes. TomarGuardada gives `t` one for `nomes` names, when there is one.
    static std::vector<Tabela>& TabelasGuardadas();
    static bool TomarGuardada(Tabela& t, std::size_t nomes);
    // Just past the elements within the window's element (all of the text's, for the
    // whole text), in the structure of its text.
    static std::uint32_t FimDosElementos(const Janela& janela, const TEstruturaTags& estrutura)
    {
        return janela.elemento == kTextoTodo ? estrutura.Quantas() : estrutura.DepoisDoUltimo(janela.elemento);
    }
    // What Primeira(FGrupo, ..., Busca{N, fechamento, '>', true}) gives over the whole
    // current group: the first "<N>" (or "</N>") in it without regard to case.
    std::size_t PrimeiraNoGrupo(const TNomeTag& N, bool fechamento) const;
    // The content of the element whose opening tag <N> stands at `abertura` of the group.
    TextoView ConteudoDesde(const TNomeTag& N, std::size_t abertura) const;
    // The content between the opening tag <N> at `abertura` and the closing tag at
    // `fechamento` (npos when there is none), trimmed; empty when the closing tag comes first.
    TextoView ConteudoEntre(const TNomeTag& N, std::size_t abertura, std::size_t fechamento) const
    {
        const std::size_t inicio = abertura + N.texto.size() + 2;
        if (fechamento == npos || fechamento < inicio)
            return {};
        return Aparar(TextoView(FGrupo.texto->texto).substr(inicio, fechamento - inicio));
    }
    // No current group: what a search that finds nothing leaves (an empty window; its
    // text is kept, which spares the count of its owners a change at every look-up).
    void SemGrupo()
    {
        FGrupo.inicio = FGrupo.fim = 0;
        FGrupo.elemento = kNenhuma;
    }
    // The tag resolved in the reader's dictionary.
    TNomeTag Resolver(const TNomeTag& tag) const
    {
        return tag.dicionario == FDicionario ? tag : FDicionario->Nome(tag);
    }
    // Whether a tag resolved here is one the tables answer for.
    bool NaTabela(const TNomeTag& N) const
    {
        return N.Simples() && N.dobrado != kTagDesconhecida && N.dicionario == FDicionario;
    }

    const TDicionarioTags* FDicionario;
    // The whole text: all of a text, or a piece of one.
    Janela FTodo;
    Janela FGrupo;
    // Levels 1 to 10; level 0 is always the whole text.
    std::array<Janela, 11> FNivel;
    mutable std::array<Tabela, 13> FTabelas;
};

class TLeitor::TArquivoGuardado {
    friend class TLeitor;
    Janela janela;

public:
    // The text kept.
    TextoView Ver() const { return janela.Ver(); }
    // The text kept, shared with the reader, when it is the whole of its text, else none.
    // While it is shared the reader does not change it: a new text goes elsewhere.
    std::shared_ptr<const Texto> Compartilhado() const
    {
        if (!janela.texto || janela.inicio != 0 || janela.fim != janela.texto->texto.size())
            return nullptr;
        return std::shared_ptr<const Texto>(janela.texto, &janela.texto->texto);
    }
};

// Where a walk of a repeated element stands: start a walk with a new one.
class TLeitor::TPercurso {
    friend class TLeitor;
    Janela pai;
    std::size_t inicio = 0;
    // The element found last, when its text's structure found it.
    std::uint32_t elemento = kNenhuma;
    bool iniciado = false;
    // The last answer of each plain scan the walk makes in the group above (by the form
    // looked for: "</T>", "</T:", "<T>", "<T ", "<T:"): a scan of the same window from
    // a start that does not pass it has the same answer. So a list whose closing tags are
    // all written another way ("</NFref:x>"), which the walk passes a few characters at a
    // time, is not searched again from each of them, which would cost the square of the
    // text before it.
    struct Lembrada {
        bool valida = false;
        std::size_t desde = 0, fim = 0, resposta = 0;
    };
    std::array<Lembrada, 5> lembradas;
    // The tag the answers are of.
    Texto tag;
};

} // namespace tallora
