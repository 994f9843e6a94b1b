#include "util/TextoCurto.h"

#include <gtest/gtest.h>

#include <utility>

using namespace tallora;

TEST(TextoCurto, GivesBackEveryTextExactlyHowEverItIsHeld)
{
    // Around the limits of each form kept in place (fourteen digits, eight ASCII characters,
    // seven of one byte), on both sides of the one-byte limit, with a NUL among them, and a
    // pair of surrogates on the heap.
    const Texto casos[] = {
        u"",
        u"1",
        Texto(u"a\0b", 3),
        u"5102",
        u"\u00FF\u00E7abcd\u0001",
        u"09012100",
        u"7890070350289",
        u"00000000000000",
        u"78900703502891",
        u"789007035028912",
        u"SEM GTIN",
        u"SEM GTINS",
        Texto(u"\x7F\0~ 9a0Z", 8),
        u"p\u00E7o 1234",
        u"\u00E712",
        u"\u20AC",
        u"caf\u00E9\u0100",
        u"JOGO DE TOALHAS DE BANHO 4 PE\u00C7AS",
        u"x\U0001F600y",
        Texto(5000, u'z'),
    };
    for (const Texto& caso : casos) {
        SCOPED_TRACE(ParaUtf8(caso));
        const TextoCurto t(caso);
        EXPECT_EQ(t.Ver(), caso);
        EXPECT_EQ(t.size(), caso.size());
        EXPECT_EQ(t.empty(), caso.empty());
        EXPECT_TRUE(t == TextoView(caso));

        // Copies, moves and assignments keep the text; the one moved from is empty.
        TextoCurto copia(t);
        TextoCurto atribuida(TextoView(u"antes, um texto longo o bastante para o heap"));
        atribuida = copia;
        EXPECT_TRUE(copia == t);
        EXPECT_TRUE(atribuida == t);
        TextoCurto movida(std::move(copia));
        EXPECT_EQ(movida.Ver(), caso);
        EXPECT_TRUE(copia.empty());
        atribuida = std::move(movida);
        EXPECT_EQ(atribuida.Ver(), caso);
        atribuida = TextoView(u"outro");
        EXPECT_EQ(atribuida.Ver(), u"outro");
        atribuida.clear();
        EXPECT_TRUE(atribuida.empty());
    }
}

TEST(TextoCurto, TellsTextsApartByEveryCharacter)
{
    const TextoCurto a(TextoView(u"SEM GTIN")), b(TextoView(u"SEM GTIn"));
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == TextoView(u"SEM GTI"));
    EXPECT_FALSE(TextoCurto(TextoView(u"78900703502891")) == TextoView(u"78900703502890"));
    EXPECT_FALSE(TextoCurto(TextoView(u"0123")) == TextoView(u"012:"));
    EXPECT_FALSE(TextoCurto(TextoView(u"ab")) == TextoView(u"a\u0162"));
    EXPECT_FALSE(TextoCurto() == TextoView(Texto(1, u'\0')));
    EXPECT_TRUE(TextoCurto() == TextoView());
}
