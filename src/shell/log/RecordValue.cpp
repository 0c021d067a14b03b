/*
 * Formats one value by the record rule: bare when nothing needs escaping, otherwise quoted with
 * escapes.
 */
#include "shell/log/RecordValue.h"

#include "foundation/Text.h"

std::string RecordValue(const std::string &text)
{
    if (!text.empty() && text.find_first_of(" \t\"\\=\r\n") == std::string::npos)
        return text;
    // Backslashes are doubled first, so the backslashes that the later escapes add are not doubled
    // again.
    std::string escaped = ReplaceAll(text, "\\", "\\\\");
    escaped = ReplaceAll(escaped, "\"", "\\\"");
    // A CR-LF pair becomes a single \n before lone \r and \n are handled.
    escaped = ReplaceAll(escaped, "\r\n", "\\n");
    escaped = ReplaceAll(escaped, "\r", "\\r");
    escaped = ReplaceAll(escaped, "\n", "\\n");
    return "\"" + escaped + "\"";
}

std::string RecordField(const std::string &key, const std::string &value)
{
    return key + "=" + RecordValue(value);
}
