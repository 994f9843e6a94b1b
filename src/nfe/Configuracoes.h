#pragma once
// The NF-e component's settings. Only the model, version, emission type and
// environment matter here: they seed every new document. The other settings keep the
// values stored with the main window and are read by nothing in the tally.
#include "nfe/Componente.h"
#include "model/ConversaoNFe.h"
#include "util/Texto.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tallora {

// Libraries for SSL, cryptography, HTTP and XML signing: none is used here.
enum TSSLLib : std::uint8_t { libNone };
enum TSSLCryptLib : std::uint8_t { cryNone };
enum TSSLHttpLib : std::uint8_t { httpNone };
enum TSSLXmlSignLib : std::uint8_t { xsNone };

class TGeralConfNFe {
public:
    std::string Name() const { return "GeralConf"; }
    TpcnModeloDF ModeloDF() const { return FModeloDF; }
    // Also keeps the model's numeric code (55 or 65) beside it.
    void ModeloDF(TpcnModeloDF modelo);
    std::int32_t ModeloDFCodigo() const { return FModeloDFCodigo; }

    TpcnVersaoDF VersaoDF = ve310;
    TpcnTipoEmissao FormaEmissao = teNormal;
    TSSLLib SSLLib = libNone;
    TSSLCryptLib SSLCryptLib = cryNone;
    TSSLHttpLib SSLHttpLib = httpNone;
    TSSLXmlSignLib SSLXmlSignLib = xsNone;
    Texto FormatoAlerta = u"TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    TpcnVersaoQrCode VersaoQRCode = veqr000;

private:
    TpcnModeloDF FModeloDF = moNFe;
    std::int32_t FModeloDFCodigo = 55;
};

class TWebServicesConf {
public:
    std::string Name() const { return "WebServicesConf"; }
    TpcnTipoAmbiente Ambiente = taHomologacao;
    Texto UF = u"SP";
    std::int32_t UFCodigo = 35;
    std::int32_t AguardarConsultaRet = 0;
    Texto QuebradeLinha = u"|";
};

class TCertificadosConf {
public:
    std::string Name() const { return "CertificadosConf"; }
};

class TArquivosConf {
public:
    std::string Name() const { return "ArquivosConf"; }
    std::vector<Texto> OrdenacaoPath;
};

class TConfiguracoes : public TComponent {
public:
    // Refuses an owner that is not a fiscal-document component.
    explicit TConfiguracoes(TComponent* AOwner);
    std::string Name() const { return "Configuracoes"; }
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    using TConfiguracoes::TConfiguracoes;
    TGeralConfNFe Geral;
    TWebServicesConf WebServices;
    TCertificadosConf Certificados;
    TArquivosConf Arquivos;
};

} // namespace tallora
