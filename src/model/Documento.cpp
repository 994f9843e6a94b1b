#include "model/Documento.h"

namespace tallora {

// The identifier and the version come from attributes of infNFe, read by the reader
// driver itself; the declaration serves the printer.
std::span<const Campo<TInfNFe>> Declaracao<TInfNFe>::Campos()
{
    static const Campo<TInfNFe> campos[] = {
        {"ID", u"Id", tcStr, &TInfNFe::ID},
        {"Versao", u"versao", tcDe2, MembroCalculado<TInfNFe>{[](const TInfNFe& i) { return i.Versao(); }}},
    };
    return campos;
}

std::span<const Campo<TNFe>> Declaracao<TNFe>::Campos()
{
    static const Campo<TNFe> campos[] = {
        {"infNFe", {}, tcStr, Filho<&TNFe::infNFe>()},
        {"Ide", {}, tcStr, Filho<&TNFe::Ide>()},
        {"Emit", {}, tcStr, Filho<&TNFe::Emit>()},
        {"Avulsa", {}, tcStr, Filho<&TNFe::Avulsa>()},
        {"Dest", {}, tcStr, Filho<&TNFe::Dest>()},
        {"Retirada", {}, tcStr, Filho<&TNFe::Retirada>()},
        {"Entrega", {}, tcStr, Filho<&TNFe::Entrega>()},
        {"autXML", {}, tcStr, Lista<&TNFe::autXML>()},
        {"Total", {}, tcStr, Filho<&TNFe::Total>()},
    };
    return campos;
}

} // namespace tallora
