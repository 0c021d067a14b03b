/*
 * Renders a Query as SELECT text for logs and reports: text values go in double quotes, and other
 * values appear as their own text.
 */
#include "datafile/Query.h"

std::string Query::Text() const
{
    std::string text = "Select * from " + table;
    if (column.empty())
        return text;
    text += " where " + column + " = ";
    if (value.GetKind() == Value::Kind::Text)
        return text + '"' + value.AsText() + '"';
    return text + value.ToText();
}
