#include "app/db/DatabaseLocation.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tallora {

bool DatabaseLocation::IsConnectionString(const QString& text, platform::PathStyle style)
{
    if (style == platform::PathStyle::Windows && platform::IsDrivePath(text))
        return false;
    // HOST[/PORT]:PATH. A host never begins with '/' or '.', so no absolute or relative
    // local path has this form unless its first folder is a bare word followed by a colon.
    static const QRegularExpression form(QStringLiteral(
        "^(?:\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9._-]*[A-Za-z0-9])?)(?:/[A-Za-z0-9_-]+)?:.+$"));
    return form.match(text).hasMatch();
}

DatabaseLocation DatabaseLocation::Of(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QFileInfo file(text);
    if (file.isFile())
        return {Kind::LocalFile, file.absoluteFilePath()};
    if (IsConnectionString(text))
        return {Kind::Server, text};
    return {};
}

} // namespace tallora
