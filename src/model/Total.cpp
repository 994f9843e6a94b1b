/*
 * Reads the totals of a document in two levels: LerTotal extracts the total group, then each of
 * its three child groups, and fills the matching member through that group's Declaracao table.
 * Most rows are amounts of kind tcDe2 built by one macro from a single name. The reader holds the
 * group being read, so extraction and LerCampos have to stay paired.
 */
#include "model/Total.h"

namespace tallora {

namespace {
// Tag names equal the property names here; they are kept as UTF-16 literals.
#define TALLORA_VALOR(G, nome, ...) Campo<G>{#nome, u## #nome, tcDe2, &G::nome __VA_OPT__(,) __VA_ARGS__}
} // namespace

std::span<const Campo<TICMSTot>> Declaracao<TICMSTot>::Campos()
{
    // The macro uses one name for the property, the tag and the member, so an element whose tag
    // differs from its member needs a row written out by hand.
    static const Campo<TICMSTot> campos[] = {
        TALLORA_VALOR(TICMSTot, vBC),       TALLORA_VALOR(TICMSTot, vICMS),
        TALLORA_VALOR(TICMSTot, vICMSDeson), TALLORA_VALOR(TICMSTot, vFCPUFDest),
        TALLORA_VALOR(TICMSTot, vICMSUFDest), TALLORA_VALOR(TICMSTot, vICMSUFRemet),
        TALLORA_VALOR(TICMSTot, vFCP),      TALLORA_VALOR(TICMSTot, vBCST),
        TALLORA_VALOR(TICMSTot, vST),       TALLORA_VALOR(TICMSTot, vFCPST),
        TALLORA_VALOR(TICMSTot, vFCPSTRet), TALLORA_VALOR(TICMSTot, vProd),
        TALLORA_VALOR(TICMSTot, vFrete),    TALLORA_VALOR(TICMSTot, vSeg),
        TALLORA_VALOR(TICMSTot, vDesc),     TALLORA_VALOR(TICMSTot, vII),
        TALLORA_VALOR(TICMSTot, vIPI),      TALLORA_VALOR(TICMSTot, vIPIDevol),
        TALLORA_VALOR(TICMSTot, vPIS),      TALLORA_VALOR(TICMSTot, vCOFINS),
        TALLORA_VALOR(TICMSTot, vOutro),    TALLORA_VALOR(TICMSTot, vNF),
        TALLORA_VALOR(TICMSTot, vTotTrib),
    };
    return campos;
}

std::span<const Campo<TISSQNtot>> Declaracao<TISSQNtot>::Campos()
{
    constexpr auto v3 = RegraVersao::Desde3;
    // The macro's optional last argument is the version rule: TALLORA_VALOR(TISSQNtot, vDeducao,
    // v3) gives {"vDeducao", u"vDeducao", tcDe2, &TISSQNtot::vDeducao, v3}, and without it no
    // trailing comma is left.
    static const Campo<TISSQNtot> campos[] = {
        TALLORA_VALOR(TISSQNtot, vServ),
        TALLORA_VALOR(TISSQNtot, vBC),
        TALLORA_VALOR(TISSQNtot, vISS),
        TALLORA_VALOR(TISSQNtot, vPIS),
        TALLORA_VALOR(TISSQNtot, vCOFINS),
        {"dCompet", u"dCompet", tcDat, Data<&TISSQNtot::dCompet>(), v3},
        TALLORA_VALOR(TISSQNtot, vDeducao, v3),
        TALLORA_VALOR(TISSQNtot, vOutro, v3),
        TALLORA_VALOR(TISSQNtot, vDescIncond, v3),
        TALLORA_VALOR(TISSQNtot, vDescCond, v3),
        TALLORA_VALOR(TISSQNtot, vISSRet, v3),
        {"cRegTrib", u"cRegTrib", tcStr, Enum<&TISSQNtot::cRegTrib>(), v3},
    };
    return campos;
}

std::span<const Campo<TretTrib>> Declaracao<TretTrib>::Campos()
{
    static const Campo<TretTrib> campos[] = {
        TALLORA_VALOR(TretTrib, vRetPIS),  TALLORA_VALOR(TretTrib, vRetCOFINS), TALLORA_VALOR(TretTrib, vRetCSLL),
        TALLORA_VALOR(TretTrib, vBCIRRF),  TALLORA_VALOR(TretTrib, vIRRF),      TALLORA_VALOR(TretTrib, vBCRetPrev),
        TALLORA_VALOR(TretTrib, vRetPrev),
    };
    return campos;
}

std::span<const Campo<TTotal>> Declaracao<TTotal>::Campos()
{
    // These rows have no tag because they stand for whole groups, which LerTotal extracts by name.
    static const Campo<TTotal> campos[] = {
        {"ICMSTot", {}, tcStr, Filho<&TTotal::ICMSTot>()},
        {"ISSQNtot", {}, tcStr, Filho<&TTotal::ISSQNtot>()},
        {"retTrib", {}, tcStr, Filho<&TTotal::retTrib>()},
    };
    return campos;
}

void LerTotal(TLeitor& leitor, TTotal& total, double versao)
{
    if (leitor.rExtrai(1, u"total").empty())
        return;
    // A child that is absent is skipped and its member keeps its earlier values. LerCampos is not
    // told which group to read, so moving it past the next extraction would fill ICMSTot from the
    // wrong one.
    if (!leitor.rExtrai(2, u"ICMSTot").empty())
        LerCampos(leitor, total.ICMSTot, versao);
    if (!leitor.rExtrai(2, u"ISSQNtot").empty())
        LerCampos(leitor, total.ISSQNtot, versao);
    if (!leitor.rExtrai(2, u"retTrib").empty())
        LerCampos(leitor, total.retTrib, versao);
}

} // namespace tallora
