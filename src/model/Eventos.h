#pragma once
// The files the tax authority returns besides the documents: an event on a document (the
// cancellation, 110111; the cancellation by substitution, 110112; the correction letter,
// 110110; ...) as `procEventoNFe`, or a bare `evento` with its `retEvento` when present,
// and the voiding of a range of numbers as `ProcInutNFe`, or a bare `inutNFe`. Each is
// read by the document's tag reader into a small declared model of its own.
#include "model/ConversaoNFe.h"
#include "model/Declaracao.h"
#include "model/Regras.h"

#include <cstdint>

namespace tallora {

class TLeitor;

// ---- Events ----------------------------------------------------------------------------

// The event's own details: the cancellation's protocol and reason, the substitute
// document of 110112, the correction letter's text.
#define TALLORA_CAMPOS_TDetEvento(X)               \
    X(descEvento, Texto, tcStr)                    \
    X(cOrgaoAutor, std::int32_t, tcInt)            \
    X(nProt, Texto, tcStr)                         \
    X(xJust, Texto, tcStr)                         \
    X(chNFeRef, Texto, tcStr)                      \
    X(xCorrecao, Texto, tcStr)
class TDetEvento : public TObjetoModelo {
public:
    TALLORA_GRUPO(TDetEvento)
};

// The event as the issuer signed it.
#define TALLORA_CAMPOS_TInfEvento(X)                              \
    X(Id, Texto, tcStr, .atributo = u"Id=")                        \
    X(cOrgao, std::int32_t, tcInt)                                 \
    X(tpAmb, TpcnTipoAmbiente, tcStr)                              \
    X(CNPJCPF, Texto, tcStr, .tag = u"CNPJ", .regra = OuCPF)       \
    X(chNFe, Texto, tcStr)                                         \
    X(dhEvento, TData, tcDatHor)                                   \
    X(tpEvento, Texto, tcStr)                                      \
    X(nSeqEvento, std::int32_t, tcInt)                             \
    X(verEvento, Texto, tcStr)                                     \
    X(detEvento, TDetEvento, Grupo)
class TInfEvento : public TObjetoModelo {
public:
    TALLORA_GRUPO(TInfEvento)
};

#define TALLORA_CAMPOS_TEvento(X) X(infEvento, TInfEvento, Grupo)
class TEvento : public TObjetoModelo {
public:
    TALLORA_GRUPO(TEvento)
};

// The authority's answer: cStat 135 (registered and linked to the document), 136
// (registered, not linked) or 155 (cancellation registered after its deadline) register
// the event; any other refuses it.
#define TALLORA_CAMPOS_TRetInfEvento(X)                           \
    X(Id, Texto, tcStr, .atributo = u"Id=")                        \
    X(tpAmb, TpcnTipoAmbiente, tcStr)                              \
    X(verAplic, Texto, tcStr)                                      \
    X(cOrgao, std::int32_t, tcInt)                                 \
    X(cStat, std::int32_t, tcInt)                                  \
    X(xMotivo, Texto, tcStr)                                       \
    X(chNFe, Texto, tcStr)                                         \
    X(tpEvento, Texto, tcStr)                                      \
    X(xEvento, Texto, tcStr)                                       \
    X(nSeqEvento, std::int32_t, tcInt)                             \
    X(CNPJDest, Texto, tcStr)                                      \
    X(CPFDest, Texto, tcStr)                                       \
    X(emailDest, Texto, tcStr)                                     \
    X(dhRegEvento, TData, tcDatHor)                                \
    X(nProt, Texto, tcStr)
class TRetInfEvento : public TObjetoModelo {
public:
    TALLORA_GRUPO(TRetInfEvento)
};

#define TALLORA_CAMPOS_TRetEvento(X) X(infEvento, TRetInfEvento, Grupo)
class TRetEvento : public TObjetoModelo {
public:
    TALLORA_GRUPO(TRetEvento)
};

// An event file: the event and, when the file holds it, the authority's answer.
#define TALLORA_CAMPOS_TProcEventoNFe(X)                          \
    X(evento, TEvento, Grupo)                                      \
    X(retEvento, TRetEvento, Grupo)
class TProcEventoNFe : public TObjetoModelo {
public:
    TProcEventoNFe() = default;
    TProcEventoNFe(const TProcEventoNFe&) = delete;
    TProcEventoNFe& operator=(const TProcEventoNFe&) = delete;

    TALLORA_GRUPO(TProcEventoNFe)

    // Whether the authority registered the event (cStat 135, 136 or 155).
    bool Registrado() const
    {
        const std::int32_t c = retEvento.infEvento.cStat;
        return c == 135 || c == 136 || c == 155;
    }
    // Whether the event cancels its document (110111, or 110112 by substitution).
    bool Cancelamento() const
    {
        return evento.infEvento.tpEvento == u"110111" || evento.infEvento.tpEvento == u"110112";
    }
};

// ---- Voiding of numbers ----------------------------------------------------------------

// The range asked for (inutNFe) and the range voided (retInutNFe) have the same fields;
// the answer adds its status, time and protocol.
#define TALLORA_CAMPOS_TInfInut(X)                                \
    X(Id, Texto, tcStr, .atributo = u"Id=")                        \
    X(tpAmb, TpcnTipoAmbiente, tcStr)                              \
    X(verAplic, Texto, tcStr)                                      \
    X(xServ, Texto, tcStr)                                         \
    X(cStat, std::int32_t, tcInt)                                  \
    X(xMotivo, Texto, tcStr)                                       \
    X(cUF, std::int32_t, tcInt)                                    \
    X(ano, std::int32_t, tcInt)                                    \
    X(CNPJ, Texto, tcStr)                                          \
    X(modelo, std::int32_t, tcInt, .tag = u"mod")                  \
    X(serie, std::int32_t, tcInt)                                  \
    X(nNFIni, std::int32_t, tcInt)                                 \
    X(nNFFin, std::int32_t, tcInt)                                 \
    X(xJust, Texto, tcStr)                                         \
    X(dhRecbto, TData, tcDatHor)                                   \
    X(nProt, Texto, tcStr)
class TInfInut : public TObjetoModelo {
public:
    TALLORA_GRUPO(TInfInut)
};

#define TALLORA_CAMPOS_TInut(X) X(infInut, TInfInut, Grupo)
class TInut : public TObjetoModelo {
public:
    TALLORA_GRUPO(TInut)
};

// A voiding file: the request and, when the file holds it, the authority's answer
// (cStat 102: the numbers are voided).
#define TALLORA_CAMPOS_TProcInutNFe(X)                            \
    X(inutNFe, TInut, Grupo)                                       \
    X(retInutNFe, TInut, Grupo)
class TProcInutNFe : public TObjetoModelo {
public:
    TProcInutNFe() = default;
    TProcInutNFe(const TProcInutNFe&) = delete;
    TProcInutNFe& operator=(const TProcInutNFe&) = delete;

    TALLORA_GRUPO(TProcInutNFe)

    bool Homologada() const { return retInutNFe.infInut.cStat == 102; }
};

// Read the text in the reader's Arquivo() (entities decoded) into the model. A malformed
// date raises, as in a document; everything else is read leniently.
void LerEvento(TLeitor& leitor, TProcEventoNFe& evento);
void LerInutilizacao(TLeitor& leitor, TProcInutNFe& inutilizacao);

} // namespace tallora
