#include "model/Eventos.h"

#include "model/DicionarioModelo.h"
#include "model/Leitura.h"
#include "util/Leitor.h"

namespace tallora {

namespace {

// An event or a voiding has no layout version that changes its rows, and no rule of
// its groups looks at a document.
template <class G>
void LerRaiz(TLeitor& leitor, G& raiz)
{
    leitor.Dicionario(DicionarioDeLeitura());
    leitor.Grupo(leitor.Arquivo());
    ContextoLeitura ctx{leitor, nullptr, 4.0};
    const TLeitor::TabelasDaLeitura tabelas{leitor};
    LerGrupo(ctx, raiz, 0);
}

} // namespace

void LerEvento(TLeitor& leitor, TProcEventoNFe& evento) { LerRaiz(leitor, evento); }

void LerInutilizacao(TLeitor& leitor, TProcInutNFe& inutilizacao) { LerRaiz(leitor, inutilizacao); }

} // namespace tallora
