// The folder walk the benchmark's yardsticks share: the *.xml files of a folder, matched
// as the tally matches them (extension without regard to case, hidden files and anything
// that is not a regular file skipped), in the order the file system gives them.
#pragma once

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace bench {

inline bool hasXmlExtension(std::string_view name) {
    if (name.size() < 4)
        return false;
    std::string_view ext = name.substr(name.size() - 4);
    static constexpr std::string_view kXml = ".xml";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(ext[i])) != kXml[i])
            return false;
    return true;
}

// Calls visit(entry) for every invoice file of the folder. Returns false (after naming
// the folder and the reason on standard error) when the folder cannot be read.
template <class Visit>
bool forEachXmlFile(const std::filesystem::path& folder, Visit&& visit) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.' || !hasXmlExtension(name))
            continue;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        visit(entry);
    }
    return true;
}

} // namespace bench
