#include "model/ConversaoNFe.h"

#include <gtest/gtest.h>

using namespace tallora;

TEST(CodigoParaMembro, LastMatchingRowWinsAndAMissGivesTheFirstRow)
{
    bool ok;
    EXPECT_EQ(CodigoPara<TpcnECFModRef>(ok, u"2b"), ECFModRef2B);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CodigoPara<TpcnIndicadorPagamento>(ok, u""), ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CodigoPara<TpcnIndicadorPagamento>(ok, u"7"), ipVista);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CodigoPara<TpcnTipoAmbiente>(ok, u""), taProducao);
    EXPECT_FALSE(ok);
    for (const char16_t* texto : {u"", u"3", u"X"}) {
        EXPECT_EQ(CodigoPara<TpcnCRT>(ok, texto), crtRegimeNormal);
        EXPECT_EQ(ok, TextoView(texto) != u"X");
    }
    EXPECT_EQ(CodigoPara<TpcnPresencaComprador>(ok, u" 1"), pcNao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CodigoPara<TpcnPresencaComprador>(ok, u"9"), pcOutros);
    EXPECT_EQ(CodigoPara<TpcnPresencaComprador>(ok, u"6"), pcNao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CodigoPara<TpcnTipoEmissao>(u"9"), teOffLine);
    EXPECT_EQ(CodigoPara<TpcnRegTribISSQN>(u""), RTISSNenhum);
}

TEST(MembroParaCodigo, LastRowHoldingTheMemberWins)
{
    EXPECT_EQ(ParaCodigo(crtRegimeNormal), u"3");
    EXPECT_EQ(ParaCodigo(ipNenhum), u"");
    EXPECT_EQ(ParaCodigo(moNFCe), u"65");
    EXPECT_EQ(ParaCodigo(ve310), u"3.10");
    EXPECT_EQ(VersaoDFParaNumero(ve310), 3.1);
}

TEST(NomeMembro, GivesTheDeclaredName)
{
    EXPECT_EQ(NomeMembro(tnSaida), "tnSaida");
    EXPECT_EQ(NomeMembro(pcPresencialForaEstabelecimento), "pcPresencialForaEstabelecimento");
    EXPECT_EQ(NomeMembro(RTISSNenhum), "RTISSNenhum");
    EXPECT_EQ(NomeMembro(static_cast<TpcnTipoNFe>(7)), "");
}
