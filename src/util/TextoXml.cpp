#include "util/TextoXml.h"

#include "util/CodigoAnsi.h"
#include "util/Numeros.h"
#include "util/Simd.h"

#include <algorithm>
#include <array>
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
    // searched from there, many characters at a time for a '<'.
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
    // The last place the tag can start is texto.size() - m.
    return simd::AlgumCaractereDeTras(texto.data(), texto.size() - m + 1, u'<', assinaturaEm);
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

namespace tallora {

namespace {

// Whether the ASCII piece `peca` stands at `p`.
template <class Char>
bool Em(std::basic_string_view<Char> t, std::size_t p, std::string_view peca)
{
    if (t.size() - p < peca.size())
        return false;
    for (std::size_t k = 0; k < peca.size(); ++k)
        if (t[p + k] != Char(peca[k]))
            return false;
    return true;
}

// Position of the ASCII piece at or after `desde`, or npos.
template <class Char>
std::size_t Achar(std::basic_string_view<Char> t, std::string_view peca, std::size_t desde)
{
    Char primeiro = Char(peca[0]);
    for (std::size_t p = t.find(primeiro, desde); p != std::basic_string_view<Char>::npos;
         p = t.find(primeiro, p + 1))
        if (Em(t, p, peca))
            return p;
    return std::basic_string_view<Char>::npos;
}

// Just past the '>' that closes the document type declaration whose name begins at
// `p`, or npos when it is never closed.
template <class Char>
std::size_t FimDoDoctype(std::basic_string_view<Char> t, std::size_t p)
{
    constexpr std::size_t npos = std::basic_string_view<Char>::npos;
    int subconjunto = 0;
    for (std::size_t i = p; i < t.size(); ++i) {
        const Char c = t[i];
        if (c == Char('"') || c == Char('\'')) {
            i = t.find(c, i + 1);
        } else if (c == Char('[')) {
            ++subconjunto;
        } else if (c == Char(']')) {
            if (subconjunto > 0)
                --subconjunto;
        } else if (c == Char('<') && Em(t, i, "<!--")) {
            i = Achar(t, "-->", i + 4);
            if (i != npos)
                i += 2;
        } else if (c == Char('<') && Em(t, i, "<?")) {
            i = Achar(t, "?>", i + 2);
            if (i != npos)
                i += 1;
        } else if (c == Char('>') && subconjunto == 0) {
            return i + 1;
        }
        if (i == npos)
            return npos;
    }
    return npos;
}

// The section that opens at `p` (a '<' followed by '!' or '?'), if one does and is closed.
template <class Char>
bool SecaoEm(std::basic_string_view<Char> t, std::size_t p, SecaoSemMarcas& secao)
{
    constexpr std::size_t npos = std::basic_string_view<Char>::npos;
    std::size_t fim = npos;
    if (t[p + 1] == Char('?')) {
        secao.tipo = TipoSecao::Instrucao;
        fim = Achar(t, "?>", p + 2);
        if (fim != npos)
            fim += 2;
    } else if (Em(t, p, "<!--")) {
        secao.tipo = TipoSecao::Comentario;
        fim = Achar(t, "-->", p + 4);
        if (fim != npos)
            fim += 3;
    } else if (Em(t, p, "<![CDATA[")) {
        secao.tipo = TipoSecao::CDATA;
        fim = Achar(t, "]]>", p + 9);
        if (fim != npos)
            fim += 3;
    } else if (Em(t, p, "<!DOCTYPE")) {
        secao.tipo = TipoSecao::Doctype;
        fim = FimDoDoctype(t, p + 9);
    }
    if (fim == npos)
        return false;
    secao.inicio = p;
    secao.fim = fim;
    return true;
}

} // namespace

template <class Char>
void AcharSecoes(std::basic_string_view<Char> t, std::vector<SecaoSemMarcas>& secoes)
{
    // Every section opens with "<!" or "<?": the '!' and '?' are looked for a register's
    // width at a time (they are rare in a document, where '<' is not), and each is a
    // candidate when a '<' stands before it.
    secoes.clear();
    const std::size_t n = t.size();
    std::size_t depois = 0; // where the last section found ends
    auto candidato = [&](std::size_t p) {
        SecaoSemMarcas secao;
        if (p >= depois && t[p] == Char('<') && SecaoEm(t, p, secao)) {
            secoes.push_back(secao);
            depois = secao.fim;
        }
    };
    // A section begins "<!" or "<?": the places of '!' and '?' after the first character.
    if (n > 1)
        simd::ParaCadaUmDeDois(t.data() + 1, n - 1, Char('!'), Char('?'), candidato);
}

template void AcharSecoes(std::basic_string_view<char> texto, std::vector<SecaoSemMarcas>& secoes);
template void AcharSecoes(std::basic_string_view<char16_t> texto, std::vector<SecaoSemMarcas>& secoes);

std::size_t InicioMantido(const std::vector<SecaoSemMarcas>& secoes, std::size_t tamanho)
{
    // The text before the first section stays where it is when that is most of it, and
    // what follows is written anew after it: a document's sections are few and mostly
    // near its end (a QR code's CDATA), and the text is not copied whole. Otherwise the
    // whole text is written anew, which then takes the place of the old one.
    if (secoes.empty())
        return tamanho;
    return secoes.front().inicio >= tamanho / 2 ? secoes.front().inicio : 0;
}

void IsolarMarcacao(Texto& texto, const std::vector<SecaoSemMarcas>* conhecidas)
{
    thread_local std::vector<SecaoSemMarcas> achadas;
    if (conhecidas == nullptr) {
        AcharSecoes(TextoView(texto), achadas);
        conhecidas = &achadas;
    }
    const std::vector<SecaoSemMarcas>& secoes = *conhecidas;
    if (secoes.empty())
        return;
    const std::size_t prefixo = InicioMantido(secoes, texto.size());
    Texto r;
    // The character `atras` places from the end of what is written so far (1: the last).
    auto escrito = [&](std::size_t atras) -> char16_t {
        if (r.size() >= atras)
            return r[r.size() - atras];
        return texto[prefixo - (atras - r.size())];
    };
    if (prefixo == 0)
        r.reserve(texto.size());
    std::size_t de = prefixo;
    for (const SecaoSemMarcas& secao : secoes) {
        r.append(texto, de, secao.inicio - de);
        de = secao.fim;
        const std::size_t tamanho = prefixo + r.size();
        if (secao.tipo == TipoSecao::CDATA) {
            for (std::size_t i = secao.inicio + 9; i < secao.fim - 3; ++i) {
                const char16_t c = texto[i];
                if (c == u'&')
                    r += u"&amp;";
                else if (c == u'<')
                    r += u"&lt;";
                else if (c == u'>')
                    r += u"&gt;";
                else
                    r += c;
            }
        } else if (tamanho > 0 && (escrito(1) == u'<' || (escrito(1) == u'/' && tamanho > 1 && escrito(2) == u'<'))) {
            r += u' ';
        }
    }
    r.append(texto, de, Texto::npos);
    if (prefixo == 0) {
        texto = std::move(r);
    } else {
        texto.resize(prefixo);
        texto += r;
    }
}

TextoView DecodificarValorComReferencias(TextoView conteudo, Texto& guarda)
{
    guarda.assign(conteudo);
    DecodificarEntidades(guarda);
    return guarda;
}

} // namespace tallora
