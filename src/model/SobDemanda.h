#pragma once
// A member that most documents leave out (a vehicle, a fuel, most taxes of an item), held
// by an owning pointer: until something writes to it, it costs a pointer instead of the
// whole group, so an item costs what its text holds. (A text field has its own short
// form, util/TextoCurto.h.)
//
// Read through a const holder, an absent member is one shared value of its start: it
// prints and compares exactly as one that was never filled. Writing through a non-const
// holder (`->`, `*`) creates the member first.
#include <memory>
#include <type_traits>

namespace tallora {

template <class G>
class SobDemanda {
public:
    SobDemanda() = default;
    SobDemanda(const SobDemanda& outro) : membro_(outro.membro_ ? std::make_unique<G>(*outro.membro_) : nullptr) {}
    SobDemanda& operator=(const SobDemanda& outro)
    {
        if (this != &outro)
            membro_ = outro.membro_ ? std::make_unique<G>(*outro.membro_) : nullptr;
        return *this;
    }
    SobDemanda(SobDemanda&&) noexcept = default;
    SobDemanda& operator=(SobDemanda&&) noexcept = default;

    // Whether the member was written to (read from the text, or set).
    bool Presente() const { return membro_ != nullptr; }

    const G& operator*() const { return membro_ ? *membro_ : Padrao(); }
    const G* operator->() const { return &**this; }
    operator const G&() const { return **this; }

    G& operator*()
    {
        if (!membro_)
            membro_ = std::make_unique<G>();
        return *membro_;
    }
    G* operator->() { return &**this; }

    // Compares as the member it holds (a text field against a literal, say).
    template <class U>
    friend bool operator==(const SobDemanda& a, const U& b)
        requires(!std::is_same_v<U, SobDemanda>) && requires(const G& g) { g == b; }
    {
        return *a == b;
    }

    // The value an absent member shows: the group at its start.
    static const G& Padrao()
    {
        static const G padrao{};
        return padrao;
    }

private:
    std::unique_ptr<G> membro_;
};

// The group a child member stands for: the member itself, or the group a holder holds.
template <class M>
struct GrupoDoMembro {
    using Tipo = M;
};
template <class G>
struct GrupoDoMembro<SobDemanda<G>> {
    using Tipo = G;
};

// The group of a child member, to read into (a holder creates it) or to print (an absent
// one reads as its start values).
template <class M>
M& GrupoParaEscrever(M& membro)
{
    return membro;
}
template <class G>
G& GrupoParaEscrever(SobDemanda<G>& membro)
{
    return *membro;
}
template <class M>
const M& GrupoParaLer(const M& membro)
{
    return membro;
}
template <class G>
const G& GrupoParaLer(const SobDemanda<G>& membro)
{
    return *membro;
}

} // namespace tallora
