/*
 * Sets the model together with its derived code, and checks the settings' owner during
 * construction.
 */
#include "nfe/Configuracoes.h"

#include "util/Excecoes.h"
#include "util/Numeros.h"

namespace tallora {

void TGeralConfNFe::ModeloDF(TpcnModeloDF modelo)
{
    FModeloDF = modelo;
    FModeloDFCodigo = StrToInt(ParaCodigo(modelo));
}

TConfiguracoes::TConfiguracoes(TComponent* AOwner) : TComponent(AOwner)
{
    // A null owner fails this cast too, so it also throws.
    if (dynamic_cast<TTalloraDFe*>(AOwner) == nullptr)
        throw Exception("Owner de TConfiguracoes deve ser do tipo TTalloraDFe");
}

} // namespace tallora
