#include "app/engine/FolderSearch.h"

#include <QDir>
#include <QFileInfo>

#include "util/Excecoes.h"
#include "util/Texto.h"

#include <QFile>

#include <utility>

namespace tallora {

namespace {

bool MatchesPattern(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".xml";
}

} // namespace

FolderSearch::FolderSearch(const QString& folder) : folder_(folder)
{
    const QString root = folder.isEmpty() ? QStringLiteral("/") : folder;
    std::error_code error;
    iterator_ = std::filesystem::directory_iterator(std::filesystem::path(QFile::encodeName(root).toStdString()),
                                                    error);
    open_ = !error;
}

std::optional<FolderSearch::Entry> FolderSearch::Next()
{
    std::error_code error;
    while (open_ && iterator_ != std::filesystem::directory_iterator()) {
        const std::filesystem::directory_entry entry = *iterator_;
        iterator_.increment(error);
        if (error) {
            open_ = false;
            listingError_ = error;
        }
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        if (!MatchesPattern(name) || !entry.is_regular_file(statusError))
            continue;
        return Entry{QString::fromStdString(Utf8DeNomeDeArquivo(name)), entry.path()};
    }
    if (listingError_) {
        // The files after this point were never seen: a result that looked complete would
        // be wrong.
        const std::error_code error = std::exchange(listingError_, {});
        throw Exception(QStringLiteral("Erro ao listar a pasta %1: %2")
                            .arg(folder_, QString::fromLocal8Bit(error.message().c_str()))
                            .toStdString());
    }
    return std::nullopt;
}

QString FolderSearch::Problem(const QString& folder)
{
    if (folder.isEmpty())  // the root folder is searched
        return {};
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists())
        return QStringLiteral("A pasta %1 não existe.").arg(shown);
    if (!info.isDir())
        return QStringLiteral("%1 não é uma pasta.").arg(shown);
    if (!info.isReadable() || !info.isExecutable() || !QDir(folder).isReadable())
        return QStringLiteral("A pasta %1 não pode ser lida.").arg(shown);
    return {};
}

} // namespace tallora
