/*
 * Parses one log line by the record grammar and writes values in that grammar. A Reader walks the
 * line with a single index, offering a one-character peek, single-character takes, scans of bare
 * runs and decoding of quoted values. ParseRecord drives the Reader one field at a time and
 * rejects the whole line at the first token that breaks the grammar. WrittenValue quotes and
 * escapes exactly the characters that QuotedRest decodes.
 */
#include "support/LogRecords.h"

#include <cstring>

namespace {

bool IsBare(char c)
{
    // '\0' is excluded on its own because strchr also finds the string's terminator. Next()
    // returns '\0' at the end of the line, so this test also stops every scan there.
    return c != '\0' && std::strchr(" \t\"\\=\r\n", c) == nullptr;
}

// Applies to record names and field keys: only lowercase ASCII letters, digits and '-', with at
// least one character.
bool IsKey(const std::string &text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!(c == '-' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(const std::string &line) : line_(line) {}

    bool AtEnd() const { return at_ == line_.size(); }
    // Past the end this returns '\0', which no Take and no bare scan matches.
    char Next() const { return AtEnd() ? '\0' : line_[at_]; }
    bool Take(char c)
    {
        if (Next() != c)
            return false;
        ++at_;
        return true;
    }

    // May return an empty string; each caller decides whether that is allowed.
    std::string Bare()
    {
        const std::size_t start = at_;
        while (IsBare(Next()))
            ++at_;
        return line_.substr(start, at_ - start);
    }

    // After the opening quote, up to and with the closing one.
    std::optional<std::string> QuotedRest()
    {
        std::string value;
        while (!AtEnd()) {
            const char c = line_[at_++];
            if (c == '"')
                return value;
            // A raw line break inside quotes rejects the value; it has to be written as \n or \r.
            if (c == '\r' || c == '\n')
                return std::nullopt;
            if (c != '\\') {
                value += c;
                continue;
            }
            // A backslash that ends the line reads '\0' here, and the default case rejects it.
            const char escaped = Next();
            ++at_;
            switch (escaped) {
            case '\\':
            case '"':
                value += escaped;
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            default:
                return std::nullopt;
            }
        }
        // The line ended before the closing quote.
        return std::nullopt;
    }

    std::optional<std::string> Value()
    {
        if (Take('"'))
            return QuotedRest();
        // An empty bare run is not a value; an empty value must be written as "".
        std::string bare = Bare();
        if (bare.empty())
            return std::nullopt;
        return bare;
    }

private:
    // The Reader only refers to the line, so the line must outlive the Reader; ParseRecord keeps
    // it alive for the whole call.
    const std::string &line_;
    std::size_t at_ = 0;
};

} // namespace

// When a key appears more than once, the first field's value is returned.
std::optional<std::string> ParsedRecord::Field(const std::string &key) const
{
    for (const ParsedField &field : fields) {
        if (field.key == key)
            return field.value;
    }
    return std::nullopt;
}

std::vector<std::string> ParsedRecord::Values() const
{
    std::vector<std::string> values;
    for (const ParsedField &field : fields) {
        if (field.key.empty())
            values.push_back(field.value);
    }
    return values;
}

std::optional<ParsedRecord> ParseRecord(const std::string &line)
{
    Reader reader(line);
    ParsedRecord record;
    record.name = reader.Bare();
    if (!IsKey(record.name))
        return std::nullopt;
    // Every field follows exactly one blank. A doubled or trailing blank leaves an empty bare run
    // with no '=', and that rejects the line.
    while (reader.Take(' ')) {
        ParsedField field;
        // A quoted value that stands alone skips the key scan, so its key stays empty.
        if (reader.Next() != '"') {
            const std::string bare = reader.Bare();
            // Example: "open path=/tmp/x ok" gives the name open, a field path with value /tmp/x,
            // and the lone value ok.
            if (!reader.Take('=')) {
                if (bare.empty())
                    return std::nullopt;
                record.fields.push_back({{}, bare});
                continue;
            }
            // A key such as "Path" fails IsKey because of its uppercase letter, and the line is
            // rejected.
            if (!IsKey(bare))
                return std::nullopt;
            field.key = bare;
        }
        const std::optional<std::string> value = reader.Value();
        if (!value)
            return std::nullopt;
        field.value = *value;
        record.fields.push_back(field);
    }
    // Anything left over, for example a tab after a value, rejects the line.
    if (!reader.AtEnd())
        return std::nullopt;
    return record;
}

std::string WrittenValue(const std::string &value)
{
    // A tab forces quotes, but inside the quotes it is written as it stands.
    if (!value.empty() && value.find_first_of(" \t\"\\=\n\r") == std::string::npos)
        return value;
    std::string written = "\"";
    for (const char c : value) {
        switch (c) {
        case '"':
            written += "\\\"";
            break;
        case '\\':
            written += "\\\\";
            break;
        case '\n':
            written += "\\n";
            break;
        case '\r':
            written += "\\r";
            break;
        default:
            written += c;
        }
    }
    return written + '"';
}
