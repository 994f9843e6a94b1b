// items_bench [RUNS]
//
// How the reading of one document grows with its number of items: documents of 1,000
// and 10,000 items (each with prod, and imposto with ICMS, PIS and COFINS, as the
// corpus writes them) are read by the document reader, and, side by side in the same
// run, parsed completely by pugixml. Prints the best time of RUNS runs (default 5) of
// each and the growth read(10,000) / read(1,000): target at most 12, ten times the
// items costing about ten times the time. Exit status 1 when a document does not read
// its items back, or, with --strict, when the target is missed.

#include "model/NFeR.h"
#include "util/Texto.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Relogio = std::chrono::steady_clock;

const char* const kProdutos[][3] = {
    {"1001", "ARROZ BRANCO TIPO 1 5KG", "10063021"},
    {"1002", "FEIJ\xC3\x83O CARIOCA TIPO 1 1KG", "07133399"},
    {"1004", "CAF\xC3\x89 TORRADO E MO\xC3\x8D" "DO 500G", "09012100"},
    {"2010", "DETERGENTE L\xC3\x8DQUIDO 500ML", "34022000"},
};

std::string Valor(long centavos)
{
    char b[32];
    std::snprintf(b, sizeof b, "%ld.%02ld", centavos / 100, centavos % 100);
    return b;
}

// One NF-e of layout 4.00 with `itens` items, in UTF-8.
std::string Documento(int itens)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                    "<infNFe versao=\"4.00\" Id=\"NFe35190512345678000199550010000012341000012345\"><ide><cUF>35</cUF>"
                    "<mod>55</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2019-05-02T10:00:00-03:00</dhEmi>"
                    "<tpNF>1</tpNF></ide><emit><CNPJ>12345678000199</CNPJ><xNome>LOJA</xNome><CRT>3</CRT></emit>";
    long total = 0;
    for (int n = 1; n <= itens; ++n) {
        const auto& p = kProdutos[n % 4];
        const long preco = 299 + (n * 37) % 5000, icms = preco * 18 / 100;
        const long pis = preco * 165 / 10000, cofins = preco * 760 / 10000;
        total += preco;
        x += "<det nItem=\"" + std::to_string(n) + "\"><prod><cProd>" + p[0] + "</cProd><cEAN>7891234567895</cEAN>"
             "<xProd>" + p[1] + "</xProd><NCM>" + p[2] + "</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
             "<qCom>1.0000</qCom><vUnCom>" + Valor(preco) + "</vUnCom><vProd>" + Valor(preco) + "</vProd>"
             "<cEANTrib>7891234567895</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>" + Valor(preco) +
             "</vUnTrib><indTot>1</indTot></prod><imposto><vTotTrib>" + Valor(icms + pis + cofins) +
             "</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>" + Valor(preco) +
             "</vBC><pICMS>18.00</pICMS><vICMS>" + Valor(icms) + "</vICMS></ICMS00></ICMS><PIS><PISAliq>"
             "<CST>01</CST><vBC>" + Valor(preco) + "</vBC><pPIS>1.65</pPIS><vPIS>" + Valor(pis) +
             "</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>" + Valor(preco) +
             "</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>" + Valor(cofins) + "</vCOFINS></COFINSAliq></COFINS>"
             "</imposto></det>\n";
    }
    x += "<total><ICMSTot><vProd>" + Valor(total) + "</vProd><vNF>" + Valor(total) +
         "</vNF></ICMSTot></total></infNFe></NFe>";
    return x;
}

// The best of `runs` timings of `f`, in seconds.
double Melhor(int runs, const std::function<void()>& f)
{
    double melhor = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto inicio = Relogio::now();
        f();
        melhor = std::min(melhor, std::chrono::duration<double>(Relogio::now() - inicio).count());
    }
    return melhor;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--strict") == 0)
            strict = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    const int tamanhos[] = {1000, 10000};
    double leitura[2] = {0, 0};
    std::printf("   items  doc size   read (best of %d)  pugixml parse   read / parse\n", runs);
    for (int k = 0; k < 2; ++k) {
        const std::string utf8 = Documento(tamanhos[k]);
        const tallora::Texto texto = tallora::DeUtf8(utf8);
        std::size_t lidos = 0;
        leitura[k] = Melhor(runs, [&] {
            tallora::TNFe nfe;
            tallora::TNFeR leitor(nfe);
            leitor.Leitor().Arquivo(texto);
            leitor.LerXml();
            lidos = nfe.Det.Count();
        });
        if (lidos != std::size_t(tamanhos[k])) {
            std::fprintf(stderr, "read %zu items of %d\n", lidos, tamanhos[k]);
            return 1;
        }
        const double parse = Melhor(runs, [&] {
            pugi::xml_document doc;
            if (!doc.load_buffer(utf8.data(), utf8.size()))
                std::abort();
        });
        std::printf("%8d  %6.1f MB  %14.1f ms  %10.1f ms  %11.1f\n", tamanhos[k], double(utf8.size()) / 1e6,
                    leitura[k] * 1e3, parse * 1e3, leitura[k] / parse);
    }
    const double crescimento = leitura[1] / leitura[0];
    std::printf("growth read(10,000) / read(1,000): %.2f; target at most 12 -> %s\n", crescimento,
                crescimento <= 12 ? "met" : "MISSED");
    return strict && crescimento > 12 ? 1 : 0;
}
