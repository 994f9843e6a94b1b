#pragma once
// The coded values of the closing groups (transport, billing and payment, additional
// information, protocol), declared as those of model/ConversaoNFe.h are.
#include "util/Conversao.h"

namespace tallora {

#define TALLORA_CODIGOS_TpcnModalidadeFrete(X)                                                     \
    X(mfContaEmitente, u"0") X(mfContaDestinatario, u"1") X(mfContaTerceiros, u"2")                 \
    X(mfProprioRemetente, u"3") X(mfProprioDestinatario, u"4") X(mfSemFrete, u"9")
TALLORA_ENUMERACAO(TpcnModalidadeFrete, mfContaEmitente);

// Codes are compared whole: a one-digit 3 is no "03".
#define TALLORA_CODIGOS_TpcnFormaPagamento(X)                                                      \
    X(fpDinheiro, u"01") X(fpCheque, u"02") X(fpCartaoCredito, u"03") X(fpCartaoDebito, u"04")      \
    X(fpCreditoLoja, u"05") X(fpValeAlimentacao, u"10") X(fpValeRefeicao, u"11")                     \
    X(fpValePresente, u"12") X(fpValeCombustivel, u"13") X(fpDuplicataMercantil, u"14")             \
    X(fpBoletoBancario, u"15") X(fpSemPagamento, u"90") X(fpOutro, u"99")
TALLORA_ENUMERACAO(TpcnFormaPagamento, fpDinheiro);

#define TALLORA_CODIGOS_TpcnBandeiraCartao(X)                                                      \
    X(bcVisa, u"01") X(bcMasterCard, u"02") X(bcAmericanExpress, u"03") X(bcSorocred, u"04")        \
    X(bcDinersClub, u"05") X(bcElo, u"06") X(bcHipercard, u"07") X(bcAura, u"08") X(bcCabal, u"09") \
    X(bcOutros, u"99")
TALLORA_ENUMERACAO(TpcnBandeiraCartao, bcVisa);

#define TALLORA_CODIGOS_TtpIntegra(X) X(tiNaoInformado, u"") X(tiPagIntegrado, u"1") X(tiPagNaoIntegrado, u"2")
TALLORA_ENUMERACAO(TtpIntegra, tiNaoInformado);

#define TALLORA_CODIGOS_TpcnIndicadorProcesso(X)                                                   \
    X(ipSEFAZ, u"0") X(ipJusticaFederal, u"1") X(ipJusticaEstadual, u"2") X(ipSecexRFB, u"3")       \
    X(ipOutros, u"9")
TALLORA_ENUMERACAO(TpcnIndicadorProcesso, ipSEFAZ);

// Every enumeration of this header (see TALLORA_ENUMERACOES).
// The transit permit of an agricultural product (guiaTransito, layout 4.00): 1 GTA, 2 TTA,
// 3 DTA, 4 ATV, 5 PTV, 6 GTV, 7 a forest permit; none without the element or its code.
#define TALLORA_CODIGOS_TpcnTipoGuia(X)                                                            \
    X(tgNenhum, u"") X(tgGTA, u"1") X(tgTTA, u"2") X(tgDTA, u"3") X(tgATV, u"4") X(tgPTV, u"5")      \
    X(tgGTV, u"6") X(tgGuiaFlorestal, u"7")
TALLORA_ENUMERACAO(TpcnTipoGuia, tgNenhum);

#define TALLORA_ENUMERACOES_FECHAMENTO(X)                                                          \
    X(TpcnModalidadeFrete) X(TpcnFormaPagamento) X(TpcnBandeiraCartao) X(TtpIntegra)                \
    X(TpcnIndicadorProcesso) X(TpcnTipoGuia)

} // namespace tallora
