#pragma once

#include "BuildIdentity.h"

#include <QString>

// The texts that name this patch; start-up fills them in.
struct PatchIdentity {
    QString PatchName;
    QString PatchTitle;
    QString PatchDescription;
};

// "Ver: 1.0.771 ": the patch program's own version, shown in the status bar.
inline QString versionText()
{
    return QStringLiteral("Ver: %1.%2.%3 ")
        .arg(BuildIdentity::VersionMajor)
        .arg(BuildIdentity::VersionMinor)
        .arg(BuildIdentity::VersionRevision);
}

// "1.0.0.771": the program's file version.
inline QString programVersion()
{
    return QStringLiteral("%1.%2.0.%3")
        .arg(BuildIdentity::VersionMajor)
        .arg(BuildIdentity::VersionMinor)
        .arg(BuildIdentity::VersionRevision);
}
