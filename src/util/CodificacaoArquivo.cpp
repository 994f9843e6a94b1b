/*
 * Chooses how a file's bytes are to be read and turns UTF-16 ones into text. DetectarCodificacao
 * tries the cheapest evidence first, the mark and then the declaration, and scans the whole input
 * with Utf8NaoAscii only when both are silent. The mark's length goes back to the caller, who must
 * skip it before decoding.
 */
#include "util/CodificacaoArquivo.h"

#include "util/CodigoAnsi.h"
#include "util/Simd.h"
#include "util/TextoXml.h"

namespace tallora {

CodificacaoArquivo DetectarCodificacao(std::string_view bytes)
{
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return {Codificacao::Utf16LE, 2};
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return {Codificacao::Utf16BE, 2};
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return {Codificacao::Utf8, 3};
    // The ANSI code page gives one character per byte, so this probe cannot fail on bytes of
    // another encoding. An encoding declared as anything but UTF-8 selects ANSI, even when the
    // bytes are valid UTF-8.
    switch (LerCodificacaoDeclarada(DecodificarAnsiBytes(bytes.substr(0, kAlcanceDeclaracao)))) {
    case CodificacaoDeclarada::Utf8:
        return {Codificacao::Utf8, 0};
    case CodificacaoDeclarada::Outra:
        return {Codificacao::Ansi, 0};
    case CodificacaoDeclarada::Nenhuma:
        break;
    }
    return {Utf8NaoAscii(bytes) ? Codificacao::Utf8 : Codificacao::Ansi, 0};
}

bool Utf8NaoAscii(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    bool naoAscii = false;
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII are passed many bytes at a time.
        i += simd::BytesAsciiIniciais(bytes.data() + i, n - i);
        if (i >= n)
            break;
        const unsigned char b = p[i];
        // The fast pass may stop before an ASCII byte; without this step that byte would be
        // rejected as a bad lead.
        if (b < 0x80) {
            ++i;
            continue;
        }
        naoAscii = true;
        // The sequence's length and the range its second byte must fall in.
        std::size_t tamanho;
        unsigned char menor = 0x80, maior = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            tamanho = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            tamanho = 3;
            if (b == 0xE0)
                menor = 0xA0; // no overlong form
            else if (b == 0xED)
                maior = 0x9F; // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            tamanho = 4;
            if (b == 0xF0)
                menor = 0x90;
            else if (b == 0xF4)
                maior = 0x8F; // nothing above U+10FFFF
        } else
            return false;
        // The length test comes first, so p[i + 1] is never read past the end. E0 9F 80 fails here
        // because 9F is below A0.
        if (n - i < tamanho || p[i + 1] < menor || p[i + 1] > maior)
            return false;
        for (std::size_t k = 2; k < tamanho; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += tamanho;
    }
    return naoAscii;
}

Texto DecodificarUtf16(std::string_view bytes, bool bigEndian)
{
    Texto r(bytes.size() / 2, u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Offset of the high byte in each pair: little-endian 41 00 gives 00 << 8 | 41, U+0041.
    const int alto = bigEndian ? 0 : 1;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = char16_t((p[2 * i + alto] << 8) | p[2 * i + 1 - alto]);
    if (bytes.size() % 2 != 0)
        r.push_back(u'\uFFFD');
    return r;
}

} // namespace tallora
