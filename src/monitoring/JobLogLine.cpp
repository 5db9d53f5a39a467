#include "monitoring/JobLogLine.h"

#include "common/DateText.h"
#include "common/TextFiles.h"

namespace wl {

QString JobLogLine::make(std::int64_t localMs, const QStringList& fields)
{
    QString line = DateText::date(localMs) + u' ' + DateText::time(localMs);
    for (const QString& field : fields)
        line += u'\t' + field;
    return line;
}

bool JobLogLine::append(const QString& path, const QStringList& fields)
{
    return TextFiles::appendLine(path, make(DateText::now(), fields)).ok();
}

} // namespace wl
