// Fuzz target of the reader's sameness on show's road: any bytes as a file's bytes, read
// once by the structured engine and once by the plain one (model/DicionarioModelo.h), must
// give the same JSON and the same failure message. A difference stops the run with both
// texts from where they part.
#include "ShowJson.h"

#include "model/DicionarioModelo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Lido(tallora::MotorLeitura motor, const std::filesystem::path& file, const std::uint8_t* data,
                 std::size_t size)
{
    tallora::UsarMotorLeitura(motor);
    std::string falha;
    std::string json = tallora::fuzz::ShowJson(file, data, size, &falha);
    return json + "\nfailure: " + falha;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = tallora::fuzz::ScratchFile("tallora-sameness-fuzz");
    const std::string estruturado = Lido(tallora::MotorLeitura::Estruturado, file, data, size);
    const std::string plano = Lido(tallora::MotorLeitura::Plano, file, data, size);
    if (estruturado != plano) {
        const auto parte = std::mismatch(estruturado.begin(), estruturado.end(), plano.begin(), plano.end());
        const std::size_t desde = std::size_t(parte.first - estruturado.begin());
        const std::size_t inicio = desde > 200 ? desde - 200 : 0;
        std::fprintf(stderr, "the structured and the plain engine differ at byte %zu\nstructured: %s\nplain:   %s\n", desde,
                     estruturado.substr(inicio, 600).c_str(), plano.substr(inicio, 600).c_str());
        std::abort();
    }
    return 0;
}
