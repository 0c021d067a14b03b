/*
 * Wires the real patch window to a session whose platform uses a temporary program folder, a
 * private settings folder, the recording doubles and the harness's own lock file and scratch
 * folder. A test first builds data files and settings, then calls Start, which makes a session
 * from PlatformFor and keeps the exit status when start-up ends the program. The remaining readers
 * find the window's widgets by object name.
 */
#include "support/DesktopHarness.h"

#include "support/DataFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>

// Member order matters here: configDir_ is declared before settings_ and ownWindow_ before
// window_, so each initializer reads a member already built. Without a window given, the harness
// makes and owns one.
DesktopHarness::DesktopHarness(PatchWindow *window)
    : settings_(configDir_.path().toStdString()),
      ownWindow_(window == nullptr ? std::make_unique<PatchWindow>() : nullptr),
      window_(window == nullptr ? ownWindow_.get() : window)
{
}

DesktopHarness::~DesktopHarness() = default;

QString DesktopHarness::ProgramFolder() const
{
    return QDir::toNativeSeparators(programDir_.path());
}

QString DesktopHarness::DataFileBesideProgram() const
{
    return ProgramFolder() + QDir::separator() + QStringLiteral("ORVAData.mdb");
}

QString DesktopHarness::CreateDemoFile(const QString &path) const
{
    // An empty path means the data file beside the program folder.
    const QString target = path.isEmpty() ? DataFileBesideProgram() : path;
    DataFixture::Execute(target.toStdString(), DataFixture::DemoSql());
    return target;
}

QString DesktopHarness::SettingsFile() const
{
    return QDir(configDir_.path()).filePath(QStringLiteral("ORVA/ORVA.ini"));
}

void DesktopHarness::SetDataPathSetting(const QString &path) const
{
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("QLSData/DataPath"), path);
}

Platform DesktopHarness::PlatformFor(const ProgramOptions &options)
{
    Platform platform{messageBox, starter, settings_, lockFile_, scratchFolder_, ProgramFolder().toStdString(), options};
    // The lambda reads the field each time it is called, so a test may change
    // otherBitnessAccessDriver after PlatformFor or Start.
    platform.otherBitnessAccessDriver = [this] { return otherBitnessAccessDriver; };
    return platform;
}

bool DesktopHarness::Start(const ProgramOptions &options)
{
    // Each call replaces any earlier session; endedWith_ holds a value only when start-up ended
    // the program, which is why no value means the window runs on.
    session_ = std::make_unique<DesktopSession>(PlatformFor(options), *window_);
    endedWith_ = session_->Start();
    return !endedWith_.has_value();
}

namespace {

// Finds the PanelBar with that object name and returns the text of its panel of that number.
QString PanelText(const QWidget &window, const char *bar, int number)
{
    return window.findChild<PanelBar *>(QLatin1String(bar))->Panel(number)->text();
}

} // namespace

QString DesktopHarness::StatusPanel(int number) const
{
    return PanelText(*window_, "statusBar", number);
}

QString DesktopHarness::PathBar() const
{
    return PanelText(*window_, "pathBar", 1);
}

int DesktopHarness::Progress() const
{
    return window_->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value();
}

bool DesktopHarness::Ticked(int box) const
{
    return window_->findChild<QCheckBox *>(PatchWindow::ProgressBoxName(box))->isChecked();
}

QString DesktopHarness::ReasonText() const
{
    return window_->findChild<QLabel *>(QStringLiteral("reasonLabel"))->text();
}

QPushButton *DesktopHarness::ApplyButton() const
{
    return window_->findChild<QPushButton *>(QStringLiteral("applyButton"));
}

QPushButton *DesktopHarness::CancelExitButton() const
{
    return window_->findChild<QPushButton *>(QStringLiteral("cancelExitButton"));
}
