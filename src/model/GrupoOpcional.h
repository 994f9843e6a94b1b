#pragma once
// A child group that most documents leave out (a vehicle, a fuel, most taxes of an item),
// held by an owning pointer: until something writes to it, it costs a pointer instead of
// the whole group, so an item costs what its text holds.
//
// Read through a const holder, an absent group is one shared group of start values: it
// prints and compares exactly as a group that was never filled. Writing through a
// non-const holder (`->`, `*`) creates the group first.
#include <memory>
#include <type_traits>

namespace tallora {

template <class G>
class GrupoOpcional {
public:
    GrupoOpcional() = default;
    GrupoOpcional(const GrupoOpcional& outro) : grupo_(outro.grupo_ ? std::make_unique<G>(*outro.grupo_) : nullptr) {}
    GrupoOpcional& operator=(const GrupoOpcional& outro)
    {
        if (this != &outro)
            grupo_ = outro.grupo_ ? std::make_unique<G>(*outro.grupo_) : nullptr;
        return *this;
    }
    GrupoOpcional(GrupoOpcional&&) noexcept = default;
    GrupoOpcional& operator=(GrupoOpcional&&) noexcept = default;

    // Whether the group was written to (read from the text, or set).
    bool Presente() const { return grupo_ != nullptr; }

    const G& operator*() const { return grupo_ ? *grupo_ : Padrao(); }
    const G* operator->() const { return &**this; }
    operator const G&() const { return **this; }

    G& operator*()
    {
        if (!grupo_)
            grupo_ = std::make_unique<G>();
        return *grupo_;
    }
    G* operator->() { return &**this; }

private:
    static const G& Padrao()
    {
        static const G padrao{};
        return padrao;
    }
    std::unique_ptr<G> grupo_;
};

// The group a child member stands for: the member itself, or the group a holder holds.
template <class M>
struct GrupoDoMembro {
    using Tipo = M;
};
template <class G>
struct GrupoDoMembro<GrupoOpcional<G>> {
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
G& GrupoParaEscrever(GrupoOpcional<G>& membro)
{
    return *membro;
}
template <class M>
const M& GrupoParaLer(const M& membro)
{
    return membro;
}
template <class G>
const G& GrupoParaLer(const GrupoOpcional<G>& membro)
{
    return *membro;
}

} // namespace tallora
