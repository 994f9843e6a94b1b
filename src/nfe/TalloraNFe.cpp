#include "nfe/TalloraNFe.h"

namespace tallora {

TTalloraNFe::TTalloraNFe(TComponent* AOwner) : TTalloraDFe(AOwner)
{
    FPConfiguracoes = std::make_unique<TConfiguracoesNFe>(this);
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
}

TTalloraNFe::~TTalloraNFe()
{
    // The documents go before the settings they were seeded from.
    FNotasFiscais.reset();
    FPConfiguracoes.reset();
}

} // namespace tallora
