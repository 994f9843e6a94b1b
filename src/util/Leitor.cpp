#include "util/Leitor.h"

#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"
#include "util/TextoXml.h"

#include <algorithm>
#include <atomic>

namespace tallora {

TLeitor::TLeitor() : FDicionario(&TDicionarioTags::Vazio()), FTodo{std::make_shared<TextoIndexado>(), 0, 0} {}

TLeitor::TextoIndexado::TextoIndexado() { NovaSerie(); }

void TLeitor::TextoIndexado::NovaSerie()
{
    static std::atomic<std::uint64_t> proxima{1};
    serie = proxima.fetch_add(1, std::memory_order_relaxed);
}

const TIndiceTags& TLeitor::TextoIndexado::Indice(const TDicionarioTags& dicionario)
{
    if (!indexado || indice.Dicionario() != &dicionario) {
        indice.Construir(texto, dicionario);
        indexado = true;
        NovaSerie();
    }
    return indice;
}

void TLeitor::Arquivo(Texto texto, bool sobreviveAnsi)
{
    // The old text is kept only while a group, or a caller, still looks into it.
    std::shared_ptr<TextoIndexado>& arquivo = FTodo.texto;
    if (arquivo.use_count() == 1) {
        arquivo->texto = std::move(texto);
        arquivo->indexado = false;
        arquivo->NovaSerie();
    } else {
        arquivo = std::make_shared<TextoIndexado>();
        arquivo->texto = std::move(texto);
    }
    arquivo->ansi = sobreviveAnsi ? TextoIndexado::Ansi::Sobrevive : TextoIndexado::Ansi::NaoSei;
    FGrupoNaTabela = false;
    FTodo.inicio = 0;
    FTodo.fim = arquivo->texto.size();
}

TLeitor::TArquivoGuardado TLeitor::GuardarArquivo() const
{
    TArquivoGuardado guardado;
    guardado.janela = FTodo;
    return guardado;
}

void TLeitor::Arquivo(const TArquivoGuardado& guardado) { FTodo = guardado.janela; }

void TLeitor::Arquivo(const TArquivoGuardado& guardado, std::size_t inicio, std::size_t tamanho)
{
    const Janela& j = guardado.janela;
    inicio = std::min(inicio, j.fim - j.inicio);
    tamanho = std::min(tamanho, j.fim - j.inicio - inicio);
    FTodo = Janela{j.texto, j.inicio + inicio, j.inicio + inicio + tamanho};
}

void TLeitor::SoltarIndice(const TArquivoGuardado& guardado)
{
    TextoIndexado* texto = guardado.janela.texto.get();
    if (texto == nullptr || !texto->indexado)
        return;
    texto->indice.Liberar();
    texto->indexado = false;
    // The tables built from the index no longer describe the text.
    texto->NovaSerie();
    FGrupoNaTabela = false;
    FTabela.pronta = false;
    std::vector<std::uint32_t>().swap(FTabela.proxima);
}

bool TLeitor::ArquivoSobreviveAnsi() const
{
    TextoIndexado& arquivo = *FTodo.texto;
    if (arquivo.ansi == TextoIndexado::Ansi::Sobrevive)
        return true;
    // A piece may survive where the rest of its text does not.
    if (FTodo.inicio != 0 || FTodo.fim != arquivo.texto.size())
        return SobreviveAnsi(FTodo.Ver());
    if (arquivo.ansi == TextoIndexado::Ansi::NaoSei)
        arquivo.ansi = SobreviveAnsi(arquivo.texto) ? TextoIndexado::Ansi::Sobrevive
                                                    : TextoIndexado::Ansi::NaoSobrevive;
    return arquivo.ansi == TextoIndexado::Ansi::Sobrevive;
}

void TLeitor::Grupo(TextoView texto)
{
    FGrupoNaTabela = false;
    const TextoView todo = FTodo.Ver();
    if (texto.data() == todo.data() && texto.size() == todo.size()) {
        FGrupo = FTodo;
        return;
    }
    auto proprio = std::make_shared<TextoIndexado>();
    proprio->texto.assign(texto);
    FGrupo = Janela{std::move(proprio), 0, texto.size()};
}

std::size_t TLeitor::Primeira(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca) const
{
    if (!janela.texto || inicio >= fim)
        return npos;
    const TNomeTag& tag = busca.tag;
    const TextoView texto = janela.texto->texto;
    const std::size_t prefixo = busca.fechamento ? 2 : 1;
    const std::size_t tamanho = TamanhoDaTag(tag, busca.fechamento);

    if (tag.dobrado == kTagDesconhecida || tag.dicionario != FDicionario) {
        // A name the index does not hold: a plain scan of the window.
        Texto agulha(busca.fechamento ? u"</" : u"<");
        agulha.append(tag.texto);
        agulha += busca.depois;
        const TextoView s = texto.substr(inicio, fim - inicio);
        const std::size_t p = busca.semCaixa ? PosSemCaixa(agulha, s) : Pos(agulha, s);
        return p == 0 ? npos : inicio + p - 1;
    }

    const auto lista = janela.texto->Indice(*FDicionario).Lista(tag.dobrado, busca.fechamento);
    const char16_t depoisDoNome = tag.Simples() ? busca.depois : tag.texto[tag.nome];
    const auto seguidas = TIndiceTags::Seguidas(lista, depoisDoNome);
    // The first tag of one part of the list (in text order there) that is wholly inside
    // the window and that the search wants.
    auto primeiraEm = [&](ListaDeTags parte) -> std::size_t {
        for (std::size_t i = parte.PrimeiraDesde(inicio); i < parte.size(); ++i) {
            const std::size_t p = parte[i].posicao;
            if (p + tamanho > fim)
                return npos;
            // A spelling the dictionary does not know is compared by its text.
            if (!busca.semCaixa && tag.exato == kTagDesconhecida &&
                texto.substr(p + prefixo, tag.nome) != tag.texto.substr(0, tag.nome))
                continue;
            if (tag.Simples())
                return p;
            // The rest of the tag's text after its name, then the closing character.
            const TextoView resto = tag.texto.substr(tag.nome);
            const TextoView aqui = texto.substr(p + prefixo + tag.nome, resto.size());
            bool igual = aqui.size() == resto.size() && texto[p + prefixo + tag.texto.size()] == busca.depois;
            for (std::size_t i = 0; igual && i < resto.size(); ++i)
                igual = busca.semCaixa ? MaiusculaAscii(aqui[i]) == MaiusculaAscii(resto[i]) : aqui[i] == resto[i];
            if (igual)
                return p;
        }
        return npos;
    };
    // With regard to case, the tags written as the search writes the name; without it,
    // the first among every spelling.
    if (!busca.semCaixa)
        return primeiraEm(TIndiceTags::Escritas(seguidas, tag.exato));
    std::size_t primeira = npos;
    for (auto parte = seguidas; !parte.empty();) {
        const auto grafia = TIndiceTags::Escritas(parte, parte.front().exato);
        primeira = std::min(primeira, primeiraEm(grafia));
        parte = parte.subspan(grafia.size());
    }
    return primeira;
}

const TLeitor::Janela& TLeitor::Acima(int nivel) const
{
    if (nivel < 1 || nivel > 10)
        throw EListError("List index out of bounds (" + std::to_string(nivel < 1 ? nivel - 1 : nivel) + ")");
    return nivel == 1 ? FTodo : FNivel[std::size_t(nivel - 1)];
}

std::size_t TLeitor::AposFechamento(const Janela& pai, std::size_t inicio, const TNomeTag& F) const
{
    const std::size_t p = Buscar(pai, inicio, pai.fim, Busca{F, true, u'>', false});
    return p != npos ? p + F.texto.size() + 3 : std::min(pai.fim, inicio + F.texto.size() + 2);
}

TTrecho TLeitor::rExtrai(int nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim, int item)
{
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
        percurso.pai = Acima(nivel);
        percurso.inicio = percurso.pai.inicio;
        percurso.iniciado = true;
    } else {
        if (nivel < 1 || nivel > 10)
            throw EListError("List index out of bounds (" + std::to_string(nivel < 1 ? nivel - 1 : nivel) + ")");
        percurso.inicio = AposFechamento(percurso.pai, percurso.inicio, T);
    }
    return Extrair(nivel, percurso.pai, percurso.inicio, T, T);
}

TTrecho TLeitor::Extrair(int nivel, const Janela& pai, std::size_t inicio, const TNomeTag& T, const TNomeTag& F)
{
    const std::size_t L = F.texto.size();
    const Busca fechamento{F, true, u'>', false}, fechamentoPrefixado{F, true, u':', false};
    std::size_t fim = pai.fim;
    // No group until one is found (an empty window; its text is kept, which spares the
    // count of its owners a change at every look-up).
    FGrupo.inicio = FGrupo.fim = 0;
    FGrupoNaTabela = false;
    // Most groups looked up are absent from the document: without an opening tag of
    // the name anywhere in the text, none can be found in the window.
    if (pai.texto && T.dobrado != kTagDesconhecida && T.dicionario == FDicionario &&
        pai.texto->Indice(*FDicionario).Lista(T.dobrado, false).empty())
        return {};

    // Bounded by the next closing tag and the character after it.
    std::size_t a = Buscar(pai, inicio, fim, fechamento);
    if (a == npos)
        a = Buscar(pai, inicio, fim, fechamentoPrefixado);
    fim = std::min(fim, a != npos ? a + L + 4 : inicio + L + 3);

    std::size_t o = Buscar(pai, inicio, fim, Busca{T, false, u'>', false});
    if (o == npos)
        o = Buscar(pai, inicio, fim, Busca{T, false, u' ', false});
    if (o == npos)
        o = Buscar(pai, inicio, fim, Busca{T, false, u':', false});
    if (o == npos)
        return {};

    inicio = o;
    // The closing tag found from the start serves when the opening tag comes before it:
    // nothing else can be found first from there in the window it bounds.
    std::size_t b = a != npos && o <= a ? a : Buscar(pai, inicio, fim, fechamento);
    if (b == npos)
        b = Buscar(pai, inicio, fim, fechamentoPrefixado);
    fim = std::min(fim, b != npos ? b + L + 3 : inicio + L + 2);
    const TextoView texto = pai.texto->texto;
    while (fim > inicio && EhBranco(texto[fim - 1]))
        --fim;

    FNivel[std::size_t(nivel)].Mirar(pai.texto, inicio, fim);
    FGrupo.Mirar(pai.texto, inicio, fim);
    return FGrupo.Ver();
}

bool TLeitor::Seguir(std::uint32_t chave, std::size_t desde, char16_t depois, TagId exato,
                     std::size_t& posicao) const
{
    const TabelaDeTags& t = FTabela;
    posicao = npos;
    if (t.marca[chave] != t.geracao)
        return true;
    // A name seldom stands more than a couple of times in an item before the group
    // searched: past a few, a search of the name's list is quicker.
    constexpr int kPassos = 4;
    std::uint32_t i = t.primeira[chave];
    for (int passo = 0; passo < kPassos; ++passo) {
        const OcorrenciaTag& o = t.tags[i];
        if (o.posicao >= desde && o.depois == depois && (exato == kTagDesconhecida || o.exato == exato)) {
            posicao = o.posicao;
            return true;
        }
        i = t.proxima[i - t.base];
        if (i == TabelaDeTags::kNenhuma)
            return true;
    }
    return false;
}

void TLeitor::ConstruirTabela(TextoIndexado& texto, std::size_t inicio, std::size_t fim) const
{
    const TIndiceTags& indice = texto.Indice(*FDicionario);
    TabelaDeTags& t = FTabela;
    FGrupoNaTabela = false;
    t.texto = &texto;
    t.serie = texto.serie;
    t.inicio = inicio;
    t.fim = fim;
    const std::size_t chaves = FDicionario->QuantosDobrados() * 2;
    if (t.marca.size() != chaves) {
        t.marca.assign(chaves, 0);
        t.primeira.assign(chaves, 0);
        t.geracao = 0;
    }
    if (++t.geracao == 0) {
        std::fill(t.marca.begin(), t.marca.end(), 0);
        t.geracao = 1;
    }
    const auto tags = indice.PorPosicao();
    t.tags = tags.data();
    t.base = indice.PrimeiraPorPosicao(inicio, t.base);
    const std::size_t ate = indice.PrimeiraPorPosicao(fim, t.base);
    t.proxima.resize(ate - t.base);
    // From the last tag back: each one's next of its name is the first seen so far.
    const std::uint32_t geracao = t.geracao;
    std::uint32_t* marca = t.marca.data();
    std::uint32_t* primeira = t.primeira.data();
    std::uint32_t* proxima = t.proxima.data();
    for (std::size_t i = ate; i-- > t.base;) {
        const std::uint32_t chave = indice.ChaveDe(i);
        proxima[i - t.base] = marca[chave] == geracao ? primeira[chave] : TabelaDeTags::kNenhuma;
        marca[chave] = geracao;
        primeira[chave] = std::uint32_t(i);
    }
    t.buscas = 0;
    t.pronta = true;
}

bool TLeitor::TabelaCobre(const TextoIndexado* texto, std::size_t inicio, std::size_t fim) const
{
    if (FTabela.Cobre(texto, inicio, fim))
        return true;
    TextoIndexado* todo = FTodo.texto.get();
    if (texto != todo || inicio < FTodo.inicio || fim > FTodo.fim ||
        (FTodo.inicio == 0 && FTodo.fim == todo->texto.size()))
        return false;
    ConstruirTabela(*todo, FTodo.inicio, FTodo.fim);
    return true;
}

std::size_t TLeitor::Buscar(const Janela& janela, std::size_t inicio, std::size_t fim, const Busca& busca) const
{
    const TNomeTag& tag = busca.tag;
    if (inicio < fim && janela.texto && tag.Simples() && tag.dobrado != kTagDesconhecida &&
        tag.dicionario == FDicionario && (busca.semCaixa || tag.exato != kTagDesconhecida)) {
        std::size_t p;
        if (TabelaCobre(janela.texto.get(), inicio, fim) &&
            Seguir(ChaveDaTag(tag.dobrado, busca.fechamento), inicio, busca.depois,
                   busca.semCaixa ? kTagDesconhecida : tag.exato, p))
            return p != npos && p + TamanhoDaTag(tag, busca.fechamento) <= fim ? p : npos;
    }
    return Primeira(janela, inicio, fim, busca);
}

std::size_t TLeitor::PrimeiraNoGrupoSemTabela(const TNomeTag& N, bool fechamento) const
{
    const std::size_t inicioG = FGrupo.inicio, fimG = FGrupo.fim;
    TextoIndexado* texto = FGrupo.texto.get();
    const bool tabelavel = texto != nullptr && inicioG < fimG && N.Simples() && N.dobrado != kTagDesconhecida &&
                           N.dicionario == FDicionario;
    if (!tabelavel)
        return Primeira(FGrupo, inicioG, fimG, Busca{N, fechamento, u'>', true});

    const std::uint32_t chave = ChaveDaTag(N.dobrado, fechamento);
    std::size_t p;
    // A table that describes the group, or the item's table, answers unless the tag lies
    // too far along in it.
    if (TabelaCobre(texto, inicioG, fimG)) {
        FGrupoNaTabela = true;
        if (Seguir(chave, inicioG, u'>', kTagDesconhecida, p))
            return DentroDoGrupo(p, N, fechamento);
    }

    TabelaDeTags& t = FTabela;
    if (t.texto != texto || t.serie != texto->serie || t.inicio != inicioG || t.fim != fimG) {
        t.texto = texto;
        t.serie = texto->serie;
        t.inicio = inicioG;
        t.fim = fimG;
        t.buscas = 0;
        t.pronta = false;
        FGrupoNaTabela = false;
    }
    // A search costs about as much as passing a few tags: the table pays once the group
    // has been searched about once for every hundred characters of it.
    if (t.pronta || ++t.buscas * 128 < fimG - inicioG)
        return Primeira(FGrupo, inicioG, fimG, Busca{N, fechamento, u'>', true});
    ConstruirTabela(*texto, inicioG, fimG);
    FGrupoNaTabela = true;
    // The group's own table finds the tag in a few steps, unless more than a few tags of
    // the name stand before it in other forms ("</T:x>"): a search finds it then.
    if (Seguir(chave, inicioG, u'>', kTagDesconhecida, p))
        return DentroDoGrupo(p, N, fechamento);
    return Primeira(FGrupo, inicioG, fimG, Busca{N, fechamento, u'>', true});
}

TextoView TLeitor::Conteudo(const TNomeTag& TAG, const TNomeTag& TAGparada) const
{
    const TNomeTag N = Resolver(TAG);
    std::size_t a = PrimeiraNoGrupo(N, false);
    std::size_t b = a;
    if (!TAGparada.texto.empty()) {
        const TNomeTag parada = Resolver(TAGparada);
        std::size_t p = PrimeiraNoGrupo(parada, false);
        if (p != npos)
            b = p;
    }
    if (a == npos || a > b)
        return {};
    return ConteudoDesde(N, a);
}

TextoView TLeitor::ConteudoDesde(const TNomeTag& N, std::size_t abertura) const
{
    const std::size_t inicio = abertura + N.texto.size() + 2;
    const std::size_t fim = PrimeiraNoGrupo(N, true);
    if (fim == npos || fim < inicio)
        return {};
    return Aparar(TextoView(FGrupo.texto->texto).substr(inicio, fim - inicio));
}

TValorCampo TLeitor::rCampo(TpcnTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada) const
{
    Texto decodificado;
    return ConverterConteudo(Tipo, TAG.texto, ValorDecodificado(Conteudo(TAG, TAGparada), decodificado));
}

Texto TLeitor::rCampoCNPJCPF(const TNomeTag& TAGparada) const
{
    Texto cnpj = rCampo(tcStr, u"CNPJ", TAGparada).ComoTexto();
    if (!Aparar(cnpj).empty())
        return cnpj;
    return rCampo(tcStr, u"CPF", TAGparada).ComoTexto();
}

TValorCampo TLeitor::rAtributo(TextoView Atributo, TextoView Tag) const
{
    const TextoView atributo = Aparar(Atributo);
    const TextoView tag = Aparar(Tag);
    const TextoView G = FGrupo.Ver();
    std::size_t t = Pos(tag, G);
    std::size_t a = Pos(atributo, G);
    if (t > 0 && a < t)
        a = Pos(atributo, G, t);
    if (a == 0)
        return TValorCampo::DeTexto({});
    TextoView s = Aparar(CopiarAteFim(G, std::ptrdiff_t(a + atributo.size())));
    // The quote is whichever of the two comes first; the search stops there.
    const std::size_t primeira = s.find_first_of(u"\"'");
    if (primeira == TextoView::npos)
        return TValorCampo::DeTexto({});
    const bool duplas = s[primeira] == u'"';
    TextoView valor = Aparar(s.substr(primeira + 1));
    std::size_t fim = AcharCaractere(valor, duplas ? u'"' : u'\'');
    if (fim == TextoView::npos || fim == 0)
        return TValorCampo::DeTexto({});
    Texto decodificado;
    return TValorCampo::DeTexto(DecodificarValorXml(ValorDecodificado(valor.substr(0, fim), decodificado)));
}

std::size_t TLeitor::PosLast(TextoView SubStr, TextoView S)
{
    std::size_t ultimo = 0;
    for (std::size_t p = Pos(SubStr, S); p != 0; p = Pos(SubStr, S, p + 1))
        ultimo = p;
    return ultimo;
}

} // namespace tallora
