/*
 * Turns a database error into a tallora::Exception, finishing the query before the rollback so
 * that no statement is still active when its transaction ends.
 */
#include "app/db/DatabaseFailure.h"

#include "util/Excecoes.h"

namespace tallora {

void ThrowDatabaseError(const QSqlError& error)
{
    QString message = error.text().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Erro no banco de dados.");
    throw Exception(message.toStdString());
}

void RollBackAndThrow(QSqlQuery& query, QSqlDatabase& connection, const QSqlError& error)
{
    query.finish();
    connection.rollback();
    ThrowDatabaseError(error);
}

} // namespace tallora
