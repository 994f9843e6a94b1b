/*
 * Cuts elements out of an XML text and reads their fields. Arquivo sets the text or piece being
 * read, held in FTodo. An extraction searches the window of the level above, stores the element
 * found as that level's window and makes it the current group, where rCampo, Conteudo and
 * rAtributo then look. Searches have two routes: the text's tag structure, with tables of first
 * occurrences, when the text is regular for the current dictionary, and plain scans otherwise.
 * Windows share ownership of their text, and a serial number ties each table to the text and
 * structure it was filled from.
 */
#include "util/Leitor.h"

#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"
#include "util/TextoXml.h"

#include <algorithm>
#include <atomic>

namespace tallora {

// Starts on an empty text rather than a null one, so that Arquivo and ArquivoSobreviveAnsi can
// dereference FTodo.texto before anything is loaded.
TLeitor::TLeitor() : FDicionario(&TDicionarioTags::Vazio()), FTodo{std::make_shared<TextoLido>(), 0, 0, kTextoTodo, 0}
{
}

TLeitor::TextoLido::TextoLido() { NovaSerie(); }

// Relaxed order is enough: the serials only have to differ from one another, and they publish no
// other data between threads.
void TLeitor::TextoLido::NovaSerie()
{
    static std::atomic<std::uint64_t> proxima{1};
    serie = proxima.fetch_add(1, std::memory_order_relaxed);
}

// The structure is built on first demand and kept until another dictionary asks. Rebuilding renews
// the serial, because tables filled earlier hold element numbers of the old structure. An
// irregular text is remembered as built too, so it gives null on each call without being parsed
// again.
const TEstruturaTags* TLeitor::TextoLido::Estrutura(const TDicionarioTags& dicionario)
{
    if (estruturado != &dicionario) {
        estrutura.Construir(texto, dicionario);
        estruturado = &dicionario;
        NovaSerie();
    }
    return estrutura.Regular() ? &estrutura : nullptr;
}

// With no other owner the object is reused in place. Its address then stays the same while its
// text changes, so only the new serial tells an old table that it is stale, and clearing
// estruturado forces the structure to be built again.
void TLeitor::Arquivo(Texto texto, bool sobreviveAnsi)
{
    // The old text is kept only while a group, or a caller, still looks into it.
    std::shared_ptr<TextoLido>& arquivo = FTodo.texto;
    if (arquivo.use_count() == 1) {
        arquivo->texto = std::move(texto);
        arquivo->estruturado = nullptr;
        arquivo->NovaSerie();
    } else {
        arquivo = std::make_shared<TextoLido>();
        arquivo->texto = std::move(texto);
    }
    // False does not mean that the text fails the conversion, only that the caller does not know.
    // ArquivoSobreviveAnsi works it out when first asked.
    arquivo->ansi = sobreviveAnsi ? TextoLido::Ansi::Sobrevive : TextoLido::Ansi::NaoSei;
    FTodo.inicio = 0;
    FTodo.fim = arquivo->texto.size();
    FTodo.elemento = kTextoTodo;
    FTodo.tabela = 0;
}

TLeitor::TArquivoGuardado TLeitor::GuardarArquivo() const
{
    TArquivoGuardado guardado;
    guardado.janela = FTodo;
    return guardado;
}

void TLeitor::Arquivo(const TArquivoGuardado& guardado)
{
    FTodo = guardado.janela;
    // The whole text and its pieces use different tables, so reading piece after piece does not
    // overwrite the table of the whole text.
    FTodo.tabela = FTodo.elemento == kTextoTodo ? 0 : kTabelaDaPeca;
}

// The piece is given relative to the saved window and cut to fit it: in a window of 100
// characters, a start of 90 and a length of 20 give the last 10. A start past the end gives an
// empty piece, and clamping the start first keeps the subtraction for the length from wrapping
// around.
void TLeitor::Arquivo(const TArquivoGuardado& guardado, std::size_t inicio, std::size_t tamanho)
{
    const Janela& j = guardado.janela;
    inicio = std::min(inicio, j.fim - j.inicio);
    tamanho = std::min(tamanho, j.fim - j.inicio - inicio);
    // The element of the last piece of the same text, which the next item follows.
    const std::uint32_t anterior = FTodo.texto == j.texto && FTodo.elemento < kTextoTodo ? FTodo.elemento : kNenhuma;
    // This replaces the window that the hint above was read from, so it has to come after it. The
    // piece has no element until one is matched below, and without one it is searched by scans.
    FTodo = Janela{j.texto, j.inicio + inicio, j.inicio + inicio + tamanho, kNenhuma, kTabelaDaPeca};
    // A piece that is an element of a regular text is searched through its structure.
    if (j.texto != nullptr && FTodo.inicio == 0 && FTodo.fim == j.texto->texto.size()) {
        FTodo.elemento = kTextoTodo;
        FTodo.tabela = 0;
    } else if (const TEstruturaTags* estrutura = j.texto ? j.texto->Estrutura(*FDicionario) : nullptr) {
        FTodo.elemento = estrutura->ElementoEm(FTodo.inicio, FTodo.fim, anterior);
    }
}

// Frees the structure while the text itself stays loaded; a later call to Estrutura builds it
// again. The new serial also reaches tables of other readers that share this text, which
// SoltarTabelas here cannot clear.
void TLeitor::SoltarEstrutura(const TArquivoGuardado& guardado)
{
    if (TextoLido* texto = guardado.janela.texto.get(); texto != nullptr && texto->estruturado != nullptr) {
        texto->estrutura.Liberar();
        texto->estruturado = nullptr;
        texto->NovaSerie();
    }
    SoltarTabelas();
}

namespace {
// Tables kept for reuse by each thread; those beyond this number are simply freed.
constexpr std::size_t kTabelasGuardadas = 16;
} // namespace

// One pool per thread, so taking and returning tables needs no lock.
std::vector<TLeitor::Tabela>& TLeitor::TabelasGuardadas()
{
    thread_local std::vector<Tabela> guardadas;
    return guardadas;
}

// Only the array and its generation go to the pool, and they must travel together: the stamps in
// the array mean something only against that counter. The text, structure and serial are dropped,
// so a pooled table points at nothing that may be freed.
void TLeitor::SoltarTabelas()
{
    std::vector<Tabela>& guardadas = TabelasGuardadas();
    for (Tabela& t : FTabelas) {
        if (!t.primeiras.empty() && guardadas.size() < kTabelasGuardadas) {
            Tabela& guardada = guardadas.emplace_back();
            guardada.geracao = t.geracao;
            guardada.primeiras = std::move(t.primeiras);
        }
        t = Tabela{};
    }
}

// An array fits when it has one entry per folded name, whichever dictionary it served before. Its
// old contents do no harm, since FazerTabela raises the generation before using it.
bool TLeitor::TomarGuardada(Tabela& t, std::size_t nomes)
{
    std::vector<Tabela>& guardadas = TabelasGuardadas();
    for (Tabela& guardada : guardadas)
        if (guardada.primeiras.size() == nomes) {
            t.geracao = guardada.geracao;
            t.primeiras = std::move(guardada.primeiras);
            guardada = std::move(guardadas.back());
            guardadas.pop_back();
            return true;
        }
    return false;
}

// A dictionary without names still counts one, the entry for the unknown name, hence the
// comparison with 1. The call may build the structure.
bool TLeitor::ArquivoEstruturado() const
{
    return FTodo.texto && FDicionario->QuantosDobrados() > 1 && FTodo.texto->Estrutura(*FDicionario) != nullptr;
}

// When the whole text survives, so does any piece of it, and the first test settles both. The
// answer for a piece is worked out each time and not stored, because the stored state describes
// the whole text.
bool TLeitor::ArquivoSobreviveAnsi() const
{
    TextoLido& arquivo = *FTodo.texto;
    if (arquivo.ansi == TextoLido::Ansi::Sobrevive)
        return true;
    // A piece may survive where the rest of its text does not.
    if (FTodo.inicio != 0 || FTodo.fim != arquivo.texto.size())
        return SobreviveAnsi(FTodo.Ver());
    if (arquivo.ansi == TextoLido::Ansi::NaoSei)
        arquivo.ansi = SobreviveAnsi(arquivo.texto) ? TextoLido::Ansi::Sobrevive : TextoLido::Ansi::NaoSobrevive;
    return arquivo.ansi == TextoLido::Ansi::Sobrevive;
}

// The comparison is by address and length, not by content: only the very view of the current text
// shares its window and structure. Any other text is copied, so the group does not depend on how
// long the caller keeps its own.
void TLeitor::Grupo(TextoView texto)
{
    const TextoView todo = FTodo.Ver();
    if (texto.data() == todo.data() && texto.size() == todo.size()) {
        FGrupo = FTodo;
        return;
    }
    auto proprio = std::make_shared<TextoLido>();
    proprio->texto.assign(texto);
    FGrupo = Janela{std::move(proprio), 0, texto.size(), kTextoTodo, kTabelaDoGrupoProprio};
}

// Records, for each folded name, the first element in the window without attributes and the first
// with them, in one pass over the tags. Null means that the window has no element, the dictionary
// has no names or the text is not regular, and the caller must scan.
const TLeitor::Tabela* TLeitor::FazerTabela(const Janela& janela) const
{
    if (janela.elemento == kNenhuma || !janela.texto || FDicionario->QuantosDobrados() <= 1)
        return nullptr;
    Tabela& t = FTabelas[janela.tabela];
    TextoLido* texto = janela.texto.get();
    const TEstruturaTags* estrutura = texto->Estrutura(*FDicionario);
    if (estrutura == nullptr)
        return nullptr;
    t.texto = texto;
    // Read after the call to Estrutura, which may renew the serial; a value taken earlier would
    // make the fresh table look stale.
    t.serie = texto->serie;
    t.elemento = janela.elemento;
    t.estrutura = estrutura;
    const std::size_t nomes = FDicionario->QuantosDobrados();
    if (t.primeiras.size() != nomes && !TomarGuardada(t, nomes)) {
        t.primeiras.assign(nomes, Primeiras{0, {kNenhuma, kNenhuma}});
        t.geracao = 0;
    }
    // Raising the generation empties the table without touching its entries: at generation 8, an
    // entry stamped 7 counts as unset. When the counter wraps to 0, every stamp is cleared and
    // counting restarts at 1, or an entry from long ago could pass for a current one.
    if (++t.geracao == 0) {
        for (Primeiras& p : t.primeiras)
            p.geracao = 0;
        t.geracao = 1;
    }
    // The element and those within it, or all of the text's.
    const std::uint32_t de = janela.elemento == kTextoTodo ? 0 : janela.elemento;
    const std::uint32_t ate = FimDosElementos(janela, *estrutura);
    const TagLida* tags = estrutura->Tags().data();
    const std::uint32_t geracao = t.geracao;
    Primeiras* primeiras = t.primeiras.data();
    // The first of each kind stays: the elements come in text order.
    for (std::uint32_t i = de; i < ate; ++i) {
        const TagLida& tag = tags[i];
        Primeiras& p = primeiras[tag.dobrado];
        // The first tag of this name in the pass: both slots still hold an older window's answers,
        // so both are reset before one is set.
        if (p.geracao != geracao) {
            p.geracao = geracao;
            p.tag[0] = p.tag[1] = kNenhuma;
            p.tag[tag.atributos] = i;
        } else if (p.tag[tag.atributos] == kNenhuma) {
            p.tag[tag.atributos] = i;
        }
    }
    return &t;
}

// The match must lie wholly inside the range, since the text is cut at its end before the search.
// The result is a position in the whole text, or npos.
std::size_t TLeitor::Primeira(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca) const
{
    if (!janela.texto || inicio >= fim)
        return npos;
    const TNomeTag& tag = busca.tag;
    Texto agulha(busca.fechamento ? u"</" : u"<");
    agulha.append(tag.texto);
    agulha += busca.depois;
    const TextoView s = TextoView(janela.texto->texto).substr(inicio, fim - inicio);
    const std::size_t p = busca.semCaixa ? PosSemCaixa(agulha, s) : Pos(agulha, s);
    // Pos counts from 1 and gives 0 for no match: with a range starting at 100, a match at its
    // first character gives 1 and so 100.
    return p == 0 ? npos : inicio + p - 1;
}

// Level 1 searches the whole text and level n the window last stored by an extraction at level n -
// 1, so outer levels must be extracted first. The index in the error depends on the side: level 0
// reports -1 and level 11 reports 11.
const TLeitor::Janela& TLeitor::Acima(int nivel) const
{
    if (nivel < 1 || nivel > 10)
        throw EListError("List index out of bounds (" + std::to_string(nivel < 1 ? nivel - 1 : nivel) + ")");
    return nivel == 1 ? FTodo : FNivel[std::size_t(nivel - 1)];
}

std::size_t TLeitor::Primeira(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca,
                             TPercurso* percurso) const
{
    if (percurso == nullptr)
        return Primeira(janela, inicio, fim, busca);
    // The walk's scans are all of its one name: the answers are dropped when it changes,
    // here, where they are read (a walk through the structure makes none).
    if (percurso->tag != busca.tag.texto) {
        percurso->tag.assign(busca.tag.texto);
        percurso->lembradas = {};
    }
    // One slot for each form of tag the walk looks for, so that a search for an opening tag does
    // not discard the answer for a closing one.
    const std::size_t forma = busca.fechamento ? (busca.depois == u'>' ? 0 : 1)
                                               : (busca.depois == u'>' ? 2 : busca.depois == u' ' ? 3 : 4);
    TPercurso::Lembrada& l = percurso->lembradas[forma];
    // A remembered answer serves any later start that has not passed it, with the same end. If a
    // search from 100 found 250, one from 180 gets 250 without scanning, while one from 260 scans
    // again. An answer of npos holds for every later start, which spares a long list a scan to the
    // end of the text at each step.
    if (!l.valida || l.fim != fim || inicio < l.desde || (l.resposta != npos && l.resposta < inicio)) {
        l.resposta = Primeira(janela, inicio, fim, busca);
        l.desde = inicio;
        l.fim = fim;
        l.valida = true;
    }
    return l.resposta;
}

// Where the search for the next item starts. The 3 covers the closing tag's two leading characters
// and its final one: for "det" found at 40, the result is 46. With no closing tag left, the start
// still moves forward, but not past the end of the window.
std::size_t TLeitor::AposFechamento(const Janela& pai, std::size_t inicio, const TNomeTag& F,
                                    TPercurso* percurso) const
{
    const std::size_t p = Primeira(pai, inicio, pai.fim, Busca{F, true, u'>', false}, percurso);
    return p != npos ? p + F.texto.size() + 3 : std::min(pai.fim, inicio + F.texto.size() + 2);
}

// Items count from 1, and those before the wanted one are skipped by their closing tags: item 3
// starts after the second. Each call walks again from the start of the window, whereas
// rExtraiSeguinte continues from where it stopped.
TTrecho TLeitor::rExtrai(int nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim, int item)
{
    if (item == 1 && TagFim.texto.empty() && SemElemento(nivel, TagInicio))
        return {};
    const Janela& pai = Acima(nivel);
    const TNomeTag T = Resolver(TagInicio);
    const TNomeTag F = TagFim.texto.empty() ? T : Resolver(TagFim);
    std::size_t inicio = pai.inicio;
    for (int k = 1; k < item; ++k)
        inicio = AposFechamento(pai, inicio, F);
    return Extrair(nivel, pai, inicio, T, F);
}

TTrecho TLeitor::rExtraiSeguinte(int nivel, const TNomeTag& Tag, TPercurso& percurso)
{
    const TNomeTag T = Resolver(Tag);
    if (!percurso.iniciado) {
        // The walk keeps its own copy of the window, which also keeps the text alive. Extracting
        // other groups between two steps may replace the level's window without disturbing the
        // walk.
        percurso.pai = Acima(nivel);
        percurso.inicio = percurso.pai.inicio;
        percurso.elemento = kNenhuma;
        percurso.iniciado = true;
    } else {
        // Later steps do not go through Acima, which makes this check on the first one, and
        // Guardar uses the level as an index.
        if (nivel < 1 || nivel > 10)
            throw EListError("List index out of bounds (" + std::to_string(nivel < 1 ? nivel - 1 : nivel) + ")");
        // After the element found last: where the closing tag that ends it ends.
        percurso.inicio = percurso.elemento != kNenhuma
                              ? percurso.pai.texto->estrutura.FimDoElemento(percurso.elemento)
                              : AposFechamento(percurso.pai, percurso.inicio, T, &percurso);
    }
    // The element is passed by address because Extrair reads it as the previous one and then
    // replaces it with the one found, or with kNenhuma.
    return Extrair(nivel, percurso.pai, percurso.inicio, T, T, &percurso.elemento, &percurso);
}

// True means that the structure gave the answer, and kNenhuma in elemento is then a definite
// absence. False means that the structure cannot tell and the caller must scan.
bool TLeitor::ElementoNaJanela(const Janela& pai, std::size_t inicio, const TNomeTag& T, std::uint32_t anterior,
                               std::uint32_t& elemento) const
{
    if (pai.elemento == kNenhuma)
        return false;
    const TEstruturaTags* estrutura;
    if (inicio == pai.inicio) {
        // The first element T of the window: its first opening tag in either form.
        const Tabela* t = TabelaDe(pai);
        if (t == nullptr)
            return false;
        estrutura = t->estrutura;
        elemento = t->PrimeiroElemento(T.dobrado);
    } else {
        // The next opening tag of the name after the element found last, in the window:
        // the walk of a list goes forward over the tags between its elements.
        if (anterior == kNenhuma)
            return false;
        estrutura = &pai.texto->estrutura;
        const std::uint32_t ate = FimDosElementos(pai, *estrutura);
        elemento = kNenhuma;
        for (std::uint32_t i = estrutura->DepoisDoUltimo(anterior); i < ate; ++i) {
            const TagLida& tag = estrutura->Tag(i);
            if (tag.dobrado == T.dobrado) {
                elemento = i;
                break;
            }
        }
    }
    // The search looks for the name as written: another spelling found first is left to
    // it. The structure tells the dictionary's first spelling; another is compared (of
    // the same folded name, it is as long as T's).
    if (elemento == kNenhuma)
        return true;
    const TagLida& tag = estrutura->Tag(elemento);
    if (T.exato == FDicionario->PrimeiraGrafia(T.dobrado))
        return tag.primeiraGrafia;
    return MesmoNome(pai.texto->texto.data() + tag.posicao + 1, T.texto.data(), T.nome);
}

bool TLeitor::ComecaComo(const Janela& pai, std::uint32_t elemento, const TNomeTag& T) const
{
    if (T.Simples())
        return true;
    // What the searches "<T>", "<T " and "<T:" look for after the '<'.
    const TextoView texto = pai.texto->texto;
    const std::size_t p = std::size_t(pai.texto->estrutura.Tag(elemento).posicao) + 1;
    // The comparison is strict about the end because one more character, the one after the tag's
    // text, is read below and must also lie in the window.
    if (p + T.texto.size() >= pai.fim || texto.substr(p, T.texto.size()) != T.texto)
        return false;
    const char16_t depois = texto[p + T.texto.size()];
    return depois == u'>' || depois == u' ' || depois == u':';
}

TTrecho TLeitor::Guardar(int nivel, const Janela& pai, std::size_t inicio, std::size_t fim, std::uint32_t elemento)
{
    Janela& j = FNivel[std::size_t(nivel)];
    j.Mirar(pai.texto, inicio, fim, elemento);
    // Each level has its own table, so extracting inner groups leaves the outer group's table
    // filled.
    j.tabela = std::uint8_t(nivel);
    // The element the whole text is (an item) is often extracted again from it: its
    // table serves both.
    const Tabela& todo = FTabelas[FTodo.tabela];
    // The table is shared only if it is already filled for this element and its serial is current;
    // otherwise the level keeps its own. The choice comes before the copy to FGrupo, so that the
    // group looks in the same table.
    if (elemento != kNenhuma && FTodo.elemento == elemento && FTodo.texto == pai.texto &&
        todo.texto == pai.texto.get() && todo.elemento == elemento && todo.serie == pai.texto->serie)
        j.tabela = FTodo.tabela;
    FGrupo = j;
    return FGrupo.Ver();
}

// Tries the structure first and falls back to scans when the tag cannot be resolved there. On
// failure the result is empty and no group is current, so an earlier group is not read by mistake.
TTrecho TLeitor::Extrair(int nivel, const Janela& pai, std::size_t inicio, const TNomeTag& T, const TNomeTag& F,
                         std::uint32_t* anterior, TPercurso* percurso)
{
    // No group until one is found.
    SemGrupo();
    std::uint32_t elemento = kNenhuma;
    // The element of T's name, and, for a tag with attribute text (the item's "det
    // nItem=\"1\""), the one that begins as T is written.
    const bool estruturado = NaTabela(F) && T.dicionario == FDicionario && T.nome == F.texto.size() &&
                             T.exato == F.exato && T.exato != kTagDesconhecida &&
                             ElementoNaJanela(pai, inicio, F, anterior ? *anterior : kNenhuma, elemento);
    // Cleared only after ElementoNaJanela has read it. If the scans take over, the walk then finds
    // no element here and continues by closing tags.
    if (anterior != nullptr)
        *anterior = kNenhuma;
    if (estruturado) {
        if (elemento == kNenhuma || !ComecaComo(pai, elemento, T))
            return {};
        if (anterior != nullptr)
            *anterior = elemento;
        const TEstruturaTags& estrutura = pai.texto->estrutura;
        return Guardar(nivel, pai, estrutura.Tag(elemento).posicao, estrutura.FimDoElemento(elemento), elemento);
    }

    // The offsets below are built on this length. With "det", L is 3: a closing tag at 40 ends
    // before 46, and the first bound is 47, one character further.
    const std::size_t L = F.texto.size();
    const Busca fechamento{F, true, u'>', false}, fechamentoPrefixado{F, true, u':', false};
    std::size_t fim = pai.fim;
    // Bounded by the next closing tag and the character after it.
    std::size_t a = Primeira(pai, inicio, fim, fechamento, percurso);
    if (a == npos)
        a = Primeira(pai, inicio, fim, fechamentoPrefixado, percurso);
    fim = std::min(fim, a != npos ? a + L + 4 : inicio + L + 3);

    // The order of the three forms decides, not their position: inside the bounded window, a tag
    // without attributes is taken even if one with attributes comes before it.
    std::size_t o = Primeira(pai, inicio, fim, Busca{T, false, u'>', false}, percurso);
    if (o == npos)
        o = Primeira(pai, inicio, fim, Busca{T, false, u' ', false}, percurso);
    if (o == npos)
        o = Primeira(pai, inicio, fim, Busca{T, false, u':', false}, percurso);
    if (o == npos)
        return {};

    // From here on, the bounds count from the opening tag, so text before it stays out of the
    // group.
    inicio = o;
    // The closing tag found from the start serves when the opening tag comes before it:
    // nothing else can be found first from there in the window it bounds.
    std::size_t b = a != npos && o <= a ? a : Primeira(pai, inicio, fim, fechamento);
    if (b == npos)
        b = Primeira(pai, inicio, fim, fechamentoPrefixado);
    // For "det" opened at 10 and closed at 40, the group is 10 up to 46. With no closing tag it is
    // at most the 5 characters of the bare opening tag, whose last one may be a blank that the
    // loop below removes.
    fim = std::min(fim, b != npos ? b + L + 3 : inicio + L + 2);
    const TextoView texto = pai.texto->texto;
    while (fim > inicio && EhBranco(texto[fim - 1]))
        --fim;
    // The element it is, when the window's text is regular and the group is one.
    const TextoLido& lido = *pai.texto;
    // Only a structure already built for this dictionary is used; the scan does not build one.
    // Finding the element lets later searches inside the group use a table even though the group
    // itself came from a scan.
    if (pai.elemento != kNenhuma && lido.estruturado == FDicionario && lido.estrutura.Regular())
        elemento = lido.estrutura.ElementoEm(inicio, fim);
    return Guardar(nivel, pai, inicio, fim, elemento);
}

// An opening tag counts only when its name is followed at once by the closing bracket, so a tag
// with attributes is not found. The scan ignores case, unlike those of Extrair, in keeping with
// the table, which is indexed by folded name.
std::size_t TLeitor::PrimeiraNoGrupo(const TNomeTag& N, bool fechamento) const
{
    if (NaTabela(N))
        if (const Tabela* t = TabelaDe(FGrupo)) {
            if (!fechamento) {
                const std::uint32_t i = t->Primeira(N.dobrado, kAbertura);
                return i == kNenhuma ? npos : t->estrutura->Tag(i).posicao;
            }
            const std::uint32_t i = t->PrimeiroElemento(N.dobrado);
            return i == kNenhuma ? npos : t->estrutura->Tag(i).fecho;
        }
    return Primeira(FGrupo, FGrupo.inicio, FGrupo.fim, Busca{N, fechamento, u'>', true});
}

// True is the only definite answer. False may mean that an opening tag exists, that the ids belong
// to another dictionary or that the group has no table, so the caller must still look for each
// field.
bool TLeitor::NenhumaAbertura(std::span<const TagId> dobrados, const TDicionarioTags& dicionario) const
{
    if (&dicionario != FDicionario)
        return false;
    const Tabela* t = TabelaDe(FGrupo);
    if (t == nullptr)
        return false;
    for (const TagId dobrado : dobrados)
        if (t->Primeira(dobrado, kAbertura) != kNenhuma)
            return false;
    return true;
}

TextoView TLeitor::Conteudo(const TNomeTag& TAG, const TNomeTag& TAGparada) const
{
    const TNomeTag N = Resolver(TAG);
    std::size_t a = PrimeiraNoGrupo(N, false);
    if (a == npos)
        return {};
    // Starting from the field's own position makes the test below pass when there is no stop tag
    // or it is not in the group. A field at 120 is read with a stop tag at 200 and comes back
    // empty with one at 80.
    std::size_t b = a;
    if (!TAGparada.texto.empty()) {
        const TNomeTag parada = Resolver(TAGparada);
        std::size_t p = PrimeiraNoGrupo(parada, false);
        if (p != npos)
            b = p;
    }
    if (a > b)
        return {};
    return ConteudoDesde(N, a);
}

TextoView TLeitor::ConteudoDesde(const TNomeTag& N, std::size_t abertura) const
{
    return ConteudoEntre(N, abertura, PrimeiraNoGrupo(N, true));
}

TValorCampo TLeitor::rCampo(TpcnTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada) const
{
    // Declared outside the call so that decoded characters stay in place until the conversion has
    // finished.
    Texto decodificado;
    return ConverterConteudo(Tipo, TAG.texto, ValorDecodificado(Conteudo(TAG, TAGparada), decodificado));
}

// CNPJ wins whenever it holds more than blanks, and is returned as read, untrimmed. Otherwise CPF
// is returned, which may itself be empty.
Texto TLeitor::rCampoCNPJCPF(const TNomeTag& TAGparada) const
{
    Texto cnpj = rCampo(tcStr, u"CNPJ", TAGparada).ComoTexto();
    if (!Aparar(cnpj).empty())
        return cnpj;
    return rCampo(tcStr, u"CPF", TAGparada).ComoTexto();
}

// Works on the group's plain characters, without the structure, and is sensitive to the exact text
// given. Positions count from 1, with 0 for not found. A missing attribute, quote or value gives
// an empty text rather than an error.
TValorCampo TLeitor::rAtributo(TextoView Atributo, TextoView Tag) const
{
    const TextoView atributo = Aparar(Atributo);
    const TextoView tag = Aparar(Tag);
    const TextoView G = FGrupo.Ver();
    std::size_t t = Pos(tag, G);
    std::size_t a = Pos(atributo, G);
    // An attribute found before the tag belongs to something earlier: with the tag at 50 and the
    // attribute at 20, the search is repeated from 50. When the tag is not in the group, the first
    // occurrence of the attribute stands.
    if (t > 0 && a < t)
        a = Pos(atributo, G, t);
    if (a == 0)
        return TValorCampo::DeTexto({});
    TextoView s = Aparar(CopiarAteFim(G, std::ptrdiff_t(a + atributo.size())));
    // The quote is whichever of the two comes first; the search stops there.
    const std::size_t primeira = s.find_first_of(u"\"'");
    if (primeira == TextoView::npos)
        return TValorCampo::DeTexto({});
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    const bool duplas = s[primeira] == u'"';
    TextoView valor = Aparar(s.substr(primeira + 1));
    std::size_t fim = AcharCaractere(valor, duplas ? u'"' : u'\'');
    if (fim == TextoView::npos || fim == 0)
        return TValorCampo::DeTexto({});
    Texto decodificado;
    return TValorCampo::DeTexto(DecodificarValorXml(ValorDecodificado(valor.substr(0, fim), decodificado)));
}

// Moves on by one character after each match, so overlapping ones count: "aa" in "aaa" gives 2.
// Positions count from 1, and 0 means no match.
std::size_t TLeitor::PosLast(TextoView SubStr, TextoView S)
{
    std::size_t ultimo = 0;
    for (std::size_t p = Pos(SubStr, S); p != 0; p = Pos(SubStr, S, p + 1))
        ultimo = p;
    return ultimo;
}

} // namespace tallora
