/*
 * Cuts groups and values out of tagged text by searching for tags as plain strings. The text goes
 * into FArquivo, through SoMarcacao when it is a whole document; rExtrai then copies a group out
 * of the level above into FNivel and FGrupo, and Conteudo and Atributo read FGrupo. An outer level
 * must therefore be extracted before an inner one, and a group before its values. Positions from
 * Pos count from 1 with 0 for not found, while AcharCaractere counts from 0 and gives npos.
 */
#include "LeitorReferencia.h"

#include "util/TextoXml.h"

namespace tallora::referencia {

namespace {

Texto Juntar(TextoView a, TextoView b, TextoView c = {})
{
    Texto r;
    r.append(a).append(b).append(c);
    return r;
}

// Where the section opening at the start of `s` ends (one past its last character), or 0
// when none opens there or it is never closed; `cdata` tells a CDATA section.
std::size_t FimDaSecao(TextoView s, bool& cdata)
{
    cdata = false;
    auto fecho = [&](TextoView abre, TextoView fecha) -> std::size_t {
        // The search starts past the opening, so the opening's own characters cannot serve as its
        // closing. For an instruction with one character inside, Pos gives 4 and the end is 4 - 1
        // + 2 = 5.
        const std::size_t p = Pos(fecha, s, abre.size() + 1);
        return p == 0 ? 0 : p - 1 + fecha.size();
    };
    if (s.starts_with(u"<?"))
        return fecho(u"<?", u"?>");
    if (s.starts_with(u"<!--"))
        return fecho(u"<!--", u"-->");
    if (s.starts_with(u"<![CDATA[")) {
        cdata = true;
        return fecho(u"<![CDATA[", u"]]>");
    }
    if (!s.starts_with(u"<!DOCTYPE"))
        return 0;
    // Through the '>' outside the internal subset, past quoted literals, comments and
    // instructions.
    int colchetes = 0;
    for (std::size_t i = 9; i < s.size(); ++i) {
        const TextoView resto = s.substr(i);
        // The distance to the last character of the piece skipped, because the loop's own
        // increment then steps past it; npos marks a piece that never closes.
        std::size_t salto = 0;
        if (resto[0] == u'"' || resto[0] == u'\'') {
            salto = resto.find(resto[0], 1);
        } else if (resto.starts_with(u"<!--")) {
            salto = Pos(u"-->", resto, 5);
            salto = salto == 0 ? TextoView::npos : salto + 1;
        } else if (resto.starts_with(u"<?")) {
            salto = Pos(u"?>", resto, 3);
            salto = salto == 0 ? TextoView::npos : salto;
        } else if (resto[0] == u'[') {
            ++colchetes;
        } else if (resto[0] == u']') {
            colchetes = colchetes > 0 ? colchetes - 1 : 0;
        } else if (resto[0] == u'>' && colchetes == 0) {
            return i + 1;
        }
        if (salto == TextoView::npos)
            return 0;
        i += salto;
    }
    return 0;
}

} // namespace

Texto TLeitorReferencia::SoMarcacao(TextoView texto)
{
    Texto r;
    std::size_t i = 0;
    while (i < texto.size()) {
        bool cdata = false;
        const std::size_t fim = texto[i] == u'<' ? FimDaSecao(texto.substr(i), cdata) : 0;
        if (fim == 0) {
            r += texto[i++];
            continue;
        }
        if (cdata) {
            // Nine characters open the section and three close it, hence fim - 12. The ampersand
            // is replaced first; done later, it would spoil the references written for '<' and
            // '>'.
            Texto conteudo(texto.substr(i + 9, fim - 12));
            conteudo = TrocarTodos(conteudo, u"&", u"&amp;");
            conteudo = TrocarTodos(conteudo, u"<", u"&lt;");
            r += TrocarTodos(conteudo, u">", u"&gt;");
        } else if (r.ends_with(u"<") || r.ends_with(u"</")) {
            // Removing a section right after '<' or '</' would join these to the name that follows
            // and form a tag that was not there; the space keeps them apart.
            r += u' ';
        }
        i += fim;
    }
    return r;
}

Texto TLeitorReferencia::DecodificarValor(TextoView valor)
{
    static const TextoView kLinhas[][2] = {
        {u"&amp;", u"&"},       {u"&lt;", u"<"},        {u"&gt;", u">"},        {u"&quot;", u"\""},
        {u"&#39;", u"'"},       {u"&aacute;", u"á"},    {u"&Aacute;", u"Á"},    {u"&acirc;", u"â"},
        {u"&Acirc;", u"Â"},     {u"&atilde;", u"ã"},    {u"&Atilde;", u"Ã"},    {u"&agrave;", u"à"},
        {u"&Agrave;", u"À"},    {u"&eacute;", u"é"},    {u"&Eacute;", u"É"},    {u"&ecirc;", u"ê"},
        {u"&Ecirc;", u"Ê"},     {u"&iacute;", u"í"},    {u"&Iacute;", u"Í"},    {u"&oacute;", u"ó"},
        {u"&Oacute;", u"Ó"},    {u"&otilde;", u"õ"},    {u"&Otilde;", u"Õ"},    {u"&ocirc;", u"ô"},
        {u"&Ocirc;", u"Ô"},     {u"&uacute;", u"ú"},    {u"&Uacute;", u"Ú"},    {u"&uuml;", u"ü"},
        {u"&Uuml;", u"Ü"},      {u"&ccedil;", u"ç"},    {u"&Ccedil;", u"Ç"},    {u"&apos;", u"'"},
    };
    Texto t(valor);
    // Each row works on the result of the rows before it, so the order matters: with the ampersand
    // first, &amp;lt; becomes &lt; and then '<' in a single call.
    for (const auto& linha : kLinhas)
        t = TrocarTodos(t, linha[0], linha[1]);
    return DecodificarValorXml(t);
}

Texto TLeitorReferencia::rExtrai(int nivel, TextoView TagInicio, TextoView TagFim, int item)
{
    TextoView F = Aparar(TagFim);
    if (F.empty())
        F = Aparar(TagInicio);
    TextoView T = Aparar(TagInicio);
    const std::ptrdiff_t L = std::ptrdiff_t(F.size());
    const Texto fechamento = Juntar(u"</", F, u">");
    const Texto fechamentoPrefixado = Juntar(u"</", F, u":");

    TextoView s = nivel == 1 ? TextoView(FArquivo) : TextoView(FNivel[std::size_t(nivel - 1)]);
    FGrupo.clear();

    // Each earlier item is passed by its closing, L + 3 characters long: for dup closing at
    // position 7, the rest starts at 7 + 3 + 3 = 13.
    for (int k = 1; k < item; ++k) {
        std::size_t p = Pos(fechamento, s);
        s = p > 0 ? CopiarAteFim(s, std::ptrdiff_t(p) + L + 3) : CopiarAteFim(s, L + 3);
    }

    std::size_t a = Pos(fechamento, s);
    if (a == 0)
        a = Pos(fechamentoPrefixado, s);
    // Cutting just after the first closing keeps the opening search from reaching a later item.
    s = Copiar(s, 1, std::ptrdiff_t(a) + L + 3);

    // The character after the name must match too, so dup does not find dupla. A bare opening wins
    // even over an earlier one with attributes.
    std::size_t o = Pos(Juntar(u"<", T, u">"), s);
    if (o == 0)
        o = Pos(Juntar(u"<", T, u" "), s);
    if (o == 0)
        o = Pos(Juntar(u"<", T, u":"), s);
    // FGrupo is left empty, but FNivel[nivel] keeps its earlier group, which a deeper level still
    // reads.
    if (o == 0)
        return {};

    s = CopiarAteFim(s, std::ptrdiff_t(o));
    std::size_t b = Pos(fechamento, s);
    if (b == 0)
        b = Pos(fechamentoPrefixado, s);
    TextoView resultado = ApararDireita(Copiar(s, 1, std::ptrdiff_t(b) + L + 2));

    // The view points into the level above, or into FArquivo, so writing this level does not
    // overwrite its source.
    FNivel[std::size_t(nivel)].assign(resultado);
    FGrupo = FNivel[std::size_t(nivel)];
    return FGrupo;
}

TextoView TLeitorReferencia::Conteudo(TextoView TAG, TextoView TAGparada) const
{
    const Texto N = MaiusculasAscii(Aparar(TAG));
    const TextoView G = FGrupo;
    std::size_t a = PosSemCaixa(Juntar(u"<", N, u">"), G);
    std::size_t b = a;
    TextoView parada = Aparar(TAGparada);
    // With no stop tag, or one that is absent, b stays equal to a and the order check below lets
    // the value through.
    if (!parada.empty()) {
        std::size_t p = PosSemCaixa(Juntar(u"<", parada, u">"), G);
        if (p != 0)
            b = p;
    }
    if (a == 0 || a > b)
        return {};
    const std::size_t inicio = a + N.size() + 2;
    const std::size_t fim = PosSemCaixa(Juntar(u"</", N, u">"), G);
    if (fim == 0 || fim < inicio)
        return {};
    return Aparar(G.substr(inicio - 1, fim - inicio));
}

TextoView TLeitorReferencia::Atributo(TextoView Atributo, TextoView Tag) const
{
    const TextoView atributo = Aparar(Atributo);
    const TextoView tag = Aparar(Tag);
    const TextoView G = FGrupo;
    std::size_t t = Pos(tag, G);
    std::size_t a = Pos(atributo, G);
    // A tag that is not found leaves t at 0, and the attribute's first occurrence anywhere in the
    // group is used.
    if (t > 0 && a < t)
        a = Pos(atributo, G, t);
    if (a == 0)
        return {};
    TextoView s = Aparar(CopiarAteFim(G, std::ptrdiff_t(a + atributo.size())));
    std::size_t aspasDuplas = AcharCaractere(s, u'"');
    std::size_t aspasSimples = AcharCaractere(s, u'\'');
    if (aspasDuplas == TextoView::npos && aspasSimples == TextoView::npos)
        return {};
    // npos is the largest value, so a kind of quote that does not occur loses the comparison.
    const bool duplas = aspasDuplas < aspasSimples;
    const std::size_t primeira = duplas ? aspasDuplas : aspasSimples;
    TextoView valor = Aparar(s.substr(primeira + 1));
    std::size_t fim = AcharCaractere(valor, duplas ? u'"' : u'\'');
    if (fim == TextoView::npos || fim == 0)
        return {};
    return valor.substr(0, fim);
}

} // namespace tallora::referencia
