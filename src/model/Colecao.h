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
        itens_.push_back(std::make_unique<Item>());
        return *itens_.back();
    }
    // The item at a zero-based index; outside the list raises EListError.
    Item& Items(std::size_t indice) { return *itens_.at(Verificado(indice)); }
    const Item& Items(std::size_t indice) const { return *itens_.at(Verificado(indice)); }
    std::size_t Count() const { return itens_.size(); }
    void Clear() { itens_.clear(); }

private:
    std::size_t Verificado(std::size_t indice) const
    {
        if (indice >= itens_.size())
            throw EListError("List index out of bounds (" + std::to_string(indice) + ")");
        return indice;
    }
    std::vector<std::unique_ptr<Item>> itens_;
};

} // namespace tallora
