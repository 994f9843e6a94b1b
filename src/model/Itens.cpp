#include "model/Itens.h"

#include "model/CorteItens.h"
#include "model/Leitura.h"
#include "model/NFe.h"
#include "util/CodigoAnsi.h"
#include "util/Numeros.h"

#include <array>

namespace tallora {

namespace {

// Reads every item the cutter cuts out of the items text.
template <class Char>
void LerItensCortados(ContextoLeitura& ctx, TDetCollection& det, const TextoDeItens& itens,
                      std::basic_string_view<Char> texto, const TLeitor::TArquivoGuardado& documento)
{
    TLeitor& leitor = ctx.leitor;
    CorteDeItensDe<Char> corte(texto);
    std::basic_string_view<Char> item;
    Texto inicio;
    while (corte.Proximo(item)) {
        // An item that stands unchanged in the document is a piece of it, searched
        // through the document's structure; one that the cutting changed is a text of its own.
        const std::size_t posicao =
            corte.Posicao() == TextoView::npos ? TextoView::npos : itens.NoDocumento(corte.Posicao(), item.size());
        if (posicao != TextoView::npos) {
            leitor.Arquivo(documento, posicao, item.size());
        } else {
            if constexpr (std::is_same_v<Char, char>)
                leitor.Arquivo(TextoLargo(item), true);
            else
                leitor.Arquivo(Texto(item), true);
        }
        const std::int32_t numero = NumeroDoItem(leitor.Arquivo(), ctx.aspas);
        // The element found again by its rebuilt start tag. An item whose number does
        // not write back the same (a leading zero) is not found: it is appended with its
        // position and nothing else.
        inicio.assign(u"det nItem=");
        inicio += ctx.aspas;
        inicio += DeUtf8(std::to_string(numero));
        inicio += ctx.aspas;
        static const TNomeTag kDet = TagDoModelo(u"det");
        // The start tag's name is det's: resolved once, not again for each item.
        TNomeTag tagDoItem = kDet;
        tagDoItem.texto = inicio;
        const bool achado = !leitor.rExtrai(1, tagDoItem, kDet).empty();
        TDetCollectionItem& novo = det.Add();
        novo.Prod.nItem = static_cast<std::int32_t>(det.Count());
        if (achado)
            LerGrupo(ctx, novo, 1);
    }
}

} // namespace

void LerItens(ContextoLeitura& ctx, TDetCollection& det)
{
    TLeitor& leitor = ctx.leitor;
    // The items, and every group read after them, read the text through the ANSI code
    // page. Positions found in that text serve in the original: the code page keeps one
    // character per code unit.
    if (!leitor.ArquivoSobreviveAnsi())
        leitor.Arquivo(IdaEVoltaAnsi(Texto(leitor.Arquivo())), true);
    const TLeitor::TArquivoGuardado documento = leitor.GuardarArquivo();
    const TextoDeItens itens(leitor.Arquivo());
    det.Clear();
    if (itens.Estreito())
        LerItensCortados(ctx, det, itens, itens.VerEstreito(), documento);
    else
        LerItensCortados(ctx, det, itens, itens.Ver(), documento);
    leitor.Arquivo(documento);
}

Texto DescricaoCombustivel(TextoView tpComb)
{
    static constexpr std::array<TextoView, 18> kDescricoes = {
        u"01 - ALCOOL",
        u"02 - GASOLINA",
        u"03 - DIESEL",
        u"04 - GASOGENIO",
        u"05 - GAS METANO",
        u"06 - ELETRICO/FONTE INTERNA",
        u"07 - ELETRICO/FONTE EXTERNA",
        u"08 - GASOL/GAS NATURAL COMBUSTIVEL",
        u"09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
        u"10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        u"11 - VIDE/CAMPO/OBSERVACAO",
        u"12 - ALCOOL/GAS NATURAL VEICULAR",
        u"13 - GASOLINA/GAS NATURAL VEICULAR",
        u"14 - DIESEL/GAS NATURAL VEICULAR",
        u"15 - GAS NATURAL VEICULAR",
        u"16 - ALCOOL/GASOLINA",
        u"17 - GASOLINA/ALCOOL/GAS NATURAL",
        u"18 - GASOLINA/ELETRICO",
    };
    std::int32_t valor = 0;
    if (!TentarStrToInt(tpComb, valor))
        valor = 0;
    if (valor >= 1 && valor <= 18)
        return Texto(kDescricoes[std::size_t(valor - 1)]);
    return Texto(tpComb);
}

void DescreverCombustivel(ContextoLeitura&, SobDemanda<TveicProd>& veic, bool presente)
{
    // An absent vehicle's empty fuel describes as nothing, which it already holds.
    if (presente)
        veic->CombDescricao = DescricaoCombustivel(veic->tpComb);
}

void UFconsDoComb(ContextoLeitura& ctx, TICMSCons& cons, bool presente)
{
    // The fuel group (being read, at the context's level) is found again for its own
    // first UFCons, which its last child lookup has left behind.
    if (!presente && !ctx.leitor.rExtrai(ctx.nivel, u"comb").empty())
        cons.UFcons = ctx.leitor.rCampo(tcStr, u"UFCons").ComoTexto();
}

void CSTPorSubgrupo(ContextoLeitura& ctx, SobDemanda<TICMS>& grupo, bool presente)
{
    if (!presente)
        return;
    TICMS& icms = *grupo;
    // Resolved once: this runs for every item.
    static const TNomeTag kICMSPart = TagDoModelo(u"ICMSPart"), kICMSST = TagDoModelo(u"ICMSST");
    // The sub-groups lie inside ICMS, two levels below imposto.
    const int nivel = ctx.nivel + 2;
    if (!ctx.leitor.rExtrai(nivel, kICMSPart).empty()) {
        if (icms.CST == cst10)
            icms.CST = cstPart10;
        else if (icms.CST == cst90)
            icms.CST = cstPart90;
    } else if (!ctx.leitor.rExtrai(nivel, kICMSST).empty()) {
        if (icms.CST == cst41)
            icms.CST = cstRep41;
        else if (icms.CST == cst60)
            icms.CST = cstRep60;
    }
}

void CSTDoIPI(ContextoLeitura& ctx, SobDemanda<TIPI>& grupo, bool presente)
{
    if (!presente)
        return;
    TIPI& ipi = *grupo;
    ipi.CST = ctx.nfe->Ide.tpNF == tnEntrada ? ipi53 : ipi03;
    // Both sub-groups are searched beside IPI, in imposto; the later one found wins.
    static const TNomeTag kSubgrupos[] = {TagDoModelo(u"IPITrib"), TagDoModelo(u"IPINT")};
    static const TNomeTag kCST = TagDoModelo(u"CST");
    for (const TNomeTag& subgrupo : kSubgrupos)
        if (!ctx.leitor.rExtrai(ctx.nivel + 1, subgrupo).empty())
            ipi.CST = CodigoPara<TpcnCstIpi>(ctx.leitor.rCampo(tcStr, kCST).ComoTexto());
}

} // namespace tallora
