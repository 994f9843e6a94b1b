// The walk of a repeated element must find exactly what the tag reader finds when asked
// for the k-th occurrence, on sound and on garbled texts, and keep to the group it began
// in while the items it hands out are read.
#include "util/Leitor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tallora;

namespace {

// The names the structured engine knows; the walk reads a regular text through the
// structure of its tags, any other text by plain scans.
const TDicionarioTags& Nomes()
{
    static const TDicionarioTags nomes({u"dup", u"cobr", u"n", u"outro", u"dupla"});
    return nomes;
}

// The occurrences inside the group `pai` (the whole text when empty), as the k-th
// look-ups of the plain engine give them and as the walk of either engine gives them.
std::vector<Texto> PorItem(const Texto& texto, TextoView tag, TextoView pai = {})
{
    TLeitor leitor;
    leitor.Arquivo(texto);
    const int nivel = pai.empty() ? 1 : 2;
    std::vector<Texto> r;
    for (int k = 1; k < 200; ++k) {
        if (!pai.empty())
            leitor.rExtrai(1, pai);
        Texto item = leitor.rExtrai(nivel, tag, {}, k);
        if (item.empty())
            break;
        r.push_back(std::move(item));
    }
    return r;
}

std::vector<Texto> PorPercurso(const Texto& texto, TextoView tag, TextoView pai = {},
                               const TDicionarioTags& dicionario = TDicionarioTags::Vazio())
{
    TLeitor leitor;
    leitor.Dicionario(dicionario);
    leitor.Arquivo(texto);
    const int nivel = pai.empty() ? 1 : 2;
    if (!pai.empty())
        leitor.rExtrai(1, pai);
    TLeitor::TPercurso percurso;
    std::vector<Texto> r;
    for (int k = 1; k < 200; ++k) {
        Texto item = leitor.rExtraiSeguinte(nivel, tag, percurso);
        if (item.empty())
            break;
        r.push_back(std::move(item));
        // Reading an item may extract groups at any level, the group above included.
        leitor.rExtrai(1, u"outro");
        leitor.rExtrai(nivel + 1, u"n");
    }
    return r;
}

} // namespace

TEST(PercursoDeOcorrencias, FindsWhatTheKthLookUpFinds)
{
    // Groups within one another that hold more elements than a tag's record counts.
    Texto muitos = u"<cobr><dup><n>1</n></dup><dup><outro>";
    for (int i = 0; i < 70000; ++i)
        muitos += u"<n>2</n>";
    muitos += u"</outro></dup><dup><n>3</n></dup></cobr><dup>4</dup>";
    const Texto casos[] = {
        muitos,
        u"<cobr><dup><n>1</n></dup> <dup><n>2</n></dup><dup><n>3</n></dup></cobr>",
        u"<dup>a</dup><x/><dup id=\"2\">b</dup>",
        // Closings with a prefix, a closing without its opening, no closing at all.
        u"<dup>a</dup:x><dup>b</dup>",
        u"</dup><dup>a</dup><dup>b",
        u"<dup><dup><dup>",
        u"<dup:x>a</dup:x><dup:x>b</dup:x>",
        u"<dupla>a</dupla><dup>b</dup>",
        u"",
        u"</dup></dup></dup>",
        u"<dup> </dup><dup></dup>",
        // Regular texts, read through their structure: elements between the items and
        // inside them, and an item that the group above does not hold.
        u"<cobr><dup><n>1</n></dup><outro><dup a=\"1\">2</dup></outro><n/><dup/><dup>3</dup></cobr><dup>4</dup>",
        u"<dupla><dup>a</dup></dupla><cobr><dupla/><dup>b</dup><dupla>c</dupla></cobr>",
    };
    for (const Texto& texto : casos)
        for (const TDicionarioTags* dicionario : {&TDicionarioTags::Vazio(), &Nomes()}) {
            EXPECT_EQ(PorPercurso(texto, u"dup", {}, *dicionario), PorItem(texto, u"dup")) << ParaUtf8(texto);
            EXPECT_EQ(PorPercurso(texto, u"dup", u"cobr", *dicionario), PorItem(texto, u"dup", u"cobr"))
                << ParaUtf8(texto);
        }
}

TEST(PercursoDeOcorrencias, FindsWhatTheKthLookUpFindsOnRandomTexts)
{
    const TextoView pecas[] = {u"<dup>", u"</dup>", u"<dup ", u"</dup:", u"<dup:", u"x", u"<", u">", u"/", u"d",
                               u"up>", u"<dupla>", u"</dupla>", u" ", u"<cobr>", u"</cobr>", u"<outro>", u"<n>"};
    std::mt19937 gerador(12);
    for (int caso = 0; caso < 3000; ++caso) {
        Texto texto;
        const int n = int(gerador() % 24);
        for (int i = 0; i < n; ++i)
            texto += pecas[gerador() % std::size(pecas)];
        for (const TDicionarioTags* dicionario : {&TDicionarioTags::Vazio(), &Nomes()}) {
            ASSERT_EQ(PorPercurso(texto, u"dup", {}, *dicionario), PorItem(texto, u"dup")) << ParaUtf8(texto);
            ASSERT_EQ(PorPercurso(texto, u"dup", u"cobr", *dicionario), PorItem(texto, u"dup", u"cobr"))
                << ParaUtf8(texto);
        }
    }
}
