#pragma once
// The tally run: walks a folder's invoice files, lists every document in the left pane
// with its file name, number and total, flags numbers already listed, and counts and
// adds up. The window and the command line both drive it.
#include "app/engine/DuplicateIndex.h"
#include "app/engine/ListingLine.h"
#include "app/engine/TextPane.h"
#include "app/engine/UserDialogs.h"
#include "util/Currency.h"
#include "util/Excecoes.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace tallora {

class TTalloraNFe;

// Where the run shows its three results.
class ResultLabels {
public:
    virtual ~ResultLabels() = default;
    virtual void Show(const QString& count, const QString& duplicates, const QString& total) = 0;
};

// A failure while the run read a file: what() is the failure's own message, as the error
// box shows it, and File() the file it happened in (folder and name).
class TallyFailure : public Exception {
public:
    TallyFailure(QString file, const std::string& message) : Exception(message), file_(std::move(file)) {}
    const QString& File() const { return file_; }

private:
    QString file_;
};

struct TallyTotals {
    int documents = 0;
    int duplicates = 0;
    Currency total;
};

class TallyEngine {
public:
    explicit TallyEngine(TTalloraNFe& nfe, QLocale locale = QLocale::system());

    // One run over the folder. The labels show zeros from the start and the results when
    // the walk completes. A failure while a file is read (it cannot be read, the reader
    // rejects a document) is raised as a TallyFailure that names the file; the lines
    // already appended stay, the labels keep their zeros.
    TallyTotals Run(const QString& folder, TextPane& memo1, TextPane& memo2, ResultLabels& labels,
                    UserDialogs& dialogs);

    // The listing line of a file name, the invoice number (ListingNumber) and a document
    // total (an amount in reais).
    QString ListingLine(const QString& fileName, const QString& number, double amount) const;

    // The keys behind the lines this engine wrote, for the duplicate scan and the
    // comparison with the sales (see ListingLine.h).
    const ListingKeys& Keys() const { return keys_; }

    const QLocale& Locale() const { return locale_; }

    // Called for every file the run takes, before its pass of the message loop, with the
    // results so far and the number of files taken (this one included). The window shows
    // the run's progress from it; an exception it throws ends the run, as a failure does.
    std::function<void(const TallyTotals& sofar, int files)> OnFile;

    // The names of the files of the last run that held no invoice document (events, other
    // XML, a file cut short), in the order they were read; also after a failure.
    const QStringList& Skipped() const { return skipped_; }

private:
    TTalloraNFe& nfe_;
    QLocale locale_;
    ListingKeys keys_;
    DuplicateIndex index_{keys_};
    QStringList skipped_;
};

// The message of a failure for want of memory.
inline constexpr const char* kOutOfMemory = "Out of memory";

// A failure's message as the error box shows it: a full stop is added when the
// message's last character sorts after the full stop.
QString ErrorBoxText(const QString& message);
QString ErrorBoxText(const std::exception& failure);

} // namespace tallora
