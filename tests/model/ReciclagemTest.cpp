// The model's groups take their storage from per-thread lists of freed blocks: a block
// comes back for a later object of its size class, each thread keeps its own, and what a
// list holds has bounds (the sizes it keeps, how many of each).
#include "model/NFe.h"
#include "model/Reciclagem.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#ifdef TALLORA_RECICLAGEM_ASAN
#include <sanitizer/asan_interface.h>
#endif

using namespace tallora;

TEST(Reciclagem, AFreedBlockServesTheNextObjectOfItsSizeOnlyWithinTheBounds)
{
    namespace r = reciclagem;
    // The sizes of one class share their blocks (41 to 56 bytes); another class (57 to
    // 72) does not.
    void* outroTamanho = r::Reservar(64);
    void* a = r::Reservar(42);
    EXPECT_NE(outroTamanho, a);
    const std::size_t antes = r::Guardados();
    r::Devolver(a, 42);
    EXPECT_EQ(r::Guardados(), antes + 1);
#ifdef TALLORA_RECICLAGEM_ASAN
    // Under AddressSanitizer a kept block is poisoned: a use after free is still caught.
    EXPECT_TRUE(__asan_address_is_poisoned(a));
#endif
    void* outroMais = r::Reservar(64);
    EXPECT_NE(outroMais, a);
    EXPECT_EQ(r::Reservar(56), a);
#ifdef TALLORA_RECICLAGEM_ASAN
    EXPECT_FALSE(__asan_address_is_poisoned(a));
#endif
    r::Devolver(a, 56);
    r::Devolver(outroTamanho, 64);
    r::Devolver(outroMais, 64);

    // A block above 4 KB goes back to the heap.
    const std::size_t semGrandes = r::Guardados();
    r::Devolver(r::Reservar(4097), 4097);
    EXPECT_EQ(r::Guardados(), semGrandes);

    // At most 512 of one size are kept (the 600 taken first empty its list).
    std::vector<void*> muitos;
    for (int i = 0; i < 600; ++i)
        muitos.push_back(r::Reservar(200));
    const std::size_t sem = r::Guardados();
    for (void* p : muitos)
        r::Devolver(p, 200);
    EXPECT_EQ(r::Guardados() - sem, 512u);
}

TEST(Reciclagem, TheModelsGroupsAreKeptByTheThreadThatFreesThem)
{
    // A group made on demand, freed: its block is this thread's for the next one.
    auto icms = std::make_unique<TICMS>();
    const TICMS* endereco = icms.get();
    const std::size_t antes = reciclagem::Guardados();
    icms.reset();
    EXPECT_EQ(reciclagem::Guardados(), antes + 1);
    EXPECT_EQ(std::make_unique<TICMS>().get(), endereco);

    // An item made here and freed on another thread joins that thread's lists, not these.
    auto item = std::make_unique<TDetCollectionItem>();
    const std::size_t aqui = reciclagem::Guardados();
    std::size_t laAntes = 0, laDepois = 0;
    std::thread outra([&] {
        laAntes = reciclagem::Guardados();
        item.reset();
        laDepois = reciclagem::Guardados();
    });
    outra.join();
    EXPECT_EQ(laDepois, laAntes + 1);
    EXPECT_EQ(reciclagem::Guardados(), aqui);
}
