#include "model/NFe.h"

#include <charconv>

namespace tallora {

Texto TInfNFe::VersaoStr() const
{
    // Written without the locale: the point is part of the attribute's syntax.
    char buffer[64];
    auto fim = std::to_chars(buffer, buffer + sizeof buffer, Versao(), std::chars_format::fixed, 2).ptr;
    return u"versao=\"" + DeUtf8(std::string_view(buffer, std::size_t(fim - buffer))) + u"\"";
}

} // namespace tallora
