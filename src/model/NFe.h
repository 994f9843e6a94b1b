#pragma once
// The document model of one NF-e or NFC-e: the root TNFe owns one object or collection
// per top-level group of the layout, all created with it, so no group is ever missing.
// Every number starts at 0, every text empty and every enumeration at its first member
// unless a constructor below says otherwise.
#include "model/Colecao.h"
#include "util/ConversaoNFe.h"
#include "util/Currency.h"
#include "util/Numeros.h"
#include "util/Texto.h"

#include <cstdint>

namespace tallora {

// Common base of the model's classes; it holds nothing.
class TObjetoModelo {};

class TInfNFe : public TObjetoModelo {
public:
    Texto ID;
    // The layout version; a stored value of 0 or less reads as 2.0.
    double Versao() const { return FVersao <= 0 ? 2.0 : FVersao; }
    void Versao(double versao) { FVersao = versao; }
    // versao="4.00": the version with two decimals and a point.
    Texto VersaoStr() const;

private:
    double FVersao = 0;
};

// ---- Identification ----------------------------------------------------------

class TRefNF : public TObjetoModelo {
public:
    std::int32_t cUF = 0;
    Texto AAMM;
    Texto CNPJ;
    std::int32_t modelo = 0;
    std::int32_t serie = 0;
    std::int32_t nNF = 0;
};

class TRefNFP : public TObjetoModelo {
public:
    std::int32_t cUF = 0;
    Texto AAMM;
    Texto CNPJCPF;
    Texto IE;
    Texto modelo;
    std::int32_t serie = 0;
    std::int32_t nNF = 0;
};

class TRefECF : public TObjetoModelo {
public:
    TpcnECFModRef modelo = ECFModRefVazio;
    Texto nECF;
    Texto nCOO;
};

class TNFrefCollectionItem : public TObjetoModelo {
public:
    Texto refNFe;
    Texto refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
using TNFrefCollection = TColecao<TNFrefCollectionItem>;

class TIde : public TObjetoModelo {
public:
    std::int32_t cUF = 0;
    std::int32_t cNF = 0;
    Texto natOp;
    TpcnIndicadorPagamento indPag = ipVista;
    std::int32_t modelo = 0;
    std::int32_t serie = 0;
    std::int32_t nNF = 0;
    TDateTime dEmi = 0;
    TDateTime dSaiEnt = 0;
    TDateTime hSaiEnt = 0;
    TpcnTipoNFe tpNF = tnEntrada;
    TpcnDestinoOperacao idDest = doInterna;
    std::int32_t cMunFG = 0;
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp = tiSemGeracao;
    TpcnTipoEmissao tpEmis = teNormal;
    std::int32_t cDV = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnFinalidadeNFe finNFe = fnNormal;
    TpcnConsumidorFinal indFinal = cfNao;
    TpcnPresencaComprador indPres = pcNao;
    TpcnProcessoEmissao procEmi = peAplicativoContribuinte;
    Texto verProc;
    TDateTime dhCont = 0;
    Texto xJust;
};

// ---- Parties -----------------------------------------------------------------

// The issuer's and the recipient's addresses have the same fields.
class TEndereco : public TObjetoModelo {
public:
    Texto xLgr;
    Texto nro;
    Texto xCpl;
    Texto xBairro;
    std::int32_t cMun = 0;
    Texto xMun;
    Texto UF;
    std::int32_t CEP = 0;
    std::int32_t cPais = 0;
    Texto xPais;
    Texto fone;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

class TEmit : public TObjetoModelo {
public:
    Texto CNPJCPF;
    Texto xNome;
    Texto xFant;
    TenderEmit EnderEmit;
    Texto IE;
    Texto IEST;
    Texto IM;
    Texto CNAE;
    TpcnCRT CRT = crtRegimeNormal;
};

class TAvulsa : public TObjetoModelo {
public:
    Texto CNPJ;
    Texto xOrgao;
    Texto matr;
    Texto xAgente;
    Texto fone;
    Texto UF;
    Texto nDAR;
    TDateTime dEmi = 0;
    Currency vDAR;
    Texto repEmi;
    TDateTime dPag = 0;
};

class TDest : public TObjetoModelo {
public:
    Texto CNPJCPF;
    Texto idEstrangeiro;
    Texto xNome;
    TenderDest EnderDest;
    TpcnindIEDest indIEDest = inContribuinte;
    Texto IE;
    Texto ISUF;
    Texto IM;
    Texto Email;
};

// The pick-up and the delivery places have the same fields.
class TLocal : public TObjetoModelo {
public:
    Texto CNPJCPF;
    Texto xLgr;
    Texto nro;
    Texto xCpl;
    Texto xBairro;
    std::int32_t cMun = 0;
    Texto xMun;
    Texto UF;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

class TautXMLCollectionItem : public TObjetoModelo {
public:
    Texto CNPJCPF;
};
using TautXMLCollection = TColecao<TautXMLCollectionItem>;

// ---- Items (their groups are read by the item stage) ------------------------------

class TDetCollectionItem : public TObjetoModelo {};
using TDetCollection = TColecao<TDetCollectionItem>;

// ---- Totals ------------------------------------------------------------------

class TICMSTot : public TObjetoModelo {
public:
    Currency vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST,
        vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib;
};

class TISSQNtot : public TObjetoModelo {
public:
    Currency vServ, vBC, vISS, vPIS, vCOFINS;
    TDateTime dCompet = 0;
    Currency vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TpcnRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
};

class TretTrib : public TObjetoModelo {
public:
    Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};

class TTotal : public TObjetoModelo {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

// ---- Closing groups, filled as their readers are added ---------------------------

class TTransp : public TObjetoModelo {};
class TCobr : public TObjetoModelo {};
class TpagCollectionItem : public TObjetoModelo {};
using TpagCollection = TColecao<TpagCollectionItem>;
class TInfAdic : public TObjetoModelo {};
class TExporta : public TObjetoModelo {};
class TCompra : public TObjetoModelo {};
class TCana : public TObjetoModelo {};
class TSignature : public TObjetoModelo {};
class TProcNFe : public TObjetoModelo {};
class TinfNFeSupl : public TObjetoModelo {};

// ---- The root ------------------------------------------------------------------

class TNFe : public TObjetoModelo {
public:
    TNFe();
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;

    // Declared in the order the constructor creates them.
    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TCobr Cobr;
    TpagCollection pag;
    TTransp Transp;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
};

} // namespace tallora
