#pragma once
// Small documents for the reader's tests, and a read that reports its failure.
#include "model/NFeR.h"

#include <string>

namespace tallora::testes {

inline const Texto kId = u"Id=\"NFe35190512345678000199550010000012341000012345\"";

// An NFe whose infNFe tag carries the given attributes, around the given groups.
inline Texto DocumentoComAtributos(const Texto& atributos, TextoView corpo)
{
    return u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe " + atributos + u">" + Texto(corpo) +
           u"</infNFe></NFe>";
}

// The same with the given layout version and the usual Id.
inline Texto Documento(TextoView versao, TextoView corpo)
{
    return DocumentoComAtributos(u"versao=\"" + Texto(versao) + u"\" " + kId, corpo);
}

// Reads one document text into the model; returns the failure's message, if any.
inline std::string Ler(TNFe& nfe, const Texto& texto)
{
    TNFeR leitor(nfe);
    leitor.Leitor().Arquivo(texto);
    try {
        leitor.LerXml();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace tallora::testes
