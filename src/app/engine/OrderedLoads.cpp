/*
 * Copies settings between components group by group, and gets a stored exception's message by
 * raising it again and catching it.
 */
#include "app/engine/OrderedLoads.h"

#include <new>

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

std::optional<std::string> LoadFailureMessage(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, whose handler would otherwise turn it
        // into a message.
        throw;
    } catch (const std::exception& raised) {
        return std::string(raised.what());
    }
}

} // namespace tallora
