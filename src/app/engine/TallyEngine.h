#pragma once
// The tally run: walks a folder's invoice files, lists every document in the left pane
// with its file name, number and total, flags numbers already listed, and counts and
// adds up. The window and the command line both drive it.
#include "app/engine/DuplicateIndex.h"
#include "app/engine/TextPane.h"
#include "app/engine/UserDialogs.h"

#include <QLocale>
#include <QString>

namespace tallora {

class TTalloraNFe;

// Where the run shows its three results.
class ResultLabels {
public:
    virtual ~ResultLabels() = default;
    virtual void Show(const QString& count, const QString& duplicates, const QString& total) = 0;
};

struct TallyTotals {
    int documents = 0;
    int duplicates = 0;
    double total = 0.0;
};

class TallyEngine {
public:
    explicit TallyEngine(TTalloraNFe& nfe, QLocale locale = QLocale::system());

    // One run over the folder. The labels show zeros from the start and the results when
    // the walk completes. A failure (a file that cannot be read, a document the reader
    // rejects) is raised as it is: the lines already appended stay, the labels keep
    // their zeros.
    TallyTotals Run(const QString& folder, TextPane& memo1, TextPane& memo2, ResultLabels& labels,
                    UserDialogs& dialogs);

    // The listing line of a file name and a document total (an amount in reais).
    QString ListingLine(const QString& fileName, double amount) const;

    const QLocale& Locale() const { return locale_; }

private:
    TTalloraNFe& nfe_;
    QLocale locale_;
    DuplicateIndex index_;
};

// A failure's message as the error box shows it: a full stop is added when the
// message's last character sorts after the full stop.
QString ErrorBoxText(const QString& message);
QString ErrorBoxText(const std::exception& failure);

} // namespace tallora
