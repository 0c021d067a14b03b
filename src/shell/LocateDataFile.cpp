#include "shell/PatchProgram.h"

#include "shell/MessageBox.h"
#include "shell/PatchView.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// A file that is there but would not open deserves its reason somewhere a person can read it.
void tellWhyNotOpened(const DataFile &file)
{
    if (QFileInfo::exists(file.DataPath()))
        std::fprintf(stderr, "%s: %s\n", qPrintable(QDir::toNativeSeparators(file.DataPath())),
                     qPrintable(file.openFailure()));
}

} // namespace

bool PatchProgram::LocateDataFile()
{
    bool located = false;
    try {
        if (!dataFile_)
            dataFile_ = std::make_unique<DataFile>();
        // Joined with the platform's own separator; the folder text is not examined.
        dataFile_->SetDataPath(platform_.programFolder + QDir::separator() + QStringLiteral("ORVAData.mdb"));
        dataFile_->OpenDataFile();
        if (!dataFile_->IsOpen()) {
            tellWhyNotOpened(*dataFile_);
            dataFile_->SetDataPath(settingDataPath_);
            dataFile_->OpenDataFile();
        }
        if (dataFile_->IsOpen()) {
            located = true;
            view_.SetVersionText(versionText());
        } else {
            tellWhyNotOpened(*dataFile_);
            platform_.messageBox.show(
                QStringLiteral("ORVA Patch failed to locate the ORVAData.mdb data file at ")
                    + platform_.programFolder + QStringLiteral(" ... the patch cannot update ORVA.")
                    + QStringLiteral("\r\n")
                    + QStringLiteral("Please be sure that ORVA is installed on this computer and the patch EXE is copied to ")
                    + QStringLiteral("the folder that contains the ORVA.EXE file. If you continue to experience problems, contact Kestrun Technical Service."),
                QString::fromUtf8(BuildIdentity::ProgramTitle), MsgStyle::OkOnly);
        }
        view_.SetPathText(dataFile_->DataPath());
    } catch (const RunError &error) {
        errors_.report(error, QStringLiteral("Initialization Connection to DataFile"));
    }
    return located;
}
