/*
 * Maps the groups of the issuer, the recipient and the other parties onto the model. The
 * Declaracao tables pair members with tags, kinds and, where needed, a version or value rule. The
 * reading functions extract a group into the reader they are given and then call LerCampos, which
 * receives no tag and so relies on the extraction made just before it. Addresses of issuer and
 * recipient sit one level deeper and are filled by LerEndereco in a second step.
 */
#include "model/Partes.h"

namespace tallora {

namespace {
constexpr auto kSempre = RegraVersao::Sempre;
constexpr auto kCNPJCPF = RegraCampo::CNPJCPF;
} // namespace

std::span<const Campo<TEndereco>> Declaracao<TEndereco>::Campos()
{
    // The table must be static: the returned span only points at it and would dangle if the array
    // ended with the call. The same holds for the other tables here.
    static const Campo<TEndereco> campos[] = {
        {"xLgr", u"xLgr", tcStr, &TEndereco::xLgr},
        {"nro", u"nro", tcStr, &TEndereco::nro},
        {"xCpl", u"xCpl", tcStr, &TEndereco::xCpl},
        {"xBairro", u"xBairro", tcStr, &TEndereco::xBairro},
        {"cMun", u"cMun", tcInt, &TEndereco::cMun},
        {"xMun", u"xMun", tcStr, &TEndereco::xMun},
        {"UF", u"UF", tcStr, &TEndereco::UF},
        {"CEP", u"CEP", tcInt, &TEndereco::CEP},
        // An absent or zero country is Brazil.
        {"cPais", u"cPais", tcInt, &TEndereco::cPais, kSempre, RegraCampo::ZeroVira1058},
        {"xPais", u"xPais", tcStr, &TEndereco::xPais, kSempre, RegraCampo::VazioViraBrasil},
        {"fone", u"fone", tcStr, &TEndereco::fone},
    };
    return campos;
}

std::span<const Campo<TEmit>> Declaracao<TEmit>::Campos()
{
    // The CNPJCPF row has an empty tag, because its value may come from either of two elements;
    // the kCNPJCPF rule decides, not a tag name.
    static const Campo<TEmit> campos[] = {
        {"CNPJCPF", {}, tcStr, &TEmit::CNPJCPF, kSempre, kCNPJCPF},
        {"xNome", u"xNome", tcStr, &TEmit::xNome},
        {"xFant", u"xFant", tcStr, &TEmit::xFant},
        // Read by LerEmit from enderEmit.
        {"EnderEmit", {}, tcStr, Filho<&TEmit::EnderEmit>()},
        {"IE", u"IE", tcStr, &TEmit::IE},
        {"IEST", u"IEST", tcStr, &TEmit::IEST},
        {"IM", u"IM", tcStr, &TEmit::IM},
        {"CNAE", u"CNAE", tcStr, &TEmit::CNAE},
        {"CRT", u"CRT", tcStr, Enum<&TEmit::CRT>()},
    };
    return campos;
}

std::span<const Campo<TAvulsa>> Declaracao<TAvulsa>::Campos()
{
    static const Campo<TAvulsa> campos[] = {
        {"CNPJ", u"CNPJ", tcStr, &TAvulsa::CNPJ},
        {"xOrgao", u"xOrgao", tcStr, &TAvulsa::xOrgao},
        {"matr", u"matr", tcStr, &TAvulsa::matr},
        {"xAgente", u"xAgente", tcStr, &TAvulsa::xAgente},
        {"fone", u"fone", tcStr, &TAvulsa::fone},
        {"UF", u"UF", tcStr, &TAvulsa::UF},
        {"nDAR", u"nDAR", tcStr, &TAvulsa::nDAR},
        {"dEmi", u"dEmi", tcDat, Data<&TAvulsa::dEmi>()},
        {"vDAR", u"vDAR", tcDe2, &TAvulsa::vDAR},
        {"repEmi", u"repEmi", tcStr, &TAvulsa::repEmi},
        {"dPag", u"dPag", tcDat, Data<&TAvulsa::dPag>()},
    };
    return campos;
}

std::span<const Campo<TDest>> Declaracao<TDest>::Campos()
{
    constexpr auto v3 = RegraVersao::Desde3;
    // Rows marked v3 depend on the versao handed to LerDest. In the Email row the names differ in
    // case: the tag is the lower-case u"email", and tags are matched by that second name.
    static const Campo<TDest> campos[] = {
        {"CNPJCPF", {}, tcStr, &TDest::CNPJCPF, kSempre, kCNPJCPF},
        {"idEstrangeiro", u"idEstrangeiro", tcStr, &TDest::idEstrangeiro, v3},
        {"xNome", u"xNome", tcStr, &TDest::xNome},
        // Read by LerDest from enderDest.
        {"EnderDest", {}, tcStr, Filho<&TDest::EnderDest>()},
        {"indIEDest", u"indIEDest", tcStr, Enum<&TDest::indIEDest>(), v3},
        {"IE", u"IE", tcStr, &TDest::IE},
        {"ISUF", u"ISUF", tcStr, &TDest::ISUF},
        {"IM", u"IM", tcStr, &TDest::IM, v3},
        {"Email", u"email", tcStr, &TDest::Email},
    };
    return campos;
}

std::span<const Campo<TLocal>> Declaracao<TLocal>::Campos()
{
    // The address elements are direct children of this group, so they are listed as its own rows
    // instead of going through LerEndereco.
    static const Campo<TLocal> campos[] = {
        {"CNPJCPF", {}, tcStr, &TLocal::CNPJCPF, kSempre, kCNPJCPF},
        {"xLgr", u"xLgr", tcStr, &TLocal::xLgr},
        {"nro", u"nro", tcStr, &TLocal::nro},
        {"xCpl", u"xCpl", tcStr, &TLocal::xCpl},
        {"xBairro", u"xBairro", tcStr, &TLocal::xBairro},
        {"cMun", u"cMun", tcInt, &TLocal::cMun},
        {"xMun", u"xMun", tcStr, &TLocal::xMun},
        {"UF", u"UF", tcStr, &TLocal::UF},
    };
    return campos;
}

std::span<const Campo<TautXMLCollectionItem>> Declaracao<TautXMLCollectionItem>::Campos()
{
    static const Campo<TautXMLCollectionItem> campos[] = {
        {"CNPJCPF", {}, tcStr, &TautXMLCollectionItem::CNPJCPF, kSempre, kCNPJCPF},
    };
    return campos;
}

namespace {

// The address inside a party's group: extracted again at level 1, then at level 2.
void LerEndereco(TLeitor& leitor, TextoView grupo, TextoView tag, TEndereco& endereco, double versao)
{
    // The order matters: level 2 is tried only once level 1 has given text, so an absent party or
    // an absent address leaves endereco as it was.
    if (leitor.rExtrai(1, grupo).empty() || leitor.rExtrai(2, tag).empty())
        return;
    LerCampos(leitor, endereco, versao);
}

} // namespace

void LerEmit(TLeitor& leitor, TEmit& emit, double versao)
{
    if (!leitor.rExtrai(1, u"emit").empty())
        LerCampos(leitor, emit, versao);
    // Needs no check of its own, since LerEndereco extracts emit again and returns when it is
    // absent.
    LerEndereco(leitor, u"emit", u"enderEmit", emit.EnderEmit, versao);
}

void LerAvulsa(TLeitor& leitor, TAvulsa& avulsa, double versao)
{
    if (!leitor.rExtrai(1, u"avulsa").empty())
        LerCampos(leitor, avulsa, versao);
}

void LerDest(TLeitor& leitor, TDest& dest, double versao)
{
    // Without a dest group only indIEDest is set; the other members keep what they held before.
    if (leitor.rExtrai(1, u"dest").empty())
        dest.indIEDest = inNaoContribuinte;
    else
        LerCampos(leitor, dest, versao);
    LerEndereco(leitor, u"dest", u"enderDest", dest.EnderDest, versao);
}

void LerLocal(TLeitor& leitor, TextoView tag, TLocal& local, double versao)
{
    if (!leitor.rExtrai(1, tag).empty())
        LerCampos(leitor, local, versao);
}

void LerAutXML(TLeitor& leitor, TautXMLCollection& autXML, double versao)
{
    // Without this, reading into the same collection twice would append the second list to the
    // first.
    autXML.Clear();
    // Occurrences count from 1 and the first empty result ends the loop: with two autXML groups, k
    // = 1 and 2 each add an item and k = 3 stops. The item is added only after its group was
    // extracted, so no blank item is left at the end.
    for (int k = 1; !leitor.rExtrai(1, u"autXML", {}, k).empty(); ++k)
        LerCampos(leitor, autXML.Add(), versao);
}

} // namespace tallora
