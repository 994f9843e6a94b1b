// Fuzz target of the command line's folder road: the input becomes a folder of up to five
// files (pieces separated by the line "--file--"; the first line of each piece, cleaned of
// '/' and NUL, is its name, so names with control characters occur too), and the folder
// goes through `talloraxml tally --json` and `talloraxml check --json`. A failure with a
// message and an exit status is fine; a crash or a sanitizer report is not.
#include "app/cli/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    // The reports are of no interest here, only whether writing them goes wrong.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tallora-folder-fuzz-XXXXXX"));
    for (const QString& old : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(old));

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view separator = "\n--file--\n";
    for (int index = 0; index < 5 && !rest.empty(); ++index) {
        const std::size_t end = rest.find(separator);
        std::string_view piece = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + separator.size());

        QByteArray name = QByteArray::number(index) + '-';
        const std::size_t line = piece.find('\n');
        for (char c : piece.substr(0, std::min<std::size_t>(line, 40)))
            name += (c == '/' || c == '\0') ? '_' : c;
        QFile file(folder.filePath(QFile::decodeName(name + ".xml")));
        if (file.open(QIODevice::WriteOnly))
            file.write(piece.data(), static_cast<qint64>(piece.size()));
    }
    tallora::RunCommandLine({QStringLiteral("tally"), folder.path(), QStringLiteral("--json")});
    tallora::RunCommandLine({QStringLiteral("check"), folder.path(), QStringLiteral("--json")});
    return 0;
}
