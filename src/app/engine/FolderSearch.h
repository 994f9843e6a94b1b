#pragma once
// The folder search of a tally run: the files of one folder whose names end in ".xml"
// (without regard to case), in the order the file system gives them. Folders, hidden
// files (a name beginning with a dot) and anything that is not a regular file are
// passed over. A folder that does not exist or cannot be read yields nothing; a listing
// that fails part way throws tallora::Exception once the files before the failure are
// given.
#include <QString>

#include <filesystem>
#include <optional>
#include <system_error>

namespace tallora {

class FolderSearch {
public:
    // An empty folder text searches the root folder.
    explicit FolderSearch(const QString& folder);
    struct Entry {
        QString name;                // the file name, without folder; invalid bytes as \xNN
        std::filesystem::path path;  // the folder and the name, for loading
    };
    // The next matching file, or nothing when the search is over.
    std::optional<Entry> Next();

    // Why a folder text names no folder a search can list, in Portuguese, naming it
    // ("A pasta X não existe."); empty when it can (an empty text: the root folder).
    static QString Problem(const QString& folder);

private:
    std::filesystem::directory_iterator iterator_;
    bool open_ = false;
    QString folder_;
    std::error_code listingError_;
};

} // namespace tallora
