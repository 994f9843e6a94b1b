// `talloraxml show` end to end: the built executable reads whole documents of every
// layout and its JSON is compared field by field with values worked out by hand.
#include "ProgramRun.h"
#include "app/cli/ModelJson.h"
#include "util/Numeros.h"

#include <QString>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace tallora;

namespace {

struct Execucao {
    int status = -1;
    std::string saida, erro;
};

Execucao Mostrar(const QStringList& argumentos)
{
    const tallora::testing::ProgramRun run = tallora::testing::RunTalloraxml(QStringList{QStringLiteral("show")} + argumentos);
    return {run.status, run.out.toStdString(), run.err.toStdString()};
}

QString Fixture(const char* nome) { return QStringLiteral(TALLORA_TEST_DATA "/show/") + QString::fromUtf8(nome); }

// The JSON text flattened to one token per leaf, keyed by its JSON pointer: strings as
// their JSON form, numbers exactly as written (so an amount's digits are compared, not
// a double), and empty objects and lists as {} and []. Every path, leaves and
// containers, is also kept in the order it was written.
class Plano : public nlohmann::json_sax<nlohmann::json> {
public:
    std::map<std::string, std::string> folhas;
    std::vector<std::string> ordem;
    std::string falha;

    bool null() override { return Folha("null"); }
    bool boolean(bool v) override { return Folha(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Folha(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Folha(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& texto) override { return Folha(texto); }
    bool string(string_t& v) override { return Folha(nlohmann::json(v).dump()); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Abrir(); }
    bool key(string_t& chave) override
    {
        chave_ = chave;
        return true;
    }
    bool end_object() override { return Fechar("{}"); }
    bool start_array(std::size_t) override { return Abrir(true); }
    bool end_array() override { return Fechar("[]"); }
    bool parse_error(std::size_t posicao, const std::string&, const nlohmann::json::exception& e) override
    {
        falha = std::to_string(posicao) + ": " + e.what();
        return false;
    }

private:
    struct Nivel {
        std::string caminho;
        bool lista;
        std::size_t filhos = 0;
    };
    std::string Proximo()
    {
        if (niveis_.empty())
            return {};
        Nivel& n = niveis_.back();
        std::string caminho = n.caminho + "/" + (n.lista ? std::to_string(n.filhos) : chave_);
        ++n.filhos;
        ordem.push_back(caminho);
        return caminho;
    }
    bool Folha(std::string token)
    {
        folhas[Proximo()] = std::move(token);
        return true;
    }
    bool Abrir(bool lista = false)
    {
        niveis_.push_back({Proximo(), lista});
        return true;
    }
    bool Fechar(const char* vazio)
    {
        if (niveis_.back().filhos == 0)
            folhas[niveis_.back().caminho] = vazio;
        niveis_.pop_back();
        return true;
    }
    std::vector<Nivel> niveis_;
    std::string chave_;
};

Plano Achatar(const std::string& json)
{
    Plano plano;
    if (!nlohmann::json::sax_parse(json, &plano) && plano.falha.empty())
        plano.falha = "not JSON";
    return plano;
}

// The names under a path, in the order written.
std::string Chaves(const Plano& plano, const std::string& caminho)
{
    std::string r;
    for (const std::string& p : plano.ordem) {
        if (p.size() <= caminho.size() + 1 || p.compare(0, caminho.size() + 1, caminho + "/") != 0)
            continue;
        std::string nome = p.substr(caminho.size() + 1);
        if (nome.find('/') == std::string::npos)
            r += (r.empty() ? "" : " ") + nome;
    }
    return r;
}

std::string S(std::string_view utf8) { return nlohmann::json(std::string(utf8)).dump(); }

using Campos = std::vector<std::pair<std::string, std::string>>;

// Every listed field must hold its value; every other field of the output must hold
// the value of an untouched field (empty text, 0, null, an empty list or the first
// member of its enumeration), so nothing the fixture supplies can go unnoticed.
void Comparar(const Plano& plano, const Campos& esperados)
{
    static const std::set<std::string> vazios = [] {
        std::set<std::string> v = {"\"\"", "0", "null", "[]"};
#define TALLORA_PRIMEIRO_MEMBRO(E) v.insert(S(Codigos<E>::nomes[0]));
        TALLORA_ENUMERACOES(TALLORA_PRIMEIRO_MEMBRO)
#undef TALLORA_PRIMEIRO_MEMBRO
        return v;
    }();
    std::map<std::string, std::string> resto = plano.folhas;
    for (const auto& [caminho, valor] : esperados) {
        auto it = resto.find(caminho);
        if (it == resto.end()) {
            ADD_FAILURE() << caminho << " is missing";
            continue;
        }
        EXPECT_EQ(it->second, valor) << caminho;
        resto.erase(it);
    }
    for (const auto& [caminho, valor] : resto)
        EXPECT_TRUE(vazios.count(valor)) << caminho << " holds " << valor << " and is not listed";
}

// Every document prints its addresses' country, which is never an untouched value.
Campos Paises(const std::string& doc, std::string cPaisEmit = "1058", std::string xPaisEmit = "BRASIL",
              std::string cPaisDest = "1058", std::string xPaisDest = "BRASIL")
{
    return {{doc + "/Emit/EnderEmit/cPais", cPaisEmit},
            {doc + "/Emit/EnderEmit/xPais", S(xPaisEmit)},
            {doc + "/Dest/EnderDest/cPais", cPaisDest},
            {doc + "/Dest/EnderDest/xPais", S(xPaisDest)}};
}

Campos operator+(Campos a, const Campos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fields that a fixture's expected data file lists (tests/data/show/NAME.expected, for
// NAME.xml): one a line, its JSON pointer and its value as a JSON token; $FILE stands for
// the fixture's path; blank lines and lines starting with # are skipped.
Campos Esperados(const std::string& nome)
{
    Campos campos;
    std::ifstream entrada(TALLORA_TEST_DATA "/show/" + nome + ".expected");
    EXPECT_TRUE(entrada) << nome;
    std::string linha;
    while (std::getline(entrada, linha)) {
        if (linha.empty() || linha[0] == '#')
            continue;
        const std::size_t espaco = linha.find(' ');
        EXPECT_NE(espaco, std::string::npos) << linha;
        std::string valor = linha.substr(espaco + 1);
        if (valor == "$FILE")
            valor = S(Fixture((nome + ".xml").c_str()).toStdString());
        else if (valor.front() == '"')
            valor = S(nlohmann::json::parse(valor).get<std::string>());
        campos.emplace_back(linha.substr(0, espaco), valor);
    }
    return campos;
}

void LerEComparar(const char* arquivo, const Campos& esperados, std::size_t documentos)
{
    SCOPED_TRACE(arquivo);
    const Execucao r = Mostrar({Fixture(arquivo)});
    ASSERT_EQ(r.status, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    const Plano plano = Achatar(r.saida);
    ASSERT_EQ(plano.falha, "") << r.saida;
    EXPECT_EQ(plano.folhas.count("/" + std::to_string(documentos - 1) + "/NomeArq"), 1u);
    EXPECT_EQ(plano.folhas.count("/" + std::to_string(documentos) + "/NomeArq"), 0u);
    Comparar(plano, esperados);
}

} // namespace

TEST(ShowCommand, Layout200NFe)
{
    const std::string d = "/0";
    LerEComparar(
        "nfe-200.xml",
        Campos{
            {d + "/NomeArq", S(Fixture("nfe-200.xml").toStdString())},
            {d + "/Assinado", "false"},
            {d + "/infNFe/ID", S("NFe35120312345678000199550010000001011000012347")},
            {d + "/infNFe/Versao", "2"},
            {d + "/Ide/cUF", "35"},
            {d + "/Ide/cNF", "1234"},
            {d + "/Ide/natOp", S("VENDA DE PRODUÇÃO DO ESTABELECIMENTO")},
            {d + "/Ide/indPag", S("ipPrazo")},
            {d + "/Ide/modelo", "55"},
            {d + "/Ide/serie", "1"},
            {d + "/Ide/nNF", "101"},
            {d + "/Ide/dEmi", S("2012-03-01T00:00:00")},
            {d + "/Ide/dSaiEnt", S("2012-03-02T00:00:00")},
            {d + "/Ide/hSaiEnt", S("1899-12-30T08:15:00")},
            {d + "/Ide/tpNF", S("tnSaida")},
            // Present in the file, but not read below layout 3.00.
            {d + "/Ide/idDest", S("doInterna")},
            {d + "/Ide/indFinal", S("cfNao")},
            {d + "/Ide/indPres", S("pcNao")},
            {d + "/Ide/cMunFG", "3550308"},
            {d + "/Ide/NFref/0/refNFe", S("35120212345678000199550010000000991000009912")},
            {d + "/Ide/NFref/1/RefNF/cUF", "35"},
            {d + "/Ide/NFref/1/RefNF/AAMM", S("1201")},
            {d + "/Ide/NFref/1/RefNF/CNPJ", S("12345678000199")},
            {d + "/Ide/NFref/1/RefNF/modelo", "1"},
            {d + "/Ide/NFref/1/RefNF/serie", "2"},
            {d + "/Ide/NFref/1/RefNF/nNF", "4567"},
            {d + "/Ide/NFref/2/RefNFP/cUF", "31"},
            {d + "/Ide/NFref/2/RefNFP/AAMM", S("1112")},
            {d + "/Ide/NFref/2/RefNFP/CNPJCPF", S("12345678909")},
            {d + "/Ide/NFref/2/RefNFP/IE", S("ISENTO")},
            {d + "/Ide/NFref/2/RefNFP/modelo", S("4")},
            {d + "/Ide/NFref/2/RefNFP/nNF", "88"},
            {d + "/Ide/tpImp", S("tiRetrato")},
            {d + "/Ide/cDV", "7"},
            {d + "/Ide/tpAmb", S("taHomologacao")},
            {d + "/Ide/verProc", S("ERP Loja 1.0")},
            {d + "/Emit/CNPJCPF", S("12345678909")},
            {d + "/Emit/xNome", S("JOSÉ DA SILVA & FILHOS")},
            {d + "/Emit/xFant", S("Empório do Zé")},
            {d + "/Emit/EnderEmit/xLgr", S("Rua São Bento")},
            {d + "/Emit/EnderEmit/nro", S("12")},
            {d + "/Emit/EnderEmit/xBairro", S("Centro")},
            {d + "/Emit/EnderEmit/cMun", "3550308"},
            {d + "/Emit/EnderEmit/xMun", S("São Paulo")},
            {d + "/Emit/EnderEmit/UF", S("SP")},
            {d + "/Emit/EnderEmit/CEP", "1011000"},
            {d + "/Emit/EnderEmit/fone", S("1133334444")},
            {d + "/Emit/IE", S("ISENTO")},
            {d + "/Emit/CRT", S("crtSimplesNacional")},
            {d + "/Avulsa/CNPJ", S("00394460005887")},
            {d + "/Avulsa/xOrgao", S("SEFAZ SP - Posto Fiscal")},
            {d + "/Avulsa/matr", S("12345")},
            {d + "/Avulsa/xAgente", S("MARIA")},
            {d + "/Avulsa/fone", S("1130001000")},
            {d + "/Avulsa/UF", S("SP")},
            {d + "/Avulsa/nDAR", S("987654")},
            {d + "/Avulsa/dEmi", S("2012-02-28T00:00:00")},
            {d + "/Avulsa/vDAR", "123.45"},
            {d + "/Avulsa/repEmi", S("PF Sé")},
            {d + "/Avulsa/dPag", S("2012-02-29T00:00:00")},
            {d + "/Dest/CNPJCPF", S("98765432000198")},
            {d + "/Dest/xNome", S("Padaria Pão Quente Ltda")},
            {d + "/Dest/EnderDest/xLgr", S("Av. Paulista")},
            {d + "/Dest/EnderDest/nro", S("1000")},
            {d + "/Dest/EnderDest/xCpl", S("Sala 5")},
            {d + "/Dest/EnderDest/xBairro", S("Bela Vista")},
            {d + "/Dest/EnderDest/cMun", "3550308"},
            {d + "/Dest/EnderDest/xMun", S("São Paulo")},
            {d + "/Dest/EnderDest/UF", S("SP")},
            {d + "/Dest/EnderDest/CEP", "1310100"},
            {d + "/Dest/indIEDest", S("inContribuinte")},
            {d + "/Dest/IE", S("114777888113")},
            {d + "/Dest/ISUF", S("123456789")},
            {d + "/Dest/Email", S("compras@paoquente.com.br")},
            {d + "/Total/ICMSTot/vProd", "1234.56"},
            {d + "/Total/ICMSTot/vPIS", "8.02"},
            {d + "/Total/ICMSTot/vCOFINS", "37.04"},
            {d + "/Total/ICMSTot/vNF", "1234.56"},
            {d + "/Det/0/Prod/cProd", S("1")},
            {d + "/Det/0/Prod/nItem", "1"},
            {d + "/Det/0/Prod/xProd", S("PÃO DE QUEIJO CONGELADO 1KG")},
            {d + "/Det/0/Prod/vProd", "1234.56"},
            {d + "/Det/0/Prod/IndTot", S("itNaoSomaTotalNFe")},
            {d + "/Det/0/Prod/indEscala", S("ieNenhum")},
        } + Paises(d),
        1);
}

TEST(ShowCommand, Layout310NFeWrappedAndSigned)
{
    const std::string d = "/0";
    LerEComparar(
        "nfe-310.xml",
        Campos{
            {d + "/NomeArq", S(Fixture("nfe-310.xml").toStdString())},
            {d + "/Assinado", "true"},
            {d + "/infNFe/ID", S("NFe35160312345678000199550020000020021000200251")},
            {d + "/infNFe/Versao", "3.1"},
            {d + "/Ide/cUF", "35"},
            {d + "/Ide/cNF", "20025"},
            {d + "/Ide/natOp", S("Remessa p/ conserto – peças")},
            {d + "/Ide/indPag", S("ipOutras")},
            {d + "/Ide/modelo", "55"},
            {d + "/Ide/serie", "2"},
            {d + "/Ide/nNF", "2002"},
            // The offset is ignored; hSaiEnt, in the file too, is not read from 3.00 on.
            {d + "/Ide/dEmi", S("2016-03-15T09:30:45")},
            {d + "/Ide/dSaiEnt", S("2016-03-16T23:59:59")},
            {d + "/Ide/hSaiEnt", "null"},
            {d + "/Ide/tpNF", S("tnEntrada")},
            {d + "/Ide/idDest", S("doInterestadual")},
            {d + "/Ide/cMunFG", "3509502"},
            {d + "/Ide/NFref/0/RefECF/modelo", S("ECFModRef2D")},
            {d + "/Ide/NFref/0/RefECF/nECF", S("001")},
            {d + "/Ide/NFref/0/RefECF/nCOO", S("000123")},
            {d + "/Ide/NFref/1/refCTe", S("35160312345678000199570010000001231000001230")},
            {d + "/Ide/tpImp", S("tiPaisagem")},
            {d + "/Ide/tpEmis", S("teSVCAN")},
            {d + "/Ide/cDV", "1"},
            {d + "/Ide/tpAmb", S("taProducao")},
            {d + "/Ide/finNFe", S("fnDevolucao")},
            {d + "/Ide/indFinal", S("cfNao")},
            {d + "/Ide/indPres", S("pcOutros")},
            {d + "/Ide/procEmi", S("peContribuinteAplicativoFisco")},
            {d + "/Ide/verProc", S("Sistema ABC 3.1")},
            {d + "/Ide/dhCont", S("2016-03-15T09:00:00")},
            {d + "/Ide/xJust", S("Falha na comunicação com a SEFAZ autorizadora")},
            // CNPJ wins over CPF; the set loads through the ANSI code page, so the
            // letters it lacks become their similar letter or a question mark.
            {d + "/Emit/CNPJCPF", S("12345678000199")},
            {d + "/Emit/xNome", S("Lódz Importação e Comércio Ltda")},
            {d + "/Emit/xFant", S("Lódz ?")},
            {d + "/Emit/EnderEmit/xLgr", S("Rodovia SP-330")},
            {d + "/Emit/EnderEmit/nro", S("KM 98")},
            {d + "/Emit/EnderEmit/xCpl", S("Galpão 3")},
            {d + "/Emit/EnderEmit/xBairro", S("Distrito Industrial")},
            {d + "/Emit/EnderEmit/cMun", "3509502"},
            {d + "/Emit/EnderEmit/xMun", S("Campinas")},
            {d + "/Emit/EnderEmit/UF", S("SP")},
            {d + "/Emit/EnderEmit/CEP", "13069000"},
            {d + "/Emit/EnderEmit/fone", S("1932221100")},
            {d + "/Emit/IE", S("244123456110")},
            {d + "/Emit/IEST", S("ST1")},
            {d + "/Emit/IM", S("0012345")},
            {d + "/Emit/CNAE", S("4649499")},
            {d + "/Emit/CRT", S("crtRegimeNormal")},
            {d + "/Dest/idEstrangeiro", S("AB123456")},
            {d + "/Dest/xNome", S("Li Wei Trading Co")},
            {d + "/Dest/EnderDest/xLgr", S("Nanjing Road")},
            {d + "/Dest/EnderDest/nro", S("100")},
            {d + "/Dest/EnderDest/xBairro", S("Huangpu")},
            {d + "/Dest/EnderDest/cMun", "9999999"},
            {d + "/Dest/EnderDest/xMun", S("EXTERIOR")},
            {d + "/Dest/EnderDest/UF", S("EX")},
            {d + "/Dest/EnderDest/fone", S("862163216321")},
            {d + "/Dest/indIEDest", S("inNaoContribuinte")},
            {d + "/Dest/IM", S("998877")},
            {d + "/Dest/Email", S("li@example.cn")},
            {d + "/Retirada/CNPJCPF", S("11222333000181")},
            {d + "/Retirada/xLgr", S("Rua do Depósito")},
            {d + "/Retirada/nro", S("45")},
            {d + "/Retirada/xCpl", S("Doca 2")},
            {d + "/Retirada/xBairro", S("Barra Funda")},
            {d + "/Retirada/cMun", "3550308"},
            {d + "/Retirada/xMun", S("São Paulo")},
            {d + "/Retirada/UF", S("SP")},
            {d + "/Entrega/CNPJCPF", S("52998224725")},
            {d + "/Entrega/xLgr", S("Av. Atlântica")},
            {d + "/Entrega/nro", S("1702")},
            {d + "/Entrega/xBairro", S("Copacabana")},
            {d + "/Entrega/cMun", "3304557"},
            {d + "/Entrega/xMun", S("Rio de Janeiro")},
            {d + "/Entrega/UF", S("RJ")},
            {d + "/autXML/0/CNPJCPF", S("55666777000155")},
            {d + "/autXML/1/CNPJCPF", S("39053344705")},
            // 9999999999999.99 is held as the double 9999999999999.990234375.
            {d + "/Total/ICMSTot/vProd", "9999999999999.9902"},
            {d + "/Total/ICMSTot/vFrete", "1.5"},
            {d + "/Total/ICMSTot/vSeg", "0.0001"},
            {d + "/Total/ICMSTot/vDesc", "-5.5"},
            {d + "/Total/ICMSTot/vNF", "9999999999999.9902"},
            {d + "/Det/0/Prod/cProd", S("77")},
            {d + "/Det/0/Prod/nItem", "1"},
            {d + "/Det/0/Prod/xProd", S("Compressor")},
            {d + "/Det/0/Prod/vProd", "9999999999999.9902"},
            {d + "/Det/0/Prod/IndTot", S("itNaoSomaTotalNFe")},
            {d + "/Det/0/Prod/indEscala", S("ieNenhum")},
            {d + "/Total/ISSQNtot/vServ", "10"},
            {d + "/Total/ISSQNtot/dCompet", S("2016-03-15T00:00:00")},
            {d + "/Total/ISSQNtot/cRegTrib", S("RTISSMEEPP")},
            {d + "/signature/URI", S("#NFe35160312345678000199550020000020021000200251")},
            {d + "/signature/SignatureValue", S("c2lnbmF0dXJl")},
            {d + "/procNFe/chNFe", S("35160312345678000199550020000020021000200251")},
            {d + "/procNFe/nProt", S("135160000012345")},
            {d + "/procNFe/cStat", "100"},
        } + Paises(d, "1058", "Brasil", "1600", "CHINA"),
        1);
}

TEST(ShowCommand, Layout310TwoNFCeInOneFile)
{
    Campos primeiro = {
        {"/0/NomeArq", S(Fixture("nfce-310.xml").toStdString())},
        {"/0/Assinado", "false"},
        {"/0/infNFe/ID", S("NFe35170812345678000199650010000018331000018338")},
        {"/0/infNFe/Versao", "3.1"},
        {"/0/Ide/cUF", "35"},
        {"/0/Ide/cNF", "1833"},
        {"/0/Ide/natOp", S("VENDA")},
        {"/0/Ide/indPag", S("ipVista")},
        {"/0/Ide/modelo", "65"},
        {"/0/Ide/serie", "1"},
        {"/0/Ide/nNF", "1833"},
        {"/0/Ide/dEmi", S("2017-08-09T10:11:12")},
        {"/0/Ide/tpNF", S("tnSaida")},
        {"/0/Ide/cMunFG", "3550308"},
        {"/0/Ide/tpImp", S("tiNFCe")},
        {"/0/Ide/cDV", "8"},
        {"/0/Ide/indFinal", S("cfConsumidorFinal")},
        {"/0/Ide/indPres", S("pcEntregaDomicilio")},
        {"/0/Ide/verProc", S("PDV 3")},
        {"/0/Emit/CNPJCPF", S("12345678000199")},
        {"/0/Emit/xNome", S("Açaí da Esquina")},
        {"/0/Emit/EnderEmit/xLgr", S("Rua Harmonia")},
        {"/0/Emit/EnderEmit/nro", S("s/n")},
        {"/0/Emit/EnderEmit/xBairro", S("Vila Madalena")},
        {"/0/Emit/EnderEmit/cMun", "3550308"},
        {"/0/Emit/EnderEmit/xMun", S("São Paulo")},
        {"/0/Emit/EnderEmit/UF", S("SP")},
        {"/0/Emit/EnderEmit/CEP", "5435000"},
        {"/0/Emit/IE", S("111")},
        {"/0/Emit/CRT", S("crtSimplesNacional")},
        {"/0/Dest/CNPJCPF", S("52998224725")},
        {"/0/Dest/xNome", S("Consumidor Ü")},
        {"/0/Dest/indIEDest", S("inNaoContribuinte")},
        {"/0/Total/ICMSTot/vNF", "12.5"},
    };
    Campos segundo = {
        {"/1/NomeArq", S(Fixture("nfce-310.xml").toStdString())},
        {"/1/Assinado", "false"},
        {"/1/infNFe/ID", S("NFe35170812345678000199650010000018341000018343")},
        {"/1/infNFe/Versao", "3.1"},
        {"/1/Ide/cUF", "35"},
        {"/1/Ide/cNF", "1834"},
        {"/1/Ide/natOp", S("VENDA")},
        // No indPag: the empty code's own member, in every layout.
        {"/1/Ide/indPag", S("ipNenhum")},
        {"/1/Ide/modelo", "65"},
        {"/1/Ide/serie", "1"},
        {"/1/Ide/nNF", "1834"},
        {"/1/Ide/dEmi", S("2017-08-09T10:15:00")},
        {"/1/Ide/tpNF", S("tnSaida")},
        {"/1/Ide/cMunFG", "3550308"},
        {"/1/Ide/tpImp", S("tiNFCe")},
        {"/1/Ide/cDV", "3"},
        {"/1/Ide/indFinal", S("cfConsumidorFinal")},
        {"/1/Ide/indPres", S("pcPresencial")},
        {"/1/Ide/verProc", S("PDV 3")},
        {"/1/Emit/CNPJCPF", S("12345678000199")},
        {"/1/Emit/xNome", S("Açaí da Esquina")},
        // No enderEmit: the new document's seed stays.
        {"/1/Emit/EnderEmit/nro", S("SEM NUMERO")},
        {"/1/Emit/IE", S("111")},
        {"/1/Emit/CRT", S("crtRegimeNormal")},
        // No dest: a non-contributor.
        {"/1/Dest/indIEDest", S("inNaoContribuinte")},
        {"/1/Total/ICMSTot/vNF", "7.25"},
    };
    LerEComparar("nfce-310.xml", primeiro + segundo + Paises("/0") + Paises("/1"), 2);
}

TEST(ShowCommand, Layout400NFe)
{
    const std::string d = "/0";
    LerEComparar(
        "nfe-400.xml",
        Campos{
            {d + "/NomeArq", S(Fixture("nfe-400.xml").toStdString())},
            {d + "/Assinado", "false"},
            {d + "/infNFe/ID", S("NFe41190698765432000198550010000123451000543219")},
            {d + "/infNFe/Versao", "4"},
            {d + "/Ide/cUF", "41"},
            {d + "/Ide/cNF", "54321"},
            {d + "/Ide/natOp", S("VENDA")},
            {d + "/Ide/indPag", S("ipNenhum")},
            {d + "/Ide/modelo", "55"},
            {d + "/Ide/serie", "1"},
            {d + "/Ide/nNF", "12345"},
            {d + "/Ide/dEmi", S("2019-06-28T23:59:59")},
            {d + "/Ide/dSaiEnt", S("2019-06-29T00:00:00")},
            {d + "/Ide/tpNF", S("tnSaida")},
            {d + "/Ide/idDest", S("doExterior")},
            {d + "/Ide/cMunFG", "4106902"},
            {d + "/Ide/NFref/0/RefNFP/cUF", "41"},
            {d + "/Ide/NFref/0/RefNFP/AAMM", S("1905")},
            {d + "/Ide/NFref/0/RefNFP/CNPJCPF", S("76543210000155")},
            {d + "/Ide/NFref/0/RefNFP/IE", S("9012345678")},
            {d + "/Ide/NFref/0/RefNFP/modelo", S("4")},
            {d + "/Ide/NFref/0/RefNFP/serie", "1"},
            {d + "/Ide/NFref/0/RefNFP/nNF", "777"},
            {d + "/Ide/NFref/1/refNFe", S("41190598765432000198550010000123001000123006")},
            {d + "/Ide/NFref/1/RefNFP/modelo", S("")},
            {d + "/Ide/tpImp", S("tiRetrato")},
            {d + "/Ide/cDV", "9"},
            {d + "/Ide/tpAmb", S("taProducao")},
            {d + "/Ide/finNFe", S("fnComplementar")},
            {d + "/Ide/indPres", S("pcInternet")},
            {d + "/Ide/verProc", S("ERP 4")},
            {d + "/Emit/CNPJCPF", S("98765432000198")},
            // The declaration, written with single quotes, declares UTF-8 all the same.
            {d + "/Emit/xNome", S("Auto Peças Curitiba")},
            {d + "/Emit/EnderEmit/xLgr", S("Rua XV de Novembro")},
            {d + "/Emit/EnderEmit/nro", S("700")},
            {d + "/Emit/EnderEmit/xBairro", S("Centro")},
            {d + "/Emit/EnderEmit/cMun", "4106902"},
            {d + "/Emit/EnderEmit/xMun", S("Curitiba")},
            {d + "/Emit/EnderEmit/UF", S("PR")},
            {d + "/Emit/EnderEmit/CEP", "80020310"},
            {d + "/Emit/IE", S("9087654321")},
            {d + "/Emit/CRT", S("crtSimplesExcessoReceita")},
            {d + "/Dest/CNPJCPF", S("52998224725")},
            {d + "/Dest/xNome", S("ANA PAULA")},
            {d + "/Dest/indIEDest", S("inContribuinte")},
            {d + "/Dest/Email", S("ana@example.com")},
            {d + "/Total/ICMSTot/vICMSDeson", "12.34"},
            {d + "/Total/ICMSTot/vProd", "1500"},
            // Thousands grouping is no number.
            {d + "/Total/ICMSTot/vNF", "0"},
            {d + "/Det/0/Prod/cProd", S("1")},
            {d + "/Det/0/Prod/nItem", "1"},
            {d + "/Det/0/Prod/xProd", S("FILTRO")},
            {d + "/Det/0/Prod/vProd", "1500"},
            {d + "/Det/0/Prod/IndTot", S("itNaoSomaTotalNFe")},
            {d + "/Det/0/Prod/indEscala", S("ieNenhum")},
        } + Paises(d), // cPais 0 and an empty xPais in enderEmit
        1);
}

TEST(ShowCommand, Layout400NFCeWithoutRecipient)
{
    const std::string d = "/0";
    LerEComparar(
        "nfce-400.xml",
        Campos{
            {d + "/NomeArq", S(Fixture("nfce-400.xml").toStdString())},
            {d + "/Assinado", "true"},
            {d + "/infNFe/ID", S("NFe35230312345678000199650030000099011000000004")},
            {d + "/infNFe/Versao", "4"},
            {d + "/Ide/cUF", "35"},
            {d + "/Ide/cNF", "-2"},
            {d + "/Ide/natOp", S("VENDA AO CONSUMIDOR")},
            {d + "/Ide/indPag", S("ipNenhum")},
            {d + "/Ide/modelo", "65"},
            {d + "/Ide/serie", "3"},
            {d + "/Ide/nNF", "9901"},
            {d + "/Ide/dEmi", S("2023-03-11T16:20:05")},
            {d + "/Ide/dSaiEnt", "null"},
            {d + "/Ide/tpNF", S("tnSaida")},
            {d + "/Ide/idDest", S("doInterna")},
            {d + "/Ide/cMunFG", "3550308"},
            {d + "/Ide/NFref", "[]"},
            {d + "/Ide/tpImp", S("tiNFCe")},
            {d + "/Ide/tpEmis", S("teOffLine")},
            {d + "/Ide/cDV", "4"},
            {d + "/Ide/tpAmb", S("taHomologacao")},
            {d + "/Ide/indFinal", S("cfConsumidorFinal")},
            {d + "/Ide/indPres", S("pcPresencial")},
            {d + "/Ide/verProc", S("PDV 5.2.14")},
            {d + "/Ide/dhCont", S("2023-03-11T16:19:00")},
            {d + "/Ide/xJust", S("SEM CONEXAO COM A INTERNET NO MOMENTO DA VENDA")},
            {d + "/Emit/CNPJCPF", S("12345678000199")},
            {d + "/Emit/xNome", S("MERCADINHO BOA VIZINHANÇA LTDA")},
            {d + "/Emit/EnderEmit/xLgr", S("Rua Augusta")},
            {d + "/Emit/EnderEmit/nro", S("1500")},
            {d + "/Emit/EnderEmit/xBairro", S("Consolação")},
            {d + "/Emit/EnderEmit/cMun", "3550308"},
            {d + "/Emit/EnderEmit/xMun", S("São Paulo")},
            {d + "/Emit/EnderEmit/UF", S("SP")},
            {d + "/Emit/EnderEmit/CEP", "1304001"},
            {d + "/Emit/IE", S("111222333444")},
            {d + "/Emit/CRT", S("crtRegimeNormal")},
            {d + "/Dest/indIEDest", S("inNaoContribuinte")},
            {d + "/autXML", "[]"},
            {d + "/Total/ICMSTot/vBC", "59.9"},
            {d + "/Total/ICMSTot/vICMS", "10.78"},
            {d + "/Total/ICMSTot/vProd", "59.9"},
            {d + "/Total/ICMSTot/vNF", "59.9"},
            {d + "/Det/0/Prod/cProd", S("789")},
            {d + "/Det/0/Prod/nItem", "1"},
            {d + "/Det/0/Prod/xProd", S("AÇAÍ 500ML")},
            {d + "/Det/0/Prod/vProd", "59.9"},
            {d + "/Det/0/Prod/IndTot", S("itNaoSomaTotalNFe")},
            {d + "/Det/0/Prod/indEscala", S("ieNenhum")},
            {d + "/Total/ICMSTot/vTotTrib", "18.25"},
            {d + "/pag/Items/0/indPag", S("ipNenhum")},
            {d + "/pag/Items/0/vPag", "59.9"},
            {d + "/signature/SignatureValue", S("c2ln")},
            // Without its CDATA markers.
            {d + "/infNFeSupl/qrCode",
             S("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35230312345678000199650030000099011000000004|2|2|1|ABC")},
            {d + "/procNFe/tpAmb", S("taHomologacao")},
            {d + "/procNFe/chNFe", S("35230312345678000199650030000099011000000004")},
            {d + "/procNFe/cStat", "100"},
        } + Paises(d),
        1);
}

// Documents with several items, each compared with its data file:
// - nfe-400-itens: items of every kind, numbered 1, 2, 5, 6 and 7 in the file: product
//   specifics, every tax group, the sub-groups that share ICMS codes, IPI's first CST in
//   an entry document, the returned tax, a character outside the ANSI code page;
// - nfce-310-itens: attributes in single quotes, items numbered 1, 3 and 7, CR LF inside
//   infAdProd, the 4.00 product fields present but not read, IPI's first CST in an exit.
TEST(ShowCommand, DocumentsWithItemsMatchTheirDataFiles)
{
    for (const char* nome : {"nfe-400-itens", "nfce-310-itens"}) {
        const std::string xml = std::string(nome) + ".xml";
        const Campos esperados = Esperados(nome);
        ASSERT_GT(esperados.size(), 50u) << nome;
        LerEComparar(xml.c_str(), esperados + Campos{{"/0/NomeArq", S(Fixture(xml.c_str()).toStdString())}}, 1);
    }
}

TEST(ShowCommand, WholeDocumentsWithTheirClosingGroups)
{
    // A 3.10 NFC-e with two pag; a 4.00 NF-e in nfeProc with every closing group.
    for (const char* nome : {"nfce-310-pagamentos", "nfe-400-fechamento"})
        LerEComparar((std::string(nome) + ".xml").c_str(), Esperados(nome), 1);
}

TEST(ShowCommand, PrintsEveryGroupUnderTheModelsNames)
{
    const Execucao r = Mostrar({Fixture("nfe-310.xml")});
    ASSERT_EQ(r.status, 0) << r.erro;
    const Plano p = Achatar(r.saida);
    ASSERT_EQ(p.falha, "");
    const std::string endereco = "xLgr nro xCpl xBairro cMun xMun UF CEP cPais xPais fone";
    const std::string local = "CNPJCPF xLgr nro xCpl xBairro cMun xMun UF";
    const std::pair<std::string, std::string> grupos[] = {
        {"/0", "NomeArq Assinado infNFe Ide Emit Avulsa Dest Retirada Entrega autXML Det Total Transp Cobr pag InfAdic "
                "exporta compra cana signature infNFeSupl procNFe"},
        {"/0/Det", "0"},
        {"/0/Det/0", "Prod Imposto pDevol vIPIDevol infAdProd"},
        {"/0/Det/0/Prod", "cProd nItem cEAN xProd NCM EXTIPI CFOP uCom qCom vUnCom vProd cEANTrib uTrib qTrib "
                          "vUnTrib vFrete vSeg vDesc vOutro IndTot DI xPed nItemPed detExport rastro veicProd med "
                          "arma comb nRECOPI nFCI NVE CEST indEscala CNPJFab cBenef"},
        {"/0/Det/0/Prod/comb", "cProdANP pMixGN descANP pGLP pGNn pGNi vPart CODIF qTemp UFcons CIDE ICMS ICMSInter "
                               "ICMSCons encerrante"},
        {"/0/Det/0/Imposto", "vTotTrib ICMS IPI II PIS PISST COFINS COFINSST ISSQN ICMSUFDest"},
        {"/0/infNFe", "ID Versao"},
        {"/0/Ide", "cUF cNF natOp indPag modelo serie nNF dEmi dSaiEnt hSaiEnt tpNF idDest cMunFG NFref tpImp "
                   "tpEmis cDV tpAmb finNFe indFinal indPres procEmi verProc dhCont xJust"},
        {"/0/Ide/NFref", "0 1"},
        // A reference's groups in the order they are read.
        {"/0/Ide/NFref/0", "refNFe RefNF RefNFP refCTe RefECF"},
        {"/0/Ide/NFref/0/RefNF", "cUF AAMM CNPJ modelo serie nNF"},
        {"/0/Ide/NFref/0/RefNFP", "cUF AAMM CNPJCPF IE modelo serie nNF"},
        {"/0/Ide/NFref/0/RefECF", "modelo nECF nCOO"},
        {"/0/Emit", "CNPJCPF xNome xFant EnderEmit IE IEST IM CNAE CRT"},
        {"/0/Emit/EnderEmit", endereco},
        {"/0/Avulsa", "CNPJ xOrgao matr xAgente fone UF nDAR dEmi vDAR repEmi dPag"},
        {"/0/Dest", "CNPJCPF idEstrangeiro xNome EnderDest indIEDest IE ISUF IM Email"},
        {"/0/Dest/EnderDest", endereco},
        {"/0/Retirada", local},
        {"/0/Entrega", local},
        {"/0/autXML", "0 1"},
        {"/0/autXML/1", "CNPJCPF"},
        {"/0/Total", "ICMSTot ISSQNtot retTrib"},
        {"/0/Total/ICMSTot", "vBC vICMS vICMSDeson vFCPUFDest vICMSUFDest vICMSUFRemet vFCP vBCST vST vFCPST "
                             "vFCPSTRet vProd vFrete vSeg vDesc vII vIPI vIPIDevol vPIS vCOFINS vOutro vNF vTotTrib"},
        {"/0/Total/ISSQNtot", "vServ vBC vISS vPIS vCOFINS dCompet vDeducao vOutro vDescIncond vDescCond vISSRet "
                              "cRegTrib"},
        {"/0/Total/retTrib", "vRetPIS vRetCOFINS vRetCSLL vBCIRRF vIRRF vBCRetPrev vRetPrev"},
        // Transport in reading order: the trailers before the volumes.
        {"/0/Transp", "modFrete vagao balsa Transporta retTransp veicTransp Reboque Vol"},
        {"/0/Transp/Transporta", "CNPJCPF xNome IE xEnder xMun UF"},
        {"/0/Transp/retTransp", "vServ vBCRet pICMSRet vICMSRet CFOP cMunFG"},
        {"/0/Transp/veicTransp", "placa UF RNTC"},
        {"/0/Cobr", "Fat Dup"},
        {"/0/Cobr/Fat", "nFat vOrig vDesc vLiq"},
        {"/0/pag", "vTroco Items"},
        {"/0/InfAdic", "infAdFisco infCpl obsCont obsFisco procRef"},
        {"/0/exporta", "UFembarq xLocEmbarq UFSaidaPais xLocExporta xLocDespacho"},
        {"/0/compra", "xNEmp xPed xCont"},
        {"/0/cana", "safra ref fordia qTotMes qTotAnt qTotGer deduc vFor vTotDed vLiqFor"},
        {"/0/signature", "URI DigestValue SignatureValue X509Certificate"},
        {"/0/infNFeSupl", "qrCode urlChave"},
        {"/0/procNFe", "tpAmb verAplic chNFe dhRecbto nProt digVal cStat xMotivo"},
    };
    for (const auto& [caminho, chaves] : grupos)
        EXPECT_EQ(Chaves(p, caminho), chaves) << caminho;
}

TEST(ShowCommand, AFailingDocumentPrintsWhatWasRead)
{
    const Execucao r = Mostrar({Fixture("data-invalida.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erro, "Invalid argument to date encode.\n");
    const Plano plano = Achatar(r.saida);
    ASSERT_EQ(plano.falha, "") << r.saida;
    // The loading stopped at the second document: the third is not in the set. The
    // first, printed as soon as it was read, names the file; the failing one does not.
    EXPECT_EQ(plano.folhas.count("/2/NomeArq"), 0u);
    Comparar(plano,
             Campos{
                 {"/0/NomeArq", S(Fixture("data-invalida.xml").toStdString())},
                 {"/0/Assinado", "false"},
                 {"/0/infNFe/ID", S("NFe35190512345678000199650010000000011000000015")},
                 {"/0/infNFe/Versao", "4"},
                 {"/0/Ide/cUF", "35"},
                 {"/0/Ide/cNF", "1"},
                 {"/0/Ide/natOp", S("VENDA")},
                 {"/0/Ide/indPag", S("ipNenhum")},
                 {"/0/Ide/modelo", "65"},
                 {"/0/Ide/serie", "1"},
                 {"/0/Ide/nNF", "1"},
                 {"/0/Ide/dEmi", S("2019-05-10T14:33:20")},
                 {"/0/Ide/tpNF", S("tnSaida")},
                 {"/0/Emit/CNPJCPF", S("12345678000199")},
                 {"/0/Emit/xNome", S("LOJA")},
                 {"/0/Emit/EnderEmit/nro", S("SEM NUMERO")},
                 {"/0/Emit/CRT", S("crtRegimeNormal")},
                 {"/0/Dest/indIEDest", S("inNaoContribuinte")},
                 {"/0/Total/ICMSTot/vNF", "10"},
                 // Read up to the malformed dhEmi; the rest keeps the new document's seeds.
                 {"/1/Assinado", "false"},
                 {"/1/infNFe/ID", S("NFe35190512345678000199650010000000021000000020")},
                 {"/1/infNFe/Versao", "4"},
                 {"/1/Ide/cUF", "35"},
                 {"/1/Ide/cNF", "2"},
                 {"/1/Ide/natOp", S("VENDA")},
                 {"/1/Ide/indPag", S("ipNenhum")},
                 {"/1/Ide/modelo", "65"},
                 {"/1/Ide/serie", "1"},
                 {"/1/Ide/nNF", "2"},
                 {"/1/Ide/dEmi", "null"},
                 {"/1/Ide/tpNF", S("tnSaida")},
                 {"/1/Ide/tpAmb", S("taHomologacao")},
                 {"/1/Ide/verProc", S("TalloraNFe")},
                 {"/1/Emit/EnderEmit/nro", S("SEM NUMERO")},
                 {"/1/Emit/CRT", S("crtRegimeNormal")},
                 {"/1/Dest/indIEDest", S("inContribuinte")},
                 {"/1/Total/ICMSTot/vNF", "0"},
             } + Paises("/0") +
                 Paises("/1"));
}

TEST(ShowCommand, FilesWithoutDocumentsAndUsage)
{
    struct Caso {
        QStringList argumentos;
        int status;
        std::string saida, erro;
    } casos[] = {
        {{Fixture("sem-documento.xml")}, 0, "[]\n", ""},
        {{QStringLiteral("--"), Fixture("sem-documento.xml")}, 0, "[]\n", ""},
        {{Fixture("nao-existe.xml")},
         1,
         "[]\n",
         "Cannot open file \"" + Fixture("nao-existe.xml").toStdString() + "\". No such file or directory.\n"},
        {{QStringLiteral(TALLORA_TEST_DATA "/show")},
         1,
         "[]\n",
         "Cannot open file \"" TALLORA_TEST_DATA "/show\". Is a directory.\n"},
        {{}, 2, "", ""},
        {{Fixture("nfe-200.xml"), Fixture("nfe-310.xml")}, 2, "", ""},
        {{QStringLiteral("--json"), Fixture("nfe-200.xml")}, 2, "", ""},
    };
    for (const auto& c : casos) {
        const Execucao r = Mostrar(c.argumentos);
        const std::string rotulo = c.argumentos.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.status, c.status) << rotulo;
        EXPECT_EQ(r.saida, c.saida) << rotulo;
        if (c.status == 2)
            EXPECT_NE(r.erro.find("talloraxml show --help"), std::string::npos) << rotulo << ": " << r.erro;
        else
            EXPECT_EQ(r.erro, c.erro) << rotulo;
    }
    const Execucao ajuda = Mostrar({QStringLiteral("--help")});
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_NE(ajuda.saida.find("Usage: talloraxml show"), std::string::npos) << ajuda.saida;
    EXPECT_EQ(ajuda.erro, "");
}

TEST(ShowCommand, EventAndVoidingFilesPrintTheirOwnModels)
{
    const QString month = QStringLiteral(TALLORA_TEST_DATA "/check-month/");
    const Execucao evento = Mostrar({month + "evento-cancelamento-0003.xml"});
    EXPECT_EQ(evento.status, 0) << evento.erro;
    const auto e = nlohmann::json::parse(evento.saida);
    ASSERT_EQ(e.size(), 1u) << evento.saida;
    EXPECT_EQ(e[0]["Tipo"], "procEventoNFe");
    EXPECT_EQ(e[0]["evento"]["infEvento"]["chNFe"], "35260322222222000191650010000000031100000034");
    EXPECT_EQ(e[0]["evento"]["infEvento"]["tpEvento"], "110111");
    EXPECT_EQ(e[0]["evento"]["infEvento"]["dhEvento"], "2026-03-20T15:00:00");
    EXPECT_EQ(e[0]["evento"]["infEvento"]["detEvento"]["xJust"], "Venda desfeita pelo cliente");
    EXPECT_EQ(e[0]["retEvento"]["infEvento"]["cStat"], 135);
    EXPECT_EQ(e[0]["retEvento"]["infEvento"]["nProt"], "135260000099001");

    const Execucao inutilizacao = Mostrar({month + "inutilizacao-0004-0005.xml"});
    EXPECT_EQ(inutilizacao.status, 0) << inutilizacao.erro;
    const auto i = nlohmann::json::parse(inutilizacao.saida);
    ASSERT_EQ(i.size(), 1u) << inutilizacao.saida;
    EXPECT_EQ(i[0]["Tipo"], "ProcInutNFe");
    EXPECT_EQ(i[0]["inutNFe"]["infInut"]["xJust"], "Falha no sistema do caixa");
    EXPECT_EQ(i[0]["retInutNFe"]["infInut"]["cStat"], 102);
    EXPECT_EQ(i[0]["retInutNFe"]["infInut"]["modelo"], 65);
    EXPECT_EQ(i[0]["retInutNFe"]["infInut"]["nNFIni"], 4);
    EXPECT_EQ(i[0]["retInutNFe"]["infInut"]["nNFFin"], 5);

    // A cut-off event is no model: nothing is printed, as for a file without documents.
    const Execucao cortado = Mostrar({month + "evento-cortado.xml"});
    EXPECT_EQ(cortado.status, 0);
    EXPECT_EQ(cortado.saida, "[]\n");
}

TEST(ModelJson, WritesAmountsDoublesAndDatesExactly)
{
    struct Moeda {
        std::int64_t contagem;
        const char* texto;
    } moedas[] = {
        {12345600, "1234.56"},
        {99999999999999902, "9999999999999.9902"},
        {0, "0"},
        {-1, "-0.0001"},
        {-50000, "-5"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto& m : moedas)
        EXPECT_EQ(JsonCurrency(Currency::DeContagem(m.contagem)), m.texto);

    struct Real {
        double valor;
        const char* texto;
    } reais[] = {
        {4.0, "4"},
        {3.1, "3.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {-0.0, "-0"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& r : reais) {
        const std::string texto = JsonDouble(r.valor);
        EXPECT_EQ(texto, r.texto);
        if (std::isfinite(r.valor)) {
            double lido = 0;
            std::from_chars(texto.data(), texto.data() + texto.size(), lido);
            EXPECT_EQ(lido, r.valor) << texto;
        }
    }

    struct Data {
        TDateTime valor;
        const char* texto;
    } datas[] = {
        {0, "null"},
        {EncodeDate(2019, 5, 10) + EncodeTime(14, 33, 20, 0), "\"2019-05-10T14:33:20\""},
        {EncodeTime(8, 15, 0, 0), "\"1899-12-30T08:15:00\""},
        {EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0), "\"9999-12-31T23:59:59\""},
        {EncodeDate(1, 1, 1), "\"0001-01-01T00:00:00\""},
    };
    for (const auto& d : datas)
        EXPECT_EQ(JsonDateTime(d.valor), d.texto);

    // A text that is no valid UTF-8 is replaced, never raised; control characters escaped.
    EXPECT_EQ(JsonString(std::string("a\xFF\"\n\x01")), "\"a\xEF\xBF\xBD\\\"\\n\\u0001\"");
    EXPECT_EQ(JsonString(ParaUtf8(u"\xD800\u00E9")), "\"\xEF\xBF\xBD\xC3\xA9\"");
}

namespace {

// Writes a tree through the writer, as the model's walk would.
void Escrever(const nlohmann::ordered_json& valor, std::string_view nome, JsonWriter& w)
{
    switch (valor.type()) {
    case nlohmann::ordered_json::value_t::object:
        w.InicioObjeto(nome);
        for (auto it = valor.begin(); it != valor.end(); ++it)
            Escrever(it.value(), it.key(), w);
        w.FimObjeto();
        return;
    case nlohmann::ordered_json::value_t::array:
        w.InicioLista(nome);
        for (const auto& item : valor)
            Escrever(item, {}, w);
        w.FimLista();
        return;
    case nlohmann::ordered_json::value_t::boolean:
        w.ValorLogico(nome, valor.get<bool>());
        return;
    case nlohmann::ordered_json::value_t::string:
        w.ValorTexto(nome, DeUtf8(valor.get<std::string>()));
        return;
    case nlohmann::ordered_json::value_t::null:
        w.ValorData(nome, 0);
        return;
    default:
        w.ValorInteiro(nome, valor.get<std::int64_t>());
        return;
    }
}

} // namespace

TEST(ModelJson, LaysOutTheTreeAsTheLibraryDoes)
{
    const auto arvore = nlohmann::ordered_json::parse(
        R"({"b":{},"a":[],"c":[1,"x",{"d":true,"e":null,"f":[[],{}]}],"g":{"h":-7}})");
    for (int recuo : {2, -1, 4}) {
        std::string texto;
        JsonWriter escritor(texto, recuo);
        Escrever(arvore, {}, escritor);
        EXPECT_EQ(texto, arvore.dump(recuo));
    }
}
