// Billing (cobr, fat, dup) and payment (pag, detPag, card) in each layout.
#include "model/NFeR.h"
#include "util/Excecoes.h"

#include <gtest/gtest.h>

#include "LeituraDocumento.h"

using namespace tallora;
using namespace tallora::testes;

// The third instalment has no due date, which is accepted, unlike a malformed one. Amounts with
// two, one or no decimals are mixed on purpose: 100 and 100.00 must give the same count.
TEST(LerCobr, ReadsTheInvoiceAndItsInstalments)
{
    TNFe nfe;
    ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<cobr><fat><nFat>873</nFat><vOrig>300.00</vOrig><vDesc>0.50</vDesc>"
                                          u"<vLiq>299.50</vLiq></fat>"
                                          u"<dup><nDup>001</nDup><dVenc>2018-03-15</dVenc><vDup>100.00</vDup></dup>"
                                          u"<dup><nDup>002</nDup><dVenc>2018-04-14</dVenc><vDup>100</vDup></dup>"
                                          u"<dup><nDup>003</nDup><vDup>99.5</vDup></dup></cobr>")),
              "");
    const TCobr& c = nfe.Cobr;
    EXPECT_EQ(c.Fat.nFat, u"873");
    EXPECT_EQ(c.Fat.vOrig.Contagem(), 3000000);
    EXPECT_EQ(c.Fat.vDesc.Contagem(), 5000);
    EXPECT_EQ(c.Fat.vLiq.Contagem(), 2995000);
    ASSERT_EQ(c.Dup.Count(), 3u);
    EXPECT_EQ(c.Dup.Items(0).nDup, u"001");
    // Dates are day counts from 1899-12-30: 2018-03-15 is day 43174, and 2018-04-14, thirty days
    // later, is 43204.
    EXPECT_EQ(double(c.Dup.Items(0).dVenc), 43174.0);
    EXPECT_EQ(double(c.Dup.Items(1).dVenc), 43204.0);
    EXPECT_EQ(c.Dup.Items(1).vDup.Contagem(), 1000000);
    EXPECT_EQ(c.Dup.Items(2).nDup, u"003");
    // A missing dVenc gives date 0.
    EXPECT_EQ(double(c.Dup.Items(2).dVenc), 0.0);
    EXPECT_EQ(c.Dup.Items(2).vDup.Contagem(), 995000);
}

TEST(LerCobr, InvoiceAndInstalmentsAreLookedUpInTheWholeTextOnlyWhenCobrIsPresent)
{
    struct Caso {
        Texto corpo;
        Texto nFat;
        std::size_t dups;
    } casos[] = {
        // No cobr: a stray fat or dup elsewhere is not read.
        {u"<fat><nFat>9</nFat></fat><dup><nDup>1</nDup></dup>", u"antes", 1},
        // cobr present: fat and dup are found outside it too.
        {u"<fat><nFat>9</nFat></fat><cobr></cobr><dup><nDup>1</nDup></dup><dup><nDup>2</nDup></dup>", u"9", 2},
        // cobr with fat and no dup empties the instalments.
        {u"<cobr><fat><nFat>10</nFat></fat></cobr>", u"10", 0},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // Markers set before the read tell an untouched field from one that was read. In the first
        // row both survive, so its expected count of 1 is this added instalment and not the stray
        // dup.
        nfe.Cobr.Fat.nFat = u"antes";
        nfe.Cobr.Dup.Add().nDup = u"antes";
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", c.corpo)), "") << ParaUtf8(c.corpo);
        EXPECT_EQ(nfe.Cobr.Fat.nFat, c.nFat) << ParaUtf8(c.corpo);
        EXPECT_EQ(nfe.Cobr.Dup.Count(), c.dups) << ParaUtf8(c.corpo);
    }
}

// A due date needs four-digit year, two-digit month and two-digit day, in that order and with
// hyphens. 2018-3-15 names a real day but fails for its one-digit month.
TEST(LerCobr, AMalformedDueDateStopsTheDocument)
{
    struct Caso {
        Texto dVenc;
        std::string erro;
    } casos[] = {
        {u"2018-02-30", "dVenc: '2018-02-30' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {u"2018-13-01", "dVenc: '2018-13-01' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {u"15/03/2018", "dVenc: '15/03/2018' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
        {u"2018-3-15", "dVenc: '2018-3-15' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida"},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // vDup follows dVenc inside the instalment and pag follows cobr, so the checks below can
        // show where the read stopped.
        EXPECT_EQ(Ler(nfe, Documento(u"4.00", u"<cobr><dup><nDup>1</nDup><dVenc>" + c.dVenc +
                                                  u"</dVenc><vDup>5</vDup></dup></cobr><pag><detPag><tPag>99"
                                                  u"</tPag></detPag></pag>")),
                  c.erro)
            << ParaUtf8(c.dVenc);
        // The instalment was added and read up to its date; payment is not read.
        ASSERT_EQ(nfe.Cobr.Dup.Count(), 1u);
        EXPECT_EQ(nfe.Cobr.Dup.Items(0).nDup, u"1");
        EXPECT_EQ(nfe.Cobr.Dup.Items(0).vDup.Contagem(), 0);
        EXPECT_EQ(nfe.pag.Count(), 0u);
    }
}

TEST(LerPag, EachLayoutHasItsOwnForm)
{
    // The same two pag groups serve three layouts. At 3.10 they are two payments; at 4.00 they
    // yield no item, yet the 2.00 of change in the first is read, as 20000.
    const Texto pagamentos =
        u"<pag><indPag>1</indPag><tPag>03</tPag><vPag>10.00</vPag><vTroco>2.00</vTroco></pag>"
        u"<pag><tPag>01</tPag><vPag>5.00</vPag></pag>";
    // The 4.00 form: one pag holding two detPag and the change. The first detPag has no indPag and
    // expects ipNenhum, while the 0 in the second expects ipVista.
    const Texto detalhes = u"<pag><detPag><tPag>04</tPag><vPag>7.50</vPag></detPag>"
                           u"<detPag><indPag>0</indPag><tPag>99</tPag><vPag>2.50</vPag></detPag>"
                           u"<vTroco>5.00</vTroco></pag>";
    struct Caso {
        // Version 0 is read as 2.00, so that row follows the rule for layouts below 3.00.
        Texto versao, corpo;
        std::vector<std::pair<TpcnFormaPagamento, TpcnIndicadorPagamento>> itens;
        // Expected change in ten-thousandths. The 0 of the 3.10 row is not compared; the check
        // puts the starting value of 1 in its place.
        std::int64_t vTroco;
    } casos[] = {
        // 3.10: each pag is a means of payment; vTroco is not read.
        {u"3.10", pagamentos, {{fpCartaoCredito, ipPrazo}, {fpDinheiro, ipNenhum}}, 0},
        // 4.00: the change and one item per detPag, in document order.
        {u"4.00", detalhes, {{fpCartaoDebito, ipNenhum}, {fpOutro, ipVista}}, 50000},
        // 4.00 without detPag: no items.
        {u"4.00", pagamentos, {}, 20000},
        // Below 3.00 payment is not read and the list is not touched.
        {u"2.00", pagamentos, {{fpSemPagamento, ipOutras}}, 1},
        {u"0", detalhes, {{fpSemPagamento, ipOutras}}, 1},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        // The list and the change start with values that none of the texts contain, so a layout
        // that skips payment can be told from one that clears or fills it.
        nfe.pag.vTroco = Currency::DeContagem(1);
        auto& antes = nfe.pag.Add();
        antes.tPag = fpSemPagamento;
        antes.indPag = ipOutras;
        ASSERT_EQ(Ler(nfe, Documento(c.versao, c.corpo)), "");
        const std::string rotulo = ParaUtf8(c.versao + u" " + c.corpo);
        // This has to stop the test on a mismatch, since the loop below indexes the list by the
        // expected items.
        ASSERT_EQ(nfe.pag.Count(), c.itens.size()) << rotulo;
        for (std::size_t i = 0; i < c.itens.size(); ++i) {
            EXPECT_EQ(nfe.pag.Items(i).tPag, c.itens[i].first) << rotulo << " #" << i;
            EXPECT_EQ(nfe.pag.Items(i).indPag, c.itens[i].second) << rotulo << " #" << i;
        }
        // 3.10 keeps the change it had: the items are cleared, vTroco is not.
        EXPECT_EQ(nfe.pag.vTroco.Contagem(), c.versao == u"3.10" ? 1 : c.vTroco) << rotulo;
    }
}

// Codes are matched as text, zeros included: 03 is the credit card, but 3 is not in the table and
// falls back to fpDinheiro, as an absent tag does. Likewise tBand 2 gives bcVisa where 02 gives
// bcMasterCard, and an unknown tpIntegra gives tiNaoInformado.
TEST(LerPag, MeansOfPaymentAndCardThroughTheirTables)
{
    struct Caso {
        Texto detPag;
        TpcnFormaPagamento tPag;
        TtpIntegra tpIntegra;
        // bcVisa is also the value of an item without any card group, so on its own it does not
        // tell that a brand was read.
        TpcnBandeiraCartao tBand;
        Texto CNPJ, cAut;
    } casos[] = {
        {u"<tPag>99</tPag>", fpOutro, tiNaoInformado, bcVisa, u"", u""},
        {u"<tPag>3</tPag>", fpDinheiro, tiNaoInformado, bcVisa, u"", u""},
        {u"", fpDinheiro, tiNaoInformado, bcVisa, u"", u""},
        {u"<tPag>15</tPag>", fpBoletoBancario, tiNaoInformado, bcVisa, u"", u""},
        {u"<tPag>90</tPag><card><tpIntegra>2</tpIntegra></card>", fpSemPagamento, tiPagNaoIntegrado, bcVisa, u"",
         u""},
        {u"<tPag>03</tPag><card><tpIntegra>1</tpIntegra><CNPJ>01027058000191</CNPJ><tBand>02</tBand>"
         u"<cAut>A1B2</cAut></card>",
         fpCartaoCredito, tiPagIntegrado, bcMasterCard, u"01027058000191", u"A1B2"},
        {u"<card><tpIntegra>3</tpIntegra><tBand>99</tBand></card>", fpDinheiro, tiNaoInformado, bcOutros, u"", u""},
        {u"<card><tBand>2</tBand></card>", fpDinheiro, tiNaoInformado, bcVisa, u"", u""},
        // The card's CNPJ is the card's: a CNPJ of the detPag outside card is not it.
        {u"<CNPJ>111</CNPJ><card><tBand>06</tBand></card>", fpDinheiro, tiNaoInformado, bcElo, u"", u""},
    };
    for (const auto& c : casos) {
        TNFe nfe;
        ASSERT_EQ(Ler(nfe, Documento(u"4.00", u"<pag><detPag>" + c.detPag + u"</detPag></pag>")), "");
        // An empty detPag still adds its item, as the third row expects.
        ASSERT_EQ(nfe.pag.Count(), 1u);
        const TpagCollectionItem& p = nfe.pag.Items(0);
        const std::string rotulo = ParaUtf8(c.detPag);
        EXPECT_EQ(p.tPag, c.tPag) << rotulo;
        EXPECT_EQ(p.tpIntegra, c.tpIntegra) << rotulo;
        EXPECT_EQ(p.tBand, c.tBand) << rotulo;
        EXPECT_EQ(p.CNPJ, c.CNPJ) << rotulo;
        EXPECT_EQ(p.cAut, c.cAut) << rotulo;
        // None of the rows has an indPag, so each must end with the value for not informed.
        EXPECT_EQ(p.indPag, ipNenhum) << rotulo;
    }
}
