#include "model/NFeR.h"

#include "model/Ide.h"
#include "model/Partes.h"
#include "model/Total.h"
#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"

namespace tallora {

void TNFeR::LerInfNFe()
{
    FNFe.infNFe.ID = FLeitor.rAtributo(u"Id=", u"infNFe").ComoTexto();
    bool temDigito = false;
    for (char16_t c : FNFe.infNFe.ID)
        temDigito = temDigito || (c >= u'0' && c <= u'9');
    if (!temDigito)
        throw Exception("N\xC3\xA3o encontrei o atributo: Id");

    const Texto versao = FLeitor.rAtributo(u"versao=", u"infNFe").ComoTexto();
    if (ConverterDecimalPadrao(versao, -1) == -1)
        throw Exception("N\xC3\xA3o encontrei o atributo: versao");
    FNFe.infNFe.Versao(ConverterDecimal(versao));
}

void TNFeR::LerItens()
{
    // The items are cut out of a copy of the text that has passed through the ANSI code
    // page, and the whole text is then restored from that copy: every group read after
    // the items sees text without the characters the code page cannot hold.
    FNFe.Det.Clear();
    if (!SobreviveAnsi(FLeitor.Arquivo()))
        FLeitor.Arquivo(IdaEVoltaAnsi(FLeitor.Arquivo()));
}

bool TNFeR::LerXml()
{
    FLeitor.Grupo(FLeitor.Arquivo());
    FAspas = Contem(FLeitor.Arquivo(), u"versao=\"") ? u'"' : u'\'';
    LerInfNFe();

    const double versao = FNFe.infNFe.Versao();
    LerIde(FLeitor, FNFe.Ide, versao);
    LerEmit(FLeitor, FNFe.Emit, versao);
    LerAvulsa(FLeitor, FNFe.Avulsa, versao);
    LerDest(FLeitor, FNFe.Dest, versao);
    LerLocal(FLeitor, u"retirada", FNFe.Retirada, versao);
    LerLocal(FLeitor, u"entrega", FNFe.Entrega, versao);
    LerAutXML(FLeitor, FNFe.autXML, versao);
    LerItens();
    LerTotal(FLeitor, FNFe.Total, versao);
    return true;
}

} // namespace tallora
