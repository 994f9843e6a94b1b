// Fuzz target of `talloraxml show`: any bytes as a file's bytes, loaded and written as
// show does (ShowJson.h). Failures with a message are fine; a crash, a sanitizer report or
// output that is not valid JSON is not.
#include "ShowJson.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = tallora::fuzz::ScratchFile("tallora-show-fuzz");
    const std::string text = tallora::fuzz::ShowJson(file, data, size);
    if (!nlohmann::json::accept(text)) {
        std::fprintf(stderr, "show wrote text that is not JSON:\n%s\n", text.c_str());
        std::abort();
    }
    return 0;
}
