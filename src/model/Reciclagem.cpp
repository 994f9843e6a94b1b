#include "model/Reciclagem.h"

#include <array>
#include <new>
#include <vector>

#ifdef TALLORA_RECICLAGEM_ASAN
#include <sanitizer/asan_interface.h>
#define TALLORA_ENVENENAR(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TALLORA_LIMPAR(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TALLORA_ENVENENAR(p, n) ((void)(p), (void)(n))
#define TALLORA_LIMPAR(p, n) ((void)(p), (void)(n))
#endif

namespace tallora::reciclagem {

namespace {

// Blocks of 8, 24, 40, 56... bytes, up to kMaior: the sizes glibc's heap gives without
// waste (a chunk of 16k bytes holds 16k - 8), so that a block costs what the object alone
// would.
constexpr std::size_t kPasso = 16;
constexpr std::size_t kMaior = 4096;
constexpr std::size_t kPorTamanho = 512;

std::size_t Indice(std::size_t tamanho) { return (tamanho + 7) / kPasso; }
std::size_t Bloco(std::size_t indice) { return indice * kPasso + 8; }
constexpr std::size_t kTamanhos = (kMaior + 7) / kPasso + 1;

struct Livres {
    std::array<std::vector<void*>, kTamanhos> porTamanho;
};

// The lists live on the heap behind a pointer that needs no destructor, so that a block
// freed while the thread ends (a static model object at the program's end, say) finds
// them gone instead of destroyed, and goes to the heap.
thread_local Livres* tLivres = nullptr;
thread_local bool tEncerrado = false;

struct Encerramento {
    ~Encerramento()
    {
        tEncerrado = true;
        if (tLivres == nullptr)
            return;
        for (std::size_t i = 0; i < kTamanhos; ++i)
            for (void* bloco : tLivres->porTamanho[i]) {
                TALLORA_LIMPAR(bloco, Bloco(i));
                ::operator delete(bloco);
            }
        delete tLivres;
        tLivres = nullptr;
    }
};
thread_local Encerramento tEncerramento;

Livres* DestaThread()
{
    if (tLivres == nullptr && !tEncerrado) {
        // Made here so that its destructor runs when the thread ends.
        static_cast<void>(&tEncerramento);
        tLivres = new (std::nothrow) Livres;
    }
    return tLivres;
}

} // namespace

void* Reservar(std::size_t tamanho)
{
    if (tamanho == 0 || tamanho > kMaior)
        return ::operator new(tamanho);
    const std::size_t i = Indice(tamanho);
    if (Livres* livres = DestaThread(); livres != nullptr && !livres->porTamanho[i].empty()) {
        void* bloco = livres->porTamanho[i].back();
        livres->porTamanho[i].pop_back();
        TALLORA_LIMPAR(bloco, Bloco(i));
        return bloco;
    }
    return ::operator new(Bloco(i));
}

void Devolver(void* bloco, std::size_t tamanho) noexcept
{
    if (bloco == nullptr)
        return;
    if (tamanho > 0 && tamanho <= kMaior && !tEncerrado) {
        const std::size_t i = Indice(tamanho);
        if (Livres* livres = DestaThread(); livres != nullptr && livres->porTamanho[i].size() < kPorTamanho) {
            try {
                livres->porTamanho[i].push_back(bloco);
                TALLORA_ENVENENAR(bloco, Bloco(i));
                return;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    ::operator delete(bloco);
}

std::size_t Guardados() noexcept
{
    std::size_t n = 0;
    if (tLivres != nullptr)
        for (const auto& lista : tLivres->porTamanho)
            n += lista.size();
    return n;
}

} // namespace tallora::reciclagem
