#pragma once
// The check's comparison with the point-of-sale system's sales (table tvendanfce): for
// every series of the checked documents, the sales whose number lies between the lowest
// and the highest number of that series (of one model) and that have no document, the documents that
// have no sale, and the documents whose total is not the sale's, compared as exact
// amounts. One query per series, never one per document. The database is only read.
#include "app/engine/Reconciliation.h"

#include <QSqlDatabase>

namespace tallora {

// Fills report.sales from an open connection and sets report.databaseCompared. A
// database error throws tallora::Exception with the database's message.
void CompareWithSales(CheckReport& report, QSqlDatabase& connection);

} // namespace tallora
