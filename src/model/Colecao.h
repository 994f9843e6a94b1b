#pragma once
// The owned list behind every repeated group of the document model.
#include "util/Excecoes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tallora {

template <class Item>
class TColecao {
public:
    TColecao() = default;
    TColecao(const TColecao&) = delete;
    TColecao& operator=(const TColecao&) = delete;

    // Appends a new item and returns it.
    Item& Add()
    {
        if (!itens_)
            itens_ = std::make_unique<Itens>();
        itens_->push_back(std::make_unique<Item>());
        return *itens_->back();
    }
    // The item at a zero-based index; outside the list raises EListError.
    Item& Items(std::size_t indice) { return *(*itens_)[Verificado(indice)]; }
    const Item& Items(std::size_t indice) const { return *(*itens_)[Verificado(indice)]; }
    std::size_t Count() const { return itens_ ? itens_->size() : 0; }
    void Clear() { itens_.reset(); }

private:
    using Itens = std::vector<std::unique_ptr<Item>>;
    std::size_t Verificado(std::size_t indice) const
    {
        if (indice >= Count())
            throw EListError("List index out of bounds (" + std::to_string(indice) + ")");
        return indice;
    }
    // Most lists of a document are empty (an item's declarations, batches, medicines...):
    // an empty one costs a pointer, not a vector.
    std::unique_ptr<Itens> itens_;
};

} // namespace tallora
