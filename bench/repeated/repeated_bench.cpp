// Times the reading of one document whose repeated group holds n occurrences, for
// n = 1,000 and n = 10,000, for every repeated group of the closing groups (and the
// parties' autXML), and prints how the time grows from 1,000 to 10,000: about 10 when
// reading is linear in the count, about 100 when each occurrence is searched from the
// start of the text. The target is at most 12.
//
//   repeated_bench [--runs R] [--groups dup,vol,...]
//
// Each time is the median of R reads (default 11; processor time of the thread) of the
// whole document through TNFeR, the way the document set reads it, into a fresh TNFe.
// Two times per size, taking turns:
// - the whole document;
// - the yardstick: the same document, byte for byte the same size, with the repeated
//   element renamed so that nothing finds it (dup becomes dUp).
// The list's own cost is their difference; the target applies to it. The whole
// document's growth is printed too: it also holds the look-ups of every other group,
// each a scan of the whole text, which costs more per byte once the text no longer fits
// in the processor's cache.
#include "model/NFeR.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <ctime>
#include <tuple>
#include <utility>
#include <vector>

using namespace tallora;

namespace {

struct Repetido {
    const char* nome;
    const char* tag;
    // The document's groups with n occurrences.
    std::function<std::string(int)> corpo;
    // How many occurrences the model holds after the read.
    std::function<std::size_t(const TNFe&)> lidos;
    const char* versao = "4.00";
};

std::string Repetir(int n, const std::function<std::string(int)>& um)
{
    std::string r;
    for (int i = 1; i <= n; ++i)
        r += um(i);
    return r;
}

std::string N(int i) { return std::to_string(i); }

// The element renamed so that no look-up finds it: its second letter in upper case.
std::string Renomear(std::string texto, const std::string& tag)
{
    std::string outro = tag;
    outro[1] = char(std::toupper(static_cast<unsigned char>(outro[1])));
    for (const char* prefixo : {"<", "</"}) {
        const std::string de = prefixo + tag, para = prefixo + outro;
        for (std::size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
            texto.replace(p, de.size(), para);
    }
    return texto;
}

const std::vector<Repetido>& Grupos()
{
    static const std::vector<Repetido> grupos = {
        {"dup", "dup",
         [](int n) {
             return "<cobr><fat><nFat>1</nFat></fat>" + Repetir(n, [](int i) {
                        return "<dup><nDup>" + N(i) + "</nDup><dVenc>2024-01-15</dVenc><vDup>10.00</vDup></dup>";
                    }) + "</cobr>";
         },
         [](const TNFe& nfe) { return nfe.Cobr.Dup.Count(); }},
        {"vol", "vol",
         [](int n) {
             return "<transp><modFrete>0</modFrete>" + Repetir(n, [](int i) {
                        return "<vol><qVol>1</qVol><esp>CAIXA</esp><nVol>" + N(i) +
                               "</nVol><pesoL>1.500</pesoL><pesoB>1.700</pesoB></vol>";
                    }) + "</transp>";
         },
         [](const TNFe& nfe) { return nfe.Transp.Vol.Count(); }},
        {"lacres", "lacres",
         [](int n) {
             return "<transp><vol><qVol>1</qVol>" +
                    Repetir(n, [](int i) { return "<lacres><nLacre>L" + N(i) + "</nLacre></lacres>"; }) +
                    "</vol></transp>";
         },
         [](const TNFe& nfe) { return nfe.Transp.Vol.Count() ? nfe.Transp.Vol.Items(0).Lacres.Count() : 0; }},
        {"reboque", "reboque",
         [](int n) {
             return "<transp>" + Repetir(n, [](int i) {
                        return "<reboque><placa>ABC" + N(i) + "</placa><UF>SP</UF></reboque>";
                    }) + "</transp>";
         },
         [](const TNFe& nfe) { return nfe.Transp.Reboque.Count(); }},
        {"detPag", "detPag",
         [](int n) {
             return "<pag>" + Repetir(n, [](int i) {
                        return "<detPag><tPag>03</tPag><vPag>" + N(i) +
                               ".00</vPag><card><tpIntegra>1</tpIntegra><tBand>02</tBand></card></detPag>";
                    }) + "<vTroco>0.50</vTroco></pag>";
         },
         [](const TNFe& nfe) { return nfe.pag.Count(); }},
        {"pag (3.10)", "pag",
         [](int n) {
             return Repetir(n, [](int i) { return "<pag><tPag>01</tPag><vPag>" + N(i) + ".00</vPag></pag>"; });
         },
         [](const TNFe& nfe) { return nfe.pag.Count(); }, "3.10"},
        {"obsCont", "obsCont",
         [](int n) {
             return "<infAdic>" + Repetir(n, [](int i) {
                        return "<obsCont xCampo=\"C" + N(i) + "\"><xTexto>T</xTexto></obsCont>";
                    }) + "</infAdic>";
         },
         [](const TNFe& nfe) { return nfe.InfAdic.obsCont.Count(); }},
        {"obsFisco", "obsFisco",
         [](int n) {
             return "<infAdic>" + Repetir(n, [](int i) {
                        return "<obsFisco xCampo=\"F" + N(i) + "\"><xTexto>T</xTexto></obsFisco>";
                    }) + "</infAdic>";
         },
         [](const TNFe& nfe) { return nfe.InfAdic.obsFisco.Count(); }},
        {"procRef", "procRef",
         [](int n) {
             return "<infAdic>" + Repetir(n, [](int i) {
                        return "<procRef><nProc>" + N(i) + "</nProc><indProc>9</indProc></procRef>";
                    }) + "</infAdic>";
         },
         [](const TNFe& nfe) { return nfe.InfAdic.procRef.Count(); }},
        {"forDia", "forDia",
         [](int n) {
             return "<cana><safra>2023/2024</safra>" + Repetir(n, [](int i) {
                        return "<forDia dia=\"" + N(i % 31 + 1) + "\"><qtde>1.2345678901</qtde></forDia>";
                    }) + "</cana>";
         },
         [](const TNFe& nfe) { return nfe.cana.fordia.Count(); }},
        {"deduc", "deduc",
         [](int n) {
             return "<cana>" + Repetir(n, [](int i) {
                        return "<deduc><xDed>D" + N(i) + "</xDed><vDed>1.00</vDed></deduc>";
                    }) + "</cana>";
         },
         [](const TNFe& nfe) { return nfe.cana.deduc.Count(); }},
        {"autXML", "autXML",
         [](int n) {
             return Repetir(n, [](int i) { return "<autXML><CPF>" + N(10000000000 + i) + "</CPF></autXML>"; });
         },
         [](const TNFe& nfe) { return nfe.autXML.Count(); }},
    };
    return grupos;
}

Texto Documento(const Repetido& g, int n, bool lido)
{
    const std::string corpo = lido ? g.corpo(n) : Renomear(g.corpo(n), g.tag);
    const std::string texto =
        std::string("<nfeProc><NFe><infNFe versao=\"") + g.versao +
        "\" Id=\"NFe35240112345678000199550010000012341000012345\"><ide><nNF>1234</nNF></ide>"
        "<emit><CNPJ>12345678000199</CNPJ></emit><det nItem=\"1\"><prod><vProd>10.00</vProd></prod></det>"
        "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>" +
        corpo + "</infNFe></NFe><protNFe><infProt><cStat>100</cStat></infProt></protNFe></nfeProc>";
    return DeUtf8(texto);
}

// The processor time of this thread, in seconds: other load on a shared machine
// disturbs it less than the wall clock.
double TempoDeProcessador()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One read of the whole document into a fresh TNFe, timed; the count read is checked.
double Ler(const Repetido& g, const Texto& texto, std::size_t esperados)
{
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor().Arquivo(texto);
    const double inicio = TempoDeProcessador();
    leitor.LerXml();
    const double tempo = TempoDeProcessador() - inicio;
    if (g.lidos(nfe) != esperados) {
        std::fprintf(stderr, "%s: read %zu of %zu\n", g.nome, g.lidos(nfe), esperados);
        std::exit(1);
    }
    return tempo;
}

// The medians of `runs` reads of the document and of its yardstick, taking turns.
std::pair<double, double> Medir(const Repetido& g, int n, int runs)
{
    const Texto texto = Documento(g, n, true), base = Documento(g, n, false);
    std::vector<double> tempos, tempoBase;
    for (int r = 0; r < runs; ++r) {
        tempos.push_back(Ler(g, texto, std::size_t(n)));
        tempoBase.push_back(Ler(g, base, 0));
    }
    return {Mediana(tempos), Mediana(tempoBase)};
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 11;
    std::string escolhidos;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--groups") && i + 1 < argc)
            escolhidos = std::string(",") + argv[++i] + ",";
        else {
            std::fprintf(stderr, "usage: repeated_bench [--runs R] [--groups dup,vol,...]\n");
            return 2;
        }
    }
    constexpr double alvo = 12;
    bool dentro = true;
    std::printf("processor times in ms, medians of %d reads\n", runs);
    std::printf("%-11s | %9s %9s %9s | %9s %9s %9s | %7s %7s\n", "", "whole", "yardstick", "list", "whole",
                "yardstick", "list", "growth", "growth");
    std::printf("%-11s | %29s | %29s | %7s %7s\n", "group", "1,000", "10,000", "whole", "list");
    for (const Repetido& g : Grupos()) {
        if (!escolhidos.empty() && escolhidos.find("," + std::string(g.nome) + ",") == std::string::npos)
            continue;
        double todo[2], base[2];
        const int tamanhos[2] = {1000, 10000};
        for (int t = 0; t < 2; ++t)
            std::tie(todo[t], base[t]) = Medir(g, tamanhos[t], runs);
        const double lista[2] = {todo[0] - base[0], todo[1] - base[1]};
        const double crescimento = lista[1] / lista[0];
        const bool ok = lista[0] > 0 && crescimento <= alvo;
        dentro = dentro && ok;
        std::printf("%-11s | %9.3f %9.3f %9.3f | %9.3f %9.3f %9.3f | %7.2f %7.2f%s\n", g.nome, todo[0] * 1e3,
                    base[0] * 1e3, lista[0] * 1e3, todo[1] * 1e3, base[1] * 1e3, lista[1] * 1e3, todo[1] / todo[0],
                    crescimento, ok ? "" : "  over the target");
    }
    std::printf("target: the list's growth at most %.0f for every group: %s\n", alvo, dentro ? "met" : "MISSED");
    return dentro ? 0 : 1;
}
