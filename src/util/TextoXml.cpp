#include "util/TextoXml.h"

#include "util/CodigoAnsi.h"
#include "util/Numeros.h"

#include <algorithm>
#include <array>
#include <emmintrin.h>
#include <vector>
#include <utility>

namespace tallora {

namespace {

bool IgualSemCaixa(TextoView texto, std::size_t p, TextoView minusculas)
{
    if (texto.size() - p < minusculas.size())
        return false;
    for (std::size_t k = 0; k < minusculas.size(); ++k)
        if (MinusculaAscii(texto[p + k]) != minusculas[k])
            return false;
    return true;
}

} // namespace

CodificacaoDeclarada LerCodificacaoDeclarada(TextoView texto)
{
    constexpr TextoView kInicio = u"<?xml";
    constexpr std::size_t kComeco = 50, kTamanho = kAlcanceDeclaracao - kComeco;
    std::size_t p = 0;
    for (;; ++p) {
        if (p >= kComeco || p >= texto.size())
            return CodificacaoDeclarada::Nenhuma;
        // "<?xml-stylesheet" and the like are other processing instructions.
        if (IgualSemCaixa(texto, p, kInicio) &&
            (p + kInicio.size() == texto.size() || EhBranco(texto[p + kInicio.size()]) || texto[p + kInicio.size()] == u'?'))
            break;
    }
    TextoView declaracao = texto.substr(p + kInicio.size(), kTamanho);
    declaracao = declaracao.substr(0, declaracao.find(u'>'));
    constexpr TextoView kNome = u"encoding";
    for (std::size_t i = 1; i + kNome.size() <= declaracao.size(); ++i) {
        if (!EhBranco(declaracao[i - 1]) || !IgualSemCaixa(declaracao, i, kNome))
            continue;
        std::size_t j = i + kNome.size();
        auto pularBrancos = [&] {
            while (j < declaracao.size() && EhBranco(declaracao[j]))
                ++j;
        };
        pularBrancos();
        if (j >= declaracao.size() || declaracao[j] != u'=')
            continue;
        ++j;
        pularBrancos();
        if (j >= declaracao.size() || (declaracao[j] != u'"' && declaracao[j] != u'\''))
            continue;
        const std::size_t fim = declaracao.find(declaracao[j], j + 1);
        if (fim == TextoView::npos)
            continue;
        const TextoView valor = declaracao.substr(j + 1, fim - j - 1);
        return valor.size() == 5 && IgualSemCaixa(valor, 0, u"utf-8") ? CodificacaoDeclarada::Utf8
                                                                      : CodificacaoDeclarada::Outra;
    }
    return CodificacaoDeclarada::Nenhuma;
}

bool DeclaracaoIndicaUTF8(TextoView texto)
{
    return LerCodificacaoDeclarada(texto) == CodificacaoDeclarada::Utf8;
}

Texto LocalizarDeclaracao(TextoView texto)
{
    std::size_t p1 = Pos(u"<?", texto);
    if (p1 == 0)
        return {};
    std::size_t p2 = Pos(u"?>", texto, p1 + 2);
    if (p2 == 0)
        return {};
    return Texto(Copiar(texto, std::ptrdiff_t(p1), std::ptrdiff_t(p2 + 1 - p1 + 1)));
}

Texto RetirarDeclaracao(TextoView texto)
{
    Texto declaracao = LocalizarDeclaracao(texto);
    if (declaracao.empty())
        return Texto(texto);
    std::size_t p = Pos(declaracao, texto);
    Texto r(texto.substr(0, p - 1));
    r.append(texto.substr(p - 1 + declaracao.size()));
    return r;
}

CadeiaBytes CodificarEmUTF8(TextoView texto)
{
    return CadeiaBytes{ParaUtf8(texto), PaginaCodigo::Ansi};
}

Texto DecodificarUTF8(std::string_view bytes)
{
    Texto r = DeUtf8(bytes);
    if (r.empty())
        return DecodificarAnsi(bytes);
    return r;
}

Texto DecodificarAnsi(std::string_view bytes) { return DecodificarAnsiBytes(bytes); }

Texto DecodificarBytes(std::string_view bytes, bool utf8)
{
    return utf8 ? DecodificarUTF8(bytes) : DecodificarAnsi(bytes);
}

Texto NormalizarTextoCarregado(TextoView texto)
{
    if (!DeclaracaoIndicaUTF8(texto))
        return Texto(texto);
    return RetirarDeclaracao(DecodificarUTF8(CodificarAnsiBytes(texto)));
}

Texto GarantirDeclaracaoUTF8(TextoView texto)
{
    if (DeclaracaoIndicaUTF8(texto))
        return Texto(texto);
    constexpr TextoView kDeclaracao = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (!SoAscii(texto))
        return Utf8ComoAnsi(texto, kDeclaracao);
    // ASCII text is its own UTF-8.
    Texto r;
    r.reserve(kDeclaracao.size() + texto.size());
    r.append(kDeclaracao).append(texto);
    return r;
}

bool PossuiAssinatura(TextoView texto)
{
    // Lower-casing only changes ASCII letters, so a comparison without regard to their
    // case finds exactly what a search in the lower-cased text would. Only whether the
    // tag occurs matters, and a signature stands near a document's end: the text is
    // searched from there, eight characters at a time for a '<'.
    constexpr TextoView kTag = u"<signature";
    const std::size_t m = kTag.size();
    if (texto.size() < m)
        return false;
    auto assinaturaEm = [&](std::size_t p) {
        for (std::size_t k = 1; k < m; ++k)
            if (MinusculaAscii(texto[p + k]) != kTag[k])
                return false;
        return true;
    };
    const std::size_t ultimo = texto.size() - m; // the last place the tag can start
    std::size_t fim = ultimo + 1;                // places below `fim` remain
    const __m128i menor = _mm_set1_epi16(short(u'<'));
    while (fim >= 8) {
        const std::size_t inicio = fim - 8;
        unsigned mascara = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texto.data() + inicio)), menor)));
        while (mascara != 0) {
            const unsigned bit = 31u - unsigned(__builtin_clz(mascara)); // the highest set bit
            if (assinaturaEm(inicio + bit / 2))
                return true;
            mascara &= ~(3u << (bit - 1));
        }
        fim = inicio;
    }
    for (std::size_t p = fim; p-- > 0;)
        if (texto[p] == u'<' && assinaturaEm(p))
            return true;
    return false;
}

Texto TrocarSeContem(TextoView texto, TextoView trecho, TextoView substituto)
{
    if (!Contem(texto, trecho))
        return Texto(texto);
    return TrocarTodos(texto, trecho, substituto);
}

namespace {

// Replaced strictly in this order, each over the result of the one before.
const std::array<std::pair<TextoView, TextoView>, 32> kEntidades = {{
    {u"&amp;", u"&"},       {u"&lt;", u"<"},        {u"&gt;", u">"},        {u"&quot;", u"\""},
    {u"&#39;", u"'"},       {u"&aacute;", u"\u00E1"}, {u"&Aacute;", u"\u00C1"}, {u"&acirc;", u"\u00E2"},
    {u"&Acirc;", u"\u00C2"}, {u"&atilde;", u"\u00E3"}, {u"&Atilde;", u"\u00C3"}, {u"&agrave;", u"\u00E0"},
    {u"&Agrave;", u"\u00C0"}, {u"&eacute;", u"\u00E9"}, {u"&Eacute;", u"\u00C9"}, {u"&ecirc;", u"\u00EA"},
    {u"&Ecirc;", u"\u00CA"}, {u"&iacute;", u"\u00ED"}, {u"&Iacute;", u"\u00CD"}, {u"&oacute;", u"\u00F3"},
    {u"&Oacute;", u"\u00D3"}, {u"&otilde;", u"\u00F5"}, {u"&Otilde;", u"\u00D5"}, {u"&ocirc;", u"\u00F4"},
    {u"&Ocirc;", u"\u00D4"}, {u"&uacute;", u"\u00FA"}, {u"&Uacute;", u"\u00DA"}, {u"&uuml;", u"\u00FC"},
    {u"&Uuml;", u"\u00DC"}, {u"&ccedil;", u"\u00E7"}, {u"&Ccedil;", u"\u00C7"}, {u"&apos;", u"'"},
}};

} // namespace

Texto ConverterEntidades(std::string_view bytes, bool decodificar, bool utf8)
{
    if (!decodificar) {
        Texto t = DecodificarAnsi(bytes);
        t = TrocarSeContem(t, u"&", u"&amp;");
        t = TrocarSeContem(t, u"<", u"&lt;");
        t = TrocarSeContem(t, u">", u"&gt;");
        t = TrocarSeContem(t, u"\"", u"&quot;");
        return TrocarSeContem(t, u"'", u"&#39;");
    }
    Texto t = DecodificarBytes(bytes, utf8);
    DecodificarEntidades(t);
    return t;
}

void DecodificarEntidades(Texto& t)
{
    // Every entity begins with an ampersand, so an entity can only stand where one does:
    // the rows are looked for at those positions alone. A row that occurs is replaced in
    // place, left to right (each replacement is shorter than its entity, so what follows
    // only moves back), from its first occurrence on; the ampersands' places are moved
    // along instead of being searched for again.
    std::vector<std::size_t> ampersands, seguintes;
    for (std::size_t p = AcharCaractere(t, u'&'); p != TextoView::npos; p = AcharCaractere(t, u'&', p + 1))
        ampersands.push_back(p);
    for (const auto& linha : kEntidades) {
        if (ampersands.empty())
            return;
        // Plain names: a lambda may not capture structured bindings in every compiler.
        const TextoView entidade = linha.first, caractere = linha.second;
        const std::size_t m = entidade.size();
        auto ocorreEm = [&](std::size_t p) { return TextoView(t).substr(p, m) == entidade; };
        const auto primeira = std::find_if(ampersands.begin(), ampersands.end(), ocorreEm);
        if (primeira == ampersands.end())
            continue;
        // Every occurrence, as a replacement of all of them: an occurrence starts at an
        // ampersand and holds no other. `lido` is where the text not yet moved begins,
        // `recuo` how far back it goes.
        seguintes.assign(ampersands.begin(), primeira);
        char16_t* dados = t.data();
        std::size_t lido = *primeira, recuo = 0;
        for (auto it = primeira; it != ampersands.end(); ++it) {
            const std::size_t p = *it;
            if (p < lido || !ocorreEm(p)) {
                if (p >= lido)
                    seguintes.push_back(p - recuo);
                continue;
            }
            std::char_traits<char16_t>::move(dados + lido - recuo, dados + lido, p - lido);
            const std::size_t destino = p - recuo;
            dados[destino] = caractere.front();
            if (caractere.front() == u'&')
                seguintes.push_back(destino);
            lido = p + m;
            recuo += m - 1;
        }
        std::char_traits<char16_t>::move(dados + lido - recuo, dados + lido, t.size() - lido);
        t.resize(t.size() - recuo);
        ampersands.swap(seguintes);
    }
}

Texto DecodificarValorXml(TextoView entrada)
{
    if (SemReferencias(entrada))
        return Texto(Aparar(entrada));
    Texto t(entrada);
    t = TrocarSeContem(t, u"&amp;", u"&");
    t = TrocarSeContem(t, u"&lt;", u"<");
    t = TrocarSeContem(t, u"&gt;", u">");
    t = TrocarSeContem(t, u"&quot;", u"\"");
    t = TrocarSeContem(t, u"&#39;", u"'");
    while (std::size_t a = Pos(u"&#x", t)) {
        std::size_t s = Pos(u";", t, a);
        if (s == 0)
            s = t.size() + 1;
        Texto referencia(Copiar(t, std::ptrdiff_t(a), std::ptrdiff_t(s - a + 1)));
        Texto digitos = TrocarTodos(TrocarTodos(referencia, u"&#x", u""), u";", u"");
        Texto substituto;
        for (std::size_t i = 0; i < digitos.size(); i += 2) {
            Texto par(u"$");
            par += TextoView(digitos).substr(i, 2);
            substituto += char16_t(StrToInt(par) & 0xFF);
        }
        t = TrocarTodos(t, referencia, substituto);
    }
    return Texto(Aparar(t));
}

} // namespace tallora
