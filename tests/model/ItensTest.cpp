// The item stage: cutting the items out of the document, their numbers, the text they
// are read from and the text restored after them.
#include "model/CorteItens.h"
#include "model/NFeR.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

namespace {

const Texto kTotal = u"<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>";

Texto Item(TextoView numero, TextoView corpo, char16_t aspas = u'"')
{
    return u"<det nItem=" + Texto(1, aspas) + Texto(numero) + Texto(1, aspas) + u">" + Texto(corpo) + u"</det>";
}

Texto Prod(TextoView cProd) { return u"<prod><cProd>" + Texto(cProd) + u"</cProd></prod>"; }

// The items cut the plain way: search from the start, remove the first occurrence,
// again for every item.
std::vector<Texto> CortarDeReferencia(Texto r)
{
    std::vector<Texto> itens;
    for (;;) {
        const std::size_t d = r.find(u"<det nItem=");
        const std::size_t e = r.find(u"</det>");
        if (d == Texto::npos || e == Texto::npos || e < d)
            return itens;
        const Texto c = r.substr(d, e + 6 - d);
        itens.push_back(c);
        r.erase(r.find(c), c.size());
    }
}

// The cutter over the text's characters, or over its bytes (the text is ASCII here).
template <class Char>
std::vector<Texto> Cortar(const Texto& r)
{
    const std::basic_string<Char> texto(r.begin(), r.end());
    CorteDeItensDe<Char> corte(texto);
    std::vector<Texto> itens;
    std::basic_string_view<Char> item;
    while (corte.Proximo(item)) {
        // An item said to lie in the text is that piece of it.
        if (corte.Posicao() != TextoView::npos) {
            EXPECT_EQ(std::basic_string_view<Char>(texto).substr(corte.Posicao(), item.size()), item);
        }
        itens.emplace_back(item.begin(), item.end());
    }
    return itens;
}

} // namespace

TEST(CorteDeItens, CutsAsSearchingFromTheStartEveryTime)
{
    // Pieces that make marks whole, split, joined across a removed item, stray or nested.
    const std::vector<Texto> pecas = {u"<det nItem=\"1\">", u"</det>", u"<det n", u"Item=", u"</d", u"et>",
                                      u"<det nItem=", u"x", u" ", u"\n", u"<prod/>", u"</de", u"t>", u"<"};
    std::mt19937 gerador(20261215);
    for (int caso = 0; caso < 20000; ++caso) {
        Texto r;
        const int n = int(gerador() % 24);
        for (int i = 0; i < n; ++i)
            r += pecas[gerador() % pecas.size()];
        const std::vector<Texto> referencia = CortarDeReferencia(r);
        ASSERT_EQ(Cortar<char16_t>(r), referencia) << ParaUtf8(r);
        ASSERT_EQ(Cortar<char>(r), referencia) << ParaUtf8(r);
    }
}

TEST(CorteDeItens, ItemsTextRunsFromTheFirstItemToTheTotalWithoutCrLf)
{
    struct Caso {
        Texto documento, itens;
    } casos[] = {
        {u"<a/><det nItem=\"1\">x\r\ny\nz\r</det>\r\n<total>", u"<det nItem=\"1\">xy\nz\r</det>"},
        {u"<det nItem=\"1\">\r\r\n\n</det><total><det nItem=\"2\">", u"<det nItem=\"1\">\r\n</det>"},
        {u"<det nItem=\"1\"></det>", u""},            // no total
        {u"<total/><det nItem=\"1\"></det>", u""},    // the total first
        {u"<det>x</det><total/>", u""},               // no item number
        // Kept one byte a character, or not, as its characters allow.
        {u"<det nItem=\"1\">\u00E7\r\n\u00FF</det><total>", u"<det nItem=\"1\">\u00E7\u00FF</det>"},
        {u"<det nItem=\"1\">\u20AC\r\n\u00E7</det><total>", u"<det nItem=\"1\">\u20AC\u00E7</det>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoDosItens(c.documento), c.itens) << ParaUtf8(c.documento);
}

TEST(CorteDeItens, PiecesOfTheItemsTextAreFoundInTheDocumentUnlessACrLfWasRemovedInside)
{
    // Items text: <det nItem="1">xy</det><det nItem="2">z</det>, a CR LF removed at 16 and 23.
    const Texto documento = u"<a/><det nItem=\"1\">x\r\ny</det>\r\n<det nItem=\"2\">z</det><total/>";
    const TextoDeItens itens(documento);
    const Texto texto = TextoDosItens(documento);
    struct Caso {
        std::size_t inicio, tamanho, noDocumento;
    } casos[] = {
        {0, 23, TextoView::npos}, // the first item holds a removed CR LF
        {0, 16, 4},               // up to the removal
        {16, 7, 22},              // from it
        {23, 22, 31},             // the second item, after both
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(itens.NoDocumento(c.inicio, c.tamanho), c.noDocumento) << c.inicio;
        if (c.noDocumento != TextoView::npos) {
            EXPECT_EQ(TextoView(documento).substr(c.noDocumento, c.tamanho), TextoView(texto).substr(c.inicio, c.tamanho));
        }
    }
}

TEST(LerItens, NumbersItemsByPositionAndReadsEachFromItsOwnElement)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", Item(u"1", Prod(u"A")) + u"\n  " + Item(u"3", Prod(u"B")) +
                                              Item(u"7", Prod(u"C") + u"<infAdProd>c</infAdProd>") + kTotal)),
              "");
    ASSERT_EQ(nfe.Det.Count(), 3u);
    const Texto cProd[] = {u"A", u"B", u"C"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nfe.Det.Items(i).Prod.nItem, std::int32_t(i + 1));
        EXPECT_EQ(nfe.Det.Items(i).Prod.cProd, cProd[i]);
    }
    EXPECT_EQ(nfe.Det.Items(1).infAdProd, u"");
    EXPECT_EQ(nfe.Det.Items(2).infAdProd, u"c");
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::DeContagem(100000));
}

TEST(LerItens, ItemNumberFollowsTheQuoteOfTheVersionAttribute)
{
    struct Caso {
        const char* nome;
        Texto atributos, itens;
        std::string falha;
        std::size_t itensLidos;
    } casos[] = {
        {"double quotes", u"versao=\"4.00\" " + kId, Item(u"1", Prod(u"A")), "", 1},
        {"single quotes", u"versao='4.00' Id='NFe3519'", Item(u"1", Prod(u"A"), u'\''), "", 1},
        // Nothing after nItem= is the document's quote: the number is empty.
        {"single, items double", u"versao='4.00' Id='NFe3519'", Item(u"1", Prod(u"A")),
         "'' is not a valid integer value", 0},
        // The first double quote is far away: the number runs up to it.
        {"double, items single", u"versao=\"4.00\" " + kId,
         Item(u"1", Prod(u"A") + u"<infAdProd>\"</infAdProd>", u'\''),
         "'1'><prod><cProd>A</cProd></prod><infAdProd>' is not a valid integer value", 0},
        {"not a number after one item", u"versao=\"4.00\" " + kId,
         Item(u"1", Prod(u"A")) + Item(u"2x", Prod(u"B")) + Item(u"3", Prod(u"C")),
         "'2x' is not a valid integer value", 1},
        {"empty number", u"versao=\"4.00\" " + kId, Item(u"", Prod(u"A")), "'' is not a valid integer value", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        EXPECT_EQ(Ler(nfe, DocumentoComAtributos(c.atributos, c.itens + kTotal)), c.falha);
        EXPECT_EQ(nfe.Det.Count(), c.itensLidos);
        // A failure stops the document before its totals.
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, c.falha.empty() ? Currency::DeContagem(100000) : Currency());
    }
}

TEST(LerItens, BrokenItemsNeitherCrashNorReadWhatIsNotThere)
{
    struct Caso {
        const char* nome;
        Texto itens;
        std::vector<Texto> cProd; // one per item read
    } casos[] = {
        {"no items", u"", {}},
        {"det without nItem", u"<det><prod><cProd>A</cProd></prod></det>", {}},
        {"missing </det> at the end", Item(u"1", Prod(u"A")) + u"<det nItem=\"2\">" + Prod(u"B"), {u"A"}},
        // The first item runs to the second's end tag; the second is lost with it.
        {"missing </det> in the middle",
         u"<det nItem=\"1\">" + Prod(u"A") + Item(u"2", Prod(u"B")) + Item(u"3", Prod(u"C")), {u"A", u"C"}},
        {"truncated start tag", Item(u"1", Prod(u"A")) + u"<det nItem=", {u"A"}},
        // A leading zero is not found again by its rebuilt start tag: position only.
        {"leading zero", Item(u"01", Prod(u"A")) + Item(u"2", Prod(u"B")), {u"", u"B"}},
        // What is left after the first item starts with an end tag: no item follows.
        {"stray end tag between items", Item(u"1", Prod(u"A")) + u"</det>" + Item(u"2", Prod(u"B")), {u"A"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        EXPECT_EQ(Ler(nfe, Documento(u"4.00", c.itens + kTotal)), "");
        ASSERT_EQ(nfe.Det.Count(), c.cProd.size());
        for (std::size_t i = 0; i < c.cProd.size(); ++i) {
            EXPECT_EQ(nfe.Det.Items(i).Prod.nItem, std::int32_t(i + 1));
            EXPECT_EQ(nfe.Det.Items(i).Prod.cProd, c.cProd[i]);
        }
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::DeContagem(100000));
    }
}

TEST(LerItens, CrLfIsRemovedFromTheItemsOnly)
{
    // Whatever the items' characters: all of one byte, or not (the euro sign).
    for (TextoView letra : {TextoView(u"\u00E7"), TextoView(u"\u20AC")}) {
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor().Arquivo(Documento(u"4.00", Item(u"1", Prod(u"A") + u"<infAdProd>" + Texto(letra) +
                                                                  u"linha 1\r\nlinha 2\nlinha 3</infAdProd>") +
                                                       u"\r\n" + kTotal));
        ASSERT_TRUE(leitor.LerXml());
        EXPECT_EQ(nfe.Det.Items(0).infAdProd, Texto(letra) + u"linha 1linha 2\nlinha 3");
        // The text restored after the items keeps its line breaks.
        EXPECT_NE(leitor.Leitor().Arquivo().find(u"linha 1\r\nlinha 2"), Texto::npos);
    }
}

TEST(LerItens, ItemsAndEveryLaterGroupSeeTheTextThroughTheAnsiCodePage)
{
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor().Arquivo(
        Documento(u"4.00", u"<emit><xNome>\u0100\u4E2D</xNome></emit>" +
                               Item(u"1", u"<prod><xProd>\u0100gua \u4E2D \u00E7</xProd></prod>") + kTotal +
                               u"<infAdic><infCpl>\u0101\u4E2D</infCpl></infAdic>"));
    ASSERT_TRUE(leitor.LerXml());
    // Read before the items: untouched.
    EXPECT_EQ(nfe.Emit.xNome, u"\u0100\u4E2D");
    // A with macron has a similar letter; the ideograph has none.
    EXPECT_EQ(nfe.Det.Items(0).Prod.xProd, u"Agua ? \u00E7");
    const Texto& restaurado = leitor.Leitor().Arquivo();
    EXPECT_NE(restaurado.find(u"<infCpl>a?</infCpl>"), Texto::npos);
    EXPECT_NE(restaurado.find(u"<xNome>A?</xNome>"), Texto::npos);
}

TEST(LerItens, ReadingAgainReplacesTheItems)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", Item(u"1", Prod(u"A")) + Item(u"2", Prod(u"B")) + kTotal)), "");
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", Item(u"5", Prod(u"C")) + kTotal)), "");
    ASSERT_EQ(nfe.Det.Count(), 1u);
    EXPECT_EQ(nfe.Det.Items(0).Prod.cProd, u"C");
    EXPECT_EQ(nfe.Det.Items(0).Prod.nItem, 1);
}
