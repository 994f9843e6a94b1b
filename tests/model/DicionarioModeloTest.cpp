// The dictionary made from the declarations knows every name the reader looks up: the
// rows' own, those of a list's own rows (the change of `pag`) and those hooks look up
// by name. A name it did not know would still be found, by a plain scan of the text at
// every look-up, and nobody would notice.
#include "model/DicionarioModelo.h"

#include <gtest/gtest.h>

using namespace tallora;

TEST(DicionarioModelo, KnowsTheNamesOfListsOwnRowsAndOfHooks)
{
    for (TextoView nome : {u"vTroco", u"detPag", u"pag", u"tPag", u"vPag", u"CPF", u"CNPJ", u"UFCons", u"comb", u"det",
                           u"ICMSPart", u"ICMSST", u"IPITrib", u"IPINT", u"CST", u"infNFe", u"nfeProc", u"vNF"}) {
        const TNomeTag tag = DicionarioDoModelo().Nome(nome);
        EXPECT_NE(tag.dobrado, kTagDesconhecida) << ParaUtf8(nome);
        EXPECT_NE(tag.exato, kTagDesconhecida) << ParaUtf8(nome);
    }
    EXPECT_EQ(DicionarioDoModelo().Nome(u"naoDeclarado").dobrado, kTagDesconhecida);
}

// The plain engine reads with the dictionary of no name, so that no structure is made and
// every search is a plain scan; the structured one with the model's.
TEST(DicionarioModelo, TheEngineChoosesTheReadersDictionary)
{
    const MotorLeitura antes = MotorDeLeitura();
    UsarMotorLeitura(MotorLeitura::Plano);
    EXPECT_EQ(&DicionarioDeLeitura(), &TDicionarioTags::Vazio());
    EXPECT_EQ(DicionarioDeLeitura().Nome(u"vNF").dobrado, kTagDesconhecida);
    UsarMotorLeitura(MotorLeitura::Estruturado);
    EXPECT_EQ(&DicionarioDeLeitura(), &DicionarioDoModelo());
    UsarMotorLeitura(antes);
}
