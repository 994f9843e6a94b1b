// read_floor FOLDER
//
// The floor of the tally benchmark: walks the folder as the tally does (folder_walk.h) and
// reads every invoice file whole into one reused buffer, doing nothing else with it. No
// program that looks at every byte of the files can be faster; the tally and the plain
// parse are measured against it. Prints the number of files and of bytes, and a checksum
// of the bytes so that the reading cannot be left out.
#include "folder_walk.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> buffer;
    std::uint64_t files = 0, bytes = 0, sum = 0;
    int failures = 0;
    const bool walked = bench::forEachXmlFile(argv[1], [&](const std::filesystem::directory_entry& entry) {
        ++files;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), std::strerror(errno));
            ++failures;
            if (fd >= 0)
                ::close(fd);
            return;
        }
        if (buffer.size() < std::size_t(info.st_size) + 1)
            buffer.resize(std::size_t(info.st_size) + 1);
        std::size_t got = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0;)
            got += std::size_t(n);
        ::close(fd);
        bytes += got;
        // One byte in 64 is enough to make the read count.
        for (std::size_t i = 0; i < got; i += 64)
            sum += buffer[i];
    });
    if (!walked)
        return 2;
    std::printf("files: %llu\nbytes: %llu\nchecksum: %llu\n", static_cast<unsigned long long>(files),
                static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(sum));
    return failures ? 1 : 0;
}
