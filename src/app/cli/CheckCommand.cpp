#include "app/cli/CheckCommand.h"

#include "app/cli/Arguments.h"
#include "app/cli/Console.h"
#include "app/cli/ModelJson.h"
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
#include <unistd.h>

namespace tallora {

namespace {

const QString kCheckHelp = QStringLiteral("talloraxml check --help");
enum class Format { Text, Json, Csv };

QString Amount(Currency value, const QLocale& locale)
{
    return FormatTotal(double(value.Contagem()) / 10000.0, locale);
}

QString SeriesText(const SeriesKey& s)
{
    return QStringLiteral("%1, série %2, %3").arg(s.issuer.isEmpty() ? QStringLiteral("(sem emitente)") : s.issuer)
        .arg(s.series)
        .arg(ModelName(s.model));
}

QString Range(int first, int last)
{
    return first == last ? QString::number(first) : QStringLiteral("%1–%2").arg(first).arg(last);
}

QString SaleAmount(const std::optional<Currency>& sale, const QLocale& locale)
{
    return sale ? Amount(*sale, locale) : QStringLiteral("sem valor");
}

void PrintText(const CheckReport& r, const QLocale& locale)
{
    QStringList out;
    // `none` is what an empty section says, in the gender of its heading.
    auto heading = [&](const QString& title, bool empty, const QString& none = QStringLiteral("nenhuma")) {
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
        const QString status = d->status == 0 ? QStringLiteral("sem protocolo de autorização")
                                              : QStringLiteral("cStat %1: %2").arg(d->status).arg(d->reason);
        out << QStringLiteral("  %1: número %2, %3").arg(Printable(d->file)).arg(d->number).arg(Printable(status));
    }

    heading(QStringLiteral("Canceladas"), r.cancelled.empty());
    for (const CheckedDocument* d : r.cancelled) {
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
    for (const EventFinding& f : r.eventFindings) {
        const CheckedEvent* e = f.event;
        const CheckedVoiding* v = f.voiding;
        const QString answer = [&] {
            if (e != nullptr)
                return e->answered ? QStringLiteral("cStat %1: %2").arg(e->status).arg(e->reason)
                                   : QStringLiteral("sem resposta da SEFAZ");
            return v->answered ? QStringLiteral("cStat %1: %2").arg(v->status).arg(v->reason)
                               : QStringLiteral("sem resposta da SEFAZ");
        }();
        QString line;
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
            line = QStringLiteral("%1: inutilização com faixa inválida (%2 a %3)").arg(v->file).arg(v->first).arg(v->last);
            break;
        case EventFinding::UnvoidedRange:
            line = QStringLiteral("%1: inutilização de %2 não homologada (%3)")
                       .arg(v->file, Range(v->first, v->last), answer);
            break;
        }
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
        for (const BadAmount& b : r.badAmounts)
            out << QStringLiteral("  %1: número %2: vNF não é um valor: %3")
                       .arg(Printable(b.document->file))
                       .arg(b.document->number)
                       .arg(Printable(b.document->badTotal));
        for (const UnreadableFile& u : r.unreadable)
            out << QStringLiteral("  %1: arquivo ilegível: %2").arg(Printable(u.file), Printable(u.message));
    }

    if (r.databaseCompared) {
        std::vector<const SaleFinding*> within, after;
        for (const SaleFinding& s : r.sales)
            (s.kind == SaleFinding::SaleAfterLast ? after : within).push_back(&s);
        heading(QStringLiteral("Banco de dados"), within.empty());
        for (const SaleFinding* s : within) {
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
                out << QStringLiteral("  série %1: venda ilegível: número \"%2\" (%3)")
                           .arg(s->series)
                           .arg(Printable(s->text), SaleAmount(s->sale, locale));
                break;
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
    heading(QStringLiteral("Resumo"), r.documents.empty(), nenhum);
    if (!r.documents.empty()) {
        out << QStringLiteral("  por dia de emissão:");
        for (const auto& [day, line] : r.perDay)
            out << QStringLiteral("    %1: %2, %3, %4")
                       .arg(day.isEmpty() ? QStringLiteral("sem data") : day, documents(line.documents),
                            authorized(line.authorized), Amount(line.authorizedTotal, locale));
        out << QStringLiteral("  por modelo e série:");
        for (const auto& [key, line] : r.perModelSeries)
            out << QStringLiteral("    %1 série %2: %3, %4, %5")
                       .arg(ModelName(key.first), QString::number(key.second), documents(line.documents),
                            authorized(line.authorized), Amount(line.authorizedTotal, locale));
        const FiscalTotals& f = r.fiscal;
        out << QStringLiteral("  autorizados e não cancelados, cada cópia uma vez:");
        out << QStringLiteral("    por forma de pagamento:");
        if (f.perPayment.empty())
            out << QStringLiteral("      nenhuma");
        for (const auto& [key, line] : f.perPayment) {
            QString method = QStringLiteral("%1 %2").arg(key.first, PaymentMethodName(key.first));
            if (!key.second.isEmpty())
                method += QStringLiteral(", ") + CardBrandName(key.second);
            out << QStringLiteral("      %1: %2, %3")
                       .arg(Printable(method), CountOf(line.payments, "pagamento", "pagamentos"),
                            Amount(line.amount, locale));
        }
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
        out << QStringLiteral("    total líquido do mês: %1, %2").arg(documents(f.documents), Amount(f.net, locale));
    }
    for (const QString& line : out)
        WriteLine(stdout, Printable(line));  // file names in it may hold control characters
}

void Series(JsonWriter& w, const SeriesKey& s)
{
    w.ValorTexto("issuer", s.issuer.toStdU16String());
    w.ValorInteiro("model", s.model);
    w.ValorInteiro("series", s.series);
}

void Summary(JsonWriter& w, const SummaryLine& line)
{
    w.ValorInteiro("documents", line.documents);
    w.ValorInteiro("authorized", line.authorized);
    w.ValorMoeda("total", line.authorizedTotal);
}

void Text(JsonWriter& w, std::string_view name, const QString& value) { w.ValorTexto(name, value.toStdU16String()); }

void Event(JsonWriter& w, const CheckedEvent& e)
{
    Text(w, "file", e.file);
    Text(w, "chNFe", e.key);
    Text(w, "tpEvento", e.type);
    w.ValorInteiro("nSeqEvento", e.sequence);
    if (e.answered) {
        w.ValorInteiro("cStat", e.status);
        Text(w, "xMotivo", e.reason);
        Text(w, "nProt", e.protocol);
    } else {
        w.Raw("cStat", "null");
    }
}

void Voiding(JsonWriter& w, const CheckedVoiding& v)
{
    Text(w, "file", v.file);
    Series(w, {v.issuer, v.model, v.series});
    w.ValorInteiro("first", v.first);
    w.ValorInteiro("last", v.last);
    if (v.answered) {
        w.ValorInteiro("cStat", v.status);
        Text(w, "xMotivo", v.reason);
        Text(w, "nProt", v.protocol);
    } else {
        w.Raw("cStat", "null");
    }
}

void PrintJson(const CheckReport& r)
{
    std::string text;
    JsonWriter w(text);
    w.InicioObjeto({});
    w.InicioLista("gaps");
    for (const NumberingGap& g : r.gaps) {
        w.InicioObjeto({});
        Series(w, g.series);
        w.ValorInteiro("first", g.first);
        w.ValorInteiro("last", g.last);
        w.ValorInteiro("count", g.Count());
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("clashes");
    for (const Clash& c : r.clashes) {
        w.InicioObjeto({});
        w.ValorTexto("kind", c.kind == Clash::Number ? u"number" : u"copy");
        Series(w, c.series);
        w.ValorInteiro("number", c.number);
        w.InicioLista("files");
        for (const QString& f : c.files)
            w.ValorTexto({}, f.toStdU16String());
        w.FimLista();
        w.FimObjeto();
    }
    for (const VoidedClash& v : r.voidedClashes) {
        w.InicioObjeto({});
        w.ValorTexto("kind", u"voided");
        Series(w, {v.document->issuer, v.document->model, v.document->series});
        w.ValorInteiro("number", v.document->number);
        w.InicioLista("files");
        Text(w, {}, v.document->file);
        Text(w, {}, v.voiding->file);
        w.FimLista();
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("unauthorized");
    for (const CheckedDocument* d : r.unauthorized) {
        w.InicioObjeto({});
        w.ValorTexto("file", d->file.toStdU16String());
        w.ValorInteiro("number", d->number);
        w.ValorInteiro("cStat", d->status);
        w.ValorTexto("xMotivo", d->reason.toStdU16String());
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("cancelled");
    for (const CheckedDocument* d : r.cancelled) {
        w.InicioObjeto({});
        Text(w, "file", d->file);
        Series(w, {d->issuer, d->model, d->series});
        w.ValorInteiro("number", d->number);
        Text(w, "key", d->key);
        w.ValorMoeda("total", d->total);
        w.InicioObjeto("event");
        Event(w, *r.cancellations.at(d->key));
        w.FimObjeto();
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("voided");
    for (const CheckedVoiding* v : r.voided) {
        w.InicioObjeto({});
        Voiding(w, *v);
        w.ValorInteiro("count", v->Count());
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("events");
    for (const EventFinding& f : r.eventFindings) {
        static const char16_t* kinds[] = {u"cancellation without document", u"unregistered cancellation",
                                          u"invalid key", u"invalid range", u"voiding not homologated"};
        w.InicioObjeto({});
        w.ValorTexto("kind", kinds[f.kind]);
        if (f.event != nullptr)
            Event(w, *f.event);
        else
            Voiding(w, *f.voiding);
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("otherEvents");
    for (const CheckedEvent* e : r.otherEvents) {
        w.InicioObjeto({});
        Event(w, *e);
        Text(w, "description", e->description);
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("unreadable");
    for (const BadAmount& b : r.badAmounts) {
        w.InicioObjeto({});
        Text(w, "file", b.document->file);
        Text(w, "message", QStringLiteral("número %1: vNF não é um valor: %2").arg(b.document->number).arg(b.document->badTotal));
        w.FimObjeto();
    }
    for (const UnreadableFile& u : r.unreadable) {
        w.InicioObjeto({});
        w.ValorTexto("file", u.file.toStdU16String());
        w.ValorTexto("message", u.message.toStdU16String());
        w.FimObjeto();
    }
    w.FimLista();
    if (r.databaseCompared) {
        w.InicioLista("database");
        for (const SaleFinding& s : r.sales) {
            static const char16_t* kinds[] = {u"sale without document", u"document without sale", u"total differs",
                                              u"cancelled with sale",  u"sale after last document",
                                              u"unreadable sale"};
            w.InicioObjeto({});
            w.ValorTexto("kind", kinds[s.kind]);
            w.ValorInteiro("series", s.series);
            if (s.kind == SaleFinding::UnreadableSale)
                Text(w, "numeronfcce", s.text);
            else
                w.ValorInteiro("number", s.number);
            w.ValorTexto("file", s.file.toStdU16String());
            if (!s.file.isEmpty())
                w.ValorMoeda("documentTotal", s.document);
            if (s.kind != SaleFinding::DocumentWithoutSale) {
                if (s.sale)
                    w.ValorMoeda("saleTotal", *s.sale);
                else
                    w.Raw("saleTotal", "null");
            }
            w.FimObjeto();
        }
        w.FimLista();
    } else {
        w.Raw("database", "null");
    }
    w.InicioObjeto("summary");
    w.InicioLista("perDay");
    for (const auto& [day, line] : r.perDay) {
        w.InicioObjeto({});
        if (day.isEmpty())
            w.Raw("day", "null");
        else
            w.ValorTexto("day", day.toStdU16String());
        Summary(w, line);
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("perModelSeries");
    for (const auto& [key, line] : r.perModelSeries) {
        w.InicioObjeto({});
        w.ValorInteiro("model", key.first);
        w.ValorInteiro("series", key.second);
        Summary(w, line);
        w.FimObjeto();
    }
    w.FimLista();
    const FiscalTotals& f = r.fiscal;
    w.InicioLista("perPayment");
    for (const auto& [key, line] : f.perPayment) {
        w.InicioObjeto({});
        Text(w, "tPag", key.first);
        if (key.second.isEmpty())
            w.Raw("tBand", "null");
        else
            Text(w, "tBand", key.second);
        w.ValorInteiro("payments", line.payments);
        w.ValorMoeda("total", line.amount);
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioLista("perCfop");
    for (const auto& [cfop, line] : f.perCfop) {
        w.InicioObjeto({});
        Text(w, "CFOP", cfop);
        w.ValorInteiro("items", line.items);
        w.ValorMoeda("vProd", line.products);
        w.FimObjeto();
    }
    w.FimLista();
    w.InicioObjeto("taxes");
    w.ValorMoeda("vICMS", f.icms);
    w.ValorMoeda("vST", f.icmsSt);
    w.ValorMoeda("vPIS", f.pis);
    w.ValorMoeda("vCOFINS", f.cofins);
    w.FimObjeto();
    w.InicioObjeto("net");
    w.ValorInteiro("documents", f.documents);
    w.ValorMoeda("total", f.net);
    w.FimObjeto();
    w.FimObjeto();
    w.FimObjeto();
    Write(stdout, text + '\n');
}

void PrintCsv(const CheckReport& r) { Write(stdout, TablesAsCsv(CheckTables(r))); }

} // namespace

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
        "                         of ICMS, ICMS ST, PIS and COFINS, and the month's total.\n"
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

int RunCheck(const QStringList& arguments)
{
    QString folder, database, workbook;
    bool hasDatabase = false;
    Format format = Format::Text;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Write(stdout, CheckUsageText());
            return ExitOk;
        }
        const DatabaseOption option = TakeDatabaseOption(arguments, i, database);
        if (option == DatabaseOption::MissingValue)
            return UsageError(QStringLiteral("--database needs a database file"), kCheckHelp);
        if (option == DatabaseOption::Taken) {
            hasDatabase = true;
        } else if (a == QLatin1String("--json") || a == QLatin1String("--csv")) {
            const Format chosen = a == QLatin1String("--json") ? Format::Json : Format::Csv;
            if (format != Format::Text && format != chosen)
                return UsageError(QStringLiteral("--json and --csv cannot be used together"), kCheckHelp);
            format = chosen;
        } else if (a == QLatin1String("--xlsx")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return UsageError(QStringLiteral("--xlsx needs a file"), kCheckHelp);
            workbook = arguments[++i];
        } else if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            return UsageError(QStringLiteral("unknown option '%1' for check").arg(a), kCheckHelp);
        } else if (folder.isNull()) {
            folder = a;
        } else {
            return UsageError(QStringLiteral("check takes one folder, got also '%1'").arg(a), kCheckHelp);
        }
    }
    if (folder.isNull())
        return UsageError(QStringLiteral("check needs a folder: talloraxml check FOLDER"), kCheckHelp);
    if (hasDatabase) {
        if (const QString problem = DatabaseArgumentProblem(database); !problem.isEmpty())
            return UsageError(problem, kCheckHelp);
    }
    if (!FolderArgumentIsUsable(folder))
        return ExitFailure;

    CheckReport report;
    const bool progress = ::isatty(STDERR_FILENO) == 1;
    int files = 0;
    try {
        ReadFolderForCheck(folder, report, [&] {
            if (progress && ++files % 250 == 0)
                std::fprintf(stderr, "\r%d files read...", files);
        });
    } catch (const std::bad_alloc&) {
        WriteLine(stderr, QStringLiteral("talloraxml: not enough memory to check %1").arg(Printable(folder)));
        return ExitFailure;
    } catch (const std::exception& failure) {  // the folder's listing failed part way
        WriteLine(stderr, Printable(folder) + QStringLiteral(": ") + ErrorBoxText(failure));
        return ExitFailure;
    }
    if (progress && files >= 250)
        std::fputs("\r\033[K", stderr);
    Reconcile(report);
    if (hasDatabase) {
        try {
            DatabaseComparison sales;
            if (!sales.Connect(database)) {
                WriteLine(stderr, DatabaseComparison::kConnectionFailed);
                WriteLine(stderr, sales.FailureDetail());
                return ExitFailure;
            }
            CompareWithSales(report, sales.Connection());
        } catch (const std::exception& failure) {
            WriteLine(stderr, ErrorBoxText(failure));
            return ExitFailure;
        }
    }

    if (!workbook.isEmpty()) {
        const QString problem = WriteWorkbook(CheckTables(report), workbook);
        if (!problem.isEmpty()) {
            WriteLine(stderr, QStringLiteral("talloraxml: cannot write the workbook %1").arg(Printable(problem)));
            return ExitFailure;
        }
    }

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
    return report.HasFindings() ? ExitFindings : ExitOk;  // RunCommandLine checks the output
}

} // namespace tallora
