/*
 * Runs the check of a folder: reads its documents, works out the findings and prints them as text,
 * JSON or CSV, with a workbook if one is asked for. One CheckReport carries the data:
 * ReadFolderForCheck fills it, Reconcile works on it, CompareWithSales takes it further when a
 * database was given, and the printers take it by const reference. RunCheck keeps that order and
 * prints last, so a failure in an earlier step leaves no partial report on standard output. Its
 * exit status tells findings apart from failures.
 */
#include "app/cli/CheckCommand.h"

#include "app/cli/Arguments.h"
#include "app/cli/Console.h"
#include "app/cli/JsonWriter.h"
#include "app/engine/AmountFormat.h"
#include "app/engine/CheckTables.h"
#include "app/engine/Reconciliation.h"
#include "app/engine/TallyEngine.h"
#include "app/db/DatabaseComparison.h"
#include "app/db/DatabaseLocation.h"
#include "app/db/SalesCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <optional>
#include <string>

namespace tallora {

namespace {

// Usage errors of this command point to its own help through FolderCommand::helpCommand.
const QString kCheckHelp = QStringLiteral("talloraxml check --help");
enum class Format { Text, Json, Csv };

QString Amount(Currency value, const QLocale& locale)
{
    return FormatTotal(value, locale);
}

// Names a numbering series in the text report. Documents without an issuer still form a series,
// shown as "(sem emitente)"; the JSON writes the empty issuer as it is.
QString SeriesText(const SeriesKey& s)
{
    return QStringLiteral("%1, série %2, %3").arg(s.issuer.isEmpty() ? QStringLiteral("(sem emitente)") : s.issuer)
        .arg(s.series)
        .arg(ModelName(s.model));
}

// A range of one number is shown as that number: 7 to 7 gives "7", 7 to 9 gives "7–9".
QString Range(int first, int last)
{
    return first == last ? QString::number(first) : QStringLiteral("%1–%2").arg(first).arg(last);
}

// A sale row may hold no amount; that is shown in words, because a zero would read as a real
// value.
QString SaleAmount(const std::optional<Currency>& sale, const QLocale& locale)
{
    return sale ? Amount(*sale, locale) : QStringLiteral("sem valor");
}

// Builds the whole report as a list of lines and prints it at the end. The main sections appear
// even when empty, so the reader sees that the check was made; the sections for other events and
// unreadable files appear when they have something to list.
void PrintText(const CheckReport& r, const QLocale& locale)
{
    QStringList out;
    // `none` is what an empty section says, in the gender of its heading.
    auto heading = [&](const QString& title, bool empty, const QString& none = QStringLiteral("nenhuma")) {
        // The blank line goes before a heading, not after a section, so the report neither begins
        // nor ends with one.
        if (!out.isEmpty())
            out << QString();
        out << title;
        if (empty)
            out << QStringLiteral("  ") + none;
    };
    const QString nenhum = QStringLiteral("nenhum");

    heading(QStringLiteral("Lacunas na numeração"), r.gaps.empty());
    for (const NumberingGap& g : r.gaps)
        out << QStringLiteral("  %1: %2, %3").arg(SeriesText(g.series), Range(g.first, g.last),
                                                   CountOf(g.Count(), "número", "números"));

    // Two lists share this section, so it says "nenhum" only when both are empty. A voided number
    // that has a document is kept apart because it links a document to a voiding, not files to
    // each other.
    heading(QStringLiteral("Números em conflito"), r.clashes.empty() && r.voidedClashes.empty(), nenhum);
    for (const Clash& c : r.clashes) {
        const QString what = c.kind == Clash::Number ? QStringLiteral("mesmo número com chaves diferentes")
                                                     : QStringLiteral("mesma chave em dois arquivos (cópia)");
        QStringList files;
        for (const QString& f : c.files)
            files << Printable(f);
        out << QStringLiteral("  %1, número %2: %3: %4").arg(SeriesText(c.series)).arg(c.number).arg(what,
                                                                                                  files.join(", "));
    }
    for (const VoidedClash& v : r.voidedClashes)
        out << QStringLiteral("  %1, número %2: número inutilizado com documento: %3 (inutilização: %4)")
                   .arg(SeriesText({v.document->issuer, v.document->model, v.document->series}))
                   .arg(v.document->number)
                   .arg(Printable(v.document->file), Printable(v.voiding->file));

    heading(QStringLiteral("Não autorizadas"), r.unauthorized.empty());
    for (const CheckedDocument* d : r.unauthorized) {
        // Status 0 stands for a document with no authorization protocol, so it has no code or
        // reason to show.
        const QString status = d->status == 0 ? QStringLiteral("sem protocolo de autorização")
                                              : QStringLiteral("cStat %1: %2").arg(d->status).arg(d->reason);
        out << QStringLiteral("  %1: número %2, %3").arg(Printable(d->file)).arg(d->number).arg(Printable(status));
    }

    heading(QStringLiteral("Canceladas"), r.cancelled.empty());
    for (const CheckedDocument* d : r.cancelled) {
        // Each cancelled document must have its event in r.cancellations under its own key: `at`
        // throws when the key is missing, and the calls to the printers in RunCheck are outside
        // its try blocks.
        const CheckedEvent& e = *r.cancellations.at(d->key);
        out << QStringLiteral("  %1: número %2, %3, cancelada (%4, protocolo %5)")
                   .arg(Printable(d->file))
                   .arg(d->number)
                   .arg(Amount(d->total, locale), Printable(e.file), Printable(e.protocol));
    }

    heading(QStringLiteral("Números inutilizados"), r.voided.empty(), nenhum);
    for (const CheckedVoiding* v : r.voided)
        out << QStringLiteral("  %1: %2, %3 (%4, protocolo %5)")
                   .arg(SeriesText({v->issuer, v->model, v->series}), Range(v->first, v->last),
                        CountOf(v->Count(), "número", "números"), Printable(v->file), Printable(v->protocol));

    heading(QStringLiteral("Eventos e inutilizações não considerados"), r.eventFindings.empty(), nenhum);
    // A finding concerns either an event or a voiding, and the other pointer is null. The kind
    // decides which one the cases below may use: the first three read `e`, the last two read `v`.
    for (const EventFinding& f : r.eventFindings) {
        const CheckedEvent* e = f.event;
        const CheckedVoiding* v = f.voiding;
        // Called at once for each finding, also for kinds that do not print it. When `event` is
        // null it reads `voiding`, so a finding must have one of the two.
        const QString answer = [&] {
            if (e != nullptr)
                return e->answered ? QStringLiteral("cStat %1: %2").arg(e->status).arg(e->reason)
                                   : QStringLiteral("sem resposta da SEFAZ");
            return v->answered ? QStringLiteral("cStat %1: %2").arg(v->status).arg(v->reason)
                               : QStringLiteral("sem resposta da SEFAZ");
        }();
        QString line;
        // There is no default, so a compiler can warn when a new kind is not handled; at run time
        // such a kind would print an empty line.
        switch (f.kind) {
        case EventFinding::CancellationWithoutDocument:
            line = QStringLiteral("%1: cancelamento da chave %2, cujo documento não está na pasta")
                       .arg(e->file, e->key);
            break;
        case EventFinding::UnregisteredCancellation:
            line = QStringLiteral("%1: cancelamento da chave %2 não registrado (%3)").arg(e->file, e->key, answer);
            break;
        case EventFinding::InvalidKey:
            line = QStringLiteral("%1: evento %2 com chave inválida \"%3\"").arg(e->file, e->type, e->key);
            break;
        case EventFinding::InvalidRange:
            // Both ends are printed as they were read, without Range, because the pair itself is
            // what is wrong.
            line = QStringLiteral("%1: inutilização com faixa inválida (%2 a %3)").arg(v->file).arg(v->first).arg(v->last);
            break;
        case EventFinding::UnvoidedRange:
            line = QStringLiteral("%1: inutilização de %2 não homologada (%3)")
                       .arg(v->file, Range(v->first, v->last), answer);
            break;
        }
        // The cases put raw file names, keys and reasons into `line`; Printable is applied here
        // once for all of them.
        out << QStringLiteral("  ") + Printable(line);
    }

    // Events that change nothing (a correction letter...) are listed when there are any.
    if (!r.otherEvents.empty()) {
        heading(QStringLiteral("Outros eventos"), false);
        for (const CheckedEvent* e : r.otherEvents)
            out << QStringLiteral("  %1: %2 %3, chave %4, sequência %5")
                       .arg(Printable(e->file), e->type, Printable(e->description), e->key)
                       .arg(e->sequence);
    }
    // Files that could not be read and totals that are no amount get a heading of their
    // own, shown only when there are any: such a file's documents take part in none of
    // the other findings.
    if (!r.unreadable.empty() || !r.badAmounts.empty()) {
        heading(QStringLiteral("Arquivos ilegíveis"), false);
        // These files were read and their documents are known, so the number can be given; the
        // unreadable files below have just a name and a message.
        for (const BadAmount& b : r.badAmounts)
            out << QStringLiteral("  %1: número %2: vNF não é um valor: %3")
                       .arg(Printable(b.document->file))
                       .arg(b.document->number)
                       .arg(Printable(b.document->badTotal));
        for (const UnreadableFile& u : r.unreadable)
            out << QStringLiteral("  %1: arquivo ilegível: %2").arg(Printable(u.file), Printable(u.message));
    }

    // An empty list of sales findings means two things: compared and in agreement, or not compared
    // at all. This flag tells them apart.
    if (r.databaseCompared) {
        // Sales after a series' last document may belong to a later period, so they get a section
        // of their own instead of standing among the differences. The pointers refer to elements
        // of r.sales, which does not change here, and both lists keep its order.
        std::vector<const SaleFinding*> within, after;
        for (const SaleFinding& s : r.sales)
            (s.kind == SaleFinding::SaleAfterLast ? after : within).push_back(&s);
        heading(QStringLiteral("Banco de dados"), within.empty());
        for (const SaleFinding* s : within) {
            // Common start of the lines below; an unreadable sale does not use it because it has
            // no valid number.
            const QString at = QStringLiteral("  série %1, número %2: ").arg(s->series).arg(s->number);
            switch (s->kind) {
            case SaleFinding::SaleWithoutDocument:
                out << at + QStringLiteral("venda sem documento (%1)").arg(SaleAmount(s->sale, locale));
                break;
            case SaleFinding::DocumentWithoutSale:
                out << at + QStringLiteral("documento sem venda (%1, %2)")
                                .arg(Printable(s->file), Amount(s->document, locale));
                break;
            case SaleFinding::TotalDiffers:
                out << at + QStringLiteral("valor diferente (%1: %2; venda: %3)")
                                .arg(Printable(s->file), Amount(s->document, locale), SaleAmount(s->sale, locale));
                break;
            case SaleFinding::CancelledWithSale:
                out << at + QStringLiteral("documento cancelado com venda (%1, %2; venda: %3)")
                                .arg(Printable(s->file), Amount(s->document, locale), SaleAmount(s->sale, locale));
                break;
            case SaleFinding::UnreadableSale:
                // The number could not be read, so the text found in its place is shown in quotes.
                out << QStringLiteral("  série %1: venda ilegível: número \"%2\" (%3)")
                           .arg(s->series)
                           .arg(Printable(s->text), SaleAmount(s->sale, locale));
                break;
            // Sales of this kind went to `after` above; the case keeps the switch complete.
            case SaleFinding::SaleAfterLast:
                break;
            }
        }
        heading(QStringLiteral("Vendas após o último documento de cada série (sem data de venda, o programa não "
                               "sabe quais são deste mês)"),
                after.empty());
        for (const SaleFinding* s : after)
            out << QStringLiteral("  série %1, número %2: venda sem documento (%3)")
                       .arg(s->series)
                       .arg(s->number)
                       .arg(SaleAmount(s->sale, locale));
    } else {
        heading(QStringLiteral("Banco de dados"), false);
        out << QStringLiteral("  não comparado (use --database)");
    }

    const auto documents = [](int n) { return CountOf(n, "documento", "documentos"); };
    const auto authorized = [](int n) { return CountOf(n, "autorizado", "autorizados"); };
    // With no documents the summary is the heading and "nenhum": the tables and totals below would
    // have nothing to add up.
    heading(QStringLiteral("Resumo"), r.documents.empty(), nenhum);
    if (!r.documents.empty()) {
        out << QStringLiteral("  por dia de emissão:");
        // Documents without an issue date are gathered under an empty day, shown as "sem data".
        for (const auto& [day, line] : r.perDay)
            out << QStringLiteral("    %1: %2, %3, %4")
                       .arg(day.isEmpty() ? QStringLiteral("sem data") : day, documents(line.documents),
                            authorized(line.authorized), Amount(line.authorizedTotal, locale));
        out << QStringLiteral("  por modelo e série:");
        // The key is the pair of model and series, without the issuer: two issuers that both use
        // series 1 of the same model share one line here, though their gaps are listed apart.
        for (const auto& [key, line] : r.perModelSeries)
            out << QStringLiteral("    %1 série %2: %3, %4, %5")
                       .arg(ModelName(key.first), QString::number(key.second), documents(line.documents),
                            authorized(line.authorized), Amount(line.authorizedTotal, locale));
        // From here on the figures cover a narrower set than the tables above, as the next line of
        // the report says, so the two need not agree.
        const FiscalTotals& f = r.fiscal;
        out << QStringLiteral("  autorizados e não cancelados, cada cópia uma vez:");
        out << QStringLiteral("    por forma de pagamento:");
        if (f.perPayment.empty())
            out << QStringLiteral("      nenhuma");
        // The key is the pair of payment code and card brand. One means of payment may take
        // several lines, one per brand, and a line without a brand shows the method alone.
        for (const auto& [key, line] : f.perPayment) {
            QString method = QStringLiteral("%1 %2").arg(key.first, PaymentMethodName(key.first));
            if (!key.second.isEmpty())
                method += QStringLiteral(", ") + CardBrandName(key.second);
            out << QStringLiteral("      %1: %2, %3")
                       .arg(Printable(method), CountOf(line.payments, "pagamento", "pagamentos"),
                            Amount(line.amount, locale));
        }
        // These amounts add up the products' values, not the documents' totals, so their sum may
        // differ from the month's total below.
        out << QStringLiteral("    por CFOP (soma de vProd):");
        if (f.perCfop.empty())
            out << QStringLiteral("      nenhum");
        for (const auto& [cfop, line] : f.perCfop)
            out << QStringLiteral("      %1: %2, %3")
                       .arg(cfop.isEmpty() ? QStringLiteral("sem CFOP") : Printable(cfop),
                            CountOf(line.items, "item", "itens"), Amount(line.products, locale));
        out << QStringLiteral("    impostos: ICMS %1; ICMS ST %2; PIS %3; COFINS %4")
                   .arg(Amount(f.icms, locale), Amount(f.icmsSt, locale), Amount(f.pis, locale),
                        Amount(f.cofins, locale));
        // The reform taxes are left out when `reform` is not set, so the report does not show a
        // row of zeros for taxes that the documents do not hold. PrintJson follows the same flag.
        if (f.reform)
            out << QStringLiteral("    impostos da reforma: IBS %1 (UF %2; município %3); CBS %4; IS %5; "
                                  "IBS monofásico %6; CBS monofásico %7")
                       .arg(Amount(f.ibs, locale), Amount(f.ibsUf, locale), Amount(f.ibsMun, locale),
                            Amount(f.cbs, locale), Amount(f.is, locale), Amount(f.ibsMono, locale),
                            Amount(f.cbsMono, locale));
        out << QStringLiteral("    total líquido do mês: %1, %2").arg(documents(f.documents), Amount(f.net, locale));
    }
    for (const QString& line : out)
        WriteLine(stdout, Printable(line));  // file names in it may hold control characters
}

// Writes the three members that identify a series into the object the caller has open; it begins
// and ends none, so the members stand beside the caller's own. The same holds for Summary, Event
// and Voiding.
void Series(JsonWriter& w, const SeriesKey& s)
{
    w.String("issuer", s.issuer);
    w.Integer("model", s.model);
    w.Integer("series", s.series);
}

void Summary(JsonWriter& w, const SummaryLine& line)
{
    w.Integer("documents", line.documents);
    w.Integer("authorized", line.authorized);
    // The name is "total", but the amount covers the authorized documents, while "documents"
    // counts the whole group.
    w.Amount("total", line.authorizedTotal);
}

void Event(JsonWriter& w, const CheckedEvent& e)
{
    w.String("file", e.file);
    w.String("chNFe", e.key);
    w.String("tpEvento", e.type);
    w.Integer("nSeqEvento", e.sequence);
    // Without an answer there is no reason or protocol to give: cStat is null and the other two
    // members are absent. A reader should test cStat first.
    if (e.answered) {
        w.Integer("cStat", e.status);
        w.String("xMotivo", e.reason);
        w.String("nProt", e.protocol);
    } else {
        w.Null("cStat");
    }
}

void Voiding(JsonWriter& w, const CheckedVoiding& v)
{
    w.String("file", v.file);
    // The braces build a SeriesKey, so a voiding names its series with the same members as a gap
    // or a clash.
    Series(w, {v.issuer, v.model, v.series});
    w.Integer("first", v.first);
    w.Integer("last", v.last);
    // The same rule as in Event: a null cStat means that no answer was found, and xMotivo and
    // nProt are then absent.
    if (v.answered) {
        w.Integer("cStat", v.status);
        w.String("xMotivo", v.reason);
        w.String("nProt", v.protocol);
    } else {
        w.Null("cStat");
    }
}

// Writes the report as one object. The text is built in memory and written in one go at the end.
// Begin and End calls must pair up in the order they nest, and the member names are what scripts
// rely on, so renaming one breaks its readers.
void PrintJson(const CheckReport& r)
{
    std::string text;
    JsonWriter w(text);
    w.BeginObject();
    w.BeginList("gaps");
    for (const NumberingGap& g : r.gaps) {
        w.BeginObject();
        Series(w, g.series);
        w.Integer("first", g.first);
        w.Integer("last", g.last);
        w.Integer("count", g.Count());
        w.EndObject();
    }
    w.EndList();
    w.BeginList("clashes");
    for (const Clash& c : r.clashes) {
        w.BeginObject();
        // Three kinds share the "clashes" list: "number" and "copy" from this loop, and "voided"
        // from the next one.
        w.String("kind", c.kind == Clash::Number ? "number" : "copy");
        Series(w, c.series);
        w.Integer("number", c.number);
        w.BeginList("files");
        // Elements of a list have no name, hence the empty first argument.
        for (const QString& f : c.files)
            w.String({}, f);
        w.EndList();
        w.EndObject();
    }
    for (const VoidedClash& v : r.voidedClashes) {
        w.BeginObject();
        w.String("kind", "voided");
        Series(w, {v.document->issuer, v.document->model, v.document->series});
        w.Integer("number", v.document->number);
        w.BeginList("files");
        // The order carries meaning: the document's file comes first, the voiding's second.
        w.String({}, v.document->file);
        w.String({}, v.voiding->file);
        w.EndList();
        w.EndObject();
    }
    w.EndList();
    w.BeginList("unauthorized");
    for (const CheckedDocument* d : r.unauthorized) {
        w.BeginObject();
        w.String("file", d->file);
        w.Integer("number", d->number);
        // A document without a protocol gives 0 here, not null as an unanswered event does.
        w.Integer("cStat", d->status);
        w.String("xMotivo", d->reason);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("cancelled");
    for (const CheckedDocument* d : r.cancelled) {
        w.BeginObject();
        w.String("file", d->file);
        Series(w, {d->issuer, d->model, d->series});
        w.Integer("number", d->number);
        w.String("key", d->key);
        w.Amount("total", d->total);
        // The event is nested in an object of its own because it also has a "file" member, which
        // would otherwise repeat the document's.
        w.BeginObject("event");
        Event(w, *r.cancellations.at(d->key));
        w.EndObject();
        w.EndObject();
    }
    w.EndList();
    w.BeginList("voided");
    for (const CheckedVoiding* v : r.voided) {
        w.BeginObject();
        Voiding(w, *v);
        w.Integer("count", v->Count());
        w.EndObject();
    }
    w.EndList();
    w.BeginList("events");
    for (const EventFinding& f : r.eventFindings) {
        // Indexed by the value of EventFinding's kind, so the strings must stand in the order of
        // its enumerators. A kind added there needs its string at the same place here, or the
        // index gives a wrong name or runs past the end.
        static const char* kinds[] = {"cancellation without document", "unregistered cancellation",
                                          "invalid key", "invalid range", "voiding not homologated"};
        w.BeginObject();
        w.String("kind", kinds[f.kind]);
        // The kind does not say by its name which members follow: an event has chNFe, a voiding
        // has first and last.
        if (f.event != nullptr)
            Event(w, *f.event);
        else
            Voiding(w, *f.voiding);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("otherEvents");
    for (const CheckedEvent* e : r.otherEvents) {
        w.BeginObject();
        Event(w, *e);
        w.String("description", e->description);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("unreadable");
    // Totals that are no amount go into the same list as unreadable files, told apart by their
    // message, which gives the document's number and the text found.
    for (const BadAmount& b : r.badAmounts) {
        w.BeginObject();
        w.String("file", b.document->file);
        w.String("message", QStringLiteral("número %1: vNF não é um valor: %2").arg(b.document->number).arg(b.document->badTotal));
        w.EndObject();
    }
    for (const UnreadableFile& u : r.unreadable) {
        w.BeginObject();
        w.String("file", u.file);
        w.String("message", u.message);
        w.EndObject();
    }
    w.EndList();
    // "database" is a list when the comparison was made, even an empty one, and null when it was
    // not.
    if (r.databaseCompared) {
        w.BeginList("database");
        for (const SaleFinding& s : r.sales) {
            // Indexed by SaleFinding's kind, with the same need to follow the order of its
            // enumerators as the table of event kinds.
            static const char* kinds[] = {"sale without document", "document without sale", "total differs",
                                              "cancelled with sale",  "sale after last document",
                                              "unreadable sale"};
            w.BeginObject();
            w.String("kind", kinds[s.kind]);
            w.Integer("series", s.series);
            // An unreadable sale gives the text of its number under "numeronfcce" instead of a
            // "number", so a reader of "number" finds an integer or nothing.
            if (s.kind == SaleFinding::UnreadableSale)
                w.String("numeronfcce", s.text);
            else
                w.Integer("number", s.number);
            w.String("file", s.file);
            // An empty file means that the finding has no document, so documentTotal is left out
            // instead of giving a zero that looks like a real total.
            if (!s.file.isEmpty())
                w.Amount("documentTotal", s.document);
            // saleTotal has three states: absent when there is no sale, null when the sale has no
            // amount, and a value otherwise.
            if (s.kind != SaleFinding::DocumentWithoutSale) {
                if (s.sale)
                    w.Amount("saleTotal", *s.sale);
                else
                    w.Null("saleTotal");
            }
            w.EndObject();
        }
        w.EndList();
    } else {
        w.Null("database");
    }
    w.BeginObject("summary");
    w.BeginList("perDay");
    for (const auto& [day, line] : r.perDay) {
        w.BeginObject();
        // The group without an issue date has a null day, where the text report says "sem data".
        if (day.isEmpty())
            w.Null("day");
        else
            w.String("day", day);
        Summary(w, line);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("perModelSeries");
    for (const auto& [key, line] : r.perModelSeries) {
        w.BeginObject();
        w.Integer("model", key.first);
        w.Integer("series", key.second);
        Summary(w, line);
        w.EndObject();
    }
    w.EndList();
    const FiscalTotals& f = r.fiscal;
    w.BeginList("perPayment");
    for (const auto& [key, line] : f.perPayment) {
        w.BeginObject();
        w.String("tPag", key.first);
        // A payment without a card brand gives null, so it cannot be mistaken for a brand code.
        if (key.second.isEmpty())
            w.Null("tBand");
        else
            w.String("tBand", key.second);
        w.Integer("payments", line.payments);
        w.Amount("total", line.amount);
        w.EndObject();
    }
    w.EndList();
    w.BeginList("perCfop");
    for (const auto& [cfop, line] : f.perCfop) {
        w.BeginObject();
        // Items without a CFOP come under an empty string here, not null.
        w.String("CFOP", cfop);
        w.Integer("items", line.items);
        w.Amount("vProd", line.products);
        w.EndObject();
    }
    w.EndList();
    w.BeginObject("taxes");
    w.Amount("vICMS", f.icms);
    w.Amount("vST", f.icmsSt);
    w.Amount("vPIS", f.pis);
    w.Amount("vCOFINS", f.cofins);
    // The members of the reform are absent, not zero, when no totals of that kind were found.
    if (f.reform) {
        w.Amount("vIBS", f.ibs);
        w.Amount("vIBSUF", f.ibsUf);
        w.Amount("vIBSMun", f.ibsMun);
        w.Amount("vCBS", f.cbs);
        w.Amount("vIS", f.is);
        w.Amount("vIBSMono", f.ibsMono);
        w.Amount("vCBSMono", f.cbsMono);
    }
    w.EndObject();
    w.BeginObject("net");
    w.Integer("documents", f.documents);
    w.Amount("total", f.net);
    w.EndObject();
    w.EndObject();
    w.EndObject();
    // The line break ends the output as one complete line of text for the shell or the next
    // program.
    Write(stdout, text + '\n');
}

// Uses the same tables as the workbook, so a column added in CheckTables appears in both.
void PrintCsv(const CheckReport& r) { Write(stdout, TablesAsCsv(CheckTables(r))); }

} // namespace

// Printed by ReadFolderArguments for --help. It repeats the headings of PrintText, the member
// names of PrintJson and the exit statuses of RunCheck, so a change to any of them has to be made
// here too.
QString CheckUsageText()
{
    return QStringLiteral(
        "Usage: talloraxml check FOLDER [--database FILE] [--json | --csv] [--xlsx FILE]\n"
        "\n"
        "Reads every invoice document of the *.xml files of FOLDER (as the tally does),\n"
        "with the cancellation events (procEventoNFe) and number voidings (ProcInutNFe)\n"
        "the tax authority returned, and reports, from their own fields:\n"
        "  Lacunas na numeração   numbers missing between the lowest and the highest\n"
        "                         number of each issuer, model and series, less the\n"
        "                         voided ones;\n"
        "  Números em conflito    one number under two access keys, one access key in\n"
        "                         two files (a copy), a voided number with a document;\n"
        "  Não autorizadas        documents without an authorization protocol or whose\n"
        "                         status (cStat) is not 100 or 150;\n"
        "  Canceladas             documents with a registered cancellation (cStat 135,\n"
        "                         136 or 155): left out of the totals, not gaps;\n"
        "  Números inutilizados   the voided ranges (cStat 102);\n"
        "  Eventos e inutilizações não considerados\n"
        "                         cancellations whose document is not in the folder or\n"
        "                         that were not registered, events whose key is not 44\n"
        "                         digits, voided ranges that are not valid or were not\n"
        "                         homologated;\n"
        "  Outros eventos         other events (a correction letter...), listed only;\n"
        "  Arquivos ilegíveis     files that could not be read, that hold no document or\n"
        "                         were cut off, and totals (vNF) that are no amount;\n"
        "  Banco de dados         with --database: sales of tvendanfce within a listed\n"
        "                         series' numbers without a document, documents without\n"
        "                         a sale, totals that differ, cancelled documents with a\n"
        "                         sale, sale rows that cannot be read; then the sales\n"
        "                         after each series' last document;\n"
        "  Resumo                 documents, authorized documents and their total per day\n"
        "                         of issue and per model and series; for the authorized\n"
        "                         documents that are not cancelled, each copy once: the\n"
        "                         totals per means of payment and card brand, per CFOP,\n"
        "                         of ICMS, ICMS ST, PIS and COFINS (and of IBS, CBS and IS\n"
        "                         when documents hold them), and the month's total.\n"
        "\n"
        "  --database FILE  the sales database: a file, or a Firebird connection string\n"
        "                   (HOST:PATH, HOST/PORT:PATH), opened as the tally opens it\n"
        "  --json           one object: gaps, clashes, unauthorized, cancelled, voided,\n"
        "                   events, otherEvents, unreadable, database, summary\n"
        "  --csv            for scripts: RFC 4180 (comma, quotes, UTF-8, a point for\n"
        "                   decimals), one row per finding and per summary line, one\n"
        "                   column per value\n"
        "  --xlsx FILE      for spreadsheets: also writes the report as a workbook, one\n"
        "                   sheet for the summary and one per kind of finding\n"
        "\n"
        "Exit status: 0 when nothing was found, 3 when findings were reported, 1 on a\n"
        "failure (also when the workbook cannot be written), 2 for a usage error.\n");
}

// Runs the command from its arguments to its exit status. Each step that fails writes its message
// to standard error and returns before the report is printed.
int RunCheck(const QStringList& arguments)
{
    // The members are set by position: name, output switches, options with a file, help text, help
    // command. Several have the same type, so two in the wrong order would still compile.
    const FolderCommand check{QStringLiteral("check"), {QStringLiteral("--json"), QStringLiteral("--csv")},
                              {QStringLiteral("--xlsx")}, CheckUsageText(), kCheckHelp};
    FolderArguments parsed;
    if (const auto status = ReadFolderArguments(arguments, check, parsed))
        return *status;
    const QString& folder = parsed.folder;
    // Empty when --xlsx was not given; the argument reader refuses an empty file name, so the two
    // cases cannot be confused.
    const QString workbook = parsed.files.value(QStringLiteral("--xlsx"));
    // Without a switch the report is text. A switch added to `check` above also needs a branch
    // here, or it would be accepted and give text.
    const Format format = parsed.format == QLatin1String("--json")  ? Format::Json
                          : parsed.format == QLatin1String("--csv") ? Format::Csv
                                                                    : Format::Text;

    CheckReport report;
    ReadProgress progress;
    try {
        ReadFolderForCheck(folder, report, [&progress] { progress.FileRead(); });
    } catch (const std::bad_alloc&) {
        WriteLine(stderr, QStringLiteral("talloraxml: not enough memory to check %1").arg(Printable(folder)));
        return ExitFailure;
    } catch (const std::exception& failure) {  // the folder's listing failed part way
        WriteLine(stderr, Printable(folder) + QStringLiteral(": ") + ErrorBoxText(failure));
        return ExitFailure;
    }
    progress.End();
    try {
        // Needs the whole folder to have been read: a gap or a copy shows itself only when the
        // documents are seen together.
        Reconcile(report);
    } catch (const Exception& failure) {  // a sum beyond the range of an amount
        WriteLine(stderr, Printable(folder) + QStringLiteral(": ") + ErrorBoxText(failure));
        return ExitFailure;
    }
    // Tests that the option was given, not that its value has text; ReadFolderArguments has
    // already refused a value that names no database.
    if (parsed.database) {
        try {
            DatabaseComparison sales;
            // A failed connection is told by the return value, with the details kept in `sales`;
            // failures after that, while the sales are read, arrive as exceptions. Both end the
            // command, so a report is not printed as if the comparison had been made.
            if (!sales.Connect(*parsed.database)) {
                WriteLine(stderr, DatabaseComparison::kConnectionFailed);
                WriteLine(stderr, sales.FailureDetail());
                return ExitFailure;
            }
            // Comes after Reconcile and before the workbook, so the tables and the printed report
            // both include the sales findings.
            CompareWithSales(report, sales.Connection());
        } catch (const std::exception& failure) {
            WriteLine(stderr, ErrorBoxText(failure));
            return ExitFailure;
        }
    }

    // The workbook goes with any output format. It is written before the report is printed, so
    // when it fails the command ends with an error and no report on standard output.
    if (!workbook.isEmpty()) {
        const QString problem = WriteWorkbook(CheckTables(report), workbook);
        if (!problem.isEmpty()) {
            WriteLine(stderr, QStringLiteral("talloraxml: cannot write the workbook %1").arg(Printable(problem)));
            return ExitFailure;
        }
    }

    // The system's locale shapes the amounts of the text report alone; JSON and CSV are printed
    // without it.
    const QLocale locale = QLocale::system();
    switch (format) {
    case Format::Text:
        PrintText(report, locale);
        break;
    case Format::Json:
        PrintJson(report);
        break;
    case Format::Csv:
        PrintCsv(report);
        break;
    }
    // Findings have a status of their own, so a script can tell a folder that needs attention from
    // a check that could not be made.
    return report.HasFindings() ? ExitFindings : ExitOk;  // RunCommandLine checks the output
}

} // namespace tallora
