#include "util/TextoCompacto.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tallora;

namespace {

Texto Marcado(TextoView t)
{
    Texto marcado(u"[");
    marcado += t;
    return marcado += u"]";
}

} // namespace

TEST(TextoCompacto, GivesBackEveryTextExactlyWithItsPendingChangeAppliedOnce)
{
    // Lengths around the eight-character steps of the narrowing, and characters on
    // both sides of the one-byte limit, in the steps and in the tail.
    const Texto casos[] = {
        u"",
        u"abc",
        u"<NFe>\u00E7\u00E3o</NFe>",
        u"0123456\u00FF",
        u"01234567\u0100",
        u"0123456789abcdef\u20AC",
        u"\u20ACabcdefghijklmnop",
        Texto(1000, u'x') + u"\u00E9" + Texto(37, u'y'),
    };
    for (const Texto& texto : casos) {
        TextoCompacto simples;
        simples = texto;
        EXPECT_EQ(simples.Vazio(), texto.empty());
        EXPECT_EQ(simples.Ver(), texto);
        EXPECT_EQ(simples.Ver(), texto);

        TextoCompacto ajustado;
        ajustado.Guardar(texto, Marcado);
        // A pending change that gives a text makes the kept text not empty.
        EXPECT_FALSE(ajustado.Vazio());
        EXPECT_EQ(ajustado.Ver(), Marcado(texto));
        EXPECT_EQ(ajustado.Ver(), Marcado(texto)) << "the change is made once";

        ajustado = TextoView(u"novo");
        EXPECT_EQ(ajustado.Ver(), u"novo") << "a new text drops the old change";

        // A shared text, as it is or with its change, and replaced by a kept one.
        const auto dono = std::make_shared<const Texto>(texto);
        TextoCompacto compartilhado;
        compartilhado.Compartilhar(dono, nullptr);
        EXPECT_EQ(compartilhado.Vazio(), texto.empty());
        EXPECT_EQ(compartilhado.Ver(), texto);
        compartilhado.Compartilhar(dono, Marcado);
        EXPECT_FALSE(compartilhado.Vazio());
        EXPECT_EQ(compartilhado.Ver(), Marcado(texto));
        EXPECT_EQ(compartilhado.Ver(), Marcado(texto)) << "the change is made once";
        compartilhado.Compartilhar(dono, nullptr);
        compartilhado = TextoView(u"novo");
        EXPECT_EQ(compartilhado.Ver(), u"novo") << "a kept text drops the shared one";
        EXPECT_EQ(dono.use_count(), 1) << "and lets go of it";

        // The beginning shared with a text that goes on otherwise, the rest kept here.
        const std::size_t meio = texto.size() / 2;
        const auto leitor = std::make_shared<const Texto>(texto.substr(0, meio) + u"<escrito de novo>");
        for (const TextoCompacto::Ajuste ajuste : {TextoCompacto::Ajuste(nullptr), TextoCompacto::Ajuste(Marcado)}) {
            const Texto esperado = ajuste != nullptr ? Marcado(texto) : texto;
            TextoCompacto emParte;
            emParte.Guardar(TextoView(texto).substr(meio), ajuste);
            emParte.CompartilharInicio(leitor, meio);
            EXPECT_EQ(emParte.Vazio(), esperado.empty());
            EXPECT_EQ(emParte.Ver(), esperado);
            EXPECT_EQ(emParte.Ver(), esperado) << "the parts are joined once";
            EXPECT_EQ(leitor.use_count(), 1) << "and the shared one let go";
        }
    }
}
