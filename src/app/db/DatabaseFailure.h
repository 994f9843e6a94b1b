#pragma once
// How a failure of the sales database ends a look-up: with the database's own message
// (or "Erro no banco de dados." where it gives none) in a tallora::Exception. Both
// readers of the sales (the tally's comparison and the month-end check) only read, so a
// failure inside their transaction finishes the query and rolls the transaction back
// before it is raised.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tallora {

// Throws tallora::Exception with the error's text.
[[noreturn]] void ThrowDatabaseError(const QSqlError& error);

// Finishes the query, rolls back the connection's transaction, then throws as above.
[[noreturn]] void RollBackAndThrow(QSqlQuery& query, QSqlDatabase& connection, const QSqlError& error);

} // namespace tallora
