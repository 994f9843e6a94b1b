// The one-pass walk over a repeated element's occurrences must find exactly what the tag
// reader finds when asked for the k-th occurrence, on sound and on garbled texts.
#include "model/JanelasDeOcorrencia.h"
#include "util/Leitor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tallora;

namespace {

// The occurrences as the tag reader gives them one by one, and as the windows give them.
std::vector<Texto> PorItem(const Texto& texto, TextoView tag)
{
    TLeitor leitor;
    leitor.Arquivo(texto);
    std::vector<Texto> r;
    for (int k = 1; k < 200; ++k) {
        Texto item = leitor.rExtrai(1, tag, {}, k);
        if (item.empty())
            break;
        r.push_back(std::move(item));
    }
    return r;
}

std::vector<Texto> PorJanela(const Texto& texto, TextoView tag)
{
    leitura::JanelasDeOcorrencia janelas(texto, tag);
    TLeitor leitor;
    std::vector<Texto> r;
    for (int k = 1; k < 200; ++k) {
        leitor.Arquivo(Texto(janelas.Proxima()));
        Texto item = leitor.rExtrai(1, tag);
        if (item.empty())
            break;
        r.push_back(std::move(item));
    }
    return r;
}

} // namespace

TEST(JanelasDeOcorrencia, FindWhatTheKthLookUpFinds)
{
    const Texto casos[] = {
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
    };
    for (const Texto& texto : casos)
        EXPECT_EQ(PorJanela(texto, u"dup"), PorItem(texto, u"dup")) << ParaUtf8(texto);
}

TEST(JanelasDeOcorrencia, FindWhatTheKthLookUpFindsOnRandomTexts)
{
    const TextoView pecas[] = {u"<dup>", u"</dup>", u"<dup ", u"</dup:", u"<dup:", u"x", u"<", u">",
                               u"/", u"d", u"up>", u"<dupla>", u"</dupla>", u" "};
    std::mt19937 gerador(12);
    for (int caso = 0; caso < 3000; ++caso) {
        Texto texto;
        const int n = int(gerador() % 24);
        for (int i = 0; i < n; ++i)
            texto += pecas[gerador() % std::size(pecas)];
        ASSERT_EQ(PorJanela(texto, u"dup"), PorItem(texto, u"dup")) << ParaUtf8(texto);
    }
}
