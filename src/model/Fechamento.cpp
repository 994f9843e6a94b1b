#include "model/Fechamento.h"

#include "model/Leitura.h"

namespace tallora {

void LerPag(ContextoLeitura& ctx, TpagCollection& pag)
{
    // The change is kept from an earlier read when this one has none.
    pag.Clear();
    const bool desde4 = ctx.versao >= 4.0;
    if (desde4)
        if (const auto grupo = ctx.leitor.rExtrai(1, u"pag"); !grupo.empty())
            LerGrupo(ctx, pag, 1, grupo);
    LerOcorrencias(ctx, pag, desde4 ? u"detPag" : u"pag", 1, {});
}

} // namespace tallora
