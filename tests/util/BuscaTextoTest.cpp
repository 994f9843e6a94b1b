// The text searches scan many characters at a time; they must answer as a search one
// character at a time does, wherever the match stands against the blocks (start,
// middle, the tail left after the last block). They run on the road of the run
// (util/Simd.h; SimdTest.cpp runs every road of the searches).
#include "util/Texto.h"

#include <gtest/gtest.h>

#include <random>

using namespace tallora;

namespace {

std::size_t PosSimples(TextoView sub, TextoView s, std::size_t desde, bool semCaixa)
{
    if (sub.empty() || desde == 0 || desde > s.size() || sub.size() > s.size())
        return 0;
    for (std::size_t i = desde - 1; i + sub.size() <= s.size(); ++i) {
        bool igual = true;
        for (std::size_t k = 0; k < sub.size() && igual; ++k)
            igual = semCaixa ? MaiusculaAscii(s[i + k]) == MaiusculaAscii(sub[k]) : s[i + k] == sub[k];
        if (igual)
            return i + 1;
    }
    return 0;
}

Texto Aleatorio(std::mt19937& g, std::size_t n)
{
    // Few distinct characters, so that pieces match often; both cases of a letter.
    static constexpr char16_t kLetras[] = u"<>/aAbB:x\u00E7";
    Texto t;
    for (std::size_t i = 0; i < n; ++i)
        t += kLetras[g() % (std::size(kLetras) - 1)];
    return t;
}

} // namespace

TEST(BuscaTexto, FindsWhatACharacterByCharacterSearchFinds)
{
    std::mt19937 g(42);
    {
        for (int caso = 0; caso < 3000; ++caso) {
            const Texto s = Aleatorio(g, g() % 70);
            const Texto sub = Aleatorio(g, 1 + g() % 4);
            const std::size_t desde = g() % (s.size() + 2);
            ASSERT_EQ(Pos(sub, s, desde), PosSimples(sub, s, desde, false))
                << ParaUtf8(sub) << " in " << ParaUtf8(s) << " from " << desde;
            ASSERT_EQ(PosSemCaixa(sub, s, desde), PosSimples(sub, s, desde, true))
                << ParaUtf8(sub) << " in " << ParaUtf8(s) << " from " << desde;
            const std::size_t c = AcharCaractere(s, sub[0], desde);
            const std::size_t esperado = PosSimples(sub.substr(0, 1), s, desde + 1, false);
            ASSERT_EQ(c, esperado == 0 ? TextoView::npos : esperado - 1) << ParaUtf8(s);
        }
    }
}

TEST(BuscaTexto, FindsTheFirstOfSeveralPiecesAsASearchForEachDoes)
{
    std::mt19937 g(5);
    {
        for (int caso = 0; caso < 3000; ++caso) {
            const Texto s = Aleatorio(g, g() % 70);
            // Pieces that begin alike but for the case of their third character.
            Texto comum(u"<");
            comum += Aleatorio(g, 1);
            Texto pecas[3];
            for (Texto& peca : pecas)
                peca = comum + (g() % 2 ? u"a" : u"A") + Aleatorio(g, g() % 3);
            const TextoView vistas[3] = {pecas[0], pecas[1], pecas[2]};
            const std::size_t desde = 1 + g() % (s.size() + 1);
            std::size_t esperado = 0, esperadoQual = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t p = PosSimples(pecas[k], s, desde, false);
                if (p != 0 && (esperado == 0 || p < esperado)) {
                    esperado = p;
                    esperadoQual = k;
                }
            }
            std::size_t qual = 99;
            const std::size_t obtido = PosDeUmDe(vistas, s, desde, qual);
            ASSERT_EQ(obtido, esperado) << ParaUtf8(s) << " from " << desde;
            // Where two pieces stand at one place, the first listed is the one found.
            if (esperado != 0) {
                ASSERT_EQ(qual, esperadoQual) << ParaUtf8(s) << " from " << desde;
            }
        }
    }
}
