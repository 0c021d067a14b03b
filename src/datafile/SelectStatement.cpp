#include "datafile/SelectStatement.h"

#include "foundation/RunError.h"

#include <QRegularExpression>

SelectStatement SelectStatement::parse(const QString &sql)
{
    static const QRegularExpression form(
        QStringLiteral(R"re(^select \* from (\S+?)(?: where (\w+) *= *(?:(-?\d+)|"(.*)"|'(.*)'))?$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(sql);
    if (!match.hasMatch())
        throw RunError(ErrNo::SyntaxError,
                       QStringLiteral("Statement not supported by the data file: %1").arg(sql));

    SelectStatement statement;
    statement.table = match.captured(1);
    statement.filterColumn = match.captured(2);
    if (match.capturedStart(3) >= 0) {
        bool ok = false;
        statement.filterValue = match.captured(3).toLongLong(&ok);
        if (!ok)
            throw RunError(ErrNo::Overflow, QStringLiteral("Overflow"));
    } else if (match.capturedStart(4) >= 0) {
        statement.filterValue = match.captured(4);
    } else if (match.capturedStart(5) >= 0) {
        statement.filterValue = match.captured(5);
    }
    return statement;
}
