// Fuzz target of the loading road: any bytes, as text and as a file's bytes, through
// the split and the reader. Failures with a message are fine; crashes and sanitizer
// reports are not.
#include "nfe/TalloraNFe.h"
#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tallora::TTalloraNFe nfe;
    try {
        nfe.NotasFiscais().LoadFromString(tallora::DecodificarAnsiBytes(bytes));
    } catch (const tallora::Exception&) {
    }
    // The same bytes as a stream, read as a file's are: by their byte-order mark, their
    // declaration or whether they are UTF-8.
    std::istringstream stream{std::string(bytes)};
    try {
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromStream(stream);
    } catch (const tallora::Exception&) {
    }
    return 0;
}
