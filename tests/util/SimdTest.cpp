// Every routine of util/Simd.h gives its scalar form's answer on every road the build
// has, and the road a run takes is the one the build, the processor and the environment
// variable TALLORA_SIMD allow (the suite runs once with it set to "off").
#include "util/Simd.h"
#include "util/Texto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace tallora;
using simd::Caminho;

TEST(SimdPath, TheRunTakesTheRoadTheBuildTheProcessorAndTheEnvironmentAllow)
{
    // getenv gives null when the variable is unset, so the null test has to come before strcmp.
    // Only the exact spellings "off" and "OFF" force the scalar road; "Off" or an empty value
    // leaves the choice to the processor.
    const char* variavel = std::getenv("TALLORA_SIMD");
    // Read only in the x86-64 branch below; maybe_unused keeps the other builds free of a warning.
    [[maybe_unused]] const bool forcado = variavel != nullptr && (std::strcmp(variavel, "off") == 0 || std::strcmp(variavel, "OFF") == 0);
#if defined(__x86_64__) && !defined(TALLORA_SEM_SIMD)
    // Widest first, because a processor with AVX-512BW also reports AVX2 and would otherwise be
    // expected to take the narrower road. SSE2 needs no question: it is part of x86-64 itself.
    const Caminho maisLargo = __builtin_cpu_supports("avx512bw") ? Caminho::Avx512
                              : __builtin_cpu_supports("avx2")    ? Caminho::Avx2
                                                                  : Caminho::Sse2;
    const Caminho esperado = forcado ? Caminho::Escalar : maisLargo;
#else
    const Caminho esperado = Caminho::Escalar;
#endif
    EXPECT_EQ(simd::CaminhoEscolhido(), esperado) << "ran " << simd::NomeDoCaminho(simd::CaminhoEscolhido());
    std::printf("road of this run: %s\n", simd::NomeDoCaminho(simd::CaminhoEscolhido()));
}

// The places of a character are gathered a stretch of several blocks at a time, up to
// sixteen a block: texts of many stretches, with the character sparse, dense or
// everywhere, give every place in order on every road.
TEST(SimdPath, EveryPlaceOfACharacterIsFoundInLongAndDenseTexts)
{
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing text comes
    // back on the next run.
    std::mt19937 aleatorio(23);
    for (const unsigned densidade : {1u, 2u, 5u, 18u, 200u})
        for (int caso = 0; caso < 40; ++caso) {
            // Lengths run from 0 to 1499, so the empty text can occur as well.
            const std::size_t n = aleatorio() % 1500;
            Texto texto(n, u'a');
            std::vector<std::size_t> menores;
            // A remainder by 1 is always 0, so density 1 fills the whole text with '<'; density
            // 200 leaves about seven in the longest texts.
            for (std::size_t i = 0; i < n; ++i)
                if (aleatorio() % densidade == 0) {
                    texto[i] = u'<';
                    menores.push_back(i);
                }
            // Roads are walked by number, from 0 up to the widest one available here. This relies
            // on the enumerators being numbered without gaps and on each one up to that limit
            // being runnable.
            for (int c = 0; c <= int(simd::CaminhoDisponivel()); ++c) {
                std::vector<std::size_t> achados;
                simd::ParaCadaCaractere(texto.data(), n, u'<', [&](std::size_t p) { achados.push_back(p); }, Caminho(c));
                ASSERT_EQ(achados, menores) << simd::NomeDoCaminho(Caminho(c)) << ", length " << n << ", one in "
                                            << densidade;
            }
        }
}

TEST(SimdPath, EveryRoutineGivesTheScalarAnswerOnEveryRoad)
{
    std::vector<Caminho> caminhos;
    for (int c = 0; c <= int(simd::CaminhoDisponivel()); ++c)
        caminhos.push_back(Caminho(c));
    std::mt19937 aleatorio(11);
    // Characters that matter to the routines, and others around them.
    const char16_t alfabeto[] = {u'<', u'>', u'/', u':', u' ', u'\t', u'a', u'Z', u'0', u'!', 0x7F, 0x80, 0xE9, 0xFF, 0x100, 0x3A9, 0xFFFF, 0};
    for (int caso = 0; caso < 2000; ++caso) {
        // At most 69 characters: two full blocks of 32 and a tail of 5 on a 512-bit road, while
        // shorter texts may never fill one block.
        const std::size_t n = aleatorio() % 70;
        Texto texto(n, u'a');
        for (char16_t& c : texto)
            c = alfabeto[aleatorio() % std::size(alfabeto)];
        std::string bytes(n, 'a');
        // About a third of the bytes fall in 0x80 to 0xFF, so runs of ASCII tend to end early and
        // at changing places.
        for (char& b : bytes)
            b = char(aleatorio() % 3 == 0 ? 0x80 + aleatorio() % 128 : aleatorio() % 128);
        // The empty text needs its own case, since a remainder by zero is undefined. Otherwise the
        // start lies inside the text.
        const std::size_t inicio = n == 0 ? 0 : aleatorio() % n;

        std::vector<std::size_t> menores;
        for (std::size_t i = 0; i < n; ++i)
            if (texto[i] == u'<')
                menores.push_back(i);
        // Stays at n when there is no '>' from the start on, which is the answer demanded for "not
        // found".
        std::size_t primeiro = inicio;
        while (primeiro < n && texto[primeiro] != u'>')
            ++primeiro;
        std::size_t fimNome = inicio;
        while (fimNome < n && simd::EhCaractereDeNome(texto[fimNome]))
            ++fimNome;
        // Both stay true for an empty text, which matches the conversions below returning 0, equal
        // to n.
        bool ascii = true, umByte = true;
        for (char16_t c : texto) {
            ascii = ascii && c < 0x80;
            umByte = umByte && c < 0x100;
        }
        std::size_t asciiIniciais = 0;
        while (asciiIniciais < n && static_cast<unsigned char>(bytes[asciiIniciais]) < 0x80)
            ++asciiIniciais;

        // Eight characters of the text and a copy of them, changed in one place half the
        // time; the first `curtos` of them are compared.
        const std::size_t de = n >= 8 ? aleatorio() % (n - 7) : 0;
        Texto oito = n >= 8 ? texto.substr(de, 8) : Texto();
        const std::size_t curtos = aleatorio() % 9;
        // The mask runs from 1 to 0x200 and is never zero, so the character does change, sometimes
        // in its high byte alone: 'a' (0x61) with 0x100 becomes 0x161.
        if (!oito.empty() && aleatorio() % 2 == 0)
            oito[aleatorio() % 8] ^= char16_t(1 + aleatorio() % 0x200);
        // A change at or past `curtos` must not count: with 3 to compare and place 5 changed, the
        // answer is still true. With 0 to compare it is true as well.
        const bool mesmosOito = !oito.empty() && texto.compare(de, curtos, oito, 0, curtos) == 0;

        for (Caminho c : caminhos) {
            const std::string onde = std::string(simd::NomeDoCaminho(c)) + ", case " + std::to_string(caso);
            if (!oito.empty()) {
                ASSERT_EQ(simd::MesmosAteOito(texto.data() + de, oito.data(), curtos, c), mesmosOito) << onde;
            }
            std::vector<std::size_t> achados;
            simd::ParaCadaCaractere(texto.data(), n, u'<', [&](std::size_t p) { achados.push_back(p); }, c);
            ASSERT_EQ(achados, menores) << onde;
            ASSERT_EQ(simd::AcharCaractere(texto.data(), n, inicio, u'>', c), primeiro) << onde;
            ASSERT_EQ(simd::FimDoNome(texto.data(), inicio, n, c), fimNome) << onde;
            ASSERT_EQ(simd::TodosAbaixo(texto.data(), n, 0x80, c), ascii) << onde;
            ASSERT_EQ(simd::TodosAbaixo(texto.data(), n, 0x100, c), umByte) << onde;
            ASSERT_EQ(simd::BytesAsciiIniciais(bytes.data(), n, c), asciiIniciais) << onde;
            // The routines that may stop short of the first character they do not take
            // stop on it, or before it, having done their part right.
            Texto largo(n, u'\0');
            // Through unsigned char, as a plain char may be signed and 0xE9 would then widen to
            // 0xFFE9.
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
            const std::size_t alargados = simd::AlargarAscii(b, n, largo.data(), c);
            ASSERT_LE(alargados, asciiIniciais) << onde;
            for (std::size_t i = 0; i < alargados; ++i)
                ASSERT_EQ(largo[i], char16_t(b[i])) << onde;
            std::string estreito(n, '\0');
            const std::size_t estreitados =
                simd::EstreitarLatin1(texto.data(), n, reinterpret_cast<unsigned char*>(estreito.data()), c);
            // The full count must come back exactly when each character fits one byte; a shorter
            // count is how the caller learns that one does not.
            ASSERT_EQ(estreitados == n, umByte) << onde;
            for (std::size_t i = 0; i < estreitados; ++i)
                ASSERT_TRUE(texto[i] <= 0xFF && estreito[i] == char(texto[i])) << onde;
            Texto copia(n, u'\0');
            const std::size_t copiados = simd::CopiarAscii(texto.data(), n, copia.data(), c);
            ASSERT_EQ(copiados == n, ascii) << onde;
            // Only the part reported as copied is compared; nothing is demanded of what lies after
            // it.
            ASSERT_EQ(copia.substr(0, copiados), texto.substr(0, copiados)) << onde;
            const std::size_t latinos = simd::Latin1SemControlesIniciais(texto.data(), n, c);
            for (std::size_t i = 0; i < latinos; ++i) {
                ASSERT_TRUE(texto[i] < 0x80 || (texto[i] >= 0xA0 && texto[i] <= 0xFF)) << onde << " at " << i;
            }
            // From the end back, stopping at the second '<' met.
            std::vector<std::size_t> deTras;
            simd::AlgumCaractereDeTras(texto.data(), n, u'<', [&](std::size_t p) {
                deTras.push_back(p);
                // Returning true ends the search, so a road that hands over one place too many
                // leaves three in the list and fails.
                return deTras.size() == 2;
            }, c);
            std::vector<std::size_t> esperadoDeTras(menores.rbegin(), menores.rend());
            // The minimum keeps resize from growing the list: with a single '<' in the text, a
            // plain resize to 2 would add a false place 0.
            esperadoDeTras.resize(std::min<std::size_t>(2, esperadoDeTras.size()));
            ASSERT_EQ(deTras, esperadoDeTras) << onde;
            std::vector<std::size_t> umDeDois, esperadoUmDeDois;
            for (std::size_t i = 0; i < n; ++i)
                if (bytes[i] == '!' || bytes[i] == '?')
                    esperadoUmDeDois.push_back(i);
            simd::ParaCadaUmDeDois(bytes.data(), n, '!', '?', [&](std::size_t p) { umDeDois.push_back(p); }, c);
            ASSERT_EQ(umDeDois, esperadoUmDeDois) << onde;
            umDeDois.clear();
            esperadoUmDeDois.clear();
            for (std::size_t i = 0; i < n; ++i)
                if (texto[i] == u'!' || texto[i] == u'<')
                    esperadoUmDeDois.push_back(i);
            // The same search over 16-bit characters. The pair is '!' and '<' here because the
            // alphabet above holds no '?'.
            simd::ParaCadaUmDeDois(texto.data(), n, u'!', u'<', [&](std::size_t p) { umDeDois.push_back(p); }, c);
            ASSERT_EQ(umDeDois, esperadoUmDeDois) << onde;
            // A piece of three or more characters, compared without regard to case: the
            // filters take its first, third and last characters.
            const std::size_t m = 1 + aleatorio() % 4;
            // Starting at n is allowed and gives an empty piece, skipped below; near the end the
            // piece may be shorter than m. It is drawn anew for each road, so the expected place
            // is worked out inside this loop too.
            const Texto peca = texto.substr(aleatorio() % (n + 1)).substr(0, m);
            if (!peca.empty()) {
                auto filtro = [&](std::size_t k) {
                    const char16_t x = peca[k];
                    const bool letra = MaiusculaAscii(x) != MinusculaAscii(x);
                    // A letter is kept in lower case with the bit 0x20, which turns either case
                    // into it: 'Z' is 0x5A, and 0x5A | 0x20 is 0x7A, 'z'. Other characters get 0,
                    // since the bit would make a NUL pass for a blank.
                    return simd::Filtro{k, short(letra ? MinusculaAscii(x) : x), short(letra ? 0x20 : 0)};
                };
                // Short pieces repeat a place: with two characters the filters take 0, 1 and 1,
                // with one they take 0 three times.
                const simd::Filtro filtros[3] = {filtro(0), filtro(peca.size() > 2 ? 2 : peca.size() - 1),
                                                 filtro(peca.size() - 1)};
                // Reads peca.size() characters from p without a bounds check, so p + peca.size()
                // must not pass n.
                auto igual = [&](std::size_t p) {
                    for (std::size_t k = 0; k < peca.size(); ++k)
                        if (MaiusculaAscii(texto[p + k]) != MaiusculaAscii(peca[k]))
                            return false;
                    return true;
                };
                // Places count from 1 here, leaving 0 for "not found": a piece met at the very
                // start gives 1. The loop ends at the first match because the value is then no
                // longer 0.
                std::size_t esperadoPeca = 0;
                for (std::size_t p = inicio; esperadoPeca == 0 && p + peca.size() <= n; ++p)
                    if (igual(p))
                        esperadoPeca = p + 1;
                ASSERT_EQ(simd::BuscarComFiltros(texto.data(), n, peca.size(), inicio, filtros, igual, c), esperadoPeca)
                    << onde;
            }
        }
    }
}
