// The rules about path texts, the same on every system.
#include "app/platform/Platform.h"

namespace tallora::platform {

bool IsDrivePath(const QString& text)
{
    if (text.size() < 2 || text[1] != QLatin1Char(':'))
        return false;
    const char16_t letter = text[0].unicode();
    return (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
}

bool HasHostColon(const QString& path, PathStyle style)
{
    if (style == PathStyle::Windows && IsDrivePath(path))
        return path.indexOf(QLatin1Char(':'), 2) >= 0;
    return path.contains(QLatin1Char(':'));
}

} // namespace tallora::platform
