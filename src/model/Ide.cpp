#include "model/Ide.h"

namespace tallora {

std::span<const Campo<TIde>> Declaracao<TIde>::Campos()
{
    constexpr auto v3 = RegraVersao::Desde3;
    constexpr auto abaixo3 = RegraVersao::Abaixo3;
    static const Campo<TIde> campos[] = {
        {"cUF", u"cUF", tcInt, &TIde::cUF},
        {"cNF", u"cNF", tcInt, &TIde::cNF, RegraVersao::Sempre, RegraCampo::ZeroViraMenos2},
        {"natOp", u"natOp", tcStr, &TIde::natOp},
        {"indPag", u"indPag", tcStr, Enum<&TIde::indPag>()},
        {"modelo", u"mod", tcInt, &TIde::modelo},
        {"serie", u"serie", tcInt, &TIde::serie},
        {"nNF", u"nNF", tcInt, &TIde::nNF},
        // From layout 3.00 the dates carry their time; below it the exit time is apart.
        {"dEmi", u"dhEmi", tcDatHor, Data<&TIde::dEmi>(), v3},
        {"dSaiEnt", u"dhSaiEnt", tcDatHor, Data<&TIde::dSaiEnt>(), v3},
        {"dEmi", u"dEmi", tcDat, Data<&TIde::dEmi>(), abaixo3},
        {"dSaiEnt", u"dSaiEnt", tcDat, Data<&TIde::dSaiEnt>(), abaixo3},
        {"hSaiEnt", u"hSaiEnt", tcHor, Data<&TIde::hSaiEnt>(), abaixo3},
        {"tpNF", u"tpNF", tcStr, Enum<&TIde::tpNF>()},
        {"idDest", u"idDest", tcStr, Enum<&TIde::idDest>(), v3},
        {"cMunFG", u"cMunFG", tcInt, &TIde::cMunFG},
        // Read by LerIde from each NFref group in turn.
        {"NFref", {}, tcStr, Lista<&TIde::NFref>()},
        {"tpImp", u"tpImp", tcStr, Enum<&TIde::tpImp>()},
        {"tpEmis", u"tpEmis", tcStr, Enum<&TIde::tpEmis>()},
        {"cDV", u"cDV", tcInt, &TIde::cDV},
        {"tpAmb", u"tpAmb", tcStr, Enum<&TIde::tpAmb>()},
        {"finNFe", u"finNFe", tcStr, Enum<&TIde::finNFe>()},
        {"indFinal", u"indFinal", tcStr, Enum<&TIde::indFinal>(), v3},
        {"indPres", u"indPres", tcStr, Enum<&TIde::indPres>(), v3},
        {"procEmi", u"procEmi", tcStr, Enum<&TIde::procEmi>()},
        {"verProc", u"verProc", tcStr, &TIde::verProc},
        {"dhCont", u"dhCont", tcDatHor, Data<&TIde::dhCont>()},
        {"xJust", u"xJust", tcStr, &TIde::xJust},
    };
    return campos;
}

// Every lookup of a reference runs in its whole NFref group, so the tags nested in
// refNF or refNFP are found by their plain names. The paper invoice and the producer's
// invoice are read only when their element has content; the coupon's fields are read
// for every reference (another kind's mod then matches no coupon model).
std::span<const Campo<TNFrefCollectionItem>> Declaracao<TNFrefCollectionItem>::Campos()
{
    using T = TNFrefCollectionItem;
    static const Campo<T> campos[] = {
        {"refNFe", u"refNFe", tcEsp, &T::refNFe},
        {"RefNF", u"refNF", tcEsp, FilhoLido<&T::RefNF>()},
        {"RefNFP", u"refNFP", tcEsp, FilhoLido<&T::RefNFP>()},
        {"refCTe", u"refCTe", tcEsp, &T::refCTe},
        {"RefECF", {}, tcStr, FilhoLido<&T::RefECF>()},
    };
    return campos;
}

std::span<const Campo<TRefNF>> Declaracao<TRefNF>::Campos()
{
    static const Campo<TRefNF> campos[] = {
        {"cUF", u"cUF", tcInt, &TRefNF::cUF},
        {"AAMM", u"AAMM", tcEsp, &TRefNF::AAMM},
        {"CNPJ", u"CNPJ", tcEsp, &TRefNF::CNPJ},
        {"modelo", u"mod", tcInt, &TRefNF::modelo},
        {"serie", u"serie", tcInt, &TRefNF::serie},
        {"nNF", u"nNF", tcInt, &TRefNF::nNF},
    };
    return campos;
}

std::span<const Campo<TRefNFP>> Declaracao<TRefNFP>::Campos()
{
    static const Campo<TRefNFP> campos[] = {
        {"cUF", u"cUF", tcInt, &TRefNFP::cUF},
        {"AAMM", u"AAMM", tcEsp, &TRefNFP::AAMM},
        {"CNPJCPF", {}, tcStr, &TRefNFP::CNPJCPF, RegraVersao::Sempre, RegraCampo::CNPJCPF},
        {"IE", u"IE", tcEsp, &TRefNFP::IE},
        // The model as the integer's decimal text: 04 becomes "4", an absent tag "0".
        {"modelo", u"mod", tcInt, &TRefNFP::modelo},
        {"serie", u"serie", tcInt, &TRefNFP::serie},
        {"nNF", u"nNF", tcInt, &TRefNFP::nNF},
    };
    return campos;
}

std::span<const Campo<TRefECF>> Declaracao<TRefECF>::Campos()
{
    static const Campo<TRefECF> campos[] = {
        {"modelo", u"mod", tcStr, Enum<&TRefECF::modelo>()},
        {"nECF", u"nECF", tcStr, &TRefECF::nECF},
        {"nCOO", u"nCOO", tcStr, &TRefECF::nCOO},
    };
    return campos;
}

void LerIde(TLeitor& leitor, TIde& ide, double versao)
{
    if (leitor.rExtrai(1, u"ide").empty())
        return;
    LerCampos(leitor, ide, versao);

    leitor.rExtrai(1, u"ide");
    ide.NFref.Clear();
    for (int k = 1; !leitor.rExtrai(2, u"NFref", {}, k).empty(); ++k)
        LerCampos(leitor, ide.NFref.Add(), versao);
}

} // namespace tallora
