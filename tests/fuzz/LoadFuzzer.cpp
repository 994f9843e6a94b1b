// Fuzz target of the loading road: any bytes, as a file's bytes, through the split and
// the reader. Failures with a message are fine; crashes and sanitizer reports are not.
#include "nfe/TalloraNFe.h"
#include "util/CodigoAnsi.h"
#include "util/Excecoes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tallora::TTalloraNFe nfe;
    try {
        nfe.NotasFiscais().LoadFromString(tallora::DecodificarAnsiBytes(bytes));
    } catch (const tallora::Exception&) {
    }
    return 0;
}
