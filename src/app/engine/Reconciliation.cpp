#include "app/engine/Reconciliation.h"

#include "app/engine/FolderSearch.h"
#include "app/engine/OrderedLoads.h"
#include "app/engine/TallyEngine.h"
#include "nfe/TalloraNFe.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace tallora {

namespace {

QString ToQString(const Texto& texto) { return QString::fromStdU16String(texto); }

// The identifier without its letter prefix ("NFe" followed by the 44-digit key).
QString KeyOf(const Texto& id)
{
    QString key = ToQString(id).trimmed();
    while (!key.isEmpty() && !key.front().isDigit())
        key.remove(0, 1);
    return key;
}

CheckedDocument Keep(const TNFe& nfe)
{
    CheckedDocument d;
    d.issuer = ToQString(nfe.Emit.CNPJCPF).trimmed();
    d.model = nfe.Ide.modelo;
    d.series = nfe.Ide.serie;
    d.number = nfe.Ide.nNF;
    d.issued = nfe.Ide.dEmi;
    d.key = KeyOf(nfe.infNFe.ID);
    d.total = nfe.Total.ICMSTot.vNF;
    d.status = nfe.procNFe.cStat;
    d.reason = ToQString(nfe.procNFe.xMotivo);
    return d;
}

void AddTo(SummaryLine& line, const CheckedDocument& d)
{
    ++line.documents;
    if (d.Authorized()) {
        ++line.authorized;
        line.authorizedTotal = Currency::Somar(line.authorizedTotal, d.total);
    }
}

} // namespace

QString ModelName(int model)
{
    if (model == 55)
        return QStringLiteral("NF-e");
    if (model == 65)
        return QStringLiteral("NFC-e");
    return QStringLiteral("modelo %1").arg(model);
}

QString DayOf(TDateTime issued)
{
    if (issued == 0 || !std::isfinite(issued))
        return {};
    const PartesDataHora p = DecodeDateTime(issued);
    return QStringLiteral("%1-%2-%3")
        .arg(p.ano, 4, 10, QLatin1Char('0'))
        .arg(p.mes, 2, 10, QLatin1Char('0'))
        .arg(p.dia, 2, 10, QLatin1Char('0'));
}

void ReadFolderForCheck(const QString& folder, CheckReport& report, const std::function<void()>& progress)
{
    // The tally's loading road, on the same worker threads; what a document holds for
    // the check is taken on the worker that read it.
    TTalloraNFe nfe;
    FolderSearch search(folder);
    OrderedLoads<CheckedDocument> loads(nfe, search, [](const TNFe& document) { return Keep(document); });
    while (auto loaded = loads.Next()) {
        if (progress)
            progress();
        if (const auto message = loaded->FailureMessage()) {
            report.unreadable.push_back({loaded->file.name, ErrorBoxText(QString::fromUtf8(*message))});
            continue;
        }
        for (CheckedDocument& document : loaded->documents) {
            document.file = loaded->file.name;
            report.documents.push_back(std::move(document));
        }
    }
}

void Reconcile(CheckReport& report)
{
    // The folder's order is the file system's: sort by file so that the report is the
    // same whatever that order is.
    std::stable_sort(report.documents.begin(), report.documents.end(),
                     [](const CheckedDocument& a, const CheckedDocument& b) { return a.file < b.file; });
    std::sort(report.unreadable.begin(), report.unreadable.end(),
              [](const UnreadableFile& a, const UnreadableFile& b) { return a.file < b.file; });

    // Numbers per series, each with the documents that carry it.
    std::map<SeriesKey, std::map<int, std::vector<const CheckedDocument*>>> series;
    std::map<QString, std::vector<const CheckedDocument*>> byKey;
    for (const CheckedDocument& d : report.documents) {
        series[{d.issuer, d.model, d.series}][d.number].push_back(&d);
        if (!d.Authorized())
            report.unauthorized.push_back(&d);
        // A copy of an invoice already counted is one invoice: the summary counts it once.
        auto& holders = byKey[d.key];
        const bool copy = !d.key.isEmpty() && !holders.empty();
        holders.push_back(&d);
        if (!copy) {
            AddTo(report.perDay[DayOf(d.issued)], d);
            AddTo(report.perModelSeries[{d.model, d.series}], d);
        }
    }

    for (const auto& [key, numbers] : series) {
        int previous = 0;
        bool first = true;
        for (const auto& [number, documents] : numbers) {
            if (!first && number > previous + 1)
                report.gaps.push_back({key, previous + 1, number - 1});
            first = false;
            previous = number;

            // The same number under different access keys.
            QStringList keys, files;
            for (const CheckedDocument* d : documents) {
                if (!keys.contains(d->key)) {
                    keys << d->key;
                    files << d->file;
                }
            }
            if (keys.size() > 1)
                report.clashes.push_back({Clash::Number, key, number, QString(), files});
        }
    }

    // The same access key in more than one file: a copy.
    for (const auto& [key, documents] : byKey) {
        if (key.isEmpty())
            continue;
        QStringList files;
        for (const CheckedDocument* d : documents)
            if (!files.contains(d->file))
                files << d->file;
        if (files.size() > 1) {
            const CheckedDocument& d = *documents.front();
            report.clashes.push_back({Clash::Copy, {d.issuer, d.model, d.series}, d.number, key, files});
        }
    }
}

} // namespace tallora
