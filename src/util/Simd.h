#pragma once
// The routines of the core that look at many characters at once, each with its plain
// (scalar) form beside it. The road is chosen once per run: the widest vector one the
// processor has and the build allows, the scalar one otherwise, or when the environment
// variable TALLORA_SIMD is "off" (so the tests can run both roads on one machine). The
// vector forms are built only for x86-64: SSE2, which every such processor has, and for
// the searches of a piece of text also AVX2 and AVX-512 where the processor has them; a
// build configured with -DTALLORA_SIMD=OFF, or for another family, holds the scalar road
// alone. Every routine gives the same answer on every road; a routine without a form of
// a wider road takes its SSE2 form there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && !defined(TALLORA_SEM_SIMD)
#define TALLORA_SIMD_X86 1
#include <immintrin.h>
#endif

namespace tallora::simd {

// In order of width: a road's processor has every road before it.
enum class Caminho : std::uint8_t { Escalar, Sse2, Avx2, Avx512 };

inline const char* NomeDoCaminho(Caminho c)
{
    switch (c) {
    case Caminho::Sse2:
        return "sse2";
    case Caminho::Avx2:
        return "avx2";
    case Caminho::Avx512:
        return "avx512";
    case Caminho::Escalar:
        break;
    }
    return "scalar";
}

// The road the build and the processor allow, before the environment has its say.
inline Caminho CaminhoDisponivel()
{
#ifdef TALLORA_SIMD_X86
    static const Caminho disponivel = __builtin_cpu_supports("avx512bw") ? Caminho::Avx512
                                      : __builtin_cpu_supports("avx2")    ? Caminho::Avx2
                                                                          : Caminho::Sse2;
    return disponivel;
#else
    return Caminho::Escalar;
#endif
}

// The road every routine takes in this run.
inline Caminho CaminhoEscolhido()
{
    static const Caminho escolhido = [] {
        const char* valor = std::getenv("TALLORA_SIMD");
        if (valor != nullptr && (std::strcmp(valor, "off") == 0 || std::strcmp(valor, "OFF") == 0))
            return Caminho::Escalar;
        return CaminhoDisponivel();
    }();
    return escolhido;
}

// Bit 5 of a letter tells its case; a name character is anything but a blank (code 32 or
// lower) and < > / :.
inline bool EhCaractereDeNome(char16_t c)
{
    constexpr std::uint64_t kFimDeNome = 0x00000000FFFFFFFFull | 1ull << 32 | 1ull << '<' | 1ull << '>' |
                                         1ull << '/' | 1ull << ':';
    return c >= 64 || !((kFimDeNome >> c) & 1);
}

// Whether the n characters at a and at b are the same: names are short, and a loop beats
// a call to the library's comparison.
inline bool MesmoNome(const char16_t* a, const char16_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// MesmoNome for n at most 8 where 8 characters can be read at each: a name read in a
// text against one met earlier in it.
inline bool MesmosAteOito(const char16_t* a, const char16_t* b, std::size_t n, Caminho c = CaminhoEscolhido())
{
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const unsigned iguais = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
        const unsigned precisos = (1u << (2 * n)) - 1;
        return (iguais & precisos) == precisos;
    }
#else
    (void)c;
#endif
    return MesmoNome(a, b, n);
}

#ifdef TALLORA_SIMD_X86
namespace detalhe {
// How many bits each byte value has set (a count the baseline processor has no
// instruction for).
inline constexpr auto kBitsDoByte = [] {
    std::array<std::uint8_t, 256> bits{};
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned v = b; v != 0; v &= v - 1)
            ++bits[b];
    return bits;
}();
} // namespace detalhe
#endif

// Calls f(position) for every `alvo` of the characters [0, n), in order.
template <class F>
__attribute__((always_inline)) inline void ParaCadaCaractere(const char16_t* base, std::size_t n, char16_t alvo, F&& f,
                                                       Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        // The places are written out a stretch at a time, the first four of each block of
        // sixteen characters whether it holds them or not, and handed to f in a plain loop
        // afterwards: a loop over each block's places, whose count changes from block to
        // block, has its end mispredicted about once a block that holds one.
        constexpr std::size_t kBloco = 16, kTrecho = 32 * kBloco;
        std::size_t lugares[kTrecho + kBloco];
        const __m128i procurado = _mm_set1_epi16(short(alvo));
        while (i + kBloco <= n) {
            const std::size_t ate = i + std::min(kTrecho, (n - i) / kBloco * kBloco);
            std::size_t k = 0;
            for (; i < ate; i += kBloco) {
                const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)), procurado);
                const __m128i b =
                    _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + 8)), procurado);
                // One bit a character: the comparisons' words packed into bytes.
                unsigned resto = unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
                const unsigned quantos = detalhe::kBitsDoByte[resto & 0xFF] + detalhe::kBitsDoByte[resto >> 8];
                // With no bit left, the count of trailing zeros is 16: a place written past
                // those found, and overwritten.
                for (unsigned j = 0; j < 4; ++j) {
                    lugares[k + j] = i + unsigned(__builtin_ctz(resto | 0x10000u));
                    resto &= resto - 1;
                }
                for (std::size_t j = k + 4; resto != 0; ++j) {
                    lugares[j] = i + unsigned(__builtin_ctz(resto));
                    resto &= resto - 1;
                }
                k += quantos;
            }
            for (std::size_t j = 0; j < k; ++j)
                f(lugares[j]);
        }
    }
#else
    (void)c;
#endif
    for (; i < n; ++i)
        if (base[i] == alvo)
            f(i);
}

#ifdef TALLORA_SIMD_X86
namespace detalhe {

__attribute__((target("avx512bw"))) inline std::size_t AcharCaractereAvx512(const char16_t* base, std::size_t n,
                                                                           std::size_t i, char16_t alvo)
{
    const __m512i procurado = _mm512_set1_epi16(short(alvo));
    for (; i + 32 <= n; i += 32) {
        const __mmask32 iguais = _mm512_cmpeq_epi16_mask(_mm512_loadu_si512(base + i), procurado);
        if (iguais != 0)
            return i + std::size_t(__builtin_ctz(iguais));
    }
    if (i < n) {
        // The last characters by a masked load, which reads nothing past the text.
        const __mmask32 carga = __mmask32((std::uint64_t(1) << (n - i)) - 1);
        const __mmask32 iguais =
            _mm512_mask_cmpeq_epi16_mask(carga, _mm512_maskz_loadu_epi16(carga, base + i), procurado);
        if (iguais != 0)
            return i + std::size_t(__builtin_ctz(iguais));
    }
    return n;
}

__attribute__((target("avx2"))) inline std::size_t AcharCaractereAvx2(const char16_t* base, std::size_t n,
                                                                      std::size_t i, char16_t alvo)
{
    const __m256i procurado = _mm256_set1_epi16(short(alvo));
    for (; i + 16 <= n; i += 16) {
        const __m256i bloco = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
        const unsigned mascara = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(bloco, procurado)));
        if (mascara != 0)
            return i + std::size_t(__builtin_ctz(mascara) / 2);
    }
    for (; i < n; ++i)
        if (base[i] == alvo)
            return i;
    return n;
}

} // namespace detalhe
#endif

// The first `alvo` of the characters [i, n), or n.
inline std::size_t AcharCaractere(const char16_t* base, std::size_t n, std::size_t i, char16_t alvo,
                                  Caminho c = CaminhoEscolhido())
{
#ifdef TALLORA_SIMD_X86
    if (c == Caminho::Avx512)
        return detalhe::AcharCaractereAvx512(base, n, i, alvo);
    if (c == Caminho::Avx2)
        return detalhe::AcharCaractereAvx2(base, n, i, alvo);
    if (c == Caminho::Sse2) {
        const __m128i procurado = _mm_set1_epi16(short(alvo));
        for (; i + 8 <= n; i += 8) {
            const unsigned mascara = unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)), procurado)));
            if (mascara != 0)
                return i + __builtin_ctz(mascara) / 2;
        }
    }
#else
    (void)c;
#endif
    for (; i < n; ++i)
        if (base[i] == alvo)
            return i;
    return n;
}

// Where a name that starts at `inicio` ends: the first character from there that is not a
// name character, or n.
inline std::size_t FimDoNome(const char16_t* base, std::size_t inicio, std::size_t n, Caminho c = CaminhoEscolhido())
{
    std::size_t fim = inicio;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i espaco = _mm_set1_epi16(32), menor = _mm_set1_epi16(short(u'<')),
                      maior = _mm_set1_epi16(short(u'>')), barra = _mm_set1_epi16(short(u'/')),
                      doisPontos = _mm_set1_epi16(short(u':')), zero = _mm_setzero_si128();
        for (; fim + 8 <= n; fim += 8) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + fim));
            const __m128i fimDeNome = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(b, espaco), zero), _mm_cmpeq_epi16(b, menor)),
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(b, maior), _mm_cmpeq_epi16(b, barra)),
                             _mm_cmpeq_epi16(b, doisPontos)));
            const unsigned mascara = unsigned(_mm_movemask_epi8(fimDeNome));
            if (mascara != 0)
                return fim + __builtin_ctz(mascara) / 2;
        }
    }
#else
    (void)c;
#endif
    while (fim < n && EhCaractereDeNome(base[fim]))
        ++fim;
    return fim;
}

// Whether every one of the characters [0, n) is below `limite` (a power of two: 0x80 for
// ASCII, 0x100 for one byte a character).
inline bool TodosAbaixo(const char16_t* base, std::size_t n, char16_t limite, Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
    const char16_t acima = char16_t(~(limite - 1));
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i mascara = _mm_set1_epi16(short(acima));
        __m128i acumulado = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8)
            acumulado = _mm_or_si128(acumulado, _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(acumulado, mascara), _mm_setzero_si128())) != 0xFFFF)
            return false;
    }
#else
    (void)c;
#endif
    char16_t acumulado = 0;
    for (; i < n; ++i)
        acumulado = char16_t(acumulado | base[i]);
    return (acumulado & acima) == 0;
}

// The number of leading bytes of [0, n) below 0x80.
inline std::size_t BytesAsciiIniciais(const char* base, std::size_t n, Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar)
        while (i + 16 <= n && _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i))) == 0)
            i += 16;
#else
    (void)c;
#endif
    while (i < n && static_cast<unsigned char>(base[i]) < 0x80)
        ++i;
    return i;
}

// Widens the leading ASCII bytes of [0, n) into `destino`, one character a byte; gives
// how many it widened. It may stop before the first byte that is not ASCII: the caller
// goes on from there one by one.
inline std::size_t AlargarAscii(const unsigned char* p, std::size_t n, char16_t* destino, Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(bloco) != 0)
                return i;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i), _mm_unpacklo_epi8(bloco, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i + 8), _mm_unpackhi_epi8(bloco, zero));
        }
    }
#else
    (void)c;
#endif
    for (; i < n && p[i] < 0x80; ++i)
        destino[i] = char16_t(p[i]);
    return i;
}

// Narrows the leading characters up to U+00FF of [0, n) into `destino`, one byte a
// character; gives how many it narrowed, which may stop short of the first wider one.
inline std::size_t EstreitarLatin1(const char16_t* p, std::size_t n, unsigned char* destino,
                                   Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i alto = _mm_set1_epi16(short(0xFF00)), zero = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8) {
            const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(bloco, alto), zero)) != 0xFFFF)
                return i;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(destino + i), _mm_packus_epi16(bloco, zero));
        }
    }
#else
    (void)c;
#endif
    for (; i < n && p[i] <= 0xFF; ++i)
        destino[i] = static_cast<unsigned char>(p[i]);
    return i;
}

// How many leading characters of [0, n) are below U+0080 or from U+00A0 to U+00FF (the
// characters every code page of one byte keeps); it may stop short of the first other one.
inline std::size_t Latin1SemControlesIniciais(const char16_t* p, std::size_t n, Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i alto = _mm_set1_epi16(short(0xFF00)), faixaC1 = _mm_set1_epi16(short(0xFFE0)),
                      c1 = _mm_set1_epi16(short(0x0080)), zero = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8) {
            const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i latin1 = _mm_cmpeq_epi16(_mm_and_si128(bloco, alto), zero);
            const __m128i controle = _mm_cmpeq_epi16(_mm_and_si128(bloco, faixaC1), c1);
            if (_mm_movemask_epi8(_mm_andnot_si128(controle, latin1)) != 0xFFFF)
                return i;
        }
    }
#else
    (void)c;
#endif
    while (i < n && (p[i] < 0x80 || (p[i] >= 0xA0 && p[i] <= 0xFF)))
        ++i;
    return i;
}

// How many leading characters of [0, n) are ASCII, copied to `destino` when it is given;
// it may stop short of the first other one.
inline std::size_t CopiarAscii(const char16_t* p, std::size_t n, char16_t* destino, Caminho c = CaminhoEscolhido())
{
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i ascii = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8) {
            const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(bloco, ascii), zero)) != 0xFFFF)
                return i;
            if (destino != nullptr)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + i), bloco);
        }
    }
#else
    (void)c;
#endif
    for (; i < n && p[i] < 0x80; ++i)
        if (destino != nullptr)
            destino[i] = p[i];
    return i;
}

// Calls f(position) for every `alvo` of the characters [0, n), from the last one back,
// until f gives true; true when it did.
template <class F>
inline bool AlgumCaractereDeTras(const char16_t* base, std::size_t n, char16_t alvo, F&& f,
                                 Caminho c = CaminhoEscolhido())
{
    std::size_t fim = n; // places below `fim` remain
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        const __m128i procurado = _mm_set1_epi16(short(alvo));
        while (fim >= 8) {
            const std::size_t inicio = fim - 8;
            unsigned mascara = unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + inicio)), procurado)));
            while (mascara != 0) {
                const unsigned bit = 31u - unsigned(__builtin_clz(mascara)); // the highest set bit
                if (f(inicio + bit / 2))
                    return true;
                mascara &= ~(3u << (bit - 1));
            }
            fim = inicio;
        }
    }
#else
    (void)c;
#endif
    for (std::size_t p = fim; p-- > 0;)
        if (base[p] == alvo && f(p))
            return true;
    return false;
}

// Calls f(position) for every `a` or `b` of the characters [0, n) (of one or two bytes),
// in order.
template <class Char, class F>
inline void ParaCadaUmDeDois(const Char* base, std::size_t n, Char a, Char b, F&& f, Caminho c = CaminhoEscolhido())
{
    static_assert(sizeof(Char) == 1 || sizeof(Char) == 2);
    std::size_t i = 0;
#ifdef TALLORA_SIMD_X86
    if (c != Caminho::Escalar) {
        constexpr std::size_t kLargura = 16 / sizeof(Char);
        const __m128i va = sizeof(Char) == 1 ? _mm_set1_epi8(char(a)) : _mm_set1_epi16(short(a));
        const __m128i vb = sizeof(Char) == 1 ? _mm_set1_epi8(char(b)) : _mm_set1_epi16(short(b));
        auto iguais = [](__m128i x, __m128i y) {
            return sizeof(Char) == 1 ? _mm_cmpeq_epi8(x, y) : _mm_cmpeq_epi16(x, y);
        };
        auto achados = [&](std::size_t j) {
            const __m128i aqui = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + j));
            return _mm_or_si128(iguais(aqui, va), iguais(aqui, vb));
        };
        auto chamar = [&](std::size_t j, __m128i iguaisAqui) {
            unsigned mascara = unsigned(_mm_movemask_epi8(iguaisAqui));
            while (mascara != 0) {
                const unsigned bit = unsigned(__builtin_ctz(mascara));
                f(j + bit / sizeof(Char));
                mascara &= ~((sizeof(Char) == 1 ? 1u : 3u) << bit);
            }
        };
        // The two characters are rare where this is used: four registers are tested
        // together, and looked at one by one only when one of them holds either.
        for (; i + 4 * kLargura <= n; i += 4 * kLargura) {
            const __m128i r0 = achados(i), r1 = achados(i + kLargura), r2 = achados(i + 2 * kLargura),
                          r3 = achados(i + 3 * kLargura);
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(r0, r1), _mm_or_si128(r2, r3))) == 0)
                continue;
            chamar(i, r0);
            chamar(i + kLargura, r1);
            chamar(i + 2 * kLargura, r2);
            chamar(i + 3 * kLargura, r3);
        }
        for (; i + kLargura <= n; i += kLargura)
            chamar(i, achados(i));
    }
#else
    (void)c;
#endif
    for (; i < n; ++i)
        if (base[i] == a || base[i] == b)
            f(i);
}

// One place of a piece searched for in a text: its character there, compared exactly
// (`caixa` 0) or with the bit of `caixa` set on both sides (a letter compared without
// regard to case, `alvo` then in lower case).
struct Filtro {
    std::size_t deslocamento;
    short alvo;
    short caixa;
};

#ifdef TALLORA_SIMD_X86
namespace detalhe {

// The walk every register width shares: blocks of `kPorBloco` characters from `i` while
// the piece (`m` characters) fits, where `candidatos` gives a mask of `kBits` bits a
// character for the places the filters pass, each then checked by `igual`; then the
// last places one by one. 1 + the place found, or 0.
template <std::size_t kPorBloco, unsigned kBits, class Candidatos, class Igual>
__attribute__((always_inline)) inline std::size_t PercorrerBlocos(const char16_t* base, std::size_t n, std::size_t m,
                                                                  std::size_t i, Candidatos& candidatos, Igual& igual)
{
    constexpr std::uint64_t kUmCaractere = (std::uint64_t(1) << kBits) - 1;
    while (i + m - 1 + kPorBloco <= n) {
        std::uint64_t mascara = candidatos(base + i);
        while (mascara != 0) {
            const unsigned bit = unsigned(__builtin_ctzll(mascara));
            const std::size_t candidato = i + bit / kBits;
            if (igual(candidato))
                return candidato + 1;
            mascara &= ~(kUmCaractere << bit);
        }
        i += kPorBloco;
    }
    for (; i + m <= n; ++i)
        if (igual(i))
            return i + 1;
    return 0;
}

template <class Igual>
__attribute__((target("avx2"))) std::size_t BuscarAvx2(const char16_t* base, std::size_t n, std::size_t m,
                                                       std::size_t i, const Filtro (&filtros)[3], Igual& igual)
{
    __m256i alvo[3], caixa[3];
    for (int k = 0; k < 3; ++k) {
        alvo[k] = _mm256_set1_epi16(filtros[k].alvo);
        caixa[k] = _mm256_set1_epi16(filtros[k].caixa);
    }
    auto candidatos = [&](const char16_t* p) __attribute__((target("avx2"))) {
        auto comparar = [&](int k) __attribute__((target("avx2"))) {
            const __m256i bloco = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + filtros[k].deslocamento));
            return _mm256_cmpeq_epi16(_mm256_or_si256(bloco, caixa[k]), alvo[k]);
        };
        return std::uint64_t(unsigned(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(comparar(0), comparar(1)), comparar(2)))));
    };
    return PercorrerBlocos<16, 2>(base, n, m, i, candidatos, igual);
}

template <class Igual>
__attribute__((target("avx512bw"))) std::size_t BuscarAvx512(const char16_t* base, std::size_t n, std::size_t m,
                                                             std::size_t i, const Filtro (&filtros)[3], Igual& igual)
{
    __m512i alvo[3], caixa[3];
    for (int k = 0; k < 3; ++k) {
        alvo[k] = _mm512_set1_epi16(filtros[k].alvo);
        caixa[k] = _mm512_set1_epi16(filtros[k].caixa);
    }
    auto candidatos = [&](const char16_t* p) __attribute__((target("avx512bw"))) {
        auto comparar = [&](int k) __attribute__((target("avx512bw"))) {
            const __m512i bloco = _mm512_loadu_si512(p + filtros[k].deslocamento);
            return _mm512_cmpeq_epi16_mask(_mm512_or_si512(bloco, caixa[k]), alvo[k]);
        };
        return std::uint64_t(comparar(0) & comparar(1) & comparar(2));
    };
    return PercorrerBlocos<32, 1>(base, n, m, i, candidatos, igual);
}

} // namespace detalhe
#endif

// The first place from `i` where a piece of `m` characters stands in [0, n): the places
// where its three filters pass (many at a time on the vector roads) are checked in full
// by `igual`. 1 + the place, or 0.
template <class Igual>
std::size_t BuscarComFiltros(const char16_t* base, std::size_t n, std::size_t m, std::size_t i,
                             const Filtro (&filtros)[3], Igual& igual, Caminho c = CaminhoEscolhido())
{
#ifdef TALLORA_SIMD_X86
    if (c == Caminho::Avx512)
        return detalhe::BuscarAvx512(base, n, m, i, filtros, igual);
    if (c == Caminho::Avx2)
        return detalhe::BuscarAvx2(base, n, m, i, filtros, igual);
    if (c == Caminho::Sse2) {
        __m128i alvo[3], caixa[3];
        for (int k = 0; k < 3; ++k) {
            alvo[k] = _mm_set1_epi16(filtros[k].alvo);
            caixa[k] = _mm_set1_epi16(filtros[k].caixa);
        }
        auto candidatos = [&](const char16_t* p) {
            auto comparar = [&](int k) {
                const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + filtros[k].deslocamento));
                return _mm_cmpeq_epi16(_mm_or_si128(bloco, caixa[k]), alvo[k]);
            };
            return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(comparar(0), comparar(1)), comparar(2)))));
        };
        return detalhe::PercorrerBlocos<8, 2>(base, n, m, i, candidatos, igual);
    }
#else
    (void)c;
#endif
    auto passa = [&](std::size_t p, int k) {
        return short(base[p + filtros[k].deslocamento] | filtros[k].caixa) == filtros[k].alvo;
    };
    for (; i + m <= n; ++i)
        if (passa(i, 0) && passa(i, 1) && passa(i, 2) && igual(i))
            return i + 1;
    return 0;
}

} // namespace tallora::simd
