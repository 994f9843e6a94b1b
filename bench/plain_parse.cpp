// plain_parse FOLDER
//
// The baseline of the tally benchmark: for every *.xml file of a folder (the extension
// matched without regard to case, hidden files skipped, in the order the file system
// gives them, as the tally walks a folder), load the whole file and parse it completely
// with pugixml, then add up the value of every vNF element. Prints the number of files,
// of documents (NFe elements) and the sum of vNF with two decimals.
//
// Files that pugixml rejects are named on standard error and counted; they do not stop
// the walk. The exit code is 0 when the folder could be read, 2 on a usage error or a
// folder that cannot be read.

#include "folder_walk.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The element's name without its namespace prefix.
std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A decimal amount as ten-thousandths, exactly (at most four decimals are kept; a text
// that is no amount gives false).
bool parseAmount(std::string_view text, std::int64_t& out) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    std::int64_t whole = 0, fraction = 0;
    int decimals = 0;
    bool inFraction = false, anyDigit = false;
    for (char c : text) {
        if (c == '.' && !inFraction) {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!inFraction) {
                if (whole > (INT64_MAX - 9) / 10 / 10000)
                    return false;
                whole = whole * 10 + (c - '0');
            } else if (decimals < 4) {
                fraction = fraction * 10 + (c - '0');
                ++decimals;
            }
        } else {
            return false;
        }
    }
    if (!anyDigit)
        return false;
    for (; decimals < 4; ++decimals)
        fraction *= 10;
    out = (whole * 10000 + fraction) * (negative ? -1 : 1);
    return true;
}

struct Tally {
    std::int64_t documents = 0;
    std::int64_t sum = 0;          // ten-thousandths
    std::int64_t unreadable = 0;   // vNF texts that are no amount
};

// Visits every element of the parsed document, depth first, without recursion.
void walk(const pugi::xml_document& doc, Tally& tally) {
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            std::string_view name = localName(node);
            if (name == "vNF") {
                std::int64_t value = 0;
                if (parseAmount(node.child_value(), value))
                    tally.sum += value;
                else
                    ++tally.unreadable;
            } else if (name == "NFe") {
                ++tally.documents;
            }
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    Tally tally;
    std::int64_t files = 0, rejected = 0;
    const bool walked = bench::forEachXmlFile(argv[1], [&](const fs::directory_entry& entry) {
        ++files;
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_file(entry.path().c_str());
        if (!result) {
            ++rejected;
            std::fprintf(stderr, "%s: %s at byte %lld\n", entry.path().filename().c_str(), result.description(),
                         static_cast<long long>(result.offset));
            return;
        }
        walk(doc, tally);
    });
    if (!walked)
        return 2;

    const std::int64_t cents = (tally.sum >= 0 ? tally.sum + 50 : tally.sum - 50) / 100;
    const std::int64_t absCents = cents < 0 ? -cents : cents;
    std::printf("files: %lld\n", static_cast<long long>(files));
    std::printf("documents: %lld\n", static_cast<long long>(tally.documents));
    std::printf("total vNF: %s%lld.%02lld\n", cents < 0 ? "-" : "",
                static_cast<long long>(absCents / 100), static_cast<long long>(absCents % 100));
    if (rejected)
        std::printf("files pugixml rejected: %lld\n", static_cast<long long>(rejected));
    if (tally.unreadable)
        std::printf("vNF values that are no amount: %lld\n", static_cast<long long>(tally.unreadable));
    return 0;
}
