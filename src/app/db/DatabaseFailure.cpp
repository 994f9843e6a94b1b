/*
 * Raises database failures as Exception, but once the process is ending, parks the calling thread
 * instead, so the shutdown's own errors never surface.
 */
#include "app/db/DatabaseFailure.h"

#include "app/db/EndOnSignal.h"
#include "util/Excecoes.h"

namespace tallora {

void ThrowDatabaseError(const QSqlError& error)
{
    // Unwinding runs the statements' destructors, which call the client.
    DatabaseWork::LeaveIfEnding();
    QString message = error.text().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Erro no banco de dados.");
    throw Exception(message.toStdString());
}

void RollBackAndThrow(QSqlQuery& query, QSqlDatabase& connection, const QSqlError& error)
{
    DatabaseWork::LeaveIfEnding();
    query.finish();
    // The result is ignored, so a failing rollback cannot replace the error that is thrown.
    connection.rollback();
    ThrowDatabaseError(error);
}

} // namespace tallora
