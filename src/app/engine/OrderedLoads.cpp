#include "app/engine/OrderedLoads.h"

namespace tallora {

void CopyComponentSettings(const TTalloraNFe& from, TTalloraNFe& to)
{
    const TConfiguracoesNFe& a = from.Configuracoes();
    TConfiguracoesNFe& b = to.Configuracoes();
    b.Geral = a.Geral;
    b.WebServices = a.WebServices;
    b.Certificados = a.Certificados;
    b.Arquivos = a.Arquivos;
}

} // namespace tallora
