#pragma once
// Storage for the model's group objects, kept by each thread for the next document. A
// document of many items makes and frees thousands of groups of a few sizes (an item, its
// ICMS, PIS and COFINS...); taking a block back from a short list of its size costs a
// fraction of a trip to the heap. Each thread keeps at most a few hundred blocks of each
// size (of up to 4 KB); a larger object, or one beyond that, goes to the heap as usual.
// A block freed by another thread than the one that made it joins the freeing thread's
// list.
#include <cstddef>

// Under AddressSanitizer a kept block is poisoned, so that a use after its object was
// freed is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define TALLORA_RECICLAGEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLORA_RECICLAGEM_ASAN 1
#endif
#endif

namespace tallora::reciclagem {

void* Reservar(std::size_t tamanho);
void Devolver(void* bloco, std::size_t tamanho) noexcept;
// The blocks this thread keeps, of every size: for the tests.
std::size_t Guardados() noexcept;

} // namespace tallora::reciclagem
