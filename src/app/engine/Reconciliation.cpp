#include "app/engine/Reconciliation.h"

#include "app/engine/FolderSearch.h"
#include "app/engine/ListingLine.h"
#include "app/engine/OrderedLoads.h"
#include "app/engine/TallyEngine.h"
#include "nfe/TalloraNFe.h"

#include <QSet>

#include <algorithm>
#include <optional>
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

// The trimmed content of the first element <tag> of the text, or nothing.
std::optional<TextoView> Content(TextoView text, std::u16string_view open, std::u16string_view close)
{
    const std::size_t at = text.find(open);
    if (at == TextoView::npos)
        return std::nullopt;
    const std::size_t start = at + open.size();
    const std::size_t end = text.find(close, start);
    if (end == TextoView::npos)
        return std::nullopt;
    return Aparar(text.substr(start, end - start));
}

// The means of payment as written, from the text after the totals: the model's table of
// tPag codes does not hold every code the layout has now (PIX, 17, reads as cash), nor
// its table of brands every brand, and a payment without a card has a brand of none.
std::vector<std::pair<QString, QString>> PaymentsAsWritten(TextoView rest)
{
    std::vector<std::pair<QString, QString>> payments;
    std::size_t at = rest.find(u"<tPag>");
    while (at != TextoView::npos) {
        const std::size_t next = rest.find(u"<tPag>", at + 6);
        const TextoView payment = rest.substr(at, next == TextoView::npos ? TextoView::npos : next - at);
        const auto method = Content(payment, u"<tPag>", u"</tPag>");
        const bool card = payment.find(u"<card>") != TextoView::npos;
        const auto brand = card ? Content(payment, u"<tBand>", u"</tBand>") : std::nullopt;
        payments.emplace_back(QString::fromStdU16String(Texto(method.value_or(TextoView()))),
                              QString::fromStdU16String(Texto(brand.value_or(TextoView()))));
        at = next;
    }
    return payments;
}

// An amount as the layout writes it: digits, and a point with one or two decimals.
bool IsAmount(TextoView text)
{
    std::size_t digits = 0, point = TextoView::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && point == TextoView::npos && digits > 0)
            point = i;
        else
            return false;
    }
    if (digits == 0 || digits > 15)
        return false;
    return point == TextoView::npos || (text.size() - point - 1 >= 1 && text.size() - point - 1 <= 2);
}

// Every sum of the check is exact; one beyond the range of an amount raises.
Currency Sum(Currency a, Currency b) { return Currency::Somar(a, b); }

CheckedDocument Keep(NotaFiscal& document)
{
    const TNFe& nfe = document.NFe();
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
    // The reader takes a total that is no amount as some number (or zero): the text as
    // written tells. The totals come after the items, near the end of the text.
    const TextoView text = document.NFeR().Leitor().Arquivo();
    const std::size_t totals = text.rfind(u"<vNF>");
    const TextoView rest = totals == TextoView::npos ? TextoView() : text.substr(totals);
    const auto written = Content(rest, u"<vNF>", u"</vNF>");
    if (!written)
        d.badTotal = QStringLiteral("sem vNF");
    else if (!IsAmount(*written))
        d.badTotal = QString::fromStdU16String(Texto(*written));
    const auto payments = PaymentsAsWritten(rest);
    const TICMSTot& tot = nfe.Total.ICMSTot;
    d.icms = tot.vICMS;
    d.icmsSt = tot.vST;
    d.pis = tot.vPIS;
    d.cofins = tot.vCOFINS;
    d.reform = nfe.Total.ISTot.Presente() || nfe.Total.IBSCBSTot.Presente();
    d.is = nfe.Total.ISTot->vIS;
    const TIBSCBSTot& reform = nfe.Total.IBSCBSTot;
    d.ibs = reform.gIBS.vIBS;
    d.ibsUf = reform.gIBS.gIBSUF.vIBSUF;
    d.ibsMun = reform.gIBS.gIBSMun.vIBSMun;
    d.cbs = reform.gCBS.vCBS;
    d.ibsMono = reform.gMono.vIBSMono;
    d.cbsMono = reform.gMono.vCBSMono;
    for (std::size_t i = 0; i < nfe.pag.Count(); ++i) {
        const TpagCollectionItem& p = nfe.pag.Items(i);
        if (payments.size() == nfe.pag.Count())
            d.payments.push_back({payments[i].first, payments[i].second, p.vPag});
        else  // the model's codes, when the text's payments cannot be matched with its own
            d.payments.push_back({ToQString(ParaCodigo(p.tPag)), QString(), p.vPag});
    }
    // The items by CFOP, compared as the model holds them (a document has one or a few).
    std::vector<std::pair<Texto, CheckedCfop>> cfops;
    for (std::size_t i = 0; i < nfe.Det.Count(); ++i) {
        const TProd& prod = nfe.Det.Items(i).Prod;
        const Texto escrito = prod.CFOP.Ver();
        const TextoView cfop = Aparar(escrito);
        auto line = std::find_if(cfops.begin(), cfops.end(), [&](const auto& c) { return c.first == cfop; });
        if (line == cfops.end())
            line = cfops.insert(cfops.end(), {Texto(cfop), CheckedCfop{}});
        ++line->second.items;
        line->second.products = Sum(line->second.products, prod.vProd);
    }
    for (auto& [cfop, line] : cfops) {
        line.cfop = QString::fromStdU16String(cfop);
        d.cfops.push_back(std::move(line));
    }
    return d;
}

CheckedEvent KeepEvent(const TProcEventoNFe& model, const QString& file)
{
    const TInfEvento& e = model.evento.infEvento;
    const TRetInfEvento& r = model.retEvento.infEvento;
    CheckedEvent c;
    c.file = file;
    c.key = ToQString(e.chNFe).trimmed();
    if (c.key.isEmpty())
        c.key = ToQString(r.chNFe).trimmed();
    c.type = ToQString(e.tpEvento).trimmed();
    if (c.type.isEmpty())
        c.type = ToQString(r.tpEvento).trimmed();
    c.description = ToQString(e.detEvento.descEvento).trimmed();
    if (c.description.isEmpty())
        c.description = ToQString(r.xEvento).trimmed();
    c.sequence = e.nSeqEvento;
    c.when = e.dhEvento;
    c.answered = r.cStat != 0;
    c.status = r.cStat;
    c.reason = ToQString(r.xMotivo).trimmed();
    c.protocol = ToQString(r.nProt).trimmed();
    return c;
}

CheckedVoiding KeepVoiding(const TProcInutNFe& model, const QString& file)
{
    CheckedVoiding v;
    v.file = file;
    v.answered = model.retInutNFe.infInut.cStat != 0;
    // The answer's range is the one voided; without an answer, the one asked for.
    const TInfInut& i = v.answered ? model.retInutNFe.infInut : model.inutNFe.infInut;
    v.issuer = ToQString(i.CNPJ).trimmed();
    v.model = i.modelo;
    v.series = i.serie;
    v.first = i.nNFIni;
    v.last = i.nNFFin;
    v.year = i.ano;
    v.status = model.retInutNFe.infInut.cStat;
    v.reason = ToQString(model.retInutNFe.infInut.xMotivo).trimmed();
    v.protocol = ToQString(model.retInutNFe.infInut.nProt).trimmed();
    return v;
}

// Whether the document's amounts go into the totals: authorized, not cancelled, and with
// a total that is an amount (one that is not is a finding, and its value unknown).
bool Counts(const CheckedDocument& d) { return d.Authorized() && !d.cancelled && d.badTotal.isEmpty(); }

void AddTo(SummaryLine& line, const CheckedDocument& d)
{
    ++line.documents;
    if (Counts(d)) {
        ++line.authorized;
        line.authorizedTotal = Sum(line.authorizedTotal, d.total);
    }
}

void AddTo(FiscalTotals& t, const CheckedDocument& d)
{
    ++t.documents;
    t.net = Sum(t.net, d.total);
    t.icms = Sum(t.icms, d.icms);
    t.icmsSt = Sum(t.icmsSt, d.icmsSt);
    t.pis = Sum(t.pis, d.pis);
    t.cofins = Sum(t.cofins, d.cofins);
    t.reform = t.reform || d.reform;
    t.is = Sum(t.is, d.is);
    t.ibs = Sum(t.ibs, d.ibs);
    t.ibsUf = Sum(t.ibsUf, d.ibsUf);
    t.ibsMun = Sum(t.ibsMun, d.ibsMun);
    t.cbs = Sum(t.cbs, d.cbs);
    t.ibsMono = Sum(t.ibsMono, d.ibsMono);
    t.cbsMono = Sum(t.cbsMono, d.cbsMono);
    for (const CheckedPayment& p : d.payments) {
        PaymentLine& line = t.perPayment[{p.method, p.brand}];
        ++line.payments;
        line.amount = Sum(line.amount, p.amount);
    }
    for (const CheckedCfop& c : d.cfops) {
        CfopLine& line = t.perCfop[c.cfop];
        line.items += c.items;
        line.products = Sum(line.products, c.products);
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
    OrderedLoads<CheckedDocument> loads(nfe, search,
                                        OrderedLoads<CheckedDocument>::KeepFromDocument(
                                            [](NotaFiscal& document) { return Keep(document); }));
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
        for (const auto& event : loaded->events)
            report.events.push_back(KeepEvent(event->Evento, loaded->file.name));
        for (const auto& voiding : loaded->voidings)
            report.voidings.push_back(KeepVoiding(voiding->Inutilizacao, loaded->file.name));
        if (!loaded->incomplete.empty())
            report.unreadable.push_back({loaded->file.name, ToQString(loaded->incomplete)});
        else if (loaded->documents.empty() && loaded->events.empty() && loaded->voidings.empty())
            report.unreadable.push_back({loaded->file.name, QStringLiteral("o arquivo não contém documento")});
    }
}

void Reconcile(CheckReport& report)
{
    // The folder's order is the file system's: sort by file so that the report is the
    // same whatever that order is.
    const auto byFile = [](const auto& a, const auto& b) { return a.file < b.file; };
    std::stable_sort(report.documents.begin(), report.documents.end(), byFile);
    std::stable_sort(report.events.begin(), report.events.end(), byFile);
    std::stable_sort(report.voidings.begin(), report.voidings.end(), byFile);
    std::stable_sort(report.unreadable.begin(), report.unreadable.end(), byFile);

    // The registered cancellations by the key they cancel; the others are findings.
    std::map<QString, const CheckedEvent*>& cancellations = report.cancellations;
    for (const CheckedEvent& e : report.events) {
        if (!IsAccessKey(e.key)) {
            report.eventFindings.push_back({EventFinding::InvalidKey, &e, nullptr});
        } else if (!e.Cancellation()) {
            report.otherEvents.push_back(&e);
        } else if (!e.answered || !e.Registered()) {
            report.eventFindings.push_back({EventFinding::UnregisteredCancellation, &e, nullptr});
        } else {
            cancellations.try_emplace(e.key, &e);
        }
    }
    // The voided ranges of each series.
    std::map<SeriesKey, std::vector<const CheckedVoiding*>> voidedBySeries;
    for (const CheckedVoiding& v : report.voidings) {
        if (v.first <= 0 || v.first > v.last) {
            report.eventFindings.push_back({EventFinding::InvalidRange, nullptr, &v});
        } else if (!v.Voided()) {
            report.eventFindings.push_back({EventFinding::UnvoidedRange, nullptr, &v});
        } else {
            report.voided.push_back(&v);
            voidedBySeries[{v.issuer, v.model, v.series}].push_back(&v);
        }
    }

    // Numbers per series, each with the documents that carry it.
    std::map<SeriesKey, std::map<int, std::vector<const CheckedDocument*>>> series;
    std::map<QString, std::vector<const CheckedDocument*>> byKey;
    QSet<QString> cancelledFound;
    for (CheckedDocument& d : report.documents)
        d.cancelled = !d.key.isEmpty() && cancellations.count(d.key) > 0;
    for (const CheckedDocument& d : report.documents) {
        series[{d.issuer, d.model, d.series}][d.number].push_back(&d);
        if (!d.badTotal.isEmpty())
            report.badAmounts.push_back({&d});
        // A copy of an invoice already counted is one invoice: the summary counts it once.
        auto& holders = byKey[d.key];
        const bool copy = !d.key.isEmpty() && !holders.empty();
        holders.push_back(&d);
        if (d.cancelled && !copy) {
            report.cancelled.push_back(&d);
            cancelledFound.insert(d.key);
        }
        if (!d.Authorized() && !d.cancelled)
            report.unauthorized.push_back(&d);
        if (!copy) {
            AddTo(report.perDay[DayOf(d.issued)], d);
            AddTo(report.perModelSeries[{d.model, d.series}], d);
            if (Counts(d))
                AddTo(report.fiscal, d);
        }
    }
    for (const auto& [key, event] : cancellations)
        if (!cancelledFound.contains(key))
            report.eventFindings.push_back({EventFinding::CancellationWithoutDocument, event, nullptr});
    std::stable_sort(report.eventFindings.begin(), report.eventFindings.end(),
                     [](const EventFinding& a, const EventFinding& b) {
                         const QString& fa = a.event ? a.event->file : a.voiding->file;
                         const QString& fb = b.event ? b.event->file : b.voiding->file;
                         return std::tie(a.kind, fa) < std::tie(b.kind, fb);
                     });

    for (const auto& [key, numbers] : series) {
        const auto voided = voidedBySeries.find(key);
        const auto isVoided = [&](int number) -> const CheckedVoiding* {
            if (voided == voidedBySeries.end())
                return nullptr;
            for (const CheckedVoiding* v : voided->second)
                if (number >= v->first && number <= v->last)
                    return v;
            return nullptr;
        };
        int previous = 0;
        bool first = true;
        for (const auto& [number, documents] : numbers) {
            if (!first && number > previous + 1) {
                // The numbers between, less the voided ranges: each run left is a gap.
                std::vector<std::pair<int, int>> ranges;
                if (voided != voidedBySeries.end())
                    for (const CheckedVoiding* v : voided->second)
                        ranges.emplace_back(v->first, v->last);
                std::sort(ranges.begin(), ranges.end());
                long long start = previous + 1;
                const long long end = number - 1;
                for (const auto& [from, to] : ranges) {
                    if (to < start || from > end)
                        continue;
                    if (from > start)
                        report.gaps.push_back({key, int(start), from - 1});
                    start = std::max<long long>(start, (long long)to + 1);
                }
                if (start <= end)
                    report.gaps.push_back({key, int(start), int(end)});
            }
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
            if (const CheckedVoiding* v = isVoided(number))
                for (const CheckedDocument* d : documents)
                    report.voidedClashes.push_back({v, d});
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
