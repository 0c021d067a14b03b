/*
 * Drives the real PatchWindow through a DesktopSession. The Platform it builds pairs the recording
 * message box and program starter with a settings store and a program folder, both in temporary
 * directories. The window is either the caller's or one the harness owns. start must run before
 * program() or session() is used. The reading helpers find widgets by object name and return what
 * the window currently shows.
 */
#include "support/DesktopHarness.h"

#include "support/DataFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>

// Members are set up in declaration order, so configDir_ exists before settings_ uses its path,
// and ownWindow_ exists before window_ takes its pointer.
DesktopHarness::DesktopHarness(PatchWindow *window)
    : settings_(configDir_.path()),
      ownWindow_(window == nullptr ? std::make_unique<PatchWindow>() : nullptr),
      window_(window == nullptr ? ownWindow_.get() : window)
{
}

DesktopHarness::~DesktopHarness() = default;

QString DesktopHarness::programFolder() const
{
    return QDir::toNativeSeparators(programDir_.path());
}

QString DesktopHarness::dataFileBesideProgram() const
{
    // The same default name DataFixture uses, placed in the temporary program folder.
    return programFolder() + QDir::separator() + QStringLiteral("ORVAData.mdb");
}

QString DesktopHarness::createDemoFile(const QString &path) const
{
    // An empty path means the file beside the program.
    const QString target = path.isEmpty() ? dataFileBesideProgram() : path;
    DataFixture::execute(target, DataFixture::demoSql());
    return target;
}

QString DesktopHarness::settingsFile() const
{
    // The settings file lives at ORVA/ORVA.ini inside the private config folder, so tests never
    // touch real user settings.
    return QDir(configDir_.path()).filePath(QStringLiteral("ORVA/ORVA.ini"));
}

void DesktopHarness::setDataPathSetting(const QString &path) const
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    // QSettings writes the value to the INI file no later than its own destruction at the end of
    // this call, so the file holds it before start reads settings.
    settings.setValue(QStringLiteral("QLSData/DataPath"), path);
}

Platform DesktopHarness::platform(const ProgramOptions &options)
{
    return Platform{messageBox, starter, settings_, programFolder(), options};
}

bool DesktopHarness::start(const ProgramOptions &options)
{
    // Each call makes a new session in place of any earlier one, and the window object is reused.
    session_ = std::make_unique<DesktopSession>(platform(options), *window_);
    endedWith_ = session_->start();
    // An empty optional from start means the program kept running, so this returns true.
    return !endedWith_.has_value();
}

namespace {

QString panelText(const QWidget &window, const char *bar, int number)
{
    // Panels are addressed by number within the named PanelBar; pathBar reads panel 1.
    return window.findChild<PanelBar *>(QLatin1String(bar))->panel(number)->text();
}

} // namespace

QString DesktopHarness::statusPanel(int number) const
{
    return panelText(*window_, "statusBar", number);
}

QString DesktopHarness::pathBar() const
{
    return panelText(*window_, "pathBar", 1);
}

int DesktopHarness::progress() const
{
    return window_->findChild<QProgressBar *>(QStringLiteral("progressBar"))->value();
}

bool DesktopHarness::ticked(int box) const
{
    // The check box is found by the name PatchWindow gives to box number box, so harness and
    // window always agree on it.
    return window_->findChild<QCheckBox *>(PatchWindow::progressBoxName(box))->isChecked();
}

QString DesktopHarness::reasonText() const
{
    return window_->ReasonText();
}

QPushButton *DesktopHarness::applyButton() const
{
    return window_->findChild<QPushButton *>(QStringLiteral("applyButton"));
}

QPushButton *DesktopHarness::cancelExitButton() const
{
    return window_->findChild<QPushButton *>(QStringLiteral("cancelExitButton"));
}
