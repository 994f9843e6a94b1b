#include "app/engine/TallyEngine.h"

#include "app/engine/AmountFormat.h"
#include "app/engine/FolderSearch.h"
#include "app/engine/OrderedLoads.h"
#include "app/platform/Platform.h"
#include "nfe/TalloraNFe.h"

#include <QFile>


namespace tallora {

TallyEngine::TallyEngine(TTalloraNFe& nfe, QLocale locale) : nfe_(nfe), locale_(std::move(locale)) {}

QString TallyEngine::ListingLine(const QString& fileName, const QString& number, double amount) const
{
    return fileName + QStringLiteral(" ---------- ") + number + QStringLiteral("------") + FormatAmount(amount, locale_);
}

namespace {

// What the tally keeps of a document: its total, and what gives its line's number.
struct ListedDocument {
    Currency vNF;
    QString key;  // the access key of infNFe's Id; empty when it holds none
    int nNF = 0;
};

} // namespace

TallyTotals TallyEngine::Run(const QString& folder, TextPane& memo1, TextPane& memo2, ResultLabels& labels,
                             UserDialogs& dialogs)
{
    TallyTotals totals;
    // The running total is the exact sum of the documents' amounts; one beyond the range
    // of an amount fails at the document that takes it there.
    labels.Show(QStringLiteral("0"), QStringLiteral("0"), FormatTotal(Currency(), locale_));

    // The files are read and parsed on worker threads; each is taken here in the
    // search's order with one pass of the message loop, and a failure is raised at its
    // file's turn, so the panes get what one thread would give them.
    skipped_.clear();
    FolderSearch search(folder);
    nfe_.NotasFiscais().Clear();
    OrderedLoads<ListedDocument> loads(nfe_, search, [](const TNFe& nfe) {
        return ListedDocument{nfe.Total.ICMSTot.vNF, AccessKeyOfId(QString::fromStdU16String(nfe.infNFe.ID)),
                              nfe.Ide.nNF};
    });
    int files = 0;
    while (auto loaded = loads.Next()) {
        if (OnFile)
            OnFile(totals, ++files);
        dialogs.ProcessEvents();
        // A failure names the file it happened in, also one for want of memory.
        const auto failure = [&](const char* message) {
            return TallyFailure(platform::PathText(loaded->file.path), message);
        };
        try {
            if (const auto message = loaded->FailureMessage())
                throw failure(message->c_str());
            if (loaded->documents.empty())
                skipped_ << loaded->file.name;

            // A line stands for the invoice of the key its number comes from: the one the
            // file name begins with, else the document's.
            const QString& name = loaded->file.name;
            const QString nameKey = KeyAtStartOf(name);
            for (const ListedDocument& document : loaded->documents) {
                const LineInvoice invoice{nameKey.isEmpty() ? document.key : nameKey,
                                          ListingNumber(name, document.key, document.nNF), {}};
                const QString key = invoice.DuplicateKey();
                const int matches = index_.CountOf(key, memo1);
                for (int m = 0; m < matches; ++m)
                    memo2.AppendLine(invoice.number);
                totals.duplicates += matches;

                const QString line = ListingLine(name, invoice.number, double(document.vNF.Contagem()) / 10000.0);
                memo1.AppendLine(line);
                if (nameKey.isEmpty())  // else the line tells its key itself
                    keys_.Wrote(line, invoice.key);
                index_.Appended(key, line, memo1);

                totals.total = Currency::Somar(totals.total, document.vNF);
                ++totals.documents;
            }
        } catch (const TallyFailure&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw failure(kOutOfMemory);
        } catch (const std::exception& error) {
            throw failure(error.what());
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
