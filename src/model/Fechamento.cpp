#include "model/Fechamento.h"

#include "model/Leitura.h"

namespace tallora {

void LerPag(ContextoLeitura& ctx, TpagCollection& pag)
{
    // The change is kept from an earlier read when this one has none.
    pag.Clear();
    const bool desde4 = ctx.versao >= 4.0;
    static const TNomeTag tagPag = TagDoModelo(u"pag"), tagDetPag = TagDoModelo(u"detPag");
    if (desde4 && !ctx.leitor.rExtrai(1, tagPag).empty())
        LerGrupo(ctx, pag, 1);
    LerOcorrencias(ctx, pag, desde4 ? tagDetPag : tagPag, 1);
}

} // namespace tallora
