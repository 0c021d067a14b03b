#include "shell/PatchProgram.h"

#include "BuildIdentity.h"
#include "edits/EditSession.h"
#include "shell/ExitStatus.h"
#include "shell/MessageBox.h"
#include "shell/PatchView.h"
#include "shell/ProgramStarter.h"
#include "shell/SettingsStore.h"

PatchProgram::PatchProgram(Platform platform, PatchView &view, RunLog &log)
    : platform_(std::move(platform)), view_(view), log_(log),
      errors_(platform_.messageBox, QString::fromUtf8(BuildIdentity::ProgramTitle))
{
}

PatchProgram::~PatchProgram() = default;

bool PatchProgram::Main()
{
    bool located = true;
    try {
        identity_.PatchName = QStringLiteral("Patch 0613");
        identity_.PatchTitle = QStringLiteral("ORVA Patch 0613");
        identity_.PatchDescription =
            QStringLiteral("The patch will modify probabilities for Burkholderia pseudomallei in the Quanta QD Plus System ");
        identity_.PatchDescription += QStringLiteral("and will update taxonomy and notes in multiple Quanta systems.");
        identity_.PatchDescription += QStringLiteral("\r\n");
        view_.Show(identity_.PatchTitle, identity_.PatchDescription);
        ReadDataPathSetting();
        located = LocateDataFile();
        if (located) {
            view_.SetCheck(PatchView::ConnectedBox, 1);
            view_.SetStatusText(QStringLiteral("Click Apply to apply the patch."));
        }
    } catch (const RunError &error) {
        errors_.report(error, QStringLiteral("Main Start Up"));
    }
    // Apply without a connected data file could only fail.
    if (!dataFile_ || !dataFile_->IsOpen())
        view_.SetApplyEnabled(false);
    return located;
}

void PatchProgram::ReadDataPathSetting()
{
    settingDataPath_ = platform_.settings.value(QStringLiteral("ORVA"), QStringLiteral("QLSData"),
                                                 QStringLiteral("DataPath"));
}

void PatchProgram::CancelExitClicked()
{
    try {
        if (view_.CancelExitCaption() == QLatin1String("&Exit")) {
            const int answer = platform_.messageBox.show(QStringLiteral("Would you like to start ORVA now?"),
                                                         QStringLiteral("ORVA Update"), MsgStyle::YesNo);
            if (answer == MsgAnswer::Yes)
                platform_.programStarter.start(QStringLiteral("ORVA.exe"), WindowStyle::MinimizedFocus);
        }
    } catch (const RunError &) {
        platform_.messageBox.show(QStringLiteral("Could not find ORVA... please select from your Program Files menu"),
                                  QString::fromUtf8(BuildIdentity::ProgramTitle), MsgStyle::OkOnly);
    }
    view_.Close();
}

int PatchProgram::exitStatus() const
{
    return applied_ && ErrorFlag() ? ExitStatus::NotApplied : ExitStatus::Applied;
}

EditSession PatchProgram::editSession()
{
    return EditSession{dataFile_.get(), errors_, view_};
}
