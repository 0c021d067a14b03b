/* The test-only ODBC driver that the Windows programs reach under Wine, registered in the
 * tests' own driver list under the names the program asks for (the Access drivers'). It
 * rewrites the connection string and hands every other call on to the host's SQLite ODBC
 * driver, which it is linked against: the driver manager finds those functions through this
 * library's own dependencies.
 *
 * The rewrite: the file named by DBQ=, a Windows path such as
 * Z:\tmp\ORVAData.mdb or a Unix path, becomes Database=<Unix path>; a file that starts with
 * the Access header has its rows served from the SQLite file "<path>.sqlite" beside it. Such a
 * file names, after its header, the rows file it was made with: a copy of it (the program's
 * backup, or a dry run's copy) gets its own rows, copied from those as they are when the copy
 * is first opened, which is right after the program copied the file. A
 * Timeout of five seconds (the program's own wait for a locked file) is added where none is
 * given, and NoCreat, so that a wrong path fails instead of making an empty database.
 *
 * Written in C so that gcc-multilib builds the 32-bit driver without a 32-bit C++ library.
 * No W functions are defined: the host's SQLite ODBC driver has none either, and the driver
 * manager converts for drivers without them (the connection string as Latin-1: see Utf8FromLatin1). A file with the Access header takes the Access
 * route (AccessRoute.c). */
#define _GNU_SOURCE
#include "AccessRoute.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

typedef short SqlReturn;
typedef SqlReturn (*DriverConnect)(void *, void *, unsigned char *, short, unsigned char *, short,
                                   short *, unsigned short);

enum { SqlError = -1, SqlNts = -3, MaxText = 8192 };

static const char *const AccessHeaders[] = {"Standard Jet DB", "Standard ACE DB"};

typedef struct {
    char text[MaxText];
    size_t length;
} Text;

static int Append(Text *to, const char *from, size_t length)
{
    if (to->length + length >= sizeof to->text)
        return 0;
    memcpy(to->text + to->length, from, length);
    to->length += length;
    to->text[to->length] = '\0';
    return 1;
}

static int AppendText(Text *to, const char *from)
{
    return Append(to, from, strlen(from));
}

/* One "Key=value;" of the connection string; a braced value may hold ';' and "}}". */
static const char *NextAttribute(const char *at, Text *key, Text *value)
{
    key->length = value->length = 0;
    key->text[0] = value->text[0] = '\0';
    const char *equals = strchr(at, '=');
    if (!equals)
        return NULL;
    Append(key, at, (size_t)(equals - at));
    at = equals + 1;
    if (*at == '{') {
        for (++at; *at; ++at) {
            if (*at == '}') {
                if (at[1] != '}')
                    break;
                ++at;
            }
            Append(value, at, 1);
        }
        if (*at == '}')
            ++at;
        while (*at && *at != ';')
            ++at;
    } else {
        const char *end = strchr(at, ';');
        if (!end)
            end = at + strlen(at);
        Append(value, at, (size_t)(end - at));
        at = end;
    }
    return *at == ';' ? at + 1 : at;
}

/* A Windows path's drive is the folder Wine maps it to (dosdevices/z: is / by default). */
static int UnixPath(const char *windowsPath, Text *unixPath)
{
    unixPath->length = 0;
    const char *rest = windowsPath;
    if (((windowsPath[0] | 0x20) >= 'a' && (windowsPath[0] | 0x20) <= 'z') && windowsPath[1] == ':') {
        const char *prefix = getenv("WINEPREFIX");
        char drive[PATH_MAX], resolved[PATH_MAX];
        snprintf(drive, sizeof drive, "%s/dosdevices/%c:", prefix ? prefix : "", windowsPath[0] | 0x20);
        if (!prefix || !realpath(drive, resolved))
            return 0;
        if (strcmp(resolved, "/") != 0 && !AppendText(unixPath, resolved))
            return 0;
        rest = windowsPath + 2;
    }
    for (; *rest; ++rest)
        if (!Append(unixPath, *rest == '\\' ? "/" : rest, 1))
            return 0;
    return 1;
}

static int StartsWithAccessHeader(const char *path)
{
    char bytes[19] = {0};
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    const size_t read = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    for (size_t i = 0; read == sizeof bytes && i < sizeof AccessHeaders / sizeof *AccessHeaders; ++i)
        if (memcmp(bytes + 4, AccessHeaders[i], 15) == 0)
            return 1;
    return 0;
}

/* The rows of a copy of an Access-header file: the rows file its header names, copied as it
 * stands now to rows (the copy's own). 0 when they cannot be had. */
static int CopyRowsNamedIn(const char *path, const char *rows)
{
    char source[PATH_MAX] = {0};
    FILE *file = fopen(path, "rb");
    if (!file)
        return 0;
    const int named = fseek(file, 20, SEEK_SET) == 0 && fread(source, 1, sizeof source - 1, file) > 0;
    fclose(file);
    FILE *from = named && source[0] ? fopen(source, "rb") : NULL;
    FILE *to = from ? fopen(rows, "wb") : NULL;
    char buffer[65536];
    size_t read = 0;
    int copied = to != NULL;
    while (copied && (read = fread(buffer, 1, sizeof buffer, from)) > 0)
        copied = fwrite(buffer, 1, read, to) == read;
    if (from)
        fclose(from);
    if (to)
        copied = fclose(to) == 0 && copied;
    return copied;
}

/* The SQLite ODBC driver reads a file name only up to a ';' and has no braces for one: a path
 * holding ';' or a brace is reached through a symbolic link of a plain name in the temporary
 * folder, named for the path, which link holds; it goes again once the file is open. SQLite
 * follows the link as it opens the file, so its journal stays beside the file. */
static int PlainPath(Text *path, Text *link)
{
    link->length = 0;
    link->text[0] = '\0';
    if (!strpbrk(path->text, ";{}"))
        return 1;
    unsigned long hash = 5381;
    for (const char *at = path->text; *at; ++at)
        hash = hash * 33 + (unsigned char)*at;
    const char *temporary = getenv("TMPDIR");
    char name[PATH_MAX / 2];
    snprintf(name, sizeof name, "%s/orva-test-odbc-%ld-%d-%lx.sqlite", temporary ? temporary : P_tmpdir,
             (long)getuid(), (int)getpid(), hash);
    unlink(name);
    if (symlink(path->text, name) != 0 || !AppendText(link, name))
        return 0;
    *path = *link;
    return 1;
}

/* "Key=value;", the value braced only where a ';' in it would end it early. */
static int AppendAttribute(Text *to, const char *key, const char *value)
{
    const int braced = strchr(value, ';') != NULL;
    if (!AppendText(to, key) || !AppendText(to, braced ? "={" : "="))
        return 0;
    for (; *value; ++value)
        if (!Append(to, value, 1) || (braced && *value == '}' && !Append(to, "}", 1)))
            return 0;
    return AppendText(to, braced ? "};" : ";");
}

/* The connection string the SQLite ODBC driver is given, and, for a file with the Access
 * header, the rows file it reaches (left empty otherwise); 0 when it cannot be made. */
static int Rewrite(const char *in, Text *out, Text *accessRows, Text *link)
{
    Text key, value, path;
    int hasTimeout = 0, hasFile = 0;
    out->length = 0;
    for (const char *at = in; at && *at;) {
        at = NextAttribute(at, &key, &value);
        if (key.length == 0)
            continue;
        if (strcasecmp(key.text, "DBQ") == 0) {
            if (!UnixPath(value.text, &path))
                return 0;
            if (StartsWithAccessHeader(path.text)) {
                Text rows = path;
                if (!AppendText(&rows, ".sqlite"))
                    return 0;
                if (access(rows.text, F_OK) != 0 && !CopyRowsNamedIn(path.text, rows.text))
                    return 0;
                path = rows;
                *accessRows = rows;
            }
            hasFile = 1;
            if (!PlainPath(&path, link) || !AppendAttribute(out, "Database", path.text))
                return 0;
            continue;
        }
        hasTimeout |= strcasecmp(key.text, "Timeout") == 0;
        if (!AppendAttribute(out, key.text, value.text))
            return 0;
    }
    if (!hasTimeout && !AppendText(out, "Timeout=5000;"))
        return 0;
    return hasFile && AppendText(out, "NoCreat=1;");
}

/* unixODBC hands a driver without W functions the program's connection string one byte per
 * letter, before the connection has a character set to convert with: letters up to U+00FF
 * come as Latin-1, and are turned back into UTF-8 here; letters beyond that are lost. */
static int Utf8FromLatin1(const char *in, Text *out)
{
    out->length = 0;
    out->text[0] = '\0';
    for (const unsigned char *at = (const unsigned char *)in; *at; ++at) {
        const char bytes[2] = {(char)(0xC0 | (*at >> 6)), (char)(0x80 | (*at & 0x3F))};
        if (!(*at < 0x80 ? Append(out, (const char *)at, 1) : Append(out, bytes, 2)))
            return 0;
    }
    return 1;
}

/* Whether the text is UTF-8 throughout. */
static int IsUtf8(const char *text)
{
    for (const unsigned char *at = (const unsigned char *)text; *at;) {
        const int follow = *at < 0x80 ? 0 : (*at & 0xE0) == 0xC0 ? 1 : (*at & 0xF0) == 0xE0 ? 2
                         : (*at & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0)
            return 0;
        ++at;
        for (int i = 0; i < follow; ++i, ++at)
            if ((*at & 0xC0) != 0x80)
                return 0;
    }
    return 1;
}

SqlReturn SQLDriverConnect(void *connection, void *window, unsigned char *in, short inLength, unsigned char *out,
                           short outMax, short *outLength, unsigned short completion)
{
    static DriverConnect sqliteDriverConnect;
    if (!sqliteDriverConnect) {
        void *found = dlsym(RTLD_NEXT, "SQLDriverConnect");
        memcpy(&sqliteDriverConnect, &found, sizeof found);
    }
    Text given, utf8, rewritten, link, accessRows;
    link.length = 0;
    given.length = 0;
    accessRows.length = 0;
    const int rewrote =
        sqliteDriverConnect && in &&
        Append(&given, (const char *)in, inLength == SqlNts ? strlen((const char *)in) : (size_t)inLength) &&
        (IsUtf8(given.text) || Utf8FromLatin1(given.text, &utf8)) &&
        Rewrite(IsUtf8(given.text) ? given.text : utf8.text, &rewritten, &accessRows, &link);
    const int accessFile = accessRows.length > 0;
    const SqlReturn connected =
        !rewrote ? SqlError
        : accessFile && AccessRouteRefusesHeldFile(connection, accessRows.text) != 0
            ? SqlError
            : sqliteDriverConnect(connection, window, (unsigned char *)rewritten.text, SqlNts, out, outMax,
                                  outLength, completion);
    if (link.length > 0)
        unlink(link.text);
    if (accessFile && (connected == 0 || connected == 1))
        AccessRouteBegins(connection);
    return connected;
}
