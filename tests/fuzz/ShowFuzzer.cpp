// Fuzz target of `talloraxml show`: any bytes as a file's bytes, loaded as show loads a
// file (encoding declaration, byte-order mark, split, reader), then every document of the
// set, the failing one as far as it was filled, written as show writes it. Failures with a
// message are fine; a crash, a sanitizer report or output that is not valid JSON is not.
#include "app/cli/ModelJson.h"
#include "nfe/TalloraNFe.h"
#include "util/Excecoes.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path ScratchFile()
{
    const char* shm = "/dev/shm";
    const std::filesystem::path folder = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    return folder / ("tallora-show-fuzz-" + std::to_string(::getpid()) + ".xml");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = ScratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    tallora::TTalloraNFe nfe;
    tallora::TNotasFiscais& documents = nfe.NotasFiscais();
    try {
        documents.LoadFromFile(file, false);
    } catch (const std::exception&) {
        // The documents read so far are written all the same, as show does.
    }
    std::string text;
    tallora::JsonWriter writer(text);
    writer.BeginList();
    for (std::size_t i = 0; i < documents.Count(); ++i) {
        tallora::NotaFiscal& document = documents.Items(i);
        writer.BeginObject();
        writer.String("NomeArq", tallora::TextoView(document.NomeArq()));
        writer.Bool("Assinado", document.Assinado());
        tallora::WriteModel(document.NFe(), writer);
        writer.EndObject();
    }
    writer.EndList();
    if (!nlohmann::json::accept(text)) {
        std::fprintf(stderr, "show wrote text that is not JSON:\n%s\n", text.c_str());
        std::abort();
    }
    return 0;
}
