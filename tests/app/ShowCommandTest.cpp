// `talloraxml show` end to end: the built executable reads whole documents of every
// layout and its JSON is compared field by field with values worked out by hand.
#include "ProgramRun.h"
#include "TestFolder.h"
#include "app/cli/ModelJson.h"
#include "util/Numeros.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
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

// Whole documents of every layout, each compared with its data file
// (tests/data/show/NAME.expected, worked out by hand):
// - nfe-200: a 2.00 NF-e with references, a separate issuer's group (avulsa) and a recipient;
// - nfe-310: a 3.10 NF-e in nfeProc, signed, with amounts at the edge of a double;
// - nfce-310: two 3.10 NFC-e in one file, the second without enderEmit, dest and indPag;
// - nfe-400 and nfce-400: 4.00 documents, the NFC-e without a recipient;
// - nfe-400-itens: items of every kind, numbered 1, 2, 5, 6 and 7 in the file: product
//   specifics, every tax group, the sub-groups that share ICMS codes, IPI's first CST in
//   an entry document, the returned tax, a character outside the ANSI code page;
// - nfce-310-itens: attributes in single quotes, items numbered 1, 3 and 7, CR LF inside
//   infAdProd, the 4.00 product fields present but not read, IPI's first CST in an exit;
// - nfce-310-pagamentos: a 3.10 NFC-e with two pag;
// - nfe-400-fechamento: a 4.00 NF-e in nfeProc with every closing group.
TEST(ShowCommand, DocumentsMatchTheirDataFiles)
{
    const struct {
        const char* nome;
        std::size_t documentos;
        std::size_t campos;  // at least: a data file cut short fails here
    } casos[] = {
        {"nfe-200", 1, 50},        {"nfe-310", 1, 50},          {"nfce-310", 2, 50},
        {"nfe-400", 1, 50},        {"nfce-400", 1, 50},         {"nfe-400-itens", 1, 50},
        {"nfce-310-itens", 1, 50}, {"nfce-310-pagamentos", 1, 30}, {"nfe-400-fechamento", 1, 30},
    };
    for (const auto& c : casos) {
        const Campos esperados = Esperados(c.nome);
        ASSERT_GT(esperados.size(), c.campos) << c.nome;
        LerEComparar((std::string(c.nome) + ".xml").c_str(), esperados, c.documentos);
    }
}

// The plain engine (TALLORA_READER=plain), which scans the text at every search, prints
// exactly what the structured engine prints, failures included, for every fixture of show
// and every garbled file.
TEST(ShowCommand, ThePlainEnginePrintsWhatTheStructuredOnePrints)
{
    QProcessEnvironment plano;
    plano.insert(QStringLiteral("TALLORA_READER"), QStringLiteral("plain"));
    std::size_t comparados = 0;
    // The month's fixtures hold the files of events and voidings, good, cut short and
    // with a bad key, beside documents.
    for (const char* pasta : {"/show/", "/garbled/", "/check-month/"}) {
        const QDir dir(QStringLiteral(TALLORA_TEST_DATA) + QString::fromUtf8(pasta));
        for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
            const QStringList argumentos{QStringLiteral("show"), dir.filePath(nome)};
            const auto estruturado = tallora::testing::RunTalloraxml(argumentos);
            const auto simples = tallora::testing::RunTalloraxml(argumentos, plano);
            ASSERT_NE(estruturado.status, -1) << nome.toStdString();
            EXPECT_EQ(estruturado.status, simples.status) << nome.toStdString();
            EXPECT_EQ(estruturado.out, simples.out) << nome.toStdString();
            EXPECT_EQ(estruturado.err, simples.err) << nome.toStdString();
            ++comparados;
        }
    }
    EXPECT_GT(comparados, 75u);
}

// Markup is only the document's own: a value's escaped markup, a CDATA section, a
// comment or a commented-out document cannot forge the total or hide the items, and the
// references of values decode as they always did (a decimal one stays as written). Each
// fixture's data file lists every field it prints; the total, the product's name and
// the count of documents are stated here as well.
TEST(ShowCommand, OnlyTheDocumentsOwnMarkupIsRead)
{
    struct Caso {
        const char* nome;
        const char* vNF;
        const char* xProd;
    } casos[] = {
        {"forjado-referencias", "10",
         "CAIXA </xProd></prod></det><total><ICMSTot><vNF>99999.99</vNF></ICMSTot></total> &#60;vNF&#62;7&#60;/vNF&#62; "
         "<vNF>8</vNF> <vNF>9</vNF>"},
        {"forjado-cdata", "10",
         "CAIXA </xProd></prod></det><total><ICMSTot><vNF>88888.88</vNF></ICMSTot></total> & </NFe></nfeProc>"},
        {"forjado-comentario", "10", "CAIXA"},
        {"forjado-nfe-comentada", "10", "CAIXA"},
        {"referencias-nos-valores", "10", "P&B caf&#233; caf\u00E9 \u00E9 \u00C7\u00E3o &"},
    };
    for (const auto& c : casos) {
        const std::string xml = std::string(c.nome) + ".xml";
        const Campos esperados = Esperados(c.nome);
        LerEComparar(xml.c_str(), esperados, 1);
        const auto campo = [&](const std::string& caminho) {
            for (const auto& [k, v] : esperados)
                if (k == caminho)
                    return v;
            return std::string("(not listed)");
        };
        EXPECT_EQ(campo("/0/Total/ICMSTot/vNF"), c.vNF) << c.nome;
        EXPECT_EQ(campo("/0/Det/0/Prod/xProd"), S(c.xProd)) << c.nome;
    }
}

// A 4.00 NF-e in nfeProc with the consumption-tax reform's groups: IS and IBSCBS in the
// items, ISTot, IBSCBSTot and vNFTot in the totals, and the new fields of ide, prod and det.
TEST(ShowCommand, ReformGroupsOfLayout400)
{
    LerEComparar("nfe-400-reforma.xml", Esperados("nfe-400-reforma"), 1);
}

// The same document as layout 3.10 reads as before the reform: every field the reform added
// keeps its untouched value, and every other field reads as in 4.00.
TEST(ShowCommand, ReformGroupsAreNotReadBelowLayout400)
{
    QFile original(Fixture("nfe-400-reforma.xml"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray texto = original.readAll();
    ASSERT_EQ(texto.count("versao=\"4.00\""), 3);
    texto.replace("versao=\"4.00\"", "versao=\"3.10\"");
    tallora::testing::TestFolder pasta;
    pasta.Write(QStringLiteral("nfe-310-reforma.xml"), texto);
    const QString arquivo = pasta.Path() + QStringLiteral("/nfe-310-reforma.xml");

    const std::string daReforma[] = {"/dPrevEntrega", "/cMunFGIBS", "/gCompraGov/", "/gPagAntecipado/",
                                     "/tpCredPresIBSZFM", "/indBemMovelUsado", "/Imposto/IS/", "/Imposto/IBSCBS/",
                                     "/vItem", "/DFeReferenciado/", "/ISTot/", "/IBSCBSTot/", "/vNFTot",
                                     "/agropecuario/"};
    Campos esperados;
    std::size_t deixados = 0;
    for (auto [caminho, valor] : Esperados("nfe-400-reforma")) {
        bool reforma = false;
        for (const std::string& parte : daReforma)
            reforma = reforma || caminho.find(parte) != std::string::npos;
        if (reforma) {
            ++deixados;
            continue;
        }
        if (caminho == "/0/NomeArq")
            valor = S(arquivo.toStdString());
        else if (caminho == "/0/infNFe/Versao")
            valor = "3.1";
        esperados.emplace_back(caminho, valor);
    }
    EXPECT_GT(deixados, 60u);

    const Execucao r = Mostrar({arquivo});
    ASSERT_EQ(r.status, 0) << r.erro;
    const Plano plano = Achatar(r.saida);
    ASSERT_EQ(plano.falha, "") << r.saida;
    Comparar(plano, esperados);
}

// Every group show prints for nfe-310.xml, with its members in the order printed: the
// names and the order the model's declarations give them (a reference's groups in the
// order they are read, the transport's trailers before its volumes). The list is kept in
// tests/data/show/group-names.txt, so a change to the declarations shows in that file's
// diff; scripts/update-expected.sh writes it anew (TALLORA_UPDATE_EXPECTED=1).
TEST(ShowCommand, PrintsEveryGroupUnderTheModelsNames)
{
    const Execucao r = Mostrar({Fixture("nfe-310.xml")});
    ASSERT_EQ(r.status, 0) << r.erro;
    const Plano p = Achatar(r.saida);
    ASSERT_EQ(p.falha, "");
    // Every object and list of the first document that has members, as "PATH: NAMES".
    std::string grupos =
        "# Every group `talloraxml show` prints for tests/data/show/nfe-310.xml and its members,\n"
        "# in order: PATH: NAMES. Written by scripts/update-expected.sh; review it in the diff.\n";
    std::set<std::string> vistos;
    for (const std::string& caminho : p.ordem) {
        const std::string pai = caminho.substr(0, caminho.rfind('/'));
        if (pai.rfind("/0", 0) == 0 && vistos.insert(pai).second)
            grupos += pai + ": " + Chaves(p, pai) + "\n";
    }
    const std::string arquivo = TALLORA_TEST_DATA "/show/group-names.txt";
    if (!qEnvironmentVariableIsEmpty("TALLORA_UPDATE_EXPECTED")) {
        std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << grupos;
        GTEST_SKIP() << "wrote " << arquivo;
    }
    std::ifstream entrada(arquivo, std::ios::binary);
    ASSERT_TRUE(entrada) << arquivo;
    const std::string esperado((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    EXPECT_EQ(grupos, esperado) << "the groups changed: run scripts/update-expected.sh and review the diff";
    // The list holds the groups of every part of the document.
    for (const char* grupo : {"/0/Det/0/Prod/comb", "/0/Ide/NFref/0/RefECF", "/0/Transp/veicTransp", "/0/procNFe"})
        EXPECT_NE(grupos.find(std::string("\n") + grupo + ": "), std::string::npos) << grupo;
}

TEST(ShowCommand, AFailingDocumentPrintsWhatWasRead)
{
    const Execucao r = Mostrar({Fixture("data-invalida.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erro, "dhEmi: '2019-02-30T10:00:00-03:00' n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida.\n");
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
         "Cannot open file \"" + Fixture("nao-existe.xml").toStdString() + "\". " +
             tallora::testing::SystemErrorText(ENOENT) + ".\n"},
        {{QStringLiteral(TALLORA_TEST_DATA "/show")},
         1,
         "[]\n",
         "Cannot open file \"" TALLORA_TEST_DATA "/show\". " + tallora::testing::SystemErrorText(EISDIR) + ".\n"},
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
        w.BeginObject(nome);
        for (auto it = valor.begin(); it != valor.end(); ++it)
            Escrever(it.value(), it.key(), w);
        w.EndObject();
        return;
    case nlohmann::ordered_json::value_t::array:
        w.BeginList(nome);
        for (const auto& item : valor)
            Escrever(item, {}, w);
        w.EndList();
        return;
    case nlohmann::ordered_json::value_t::boolean:
        w.Bool(nome, valor.get<bool>());
        return;
    case nlohmann::ordered_json::value_t::string:
        w.String(nome, std::string_view(valor.get_ref<const std::string&>()));
        return;
    case nlohmann::ordered_json::value_t::null:
        w.DateTime(nome, 0);
        return;
    default:
        w.Integer(nome, valor.get<std::int64_t>());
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
