#include "app/engine/TallyEngine.h"

#include "app/engine/AmountFormat.h"
#include "app/engine/FolderSearch.h"
#include "app/engine/OrderedLoads.h"
#include "nfe/TalloraNFe.h"

#include <QFile>

#include <new>

namespace tallora {

TallyEngine::TallyEngine(TTalloraNFe& nfe, QLocale locale) : nfe_(nfe), locale_(std::move(locale)) {}

QString TallyEngine::ListingLine(const QString& fileName, double amount) const
{
    return fileName + QStringLiteral(" ---------- ") + fileName.mid(25, 9) + QStringLiteral("------") +
           FormatAmount(amount, locale_);
}

TallyTotals TallyEngine::Run(const QString& folder, TextPane& memo1, TextPane& memo2, ResultLabels& labels,
                             UserDialogs& dialogs)
{
    TallyTotals totals;
    // The running total is kept in extended precision between documents, as the sum of
    // ten-thousandths counts scaled back, and stored as a double after each step.
    labels.Show(QStringLiteral("0"), QStringLiteral("0"), FormatTotal(0.0, locale_));

    // The files are read and parsed on worker threads; each is taken here in the
    // search's order with one pass of the message loop, and a failure is raised at its
    // file's turn, so the panes get what one thread would give them.
    skipped_.clear();
    FolderSearch search(folder);
    nfe_.NotasFiscais().Clear();
    OrderedLoads<Currency> loads(nfe_, search, [](const TNFe& nfe) { return nfe.Total.ICMSTot.vNF; });
    int files = 0;
    while (auto loaded = loads.Next()) {
        if (OnFile)
            OnFile(totals, ++files);
        dialogs.ProcessEvents();
        if (loaded->failure) {
            try {
                std::rethrow_exception(loaded->failure);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception& failure) {
                throw TallyFailure(QFile::decodeName(loaded->file.path.c_str()), failure.what());
            }
        }
        if (loaded->documents.empty())
            skipped_ << loaded->file.name;

        const QString& name = loaded->file.name;
        const QString number = name.mid(25, 9);
        const QString key = DuplicateIndex::KeyOf(name);
        for (const Currency vNF : loaded->documents) {
            const int matches = index_.CountOf(key, memo1);
            for (int m = 0; m < matches; ++m)
                memo2.AppendLine(number);
            totals.duplicates += matches;

            const QString line = ListingLine(name, double(vNF.Contagem()) / 10000.0);
            memo1.AppendLine(line);
            index_.Appended(line, memo1);

            const long double running = (static_cast<long double>(totals.total) * 10000.0L +
                                         static_cast<long double>(vNF.Contagem())) / 10000.0L;
            totals.total = static_cast<double>(running);
            ++totals.documents;
        }
    }

    labels.Show(QString::number(totals.documents), QString::number(totals.duplicates),
                FormatTotal(totals.total, locale_));
    return totals;
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + QChar(u'.');
    return message;
}

QString ErrorBoxText(const std::exception& failure) { return ErrorBoxText(QString::fromUtf8(failure.what())); }

} // namespace tallora
