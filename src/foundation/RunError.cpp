#include "foundation/RunError.h"

RunError::RunError(qint32 number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("Error %1: %2").arg(number_).arg(description_).toUtf8())
{
}
