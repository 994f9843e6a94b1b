#include "model/NFeR.h"

#include "model/Leitura.h"
#include "util/Excecoes.h"

namespace tallora {

void LerInfNFe(ContextoLeitura& ctx, TInfNFe& infNFe)
{
    infNFe.ID = ctx.leitor.rAtributo(u"Id=", u"infNFe").ComoTexto();
    bool temDigito = false;
    for (char16_t c : infNFe.ID)
        temDigito = temDigito || (c >= u'0' && c <= u'9');
    if (!temDigito)
        throw Exception("N\xC3\xA3o encontrei o atributo: Id");

    const Texto versao = ctx.leitor.rAtributo(u"versao=", u"infNFe").ComoTexto();
    // -1 doubles as the failure result, so a versao of "-1" is refused too.
    if (ConverterDecimalPadrao(versao, -1) == -1)
        throw Exception("N\xC3\xA3o encontrei o atributo: versao");
    infNFe.Versao(ConverterDecimal(versao));
    // The context was built with the version held before the read, so it must be replaced here.
    ctx.versao = infNFe.Versao();
}

void DestAusente(ContextoLeitura&, TDest& dest, bool presente)
{
    if (!presente)
        dest.indIEDest = inNaoContribuinte;
}

TNFeR::TNFeR(TNFe& AOwner) : FNFe(AOwner) { FLeitor.Dicionario(DicionarioDeLeitura()); }

bool TNFeR::LerXml()
{
    FLeitor.Grupo(FLeitor.Arquivo());
    // The quote the items' nItem attributes are written with.
    const char16_t aspas = Contem(FLeitor.Arquivo(), u"versao=\"") ? u'"' : u'\'';
    ContextoLeitura ctx{FLeitor, &FNFe, FNFe.infNFe.Versao(), aspas};
    // The tables of the groups' tags serve this reading only: the document keeps its reader.
    const TLeitor::TabelasDaLeitura tabelas{FLeitor};
    LerGrupo(ctx, FNFe, 0);
    return true;
}

} // namespace tallora
