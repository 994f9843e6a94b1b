#include "LeitorReferencia.h"

namespace tallora::referencia {

namespace {

Texto Juntar(TextoView a, TextoView b, TextoView c = {})
{
    Texto r;
    r.append(a).append(b).append(c);
    return r;
}

} // namespace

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

    for (int k = 1; k < item; ++k) {
        std::size_t p = Pos(fechamento, s);
        s = p > 0 ? CopiarAteFim(s, std::ptrdiff_t(p) + L + 3) : CopiarAteFim(s, L + 3);
    }

    std::size_t a = Pos(fechamento, s);
    if (a == 0)
        a = Pos(fechamentoPrefixado, s);
    s = Copiar(s, 1, std::ptrdiff_t(a) + L + 3);

    std::size_t o = Pos(Juntar(u"<", T, u">"), s);
    if (o == 0)
        o = Pos(Juntar(u"<", T, u" "), s);
    if (o == 0)
        o = Pos(Juntar(u"<", T, u":"), s);
    if (o == 0)
        return {};

    s = CopiarAteFim(s, std::ptrdiff_t(o));
    std::size_t b = Pos(fechamento, s);
    if (b == 0)
        b = Pos(fechamentoPrefixado, s);
    TextoView resultado = ApararDireita(Copiar(s, 1, std::ptrdiff_t(b) + L + 2));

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
    if (t > 0 && a < t)
        a = Pos(atributo, G, t);
    if (a == 0)
        return {};
    TextoView s = Aparar(CopiarAteFim(G, std::ptrdiff_t(a + atributo.size())));
    std::size_t aspasDuplas = AcharCaractere(s, u'"');
    std::size_t aspasSimples = AcharCaractere(s, u'\'');
    if (aspasDuplas == TextoView::npos && aspasSimples == TextoView::npos)
        return {};
    const bool duplas = aspasDuplas < aspasSimples;
    const std::size_t primeira = duplas ? aspasDuplas : aspasSimples;
    TextoView valor = Aparar(s.substr(primeira + 1));
    std::size_t fim = AcharCaractere(valor, duplas ? u'"' : u'\'');
    if (fim == TextoView::npos || fim == 0)
        return {};
    return valor.substr(0, fim);
}

} // namespace tallora::referencia
