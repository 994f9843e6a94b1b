// The tag reader answers the searches of a regular text from the structure of its tags;
// the plain scans (LeitorReferencia.h) are the behaviour it must keep. Both run the same
// random operations on the same random documents, and every answer, the current group
// and the text must agree after each step.
#include "LeitorReferencia.h"

#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"
#include "util/Leitor.h"
#include "util/TextoXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

using namespace tallora;

namespace {

// Names looked up and written; the dictionary knows some of them, some only in another
// letter case, some not at all. "dā" becomes "da" on the trip through the ANSI code page.
const std::vector<Texto> kNomes = {u"a", u"A", u"ab", u"aB", u"det", u"Det", u"x", u"natOp", u"natop",
                                   u"NATOP", u"ide", u"Ide", u"zz", u"q1", u"dā", u"da", u"ab-c", u"ab.c"};
const std::vector<TextoView> kDicionario = {u"a", u"ab", u"det", u"natOp", u"ide", u"x", u"Ide", u"da", u"ab.c"};
const std::vector<Texto> kAtributos = {u"nItem=\"1\"", u"nItem=\"2\"", u"Id='NFe1'", u"versao=\" 3.10 \"",
                                       u"versao=\"4.00\"", u"x=\"\""};
const std::vector<Texto> kTextos = {u"1",  u" ",  u"\r\n", u"abc", u"é",  u"ā",        u"&amp;", u"=",
                                    u"\"", u"'",  u"<",    u">",   u"/",  u":",        u"42",    u"\t",
                                    u"ab", u"<<", u"</",   u"det", u"Ω", u"2019-05-10", u"&#x41;", u"x:",
                                    // Markup that is not the document's own: references, comments,
                                    // CDATA sections, instructions, a document type declaration, and
                                    // each of them left open.
                                    u"&lt;a&gt;", u"&#60;det&#62;", u"&amp;lt;/ide&amp;gt;", u"&quot;",
                                    u"<!-- <a>c</a> -->", u"<!--", u"-->", u"<![CDATA[<det>&amp;]]>",
                                    u"<![CDATA[", u"]]>", u"<?pi <x>?>", u"<?", u"?>",
                                    u"<!DOCTYPE a [<!ENTITY e \"<a>\"> <!-- ] -->]>", u"<!DOCTYPE", u"<!"};

// The names a regular document is written with: the dictionary's, as it spells them or
// in another letter case, and names it does not know.
const std::vector<Texto> kNomesRegulares = {u"a",  u"ab", u"det", u"natOp", u"ide", u"x",
                                            u"Ide", u"da", u"A",   u"aB",    u"Det", u"NATOP"};
const std::vector<Texto> kNomesDesconhecidos = {u"zz", u"q1", u"ab-c", u"dā", u"nat"};
const std::vector<Texto> kTextosRegulares = {u"1", u"abc", u"é", u"ā", u"&amp;", u"42", u"\"", u"'", u"=",
                                             u"2019-05-10", u"&#x41;", u"x:", u"<!-- <a>c</a> -->",
                                             u"<![CDATA[<det>&amp;]]>", u"<?pi <x>?>"};

class Gerador {
public:
    explicit Gerador(unsigned semente) : rng_(semente) {}

    int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    template <class T>
    const T& Um(const std::vector<T>& v) { return v[std::size_t(Entre(0, int(v.size()) - 1))]; }

    Texto Documento(int profundidade = 0)
    {
        Texto r;
        const int partes = Entre(0, profundidade == 0 ? 14 : 5);
        for (int i = 0; i < partes; ++i) {
            const Texto& nome = Um(kNomes);
            switch (Entre(0, 9)) {
            case 0:
            case 1:
            case 2: // an element, perhaps with attributes, with content
                r += u"<" + nome;
                if (Entre(0, 2) == 0)
                    r += u" " + Um(kAtributos);
                r += u">";
                r += profundidade < 3 ? Documento(profundidade + 1) : Um(kTextos);
                r += u"</" + (Entre(0, 6) == 0 ? Um(kNomes) : nome) + u">";
                if (Entre(0, 3) == 0)
                    r += u" ";
                break;
            case 3:
                r += u"<" + nome + u">";
                break;
            case 4:
                r += u"</" + nome + (Entre(0, 1) ? u">" : u":x>");
                break;
            case 5:
                r += u"<" + nome + (Entre(0, 1) ? u":p>" : u"/>");
                break;
            case 6:
                r += u"<" + nome + u" " + Um(kAtributos) + (Entre(0, 1) ? u">" : u"/>");
                break;
            default:
                r += Um(kTextos);
                break;
            }
        }
        return r;
    }

    // A document whose tags of the dictionary's names nest as markup does, so that the
    // reader searches it through the structure of its tags: elements of the names
    // written as the dictionary spells them (one never within its namesake), of names it
    // does not know, "<x/>", texts without markup.
    Texto DocumentoRegular(std::vector<Texto>& abertos)
    {
        Texto r;
        const int partes = Entre(0, abertos.empty() ? 12 : 4);
        for (int i = 0; i < partes; ++i) {
            const int escolha = Entre(0, 9);
            if (escolha < 5 && abertos.size() < 5) {
                const Texto nome = Entre(0, 4) == 0 ? Um(kNomesDesconhecidos) : Um(kNomesRegulares);
                if (std::any_of(abertos.begin(), abertos.end(),
                                [&](const Texto& n) { return MaiusculasAscii(n) == MaiusculasAscii(nome); }))
                    continue;
                r += u"<" + nome;
                if (Entre(0, 2) == 0)
                    r += u" " + Um(kAtributos);
                r += u">";
                abertos.push_back(nome);
                r += DocumentoRegular(abertos);
                abertos.pop_back();
                r += u"</" + nome + u">";
            } else if (escolha == 5) {
                r += u"<" + Um(kNomesRegulares) + u"/>";
            } else {
                const Texto& t = Um(kTextosRegulares);
                r += t;
            }
            if (Entre(0, 3) == 0)
                r += Entre(0, 1) ? u" " : u"\r\n";
        }
        return r;
    }

    // A looked-up tag: a name, now and then with attribute text, blanks or odd characters.
    Texto Tag() { return Tag(Um(kNomes)); }
    Texto Tag(const Texto& nome)
    {
        switch (Entre(0, 11)) {
        case 0:
            return nome + u" " + Um(kAtributos);
        case 1:
            return u" " + nome + u" ";
        case 2:
            return {};
        case 3:
            return nome + u":p";
        case 4:
            return u"/" + nome + (Entre(0, 1) ? u">" : u"");
        default:
            return nome;
        }
    }

private:
    std::mt19937 rng_;
};

// The attribute's value as the reader gives it, or the failure's message.
Texto Decodificado(TextoView valor)
{
    try {
        return referencia::TLeitorReferencia::DecodificarValor(valor);
    } catch (const Exception& e) {
        return u"failure: " + DeUtf8(e.what());
    }
}
Texto AtributoLido(const TLeitor& leitor, TextoView atributo, TextoView tag)
{
    try {
        return leitor.rAtributo(atributo, tag).ComoTexto();
    } catch (const Exception& e) {
        return u"failure: " + DeUtf8(e.what());
    }
}

// Runs the random operations of 500 documents (any, or regular ones) on the reader given
// `dicionario` and on the plain scans; counts the steps compared and the documents whose
// tags the reader's structure describes.
void CompararComAsVarredurasSimples(const TDicionarioTags& dicionario, const char* motor, bool regulares,
                                    int& comparacoes, int& estruturados)
{
    for (unsigned semente = 1; semente <= 500; ++semente) {
        Gerador g(semente);
        std::vector<Texto> abertos;
        auto umDocumento = [&] { return regulares ? g.DocumentoRegular(abertos) : g.Documento(); };
        TLeitor leitor;
        leitor.Dicionario(dicionario);
        referencia::TLeitorReferencia ref;
        // A document's text, with only its own markup left as markup.
        const Texto documento = umDocumento();
        Texto isolado = documento;
        IsolarMarcacao(isolado);
        TEstruturaTags estrutura;
        estrutura.Construir(isolado, dicionario);
        estruturados += estrutura.Regular() ? 1 : 0;
        leitor.Arquivo(isolado);
        ref.ArquivoDoDocumento(documento);
        leitor.Grupo(leitor.Arquivo());
        ref.Grupo(ref.Arquivo());

        // The text last kept by a piece taken of it, to be given back.
        TLeitor::TArquivoGuardado guardado;
        Texto guardadoRef;
        bool temGuardado = false;
        std::ostringstream passos;
        passos << motor << " engine, seed " << semente << ", document: " << ParaUtf8(documento) << "\n";
        for (int passo = 0; passo < 120; ++passo) {
            const int operacao = g.Entre(0, 21);
            if (operacao < 8) {
                const int nivel = g.Entre(1, 4);
                // The closing tag is mostly the opening tag's name, as for the items.
                const Texto nome = g.Um(kNomes);
                const Texto inicio = g.Tag(nome);
                const int qual = g.Entre(0, 3);
                const Texto fim = qual == 0 ? g.Tag() : qual == 1 ? nome : Texto();
                const int item = g.Entre(1, 4);
                passos << "rExtrai(" << nivel << ", '" << ParaUtf8(inicio) << "', '" << ParaUtf8(fim) << "', "
                       << item << ")\n";
                // Tags come resolved ahead, as the model's rows do, or as plain text.
                const Texto esperado = ref.rExtrai(nivel, inicio, fim, item);
                // Asked first, as the model asks of its optional groups and lists, whether
                // the structure tells at once that the search finds nothing.
                const bool ausente = item == 1 && fim.empty() && g.Entre(0, 1) == 1 &&
                                     leitor.SemElemento(nivel, dicionario.Nome(inicio));
                if (ausente)
                    passos << "  (SemElemento)\n";
                const Texto obtido = ausente          ? Texto()
                                     : g.Entre(0, 1) ? leitor.rExtrai(nivel, dicionario.Nome(inicio), fim, item)
                                                     : leitor.rExtrai(nivel, inicio, fim, item);
                ASSERT_EQ(ParaUtf8(obtido), ParaUtf8(esperado)) << passos.str();
            } else if (operacao < 14) {
                const Texto tag = g.Tag();
                const Texto parada = g.Entre(0, 3) == 0 ? g.Tag() : Texto();
                passos << "Conteudo('" << ParaUtf8(tag) << "', '" << ParaUtf8(parada) << "')\n";
                // Without a stop tag, the one-argument form, inline for a resolved tag.
                const bool resolvida = g.Entre(0, 1) == 1;
                const TNomeTag nome = resolvida ? dicionario.Nome(tag) : TNomeTag(tag);
                const TextoView obtido = parada.empty() ? leitor.Conteudo(nome) : leitor.Conteudo(nome, parada);
                ASSERT_EQ(ParaUtf8(obtido), ParaUtf8(ref.Conteudo(tag, parada))) << passos.str();
            } else if (operacao < 16) {
                const Texto atributo = g.Um(kAtributos).substr(0, g.Entre(0, 1) ? 6 : 3);
                const Texto tag = g.Entre(0, 3) == 0 ? Texto() : g.Um(kNomes);
                passos << "rAtributo('" << ParaUtf8(atributo) << "', '" << ParaUtf8(tag) << "')\n";
                ASSERT_EQ(ParaUtf8(AtributoLido(leitor, atributo, tag)),
                          ParaUtf8(Decodificado(ref.Atributo(atributo, tag))))
                    << passos.str();
            } else if (operacao == 16) {
                // The text changes under the groups already extracted.
                passos << "Arquivo(trip through the ANSI code page)\n";
                leitor.Arquivo(IdaEVoltaAnsi(leitor.Arquivo()));
                ref.Arquivo(IdaEVoltaAnsi(ref.Arquivo()));
            } else if (operacao == 17) {
                const Texto outro = umDocumento();
                passos << "Arquivo(" << ParaUtf8(outro) << ")\n";
                Texto isolado = outro;
                IsolarMarcacao(isolado);
                leitor.Arquivo(isolado);
                ref.ArquivoDoDocumento(outro);
            } else if (operacao == 20 || (operacao == 21 && !temGuardado)) {
                // A piece of the whole text, cut anywhere, or the group last extracted
                // (an element, as an item is), made the whole text.
                const std::size_t n = ref.Arquivo().size();
                std::size_t inicio = std::size_t(g.Entre(0, int(n)));
                std::size_t tamanho = std::size_t(g.Entre(0, int(n - inicio)));
                const TextoView todo = leitor.Arquivo(), grupo = leitor.Grupo();
                if (regulares && !grupo.empty() && grupo.data() >= todo.data() &&
                    grupo.data() + grupo.size() <= todo.data() + todo.size() && g.Entre(0, 1) == 0) {
                    inicio = std::size_t(grupo.data() - todo.data());
                    tamanho = grupo.size();
                }
                passos << "Arquivo(piece " << inicio << ", " << tamanho << ")\n";
                guardado = leitor.GuardarArquivo();
                guardadoRef = ref.Arquivo();
                temGuardado = true;
                leitor.Arquivo(guardado, inicio, tamanho);
                ref.Arquivo(guardadoRef.substr(inicio, tamanho));
            } else if (operacao == 21) {
                passos << "Arquivo(the text kept)\n";
                leitor.Arquivo(guardado);
                ref.Arquivo(guardadoRef);
            } else if (operacao == 18) {
                passos << "Grupo(Arquivo())\n";
                leitor.Grupo(leitor.Arquivo());
                ref.Grupo(ref.Arquivo());
            } else {
                const Texto outro = g.Documento(2);
                passos << "Grupo(" << ParaUtf8(outro) << ")\n";
                leitor.Grupo(outro);
                ref.Grupo(outro);
            }
            ASSERT_EQ(ParaUtf8(leitor.Grupo()), ParaUtf8(ref.Grupo())) << passos.str();
            ASSERT_EQ(leitor.Arquivo(), ref.Arquivo()) << passos.str();
            ++comparacoes;
        }
    }
}

} // namespace

// Both engines of the reader: the structured one, on any documents and on regular ones,
// and the plain one (the reader given the dictionary of no name), which the model's
// documents are held to.
TEST(StructuredReader, AnswersEverySearchAsThePlainScansDo)
{
    const TDicionarioTags dicionario(kDicionario);
    int comparacoes = 0, quaisquer = 0, regulares = 0, planos = 0;
    CompararComAsVarredurasSimples(dicionario, "structured", false, comparacoes, quaisquer);
    CompararComAsVarredurasSimples(dicionario, "structured", true, comparacoes, regulares);
    CompararComAsVarredurasSimples(TDicionarioTags::Vazio(), "plain", false, comparacoes, planos);
    EXPECT_EQ(comparacoes, 3 * 500 * 120);
    // Every regular document is read through its structure, and so are some of the others;
    // the plain engine reads none so.
    EXPECT_EQ(regulares, 500);
    EXPECT_GT(quaisquer, 0);
    EXPECT_EQ(planos, 0);
}

// What the structure of a text's tags tells a regular text from: each text holds the
// elements <a> and <b> of the dictionary's names, and <u> of a name it does not know.
TEST(TagStructure, TellsTheTextsWhoseTagsNestAsMarkupFromTheOthers)
{
    const TDicionarioTags dicionario({u"a", u"b", u"Bb", u"bB"});
    const struct {
        const char16_t* texto;
        bool regular;
    } casos[] = {
        {u"", true},
        {u"<a>1</a><b>2</b>", true},
        {u"<a x=\"1\"><b>2</b></a>", true},
        {u"<a><b/><b></b></a>", true},           // "<b/>" no search sees
        {u"<a><u><b>x</u></b></a>", true},       // names it does not know nest as they like
        {u"<a></u></a> < b <>", true},
        {u"<a><Bb></Bb></a>", true},             // another name of the dictionary
        {u"<a><b></a></b>", false},              // out of order
        {u"<a><b></b>", false},                  // never closed
        {u"</a>", false},                        // closing nothing
        {u"<a><a></a></a>", false},              // within its namesake
        {u"<a><B></B></a>", true},               // another letter case
        {u"<Bb><bB></bB></Bb>", false},          // a namesake in another letter case, within
        {u"<a:x>1</a:x>", false},                // a prefix after the name
        {u"<a>1</a:x>", false},
        {u"<a x=\"1\"/>", false},                // closes itself with attributes
        {u"<a >1</a >", false},
        {u"<a\tx=\"1\">1</a>", false},           // a blank other than the space
        {u"<a/ >", false},
        {u"<a", false},
    };
    for (const auto& caso : casos) {
        TEstruturaTags estrutura;
        estrutura.Construir(caso.texto, dicionario);
        EXPECT_EQ(estrutura.Regular(), caso.regular) << ParaUtf8(caso.texto);
    }
    // Each element knows its closing tag and the elements within it, and is found by its extent.
    const Texto texto = u"<a><u/><b x=\"1\">2</b><b/></a>";
    TEstruturaTags estrutura;
    estrutura.Construir(texto, dicionario);
    ASSERT_TRUE(estrutura.Regular());
    ASSERT_EQ(estrutura.Quantas(), 2u);
    EXPECT_EQ(estrutura.Tag(0).fecho, 25u);
    EXPECT_EQ(estrutura.DepoisDoUltimo(0), 2u);
    EXPECT_EQ(estrutura.Tag(1).fecho, 17u);
    EXPECT_EQ(estrutura.DepoisDoUltimo(1), 2u);
    EXPECT_FALSE(estrutura.Tag(0).atributos);
    EXPECT_TRUE(estrutura.Tag(1).atributos);
    EXPECT_EQ(estrutura.FimDoElemento(0), texto.size());
    EXPECT_EQ(estrutura.ElementoEm(7, 21), 1u);
    EXPECT_EQ(estrutura.ElementoEm(7, 20), TEstruturaTags::kNenhuma);
    // Whatever element it is told the piece may follow, the answer is the same: items in
    // a row, and pieces that are no element or end elsewhere.
    {
        const Texto itens = u"<a><b>1</b> <b>2</b><g><b>3</b></g></a><b>4</b>";
        const TDicionarioTags nomes({u"a", u"b", u"g"});
        TEstruturaTags lista;
        lista.Construir(itens, nomes);
        ASSERT_TRUE(lista.Regular());
        for (std::size_t inicio = 0; inicio <= itens.size(); ++inicio)
            for (std::size_t fim = inicio; fim <= itens.size(); ++fim) {
                const std::uint32_t esperado = lista.ElementoEm(inicio, fim);
                for (std::uint32_t anterior = 0; anterior <= lista.Quantas() + 1; ++anterior)
                    ASSERT_EQ(lista.ElementoEm(inicio, fim, anterior), esperado) << inicio << " " << fim << " " << anterior;
                ASSERT_EQ(lista.ElementoEm(inicio, fim, TEstruturaTags::kNenhuma), esperado);
            }
        // The items follow one another: each found after the one before it.
        EXPECT_EQ(lista.ElementoEm(12, 20, 1), 2u);
        EXPECT_EQ(lista.ElementoEm(39, 47, 3), 5u);
    }

    // Elements within one another that hold more elements than a record counts.
    Texto grande = u"<a><Bb>";
    for (int i = 0; i < 70000; ++i)
        grande += u"<b/><b></b>";
    grande += u"</Bb><b></b></a>";
    estrutura.Construir(grande, dicionario);
    ASSERT_TRUE(estrutura.Regular());
    ASSERT_EQ(estrutura.Quantas(), 70003u);
    EXPECT_EQ(estrutura.DepoisDoUltimo(0), 70003u);
    EXPECT_EQ(estrutura.DepoisDoUltimo(1), 70002u);
    EXPECT_EQ(estrutura.DepoisDoUltimo(2), 3u);
    EXPECT_EQ(estrutura.DepoisDoUltimo(70002), 70003u);
}

// The names a thread's passes met in earlier texts answer only for the dictionary they
// were asked of, though a new dictionary stand where the last one was freed; names that
// share a place in that memory, names longer than it holds and a second spelling of a
// name met in its first are each told by their own characters.
TEST(TagStructure, NamesMetInEarlierTextsGiveTheIdsOfTheDictionaryAtHand)
{
    // The folded ids of the elements the structure of `texto` records.
    auto idsDe = [](TextoView texto, const TDicionarioTags& dicionario) {
        TEstruturaTags estrutura;
        estrutura.Construir(texto, dicionario);
        EXPECT_TRUE(estrutura.Regular()) << ParaUtf8(Texto(texto));
        std::vector<TagId> ids;
        for (const TagLida& tag : estrutura.Tags())
            ids.push_back(tag.dobrado);
        return ids;
    };
    const Texto texto = u"<a><b>1</b><CanonicalizationMethod>2</CanonicalizationMethod></a>";
    auto esperados = [](const TDicionarioTags& dicionario, std::initializer_list<TextoView> nomes) {
        std::vector<TagId> ids;
        for (TextoView nome : nomes) {
            TagId exato, dobrado;
            dicionario.Ids(nome, exato, dobrado);
            ids.push_back(dobrado);
        }
        return ids;
    };
    for (int vez = 0; vez < 3; ++vez) {
        {
            const TDicionarioTags ab({u"a", u"b", u"CanonicalizationMethod"});
            EXPECT_EQ(idsDe(texto, ab), esperados(ab, {u"a", u"b", u"CanonicalizationMethod"}));
        }
        {
            const TDicionarioTags ba({u"CanonicalizationMethod", u"b", u"a"});
            EXPECT_EQ(idsDe(texto, ba), esperados(ba, {u"a", u"b", u"CanonicalizationMethod"}));
        }
        {
            // "b" and the long name unknown to this one: their elements are not recorded.
            const TDicionarioTags so({u"a"});
            EXPECT_EQ(idsDe(texto, so), esperados(so, {u"a"}));
        }
    }

    // Four names of the same first characters (so of one place of the memory, which holds
    // two), met in an order that finds each of the two kept there, twice over.
    const TDicionarioTags mesmos({u"xyzwa", u"xyzwb", u"xyzwc", u"xyzwd", u"Bb", u"bB"});
    const std::initializer_list<TextoView> ordem = {u"xyzwa", u"xyzwb", u"xyzwa", u"xyzwc",
                                                    u"xyzwd", u"xyzwc", u"xyzwd", u"xyzwb"};
    Texto quatro;
    for (TextoView nome : ordem)
        quatro.append(u"<").append(nome).append(u"></").append(nome).append(u">");
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(idsDe(quatro, mesmos), esperados(mesmos, ordem));
    // "bB" after "Bb": the same name, not its first spelling.
    for (const auto& [grafia, primeira] : {std::pair{u"<Bb></Bb>", true}, std::pair{u"<bB></bB>", false}}) {
        TEstruturaTags estrutura;
        estrutura.Construir(grafia, mesmos);
        ASSERT_EQ(estrutura.Quantas(), 1u) << ParaUtf8(grafia);
        EXPECT_EQ(bool(estrutura.Tag(0).primeiraGrafia), primeira) << ParaUtf8(grafia);
    }
}

// A table of a text's tags (an item's, or a group's) answers a search in a window inside
// it by walking from the first tag of the name to the first one in the window: past a
// few, it leaves the search to the index. Both ways must give the plain scans' answers,
// however many tags of the name stand before the window.
TEST(StructuredReader, FindsATagPastManyOfItsNameBeforeTheWindowAsThePlainScansDo)
{
    const TDicionarioTags dicionario({u"x", u"g", u"h", u"a"});
    for (int antes = 0; antes <= 9; ++antes) {
        // `antes` elements <a> and <g> before the group read; the piece is the whole of
        // it, as an item is, or a group searched often enough for a table of its own.
        Texto corpo;
        for (int i = 0; i < antes; ++i)
            corpo += u"<a>" + DeUtf8(std::to_string(i)) + u"</a><g>" + DeUtf8(std::to_string(i)) + u"</g>";
        corpo += u"<h><g><a>lido</a></g><a>depois</a></h>";
        const Texto documento = u"<x>" + corpo + u"</x>";
        const Texto texto = u"<nfe>" + documento + u"<x><a>fora</a></x></nfe>";
        for (bool peca : {true, false}) {
            TLeitor leitor;
            leitor.Dicionario(dicionario);
            referencia::TLeitorReferencia ref;
            leitor.Arquivo(texto);
            ref.Arquivo(texto);
            if (peca) {
                const std::size_t inicio = texto.find(u"<x>");
                leitor.Arquivo(leitor.GuardarArquivo(), inicio, documento.size());
                ref.Arquivo(documento);
            } else {
                // A group searched many times gets a table of its own.
                ASSERT_EQ(leitor.rExtrai(1, u"x"), ref.rExtrai(1, u"x"));
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ(leitor.Conteudo(dicionario.Nome(u"a")), ref.Conteudo(u"a"));
            }
            const std::string onde = "with " + std::to_string(antes) + (peca ? " in a piece" : " in a group");
            const int acima = peca ? 0 : 1;
            ASSERT_EQ(leitor.rExtrai(acima + 1, dicionario.Nome(u"h")), ref.rExtrai(acima + 1, u"h")) << onde;
            ASSERT_EQ(leitor.rExtrai(acima + 2, dicionario.Nome(u"g")), ref.rExtrai(acima + 2, u"g")) << onde;
            EXPECT_EQ(leitor.Conteudo(dicionario.Nome(u"a")), ref.Conteudo(u"a")) << onde;
            EXPECT_EQ(ParaUtf8(leitor.Grupo()), ParaUtf8(ref.Grupo())) << onde;
            ASSERT_EQ(leitor.rExtrai(acima + 1, dicionario.Nome(u"h")), ref.rExtrai(acima + 1, u"h")) << onde;
            EXPECT_EQ(leitor.Conteudo(dicionario.Nome(u"a")), ref.Conteudo(u"a")) << onde;
        }
    }
}

// The table a group's searches built describes that group only: a group found next, out
// of it, is searched anew.
TEST(StructuredReader, SearchesAGroupOutsideTheOneWhoseTableWasBuilt)
{
    const TDicionarioTags dicionario({u"a", u"b", u"x", u"y"});
    const TNomeTag a = dicionario.Nome(u"a"), b = dicionario.Nome(u"b");
    TLeitor leitor;
    leitor.Dicionario(dicionario);
    leitor.Arquivo(Texto(u"<x><a>1</a></x><y><b>2</b></y>"));
    ASSERT_FALSE(leitor.rExtrai(1, dicionario.Nome(u"y")).empty());
    EXPECT_EQ(leitor.Conteudo(b), u"2");
    EXPECT_EQ(leitor.Conteudo(a), u"");
    ASSERT_FALSE(leitor.rExtrai(1, dicionario.Nome(u"x")).empty());
    EXPECT_EQ(leitor.Conteudo(a), u"1");
    EXPECT_EQ(leitor.Conteudo(b), u"");
    // A group of a text of its own, then the whole text again.
    leitor.Grupo(u"<b>3</b>");
    EXPECT_EQ(leitor.Conteudo(b), u"3");
    EXPECT_EQ(leitor.Conteudo(a), u"");
    leitor.Grupo(leitor.Arquivo());
    EXPECT_EQ(leitor.Conteudo(a), u"1");
    EXPECT_EQ(leitor.Conteudo(b), u"2");
}

// A group's table is built by the search that has made the group worth one (the
// closing tag's, say); more than a few closing tags of the name in another form
// ("</a:x>") before the one wanted must not hide it then. Groups of every size around
// that moment, against the plain scans.
TEST(StructuredReader, FindsATagBehindManyOfItsNameInAnotherFormWhenTheTableIsBuilt)
{
    const TDicionarioTags dicionario({u"g", u"a", u"x"});
    for (std::size_t recheio = 0; recheio < 600; recheio += 7) {
        SCOPED_TRACE(recheio);
        Texto texto = u"<g><x>" + Texto(recheio, u'y') + u"</x>";
        for (int i = 0; i < 6; ++i)
            texto += u"</a:x>";
        texto += u"<a>v</a></g>";
        for (const TDicionarioTags* motor : {&dicionario, &TDicionarioTags::Vazio()}) {
            TLeitor leitor;
            leitor.Dicionario(*motor);
            leitor.Arquivo(Texto(texto));
            ASSERT_FALSE(leitor.rExtrai(1, motor->Nome(u"g")).empty());
            for (int vez = 0; vez < 3; ++vez)
                EXPECT_EQ(leitor.Conteudo(motor->Nome(u"a")), u"v");
        }
    }
}

// The index keeps a name's key in 16 bits: a dictionary of more names than that leaves
// the rest out, and their tags are found by plain scans, beside the structured ones.
TEST(StructuredReader, FindsNamesPastTheRoomOfTheKeysByPlainScans)
{
    std::vector<Texto> textos;
    for (std::size_t i = 0; i < TDicionarioTags::kMaisDobrados + 10; ++i)
    {
        textos.push_back(DeUtf8(std::to_string(i)));
        textos.back().insert(textos.back().begin(), u'n');
    }
    const std::vector<TextoView> nomes(textos.begin(), textos.end());
    const TDicionarioTags dicionario(nomes);
    EXPECT_EQ(dicionario.QuantosDobrados(), TDicionarioTags::kMaisDobrados + 1);
    const TNomeTag dentro = dicionario.Nome(u"n5"), fora = dicionario.Nome(u"n32770");
    EXPECT_NE(dentro.dobrado, kTagDesconhecida);
    EXPECT_EQ(fora.dobrado, kTagDesconhecida);
    TLeitor leitor;
    leitor.Dicionario(dicionario);
    leitor.Arquivo(Texto(u"<g><n32770>v</n32770><n5>w</n5><n32766>z</n32766></g>"));
    ASSERT_FALSE(leitor.rExtrai(1, dicionario.Nome(u"g")).empty());
    EXPECT_EQ(leitor.Conteudo(fora), u"v");
    EXPECT_EQ(leitor.Conteudo(dentro), u"w");
    EXPECT_EQ(leitor.Conteudo(dicionario.Nome(u"n32766")), u"z");
}
