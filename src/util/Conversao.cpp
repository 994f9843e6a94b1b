/*
 * Splits a comma-separated list into trimmed names that are views into the caller's characters, so
 * those must outlive the result.
 */
#include "util/Conversao.h"

namespace tallora {

std::vector<std::string_view> SepararNomes(std::string_view lista)
{
    std::vector<std::string_view> nomes;
    while (!lista.empty()) {
        std::size_t virgula = lista.find(',');
        std::string_view nome = lista.substr(0, virgula);
        while (!nome.empty() && (nome.front() == ' ' || nome.front() == '\n'))
            nome.remove_prefix(1);
        while (!nome.empty() && (nome.back() == ' ' || nome.back() == '\n'))
            nome.remove_suffix(1);
        // An empty piece between commas is kept, so later names keep their ordinals.
        nomes.push_back(nome);
        if (virgula == std::string_view::npos)
            break;
        lista.remove_prefix(virgula + 1);
    }
    return nomes;
}

} // namespace tallora
