#pragma once
// What `talloraxml show` prints for a file of the given bytes, for the fuzz targets of
// show's road: the bytes written to a scratch file of this process, loaded as show loads
// a file (encoding declaration, byte-order mark, split, reader), then every document of
// the set, the failing one as far as it was filled, and every event or voiding file read,
// written as show writes them. The
// loading's failure message, when there is one, goes to `falha`.
#include "app/cli/ModelJson.h"
#include "nfe/TalloraNFe.h"
#include "util/Excecoes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace tallora::fuzz {

inline std::filesystem::path ScratchFile(const char* name)
{
    const char* shm = "/dev/shm";
    const std::filesystem::path folder = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    return folder / (std::string(name) + "-" + std::to_string(::getpid()) + ".xml");
}

inline std::string ShowJson(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size,
                            std::string* falha = nullptr)
{
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TTalloraNFe nfe;
    TNotasFiscais& documents = nfe.NotasFiscais();
    try {
        documents.LoadFromFile(file, false);
    } catch (const std::exception& e) {
        // The documents read so far are written all the same, as show does.
        if (falha != nullptr)
            *falha = e.what();
    }
    std::string text;
    JsonWriter writer(text);
    writer.BeginList();
    for (std::size_t i = 0; i < documents.Count(); ++i)
        WriteShowObject(documents.Items(i), writer);
    for (const auto& evento : documents.Eventos())
        WriteShowObject(*evento, writer);
    for (const auto& inutilizacao : documents.Inutilizacoes())
        WriteShowObject(*inutilizacao, writer);
    writer.EndList();
    return text;
}

} // namespace tallora::fuzz
