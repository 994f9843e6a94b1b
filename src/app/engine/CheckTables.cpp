/*
 * Turns a finished check report into tables: CheckTables puts the one from Summary first, then
 * walks each list of findings and writes its rows. A row carries a kind in English, a label in
 * Portuguese where its table mixes kinds, and its cells. Cells match the columns by position
 * alone, so a column added, moved or removed needs the same change in every row written to that
 * table. An empty cell stands for what does not apply or is not known, which keeps it apart from a
 * real zero.
 */
#include "app/engine/CheckTables.h"

#include <map>

namespace tallora {

// Looks the code up as text, so only the exact two-digit form is found: "01" gives "Dinheiro",
// while "1" comes back as "1". An empty code comes back empty.
QString PaymentMethodName(const QString& code)
{
    // Built once, on the first call, and only read after that.
    static const std::map<QString, QString> names = {
        {"01", "Dinheiro"},
        {"02", "Cheque"},
        {"03", "Cartão de Crédito"},
        {"04", "Cartão de Débito"},
        {"05", "Crédito Loja"},
        {"10", "Vale Alimentação"},
        {"11", "Vale Refeição"},
        {"12", "Vale Presente"},
        {"13", "Vale Combustível"},
        {"14", "Duplicata Mercantil"},
        {"15", "Boleto Bancário"},
        {"16", "Depósito Bancário"},
        {"17", "Pagamento Instantâneo (PIX)"},
        {"18", "Transferência bancária, Carteira Digital"},
        {"19", "Programa de fidelidade, Cashback, Crédito Virtual"},
        {"90", "Sem pagamento"},
        {"99", "Outros"},
    };
    const auto name = names.find(code);
    return name == names.end() ? code : name->second;
}

// Works as PaymentMethodName does, but on a table of its own: "01" is "Visa" here and "Dinheiro"
// there, so the two kinds of code must not be mixed up.
QString CardBrandName(const QString& code)
{
    static const std::map<QString, QString> names = {
        {"01", "Visa"},  {"02", "Mastercard"}, {"03", "American Express"}, {"04", "Sorocred"}, {"05", "Diners Club"},
        {"06", "Elo"},   {"07", "Hipercard"},  {"08", "Aura"},             {"09", "Cabal"},    {"99", "Outros"},
    };
    const auto name = names.find(code);
    return name == names.end() ? code : name->second;
}

// Only exactly 1 takes the singular; 0 takes the plural, as in "0 documentos".
QString CountOf(long long n, const char* singular, const char* plural)
{
    // The number goes in first and the noun last, so a percent sign in the noun could not be taken
    // for a placeholder. The nouns are read as UTF-8 because they may carry accents.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

namespace {

using C = TableCell;

// An empty string becomes an empty cell and not a cell that holds empty text. Where a text is
// known to be filled, the rows call C::Of directly.
C Text(const QString& s) { return s.isEmpty() ? C{} : C::Of(s); }
C Int(long long n) { return C::Of(n); }

// The id names the column for programs and the caption for readers; a width that is not given is
// 12.
TableColumn Col(const char* id, const char* caption, double width = 12)
{
    return {QString::fromUtf8(id), QString::fromUtf8(caption), width};
}

// Columns that several tables share, so that the same data has the same id, caption and width in
// each. A table that needs another caption for an id makes its own with Col.
const TableColumn kIssuer = Col("issuer", "Emitente", 20), kModel = Col("model", "Modelo", 9),
                  kSeries = Col("series", "Série", 8), kNumber = Col("number", "Número", 11),
                  kKey = Col("key", "Chave de acesso", 48), kFile = Col("file", "Arquivo", 40),
                  kDate = Col("date", "Data", 20), kAmount = Col("amount", "Valor", 15),
                  kStatus = Col("status", "cStat", 8), kProtocol = Col("protocol", "Protocolo", 18),
                  kDetail = Col("detail", "Detalhe", 40);

// Puts totals of different kinds into one table: each kind of row fills the columns that identify
// it and leaves the others empty. Every row therefore has twelve cells, in the order of the
// columns below.
ReportTable Summary(const CheckReport& r)
{
    // The flag is true in the tables whose rows carry a label, as here; the tables with false hold
    // rows with an empty label.
    ReportTable t{QStringLiteral("Resumo"), true,
                  {Col("day", "Dia", 12), Col("model", "Modelo", 9), Col("series", "Série", 8),
                   Col("method", "tPag", 7), Col("brand", "tBand", 7), Col("cfop", "CFOP", 8), Col("tax", "Imposto", 10),
                   Col("documents", "Documentos", 12), Col("authorized", "Autorizados", 12), Col("count", "Quantidade", 12),
                   kAmount, kDetail},
                  {}};
    // The CSV knows the day as "date"; the workbook's column is the day.
    t.columns[0].id = QStringLiteral("date");
    // Prefixes the kind, so "day" becomes "summary day", which keeps these rows apart from those
    // of the findings.
    const auto row = [&](const char* kind, const char* label, std::vector<C> cells) {
        t.rows.push_back({QStringLiteral("summary %1").arg(kind), QString::fromUtf8(label), std::move(cells)});
    };
    // The amount is the total of the authorized documents only, though the documents column counts
    // all of the line. Documents without a date share the empty day, which the detail column then
    // explains.
    for (const auto& [day, line] : r.perDay)
        row("day", "por dia de emissão",
            {C::Day(day), {}, {}, {}, {}, {}, {}, Int(line.documents), Int(line.authorized), {},
             C::Of(line.authorizedTotal), day.isEmpty() ? C::Of(QStringLiteral("sem data")) : C{}});
    // The key is the model and then the series. The model's number has its own column, and its
    // name goes into the detail.
    for (const auto& [key, line] : r.perModelSeries)
        row("series", "por modelo e série",
            {{}, Int(key.first), Int(key.second), {}, {}, {}, {}, Int(line.documents), Int(line.authorized), {},
             C::Of(line.authorizedTotal), C::Of(ModelName(key.first))});
    const FiscalTotals& f = r.fiscal;
    // The key is the means of payment and then the card brand, which may be empty. The codes "03"
    // and "01" give the detail "Cartão de Crédito, Visa"; "01" with no brand gives "Dinheiro".
    for (const auto& [key, line] : f.perPayment) {
        QString detail = PaymentMethodName(key.first);
        if (!key.second.isEmpty())
            detail += QStringLiteral(", ") + CardBrandName(key.second);
        row("payment", "por forma de pagamento",
            {{}, {}, {}, Text(key.first), Text(key.second), {}, {}, {}, {}, Int(line.payments), C::Of(line.amount),
             C::Of(detail)});
    }
    // An empty CFOP is replaced before it reaches Text, which would otherwise leave the row with
    // nothing to identify it.
    for (const auto& [cfop, line] : f.perCfop)
        row("cfop", "por CFOP",
            {{}, {}, {}, {}, {}, Text(cfop.isEmpty() ? QStringLiteral("sem CFOP") : cfop), {}, {}, {}, Int(line.items),
             C::Of(line.products), {}});
    // These four are written even when the amount is zero, so the rows are there in every report.
    const std::pair<const char*, Currency> taxes[] = {
        {"ICMS", f.icms}, {"ICMS ST", f.icmsSt}, {"PIS", f.pis}, {"COFINS", f.cofins}};
    const std::pair<const char*, Currency> reformTaxes[] = {
        {"IBS", f.ibs}, {"IBS UF", f.ibsUf}, {"IBS município", f.ibsMun}, {"CBS", f.cbs},
        {"IS", f.is},   {"IBS monofásico", f.ibsMono}, {"CBS monofásico", f.cbsMono}};
    // The name is converted from UTF-8 because some tax names carry accents; the amount goes into
    // the same column as the other summary amounts.
    const auto tax = [&](const char* name, Currency amount) {
        row("tax", "impostos", {{}, {}, {}, {}, {}, {}, C::Of(QString::fromUtf8(name)), {}, {}, {}, C::Of(amount), {}});
    };
    for (const auto& [name, amount] : taxes)
        tax(name, amount);
    if (f.reform)  // only when some document holds the reform's totals
        for (const auto& [name, amount] : reformTaxes)
            tax(name, amount);
    // The fiscal totals keep a single count of documents, so the same number fills both the
    // documents and the authorized column.
    row("net", "total líquido",
        {{}, {}, {}, {}, {}, {}, {}, Int(f.documents), Int(f.documents), {}, C::Of(f.net), {}});
    return t;
}

} // namespace

// Every table but the last is added even when it has no rows, so a reader can tell "nothing found"
// from "not checked". The order of the calls to push_back is the order of the tables.
std::vector<ReportTable> CheckTables(const CheckReport& r)
{
    std::vector<ReportTable> tables;
    tables.push_back(Summary(r));

    // The first number of a range keeps the id "number" under the caption "Primeiro", so that it
    // lines up with the single numbers of other tables; "last" is added beside it. The tables of
    // voided ranges and of events do the same.
    ReportTable gaps{QStringLiteral("Lacunas"), false,
                     {kIssuer, kModel, kSeries, Col("number", "Primeiro", 11), Col("last", "Último", 11),
                      Col("count", "Quantidade", 12)},
                     {}};
    for (const NumberingGap& g : r.gaps)
        gaps.rows.push_back({"gap", {}, {Text(g.series.issuer), Int(g.series.model), Int(g.series.series), Int(g.first),
                                         Int(g.last), Int(g.Count())}});
    tables.push_back(std::move(gaps));

    ReportTable clashes{QStringLiteral("Conflitos"), true, {kIssuer, kModel, kSeries, kNumber, kKey, kFile, kDetail}, {}};
    // One row per clash and not per file: the files involved are joined with semicolons in a
    // single cell. Any kind other than Clash::Number is written as a copy.
    for (const Clash& c : r.clashes)
        clashes.rows.push_back({c.kind == Clash::Number ? "number clash" : "copy",
                                c.kind == Clash::Number ? "mesmo número com chaves diferentes"
                                                        : "mesma chave em dois arquivos (cópia)",
                                {Text(c.series.issuer), Int(c.series.model), Int(c.series.series), Int(c.number),
                                 Text(c.key), Text(c.files.join(QLatin1Char(';'))), {}}});
    // These rows describe the document; the voiding appears only by its file name, in the detail.
    // Both pointers are followed without a test, so each must be set.
    for (const VoidedClash& v : r.voidedClashes) {
        const CheckedDocument& d = *v.document;
        clashes.rows.push_back({"voided number with document", "número inutilizado com documento",
                                {Text(d.issuer), Int(d.model), Int(d.series), Int(d.number), Text(d.key), Text(d.file),
                                 C::Of(QStringLiteral("inutilização: %1").arg(v.voiding->file))}});
    }
    tables.push_back(std::move(clashes));

    ReportTable unauthorized{QStringLiteral("Não autorizadas"), false,
                             {kFile, kIssuer, kModel, kSeries, kNumber, kKey, kDate, kAmount, kStatus, kDetail},
                             {}};
    // Status 0 stands for a document without an authorization protocol: its status cell stays
    // empty and the detail says so. With any other status the detail is the reason that came with
    // it.
    for (const CheckedDocument* d : r.unauthorized)
        unauthorized.rows.push_back(
            {"unauthorized", {},
             {Text(d->file), Text(d->issuer), Int(d->model), Int(d->series), Int(d->number), Text(d->key),
              C::When(d->issued), C::Of(d->total), d->status == 0 ? C{} : Int(d->status),
              C::Of(d->status == 0 ? QStringLiteral("sem protocolo de autorização") : d->reason)}});
    tables.push_back(std::move(unauthorized));

    ReportTable cancelled{QStringLiteral("Canceladas"), false,
                          {kFile, kIssuer, kModel, kSeries, kNumber, kKey, kDate, kAmount, kStatus, kProtocol}, {}};
    // The status and the protocol are those of the cancellation event and not of the document. The
    // event is looked up by access key, so each document listed here needs an entry in
    // r.cancellations.
    for (const CheckedDocument* d : r.cancelled) {
        const CheckedEvent& e = *r.cancellations.at(d->key);
        cancelled.rows.push_back({"cancelled", {},
                                  {Text(d->file), Text(d->issuer), Int(d->model), Int(d->series), Int(d->number),
                                   Text(d->key), C::When(d->issued), C::Of(d->total), Int(e.status),
                                   Text(e.protocol)}});
    }
    tables.push_back(std::move(cancelled));

    ReportTable voided{QStringLiteral("Inutilizadas"), false,
                       {kFile, kIssuer, kModel, kSeries, Col("number", "Primeiro", 11), Col("last", "Último", 11),
                        Col("count", "Quantidade", 12), kStatus, kProtocol},
                       {}};
    // A voided range stays one row, with its first and last number and its count, however many
    // numbers it covers.
    for (const CheckedVoiding* v : r.voided)
        voided.rows.push_back({"voided", {},
                               {Text(v->file), Text(v->issuer), Int(v->model), Int(v->series), Int(v->first),
                                Int(v->last), Int(v->Count()), Int(v->status), Text(v->protocol)}});
    tables.push_back(std::move(voided));

    ReportTable events{QStringLiteral("Eventos"), true,
                       {kFile, kKey, Col("event", "Evento", 10), kIssuer, kModel, kSeries,
                        Col("number", "Primeiro", 11), Col("last", "Último", 11), kStatus, kDetail},
                       {}};
    for (const EventFinding& f : r.eventFindings) {
        // Both arrays are indexed by the finding's kind, so their order must be that of its
        // enumerators; a new kind needs an entry in each, at the same place.
        static const char* kinds[] = {"cancellation without document", "unregistered cancellation", "invalid event key",
                                      "invalid voiding range", "voiding not homologated"};
        static const char* labels[] = {"cancelamento sem o documento na pasta", "cancelamento não registrado",
                                       "evento com chave inválida", "inutilização com faixa inválida",
                                       "inutilização não homologada"};
        // A finding is about an event or a voiding. When event is null, voiding is followed
        // without a test and must be set. An event fills the key and type and leaves the issuer,
        // series and range empty; a voiding does the reverse.
        if (f.event != nullptr) {
            const CheckedEvent& e = *f.event;
            events.rows.push_back({kinds[f.kind], labels[f.kind],
                                   {Text(e.file), Text(e.key), Text(e.type), {}, {}, {}, {}, {},
                                    e.answered ? Int(e.status) : C{},
                                    C::Of(e.answered ? e.reason : QStringLiteral("sem resposta da SEFAZ"))}});
        } else {
            const CheckedVoiding& v = *f.voiding;
            events.rows.push_back({kinds[f.kind], labels[f.kind],
                                   {Text(v.file), {}, {}, Text(v.issuer), Int(v.model), Int(v.series), Int(v.first),
                                    Int(v.last), v.answered ? Int(v.status) : C{},
                                    C::Of(v.answered ? v.reason : QStringLiteral("sem resposta da SEFAZ"))}});
        }
    }
    tables.push_back(std::move(events));

    ReportTable other{QStringLiteral("Outros eventos"), false,
                      {kFile, kKey, Col("event", "Evento", 10), Col("number", "Sequência", 11), kDate, kStatus,
                       kProtocol, kDetail},
                      {}};
    // The id "number" holds the event's sequence here and not a document number. An event without
    // an answer only loses its status; its description is shown either way.
    for (const CheckedEvent* e : r.otherEvents)
        other.rows.push_back({"other event", {},
                              {Text(e->file), Text(e->key), Text(e->type), Int(e->sequence), C::When(e->when),
                               e->answered ? Int(e->status) : C{}, Text(e->protocol), Text(e->description)}});
    tables.push_back(std::move(other));

    // Two sources share this table: documents that were read but whose total is no amount, then
    // files that could not be read at all. Only the first have a document number; their detail
    // quotes the total as it was found.
    ReportTable unreadable{QStringLiteral("Arquivos ilegíveis"), false, {kFile, kNumber, kDetail}, {}};
    for (const BadAmount& b : r.badAmounts)
        unreadable.rows.push_back({"invalid total", {},
                                   {Text(b.document->file), Int(b.document->number),
                                    C::Of(QStringLiteral("vNF não é um valor: %1").arg(b.document->badTotal))}});
    for (const UnreadableFile& u : r.unreadable)
        unreadable.rows.push_back({"unreadable file", {}, {Text(u.file), {}, Text(u.message)}});
    tables.push_back(std::move(unreadable));

    // Without a comparison the table is left out altogether, since an empty one would say that the
    // sales agree.
    if (r.databaseCompared) {
        ReportTable sales{QStringLiteral("Banco de dados"), true,
                          {kSeries, kNumber, kFile, Col("amount", "Valor do documento", 18),
                           Col("sale_amount", "Valor da venda", 15), kDetail},
                          {}};
        for (const SaleFinding& s : r.sales) {
            // Indexed by the kind, as in the events table: the order of both arrays must follow
            // SaleFinding's enumerators.
            static const char* kinds[] = {"sale without document",  "document without sale", "total differs",
                                          "cancelled with sale",    "sale after last document",
                                          "unreadable sale"};
            static const char* labels[] = {"venda sem documento", "documento sem venda", "valor diferente",
                                           "documento cancelado com venda", "venda após o último documento",
                                           "venda ilegível"};
            // The file name tells whether the finding has a document, since the comparison fills
            // it only then. Without this test a sale with no document would show a document amount
            // that nobody read.
            const bool hasDocument = !s.file.isEmpty();
            const bool hasSale = s.kind != SaleFinding::DocumentWithoutSale;
            C detail;
            // Tells a sale that exists without a readable total from a document that has no sale
            // at all; both leave the sale amount empty.
            if (hasSale && !s.sale)
                detail = C::Of(QStringLiteral("venda sem valor"));
            // Comes after the test above and replaces its text, because the unreadable number
            // matters more than a missing total. A row holding "12A" shows "numeronfcce: 12A" and
            // an empty number cell, since its stored number is only a 0 put in its place.
            if (s.kind == SaleFinding::UnreadableSale)
                detail = C::Of(QStringLiteral("numeronfcce: %1").arg(s.text));
            sales.rows.push_back({kinds[s.kind], labels[s.kind],
                                  {Int(s.series), s.kind == SaleFinding::UnreadableSale ? C{} : Int(s.number),
                                   Text(s.file), hasDocument ? C::Of(s.document) : C{},
                                   hasSale && s.sale ? C::Of(*s.sale) : C{}, detail}});
        }
        tables.push_back(std::move(sales));
    }
    return tables;
}

} // namespace tallora
