/*
 * Checks the tables that turn document codes into enumeration members and back. Reading a code
 * gives a member and, through the first argument, whether a row matched; writing goes from the
 * member to its code. Fixed expectations come first, then the halving index and the plain pass get
 * the same texts over the same rows and must agree on both member and flag. The tests share no
 * state.
 */
#include "model/ConversaoFechamento.h"
#include "model/ConversaoItens.h"
#include "model/ConversaoNFe.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tallora;

TEST(CodigoParaMembro, LastMatchingRowWinsAndAMissGivesTheFirstRow)
{
    bool ok;
    EXPECT_EQ(CodigoPara<TpcnECFModRef>(ok, u"2b"), ECFModRef2B);
    EXPECT_TRUE(ok);
    // An empty text can be a code of its own: this table has a row for it, so it counts as found,
    // while the empty TpcnTipoAmbiente below is a miss.
    EXPECT_EQ(CodigoPara<TpcnIndicadorPagamento>(ok, u""), ipNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CodigoPara<TpcnIndicadorPagamento>(ok, u"7"), ipVista);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CodigoPara<TpcnTipoAmbiente>(ok, u""), taProducao);
    EXPECT_FALSE(ok);
    for (const char16_t* texto : {u"", u"3", u"X"}) {
        // The three texts give the same member, so only the flag tells the miss on X from the two
        // matches.
        EXPECT_EQ(CodigoPara<TpcnCRT>(ok, texto), crtRegimeNormal);
        EXPECT_EQ(ok, TextoView(texto) != u"X");
    }
    // The look-up does not trim: the blank before the 1 makes it a miss, so a reader has to trim
    // first.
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

// Every enumeration's look-up by halving answers as the pass over its rows does: for each
// code as written, in lower case, with a character more or less, and for codes no row has.
template <class E>
void ConfereIndiceDeCodigos()
{
    std::vector<Texto> textos = {u"", u"x", u"zz9", u"9999"};
    for (const auto& linha : Codigos<E>::tabela) {
        Texto t(linha.texto);
        textos.push_back(t);
        for (auto& c : t)
            c = MinusculaAscii(c);
        textos.push_back(t);
        textos.push_back(t + u"0");
        // substr(1) throws std::out_of_range on an empty text, and some tables hold an empty code.
        if (!t.empty())
            textos.push_back(t.substr(1));
    }
    for (const Texto& texto : textos) {
        bool okIndice = false, okPassagem = false;
        const E indice = CodigoPara<E>(okIndice, texto);
        const E passagem = CodigoParaMembro<E>(okPassagem, texto, Codigos<E>::tabela);
        ASSERT_EQ(indice, passagem) << ParaUtf8(texto);
        ASSERT_EQ(okIndice, okPassagem) << ParaUtf8(texto);
    }
}

TEST(CodigoPara, FindsByHalvingWhatThePassOverTheRowsFinds)
{
#define TALLORA_CONFERE(E) ConfereIndiceDeCodigos<E>();
    TALLORA_ENUMERACOES(TALLORA_CONFERE)
#undef TALLORA_CONFERE

    // A table whose codes repeat, in either case, short and long: the last row wins.
    static constexpr LinhaCodigo<TpcnTipoNFe> tabela[] = {
        {u"a", tnSaida}, {u"A", tnEntrada}, {u"b", tnEntrada}, {u"longo", tnSaida}, {u"LONGO", tnEntrada}, {u"b", tnSaida},
    };
    const IndiceDeCodigos<TpcnTipoNFe> indice(tabela);
    // The code b stands in two rows with different members: the last gives tnSaida, and an index
    // that kept the first of equals would give tnEntrada.
    for (const char16_t* texto : {u"a", u"A", u"b", u"B", u"longo", u"Longo", u"c", u"", u"longos"}) {
        bool okIndice = false, okPassagem = false;
        const TpcnTipoNFe achado = indice.Achar(okIndice, texto);
        ASSERT_EQ(achado, CodigoParaMembro<TpcnTipoNFe>(okPassagem, texto, tabela)) << ParaUtf8(texto);
        ASSERT_EQ(okIndice, okPassagem) << ParaUtf8(texto);
    }
}
