#include "app/engine/TallyEngine.h"

#include "app/engine/AmountFormat.h"
#include "app/engine/FolderSearch.h"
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

    skipped_.clear();
    FolderSearch search(folder);
    TNotasFiscais& documents = nfe_.NotasFiscais();
    while (auto file = search.Next()) {
        dialogs.ProcessEvents();
        documents.Clear();
        try {
            documents.LoadFromFile(file->path, false);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& failure) {
            throw TallyFailure(QFile::decodeName(file->path.c_str()), failure.what());
        }
        if (documents.Count() == 0)
            skipped_ << file->name;

        const QString number = file->name.mid(25, 9);
        const QString key = DuplicateIndex::KeyOf(file->name);
        for (std::size_t i = 0; i < documents.Count(); ++i) {
            const int matches = index_.CountOf(key, memo1);
            for (int m = 0; m < matches; ++m)
                memo2.AppendLine(number);
            totals.duplicates += matches;

            const Currency vNF = documents.Items(i).NFe().Total.ICMSTot.vNF;
            const QString line = ListingLine(file->name, double(vNF.Contagem()) / 10000.0);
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
