#pragma once
// The NF-e component: owns the settings that seed new documents and the document set.
#include "nfe/Componente.h"
#include "nfe/Configuracoes.h"
#include "nfe/NotasFiscais.h"

#include <memory>

namespace tallora {

class TTalloraNFe : public TTalloraDFe {
public:
    explicit TTalloraNFe(TComponent* AOwner = nullptr);
    ~TTalloraNFe() override;

    TConfiguracoesNFe& Configuracoes() { return *FPConfiguracoes; }
    const TConfiguracoesNFe& Configuracoes() const { return *FPConfiguracoes; }
    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    // No print component is attached in this system.
    const void* DANFE() const { return nullptr; }

private:
    std::unique_ptr<TConfiguracoesNFe> FPConfiguracoes;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
};

} // namespace tallora
