#pragma once
// The month-end check's report as tables (app/engine/ReportTables.h): the summary first,
// then one table per kind of finding. The command line's CSV and workbook, and the
// window's export, are written from them.
#include "app/engine/Reconciliation.h"
#include "app/engine/ReportTables.h"

#include <vector>

namespace tallora {

std::vector<ReportTable> CheckTables(const CheckReport& report);

// The name of a means of payment (tPag "03": "Cartão de Crédito") and of a card brand
// (tBand "01": "Visa"); the code itself when it is none the layout knows.
QString PaymentMethodName(const QString& code);
QString CardBrandName(const QString& code);

// A count with its noun in the singular or the plural: "1 documento", "2 documentos".
QString CountOf(long long n, const char* singular, const char* plural);

} // namespace tallora
