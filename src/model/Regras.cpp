/*
 * Adjusts values in place once they are read; OuCPF alone goes back to the reader, while the
 * others work from the value itself.
 */
#include "model/Regras.h"

#include "model/Leitura.h"

namespace tallora {

void OuCPF(ContextoLeitura& ctx, Texto& cnpj)
{
    static const TNomeTag cpf = TagDoModelo(u"CPF");
    if (Aparar(cnpj).empty())
        cnpj = ctx.leitor.rCampo(tcStr, cpf).ComoTexto();
}

void ZeroViraMenos2(ContextoLeitura&, std::int32_t& valor)
{
    if (valor == 0)
        valor = -2;
}

void ZeroVira1058(ContextoLeitura&, std::int32_t& valor)
{
    if (valor == 0)
        valor = 1058;
}

void VazioViraBrasil(ContextoLeitura&, Texto& valor)
{
    if (valor.empty())
        valor = u"BRASIL";
}

void SemMarcasCDATA(ContextoLeitura&, Texto& valor)
{
    // Pos counts from 1, with 0 for not found: "<![CDATA[a]]>" gives 1 and loses 9 characters,
    // then "a]]>" gives 2 and loses 3, leaving "a".
    for (TextoView marca : {TextoView(u"<![CDATA["), TextoView(u"]]>")})
        if (const std::size_t p = Pos(marca, valor); p != 0)
            valor.erase(p - 1, marca.size());
}

} // namespace tallora
