/*
 * Walks one folder, without its subfolders, one directory entry at a time. The constructor opens
 * the listing, and each Next steps past names that do not match until it has a file to give. A
 * folder that cannot be opened leaves open_ false, so Next gives nothing and does not throw;
 * Problem finds the reason by checks of its own, without a search object.
 */
#include "app/engine/FolderSearch.h"

#include "app/platform/Platform.h"

#include <QDir>
#include <QFileInfo>

#include "util/Excecoes.h"

#include <utility>

namespace tallora {

namespace {

bool MatchesPattern(const QString& name)
{
    if (name.size() < 4 || name.startsWith(QLatin1Char('.')))
        return false;
    QString extension = name.right(4);
    // Only ASCII letters are folded, by their fixed distance of 32: ".XML" and ".Xml" both become
    // ".xml".
    for (QChar& c : extension)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return extension == QLatin1String(".xml");
}

} // namespace

FolderSearch::FolderSearch(const QString& folder) : folder_(folder)
{
    const QString root = folder.isEmpty() ? QStringLiteral("/") : folder;
    std::error_code error;
    iterator_ = std::filesystem::directory_iterator(platform::FileSystemPath(root), error);
    open_ = !error;
}

std::optional<FolderSearch::Entry> FolderSearch::Next()
{
    std::error_code error;
    while (open_ && iterator_ != std::filesystem::directory_iterator()) {
        const std::filesystem::directory_entry entry = *iterator_;
        // Stepping on before the entry is judged lets the continue below go on without repeating
        // it. When the step fails, the entry already copied is still judged and given first; the
        // error waits in listingError_.
        iterator_.increment(error);
        if (error) {
            open_ = false;
            listingError_ = error;
        }
        const QString name = platform::FileNameText(entry.path());
        std::error_code statusError;
        if (!MatchesPattern(name) || !entry.is_regular_file(statusError))
            continue;
        return Entry{name, entry.path()};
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
