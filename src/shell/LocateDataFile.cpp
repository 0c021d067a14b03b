#include "shell/PatchProgram.h"

#include "shell/ConsoleOutput.h"
#include "shell/MessageBox.h"
#include "shell/PatchView.h"
#include "shell/RunLog.h"

#include <QDir>
#include <QFileInfo>

// Opens the data file at path; a dry run opens a scratch copy instead, so the file itself is
// only read. A file that is there but would not open deserves its reason where a person can
// read it: it is added to reasons, which go in the message box when no file opens (a windowed
// program has no console), else to standard error.
bool PatchProgram::openDataFile(const QString &path, QString &reasons)
{
    const QString opened = platform_.options.dryRun ? scratch_.copyOf(path) : path;
    QString failure = scratch_.failure();
    if (!opened.isEmpty()) {
        dataFile_->SetDataPath(opened);
        dataFile_->OpenDataFile();
        if (dataFile_->IsOpen())
            return true;
        failure = dataFile_->openFailure();
    }
    const QString reason = QStringLiteral("\r\n") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + failure;
    if (QFileInfo::exists(path) && !reasons.contains(reason))
        reasons += reason;
    return false;
}

bool PatchProgram::LocateDataFile()
{
    bool located = false;
    try {
        if (!dataFile_)
            dataFile_ = std::make_unique<DataFile>();
        // The file named on the command line is the only one tried. Otherwise the one beside
        // the program, joined with the platform's own separator (the folder text is not
        // examined), then the setting's.
        const QString named = platform_.options.dataFile.isEmpty()
            ? QString()
            : QDir::toNativeSeparators(QFileInfo(platform_.options.dataFile).absoluteFilePath());
        QString path = named.isEmpty()
            ? platform_.programFolder + QDir::separator() + QStringLiteral("ORVAData.mdb")
            : named;
        QString reasons;
        located = openDataFile(path, reasons);
        if (!located && named.isEmpty()) {
            path = settingDataPath_;
            located = openDataFile(path, reasons);
        }
        if (located) {
            if (!reasons.isEmpty())
                writeLine(stderr, reasons.mid(2));
            log_.dataFileOpened(path);
            view_.SetVersionText(versionText());
        } else {
            platform_.messageBox.show(
                QStringLiteral("ORVA Patch failed to locate the ORVAData.mdb data file at ")
                    + (named.isEmpty() ? platform_.programFolder : named)
                    + QStringLiteral(" ... the patch cannot update ORVA.")
                    + QStringLiteral("\r\n")
                    + QStringLiteral("Please be sure that ORVA is installed on this computer and the patch EXE is copied to ")
                    + QStringLiteral("the folder that contains the ORVA.EXE file. If you continue to experience problems, contact Kestrun Technical Service.")
                    + reasons,
                QString::fromUtf8(BuildIdentity::ProgramTitle), MsgStyle::OkOnly);
        }
        view_.SetPathText(path);
    } catch (const RunError &error) {
        errors_.report(error, QStringLiteral("Initialization Connection to DataFile"));
    }
    return located;
}
