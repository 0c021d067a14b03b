/*
 * Qt Test suite that builds a fresh PatchWindow in each test, usually calls Show with a title and
 * description, and then reads its child widgets by object name, so the tests depend on those names
 * staying fixed. The data-driven tests pair a slot ending in _data, which fills named QTest
 * columns, with a body slot that reads them through QFETCH; QtTest runs the body once per row.
 * Expected positions come as twips from WindowDescription and are turned into pixels by Px at the
 * window's logical DPI. Failures of PatchWindow::SetProgress and DesktopProgramStarter::Start are
 * checked through the Number and Description of the RunError they throw, and QtMessageBox is
 * answered from a timer while its modal loop runs.
 */
#include "foundation/RunError.h"
#include "shell/gui/DesktopProgramStarter.h"
#include "shell/gui/PatchWindow.h"
#include "shell/gui/QtMessageBox.h"
#include "shell/platform/WindowDescription.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Title handed to Show; the title label is expected to show this same text with one leading blank.
const std::string Title = "ORVA Patch 0613";
// Every line ends in CR LF, including the last one, so the label's text is expected to end in a
// single '\n'.
const std::string Description = "The patch will modify probabilities.\r\nIt will update taxonomy.\r\n";

// Twips to pixels at the window's logical resolution.
int Px(const QWidget &window, int twips, bool vertical = false)
{
    // Lefts and widths use the horizontal DPI and tops and heights the vertical one, because the
    // two can differ.
    const int dpi = vertical ? window.logicalDpiY() : window.logicalDpiX();
    // There are 1440 twips in an inch, so 6144 twips at 96 DPI gives 409.6, which qRound makes
    // 410. Dividing by 1440.0 keeps the fraction until the rounding step.
    return qRound(twips * dpi / 1440.0);
}

// Returns the label of the given panel in the PanelBar with object name bar, or nullptr if there
// is no such bar. StatusPanels expects a null result for a number past the last panel; panels are
// numbered from 1.
QLabel *PanelOf(const PatchWindow &w, const char *bar, int number)
{
    const auto *panels = w.findChild<PanelBar *>(QLatin1String(bar));
    return panels ? panels->Panel(number) : nullptr;
}

} // namespace

// Each private slot is a test that QtTest runs in declaration order, and each slot ending in _data
// supplies the rows for the slot of the same name without that suffix.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void ControlsSitAtTheirTwipsPositions_data();
    void ControlsSitAtTheirTwipsPositions();
    void DesignTimeTexts_data();
    void DesignTimeTexts();
    void FontsAndColours();
    void ShowPutsTitleDescriptionAndCaptionInPlace();
    void TextAfterApplyStandsAboveTheProgressBar_data();
    void TextAfterApplyStandsAboveTheProgressBar();
    void StatusPanels_data();
    void StatusPanels();
    void PathBarKeepsTheWholePathInItsTooltip_data();
    void PathBarKeepsTheWholePathInItsTooltip();
    void SetProgress_data();
    void SetProgress();
    void Keys_data();
    void Keys();
    void TabVisitsOnlyTheButtonsInOrder();
    void CheckBoxesCannotBeTickedByTheUser_data();
    void CheckBoxesCannotBeTickedByTheUser();
    void CloseDoesNotPressCancel();
    void StartingAMissingProgramFails();
    void MessageBoxStyles_data();
    void MessageBoxStyles();
};

void TestWindow::ControlsSitAtTheirTwipsPositions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // left, top, width, height; inside the progress frame for its boxes

    namespace Described = WindowDescription;
    // Builds the expected rectangles from the WindowDescription places rather than from literals,
    // so the test and that table must agree.
    const auto twips = [](const Described::Place &place) {
        return QRect(place.left, place.top, place.width, place.height);
    };
    QTest::newRow("titleLabel") << "titleLabel" << twips(Described::Title);
    QTest::newRow("applyButton") << "applyButton" << twips(Described::Apply);
    QTest::newRow("cancelExitButton") << "cancelExitButton" << twips(Described::CancelExit);
    QTest::newRow("progressFrame") << "progressFrame" << twips(Described::ProgressFrame);
    QTest::newRow("connectedBox") << "connectedBox" << twips(Described::ProgressBoxes[PatchView::ConnectedBox]);
    QTest::newRow("appliedBox") << "appliedBox" << twips(Described::ProgressBoxes[PatchView::AppliedBox]);
    QTest::newRow("reasonLabel") << "reasonLabel" << twips(Described::Reason);
    QTest::newRow("progressBar") << "progressBar" << twips(Described::ProgressBar);
    QTest::newRow("pathBar") << "pathBar" << twips(Described::PathBar);
    QTest::newRow("statusBar") << "statusBar" << twips(Described::StatusBar);
}

void TestWindow::ControlsSitAtTheirTwipsPositions()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);

    PatchWindow w;
    const QWidget *control = w.findChild<QWidget *>(name);
    QVERIFY(control);
    // geometry() is relative to the parent, which is why the two boxes are given in the progress
    // frame's coordinates. Each edge and size is rounded on its own, so a rounded width does not
    // follow from the rounded left and right.
    QCOMPARE(control->geometry(),
             QRect(Px(w, twips.left()), Px(w, twips.top(), true), Px(w, twips.width()),
                   Px(w, twips.height(), true)));
    // The client area is fixed.
    QCOMPARE(w.minimumSize(), QSize(Px(w, 6144), Px(w, 4452, true)));
    // A maximum equal to the minimum means the user cannot resize the window.
    QCOMPARE(w.maximumSize(), w.minimumSize());
}

void TestWindow::DesignTimeTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    // The ampersand marks the Alt access key, and Keys relies on it for Alt+A, and on "&Cancel"
    // and "&Exit" for Alt+C and Alt+E.
    QTest::newRow("Apply caption") << "applyButton" << QByteArray("text") << QVariant("&Apply");
    QTest::newRow("Apply tooltip")
        << "applyButton" << QByteArray("toolTip") << QVariant("Click to apply the patch");
    QTest::newRow("Apply is the default") << "applyButton" << QByteArray("default") << QVariant(true);
    QTest::newRow("Cancel caption") << "cancelExitButton" << QByteArray("text") << QVariant("&Cancel");
    QTest::newRow("Cancel tooltip")
        << "cancelExitButton" << QByteArray("toolTip") << QVariant("Click to cancel and abort the patch");
    // The two dots and the trailing blank are part of the caption and are compared exactly.
    QTest::newRow("frame caption") << "progressFrame" << QByteArray("title") << QVariant("Progress.. ");
    QTest::newRow("connected caption")
        << "connectedBox" << QByteArray("text") << QVariant("Connected to ORVA");
    QTest::newRow("connected unticked") << "connectedBox" << QByteArray("checked") << QVariant(false);
    QTest::newRow("applied caption")
        << "appliedBox" << QByteArray("text") << QVariant("Applied the Patch");
    QTest::newRow("applied unticked") << "appliedBox" << QByteArray("checked") << QVariant(false);
    QTest::newRow("progress minimum") << "progressBar" << QByteArray("minimum") << QVariant(0);
    QTest::newRow("progress maximum") << "progressBar" << QByteArray("maximum") << QVariant(100);
    QTest::newRow("progress starts at 0") << "progressBar" << QByteArray("value") << QVariant(0);
    // With textVisible off, the bar draws no percentage, only its fill.
    QTest::newRow("progress without text")
        << "progressBar" << QByteArray("textVisible") << QVariant(false);
    QTest::newRow("description wraps") << "reasonLabel" << QByteArray("wordWrap") << QVariant(true);
}

void TestWindow::DesignTimeTexts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    PatchWindow w;
    // Looking the control up as a QObject lets one table check properties of buttons, labels,
    // boxes and the bar alike. A property name the control lacks yields an invalid QVariant, so
    // the comparison fails rather than passes.
    const QObject *control = w.findChild<QObject *>(name);
    QVERIFY(control);
    QCOMPARE(control->property(property.constData()), expected);
}

void TestWindow::FontsAndColours()
{
    PatchWindow w;
    w.Show(Title, Description);
    auto *title = w.findChild<QLabel *>(QStringLiteral("titleLabel"));
    auto *reason = w.findChild<QLabel *>(QStringLiteral("reasonLabel"));
    QVERIFY(title && reason);

    QCOMPARE(title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(title->font().pointSizeF(), 12.0);
    QVERIFY(title->font().bold());
    QVERIFY(title->font().italic());
    QCOMPARE(reason->font().family(), QStringLiteral("Arial"));
    // QCOMPARE on floating-point values uses a fuzzy comparison, so 8.4 does not need to be exact
    // in binary.
    QCOMPARE(reason->font().pointSizeF(), 8.4);
    QVERIFY(!reason->font().bold());
    QVERIFY(!reason->font().italic());
    QCOMPARE(reason->alignment(), Qt::AlignLeft | Qt::AlignTop);

    // What is painted: a white title strip with dark blue letters, and the grey rule.
    const QImage window = w.grab().toImage();
    // grab() can return an image at the screen's device pixel ratio, so logical coordinates must
    // be scaled before reading pixels.
    const qreal ratio = window.devicePixelRatio();
    // The colour in the middle of a window pixel, whatever the device pixel ratio.
    const auto colourAt = [&](int x, int y) {
        // At ratio 1.5, window pixel 10 covers device pixels 15 to 16.5; (10 + 0.5) * 1.5 = 15.75
        // truncates to 15, which lies inside it.
        return window.pixelColor(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
    };
    const QRect strip = title->geometry();
    // The corner is taken one pixel in from the bottom right, to stay off the strip's edge and
    // away from the text.
    QCOMPARE(colourAt(strip.right() - 1, strip.bottom() - 1), QColor(255, 255, 255));
    // The glyphs' positions depend on the font the platform supplies, so the scan only requires
    // one pixel of the exact text colour anywhere in the strip and stops at the first one it
    // finds.
    bool darkBlue = false;
    for (int y = strip.top(); y <= strip.bottom() && !darkBlue; ++y)
        for (int x = strip.left(); x <= strip.right() && !darkBlue; ++x)
            darkBlue = colourAt(x, y) == QColor(0, 0, 192);
    QVERIFY(darkBlue);
    // The rule is read 1740 twips down at three points: near the left margin, at the middle, and
    // in the last column.
    const int lineY = Px(w, 1740, true);
    for (int x : {Px(w, 120), w.width() / 2, w.width() - 1})
        QCOMPARE(colourAt(x, lineY), QColor(128, 128, 128));
    // value(0) gives an invalid QSize when the icon has no sizes at all, so a missing icon fails
    // the comparison instead of crashing.
    QCOMPARE(w.windowIcon().availableSizes().value(0), QSize(32, 32));
}

void TestWindow::ShowPutsTitleDescriptionAndCaptionInPlace()
{
    PatchWindow w;
    // The window stays hidden until Show is called.
    QVERIFY(!w.isVisible());
    w.Show(Title, Description);

    QVERIFY(w.isVisible());
    // Show must give a modeless top-level window rather than a dialog tied to a parent.
    QVERIFY(!w.isModal());
    QVERIFY(!w.parentWidget());
    QCOMPARE(w.windowTitle(), QStringLiteral("ORVA(tm) - Electronic Quanta Compendium "));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("titleLabel"))->text(),
             QStringLiteral(" ORVA Patch 0613"));
    // The label shows each CR LF as one line break.
    const auto *reason = w.findChild<QLabel *>(QStringLiteral("reasonLabel"));
    // The empty last element comes from the trailing CR LF, and no '\r' may be left in any line.
    QCOMPARE(reason->text().split(QLatin1Char('\n')),
             QStringList({QStringLiteral("The patch will modify probabilities."),
                          QStringLiteral("It will update taxonomy."), QString()}));

    // A new text replaces the whole label.
    w.SetReasonText(Description + "\r\nPatch applied successfully.");
    // Description ends in CR LF and the appended text starts with another, which gives the blank
    // line "\n\n".
    QCOMPARE(reason->text(), QStringLiteral("The patch will modify probabilities.\nIt will update taxonomy.\n\n"
                                            "Patch applied successfully."));
}

// What Apply leaves under the progress box: the patch's own description, the verdict and the
// copy's path, which must be read whole at the desktop's resolution (this test also runs at
// 144 DPI).
void TestWindow::TextAfterApplyStandsAboveTheProgressBar_data()
{
    // The rows cover a path with blanks and parentheses, a network share with blanks, and a long
    // path with no blanks at all, which the label can only break inside the path itself.
    QTest::addColumn<QString>("backup");

    QTest::newRow("a copy beside a program in Program Files")
        << QStringLiteral("C:\\Program Files (x86)\\ORVA\\ORVAData-before-0613.mdb");
    QTest::newRow("a copy on a laboratory's share")
        << QStringLiteral("\\\\labserver\\orva share\\Mikrobiologie Station 3\\Compendium\\ORVAData-before-0613-2.mdb");
    QTest::newRow("a copy in a deep folder without blanks")
        << QStringLiteral("D:\\Labor\\Mikrobiologie\\Identifikation\\Kompendium\\ORVA\\ORVAData-before-0613.mdb");
}

void TestWindow::TextAfterApplyStandsAboveTheProgressBar()
{
    QFETCH(QString, backup);

    PatchWindow w;
    w.Show(Title, "The patch will modify probabilities for Burkholderia pseudomallei in the Quanta QD Plus "
                  "System and will update taxonomy and notes in multiple Quanta systems.\r\n");
    w.SetReasonText(
        "The patch will modify probabilities for Burkholderia pseudomallei in the Quanta QD Plus System and will "
        "update taxonomy and notes in multiple Quanta systems.\r\n\r\nPatch applied successfully.\r\n"
        "The data file as it was before the patch: "
        + backup.toStdString());
    const auto *reason = w.findChild<QLabel *>(QStringLiteral("reasonLabel"));
    const auto *bar = w.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(reason && bar);

    // The label's text as it lays it out in its width: every line within the label, the label
    // above the bar, and no line wider than the label.
    const QRect needed = reason->fontMetrics().boundingRect(reason->contentsRect(),
                                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                            reason->text());
    // QFontMetrics::boundingRect with TextWordWrap reports the width of a word that cannot be
    // wrapped, so a path wider than the label fails the width check below and not only the height
    // check.
    QVERIFY2(needed.height() <= reason->contentsRect().height(),
             qPrintable(QStringLiteral("%1 pixels of text in %2").arg(needed.height()).arg(reason->height())));
    QVERIFY2(needed.width() <= reason->contentsRect().width(),
             qPrintable(QStringLiteral("%1 pixels wide in %2").arg(needed.width()).arg(reason->width())));
    // A strict less-than means the label and the bar do not share even one pixel row.
    QVERIFY(reason->geometry().bottom() < bar->geometry().top());
    // The bar must also stay clear of the path bar below it.
    QVERIFY(bar->geometry().bottom() < w.findChild<QWidget *>(QStringLiteral("pathBar"))->geometry().top());
}

void TestWindow::StatusPanels_data()
{
    QTest::addColumn<QString>("version");
    // The trailing blank is part of the text and must reach the panel unchanged.
    QTest::newRow("this program's version") << QStringLiteral("Ver: 1.0.771 ");
    QTest::newRow("a version wider than the minimum")
        << QStringLiteral("Ver: 12345.67890.12345 (test build) ");
}

void TestWindow::StatusPanels()
{
    QFETCH(QString, version);

    PatchWindow w;
    w.Show(Title, Description);
    w.SetStatusText("Click Apply to apply the patch.");
    w.SetVersionText(version.toStdString());
    w.SetPathText("C:\\Program Files\\ORVA\\ORVAData.mdb");

    QLabel *status = PanelOf(w, "statusBar", 1);
    QLabel *versionPanel = PanelOf(w, "statusBar", 2);
    QLabel *date = PanelOf(w, "statusBar", 3);
    QLabel *path = PanelOf(w, "pathBar", 1);
    QVERIFY(status && versionPanel && date && path);
    // The status bar has exactly three panels and the path bar exactly one.
    QVERIFY(!PanelOf(w, "statusBar", 4));
    QVERIFY(!PanelOf(w, "pathBar", 2));

    QCOMPARE(status->text(), QStringLiteral("Click Apply to apply the patch."));
    QCOMPARE(versionPanel->text(), version);
    // The date panel is expected to show today's date in the system locale's short format.
    QCOMPARE(date->text(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    QCOMPARE(path->text(), QStringLiteral("Database path: C:\\Program Files\\ORVA\\ORVAData.mdb"));

    // With both bars spanning the window, each bar's width equals the window width. Gaps of at
    // most 3 pixels between the panels allow for panel borders. The date panel is fixed at 1000
    // twips. The version panel is at least 800 twips and grows to fit its text, which the second
    // data row exercises.
    const int barWidth = w.width();
    // Left to right: the stretching status text, the version fitted to its text, the date.
    QCOMPARE(status->x(), 0);
    QVERIFY(status->geometry().right() < versionPanel->x());
    QVERIFY(versionPanel->geometry().right() < date->x());
    QCOMPARE(date->geometry().right(), barWidth - 1);
    QCOMPARE(date->width(), Px(w, 1000));
    QVERIFY(versionPanel->width() >= Px(w, 800));
    QVERIFY(versionPanel->contentsRect().width()
            >= versionPanel->fontMetrics().horizontalAdvance(version));
    QVERIFY(status->width() >= Px(w, 800));
    QVERIFY(versionPanel->x() - status->geometry().right() <= 3);
    QVERIFY(date->x() - versionPanel->geometry().right() <= 3);
    QCOMPARE(path->x(), 0);
    QCOMPARE(path->geometry().right(), barWidth - 1);
}

void TestWindow::PathBarKeepsTheWholePathInItsTooltip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("elided");

    QTest::newRow("short") << QStringLiteral("C:\\Program Files\\ORVA\\ORVAData.mdb") << false;
    // "Laboratory Instruments\" repeated eight times makes the path far wider than the panel, so
    // it has to be elided.
    QTest::newRow("long") << QStringLiteral("C:\\") + QStringLiteral("Laboratory Instruments\\").repeated(8)
            + QStringLiteral("ORVA\\ORVAData.mdb")
                          << true;
}

void TestWindow::PathBarKeepsTheWholePathInItsTooltip()
{
    QFETCH(QString, path);
    QFETCH(bool, elided);
    PatchWindow w;
    w.Show(Title, Description);
    w.SetPathText(path.toStdString());
    QLabel *bar = PanelOf(w, "pathBar", 1);
    QVERIFY(bar);

    const QString whole = QStringLiteral("Database path: ") + path;
    // The shown text differs from the prefixed full path exactly when the path was elided.
    QCOMPARE(bar->text() != whole, elided);
    // The tooltip holds the bare path without the "Database path: " prefix, and SetBackupPath adds
    // a second line to it.
    QCOMPARE(bar->toolTip(), path);
    w.SetBackupPath("C:\\ORVA\\ORVAData-before-0613.mdb");
    QCOMPARE(bar->toolTip(), path + QStringLiteral("\nBackup: C:\\ORVA\\ORVAData-before-0613.mdb"));
    // What is shown fits the panel, and keeps both ends: the prefix and the file name.
    QVERIFY(bar->fontMetrics().horizontalAdvance(bar->text()) <= bar->contentsRect().width());
    QVERIFY(bar->text().startsWith(QStringLiteral("Database path: C:\\")));
    QVERIFY(bar->text().endsWith(QStringLiteral("ORVAData.mdb")));
    // U+2026 is the horizontal ellipsis that marks where text was left out.
    if (elided)
        QVERIFY(bar->text().contains(QChar(0x2026)));
}

void TestWindow::SetProgress_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");

    // Only 0 to 100 is accepted; the last two rows are the limits of a 16-bit signed integer.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("25") << 25 << true;
    QTest::newRow("100") << 100 << true;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("101") << 101 << false;
    QTest::newRow("32767") << 32767 << false;
    QTest::newRow("-32768") << -32768 << false;
}

void TestWindow::SetProgress()
{
    QFETCH(int, value);
    QFETCH(bool, valid);

    PatchWindow w;
    w.Show(Title, Description);
    auto *bar = w.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    // Setting 40 first lets the failing rows show that a rejected value leaves the bar where it
    // was.
    w.SetProgress(40);

    try {
        // Every row fits in std::int16_t, so the cast keeps its value.
        w.SetProgress(std::int16_t(value));
        // Reached only if no RunError was thrown, so a row marked invalid fails here.
        QVERIFY(valid);
        QCOMPARE(bar->value(), value);
    } catch (const RunError &error) {
        QVERIFY(!valid);
        QCOMPARE(error.Number(), ErrNo::InvalidPropertyValue);
        QCOMPARE(error.Description(), std::string("Invalid property value"));
        QCOMPARE(bar->value(), 40);
    }
}

void TestWindow::Keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("applyEnabled");
    QTest::addColumn<QString>("cancelExitCaption");
    QTest::addColumn<int>("applyClicks");
    QTest::addColumn<int>("cancelExitClicks");

    // A default-constructed KeyboardModifiers holds no modifier.
    const Qt::KeyboardModifiers none;
    const QString cancel = QStringLiteral("&Cancel");
    const QString exit = QStringLiteral("&Exit");
    QTest::newRow("Enter presses Apply") << int(Qt::Key_Return) << none << true << cancel << 1 << 0;
    QTest::newRow("keypad Enter presses Apply")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true << cancel << 1
        << 0;
    // With Apply disabled, focus is expected to sit on the Exit button, and Enter presses the
    // focused button.
    QTest::newRow("Enter with Apply disabled presses the focused Exit")
        << int(Qt::Key_Return) << none << false << exit << 0 << 1;
    QTest::newRow("Esc presses Cancel") << int(Qt::Key_Escape) << none << true << cancel << 0 << 1;
    QTest::newRow("Esc presses Exit") << int(Qt::Key_Escape) << none << false << exit << 0 << 1;
    QTest::newRow("Alt+C presses Cancel")
        << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::AltModifier) << true << cancel << 0 << 1;
    QTest::newRow("Alt+E presses Exit")
        << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::AltModifier) << false << exit << 0 << 1;
    QTest::newRow("Alt+A presses Apply")
        << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << true << cancel << 1 << 0;
    // A disabled button ignores its access key, so neither signal fires.
    QTest::newRow("Alt+A with Apply disabled")
        << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << false << exit << 0 << 0;
}

void TestWindow::Keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, applyEnabled);
    QFETCH(QString, cancelExitCaption);
    QFETCH(int, applyClicks);
    QFETCH(int, cancelExitClicks);

    PatchWindow w;
    w.Show(Title, Description);
    // Waiting for activation ensures that focusWidget is not null and that key presses reach the
    // window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The state is set after Show, so these calls must work on a window that is already visible.
    w.SetApplyEnabled(applyEnabled);
    w.SetCancelExitCaption(cancelExitCaption.toStdString());
    QSignalSpy applyClicked(&w, &PatchWindow::ApplyClicked);
    QSignalSpy cancelExitClicked(&w, &PatchWindow::CancelExitClicked);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    // An access key shows the button pressed for a moment before it clicks.
    const auto *apply = w.findChild<QPushButton *>(QStringLiteral("applyButton"));
    const auto *cancelExit = w.findChild<QPushButton *>(QStringLiteral("cancelExitButton"));
    // Signal counts are read only after both buttons are up again, because an access key clicks
    // only at the end of its animation.
    QTRY_VERIFY(!apply->isDown() && !cancelExit->isDown());

    QCOMPARE(applyClicked.count(), applyClicks);
    QCOMPARE(cancelExitClicked.count(), cancelExitClicks);
    // Only the program's handlers close the window; a key never hides it by itself.
    QVERIFY(w.isVisible());
}

void TestWindow::TabVisitsOnlyTheButtonsInOrder()
{
    PatchWindow w;
    w.Show(Title, Description);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Focus starts on Apply. Three Tabs that only alternate between the two buttons show that no
    // other control takes focus.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, QStringList({"applyButton", "cancelExitButton", "applyButton", "cancelExitButton"}));
}

void TestWindow::CheckBoxesCannotBeTickedByTheUser_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");

    QTest::newRow("Connected to ORVA, unticked") << int(PatchView::ConnectedBox) << 0;
    QTest::newRow("Connected to ORVA, ticked") << int(PatchView::ConnectedBox) << 1;
    QTest::newRow("Applied the Patch, unticked") << int(PatchView::AppliedBox) << 0;
    QTest::newRow("Applied the Patch, ticked") << int(PatchView::AppliedBox) << 1;
}

void TestWindow::CheckBoxesCannotBeTickedByTheUser()
{
    QFETCH(int, index);
    QFETCH(int, value);

    PatchWindow w;
    w.Show(Title, Description);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // ProgressBoxName maps a PatchView box index to the object name of its check box.
    auto *box = w.findChild<QCheckBox *>(PatchWindow::ProgressBoxName(index));
    QVERIFY(box);
    // A value of 1 ticks the box and 0 clears it, as the comparison below expects.
    w.SetCheck(index, value);
    QCOMPARE(box->isChecked(), value == 1);

    // Clicks go through the window, the way a user's do.
    const QPoint onBox = box->mapTo(&w, box->rect().center());
    // The second point lies half the box's height in from its left and top. Both points are mapped
    // into window coordinates because the clicks go through the QWindow.
    const QPoint onIndicator = box->mapTo(&w, QPoint(box->height() / 2, box->height() / 2));
    for (const QPoint &at : {onBox, onIndicator}) {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(box->isChecked(), value == 1);
    }
    // With no focus the box also cannot be toggled from the keyboard, which matches Tab visiting
    // only the buttons.
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
}

void TestWindow::CloseDoesNotPressCancel()
{
    PatchWindow w;
    w.Show(Title, Description);
    QSignalSpy cancelExit(&w, &PatchWindow::CancelExitClicked);

    // Close must hide the window without going through the Cancel or Exit button.
    w.Close();

    QVERIFY(!w.isVisible());
    QCOMPARE(cancelExit.count(), 0);
}

void TestWindow::StartingAMissingProgramFails()
{
    DesktopProgramStarter starter;
    try {
        // The window style is irrelevant here; the executable name must not resolve to any
        // program.
        starter.Start("orva-no-such-program-0613.exe", WindowStyle::MinimizedFocus);
        // Reached only if Start returned normally.
        QFAIL("a missing program started");
    } catch (const RunError &error) {
        QCOMPARE(error.Number(), ErrNo::FileNotFound);
        QCOMPARE(error.Description(), std::string("File not found"));
    }
}

void TestWindow::MessageBoxStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<int>("answer");

    // The style and answer columns are plain ints, so MsgStyle and MsgAnswer values go in without
    // conversion.
    QTest::newRow("OK only") << MsgStyle::OkOnly << int(Qt::Key_Return) << int(QMessageBox::NoIcon)
                             << QMessageBox::StandardButtons(QMessageBox::Ok) << MsgAnswer::Ok;
    QTest::newRow("Yes and No: Enter answers Yes")
        << MsgStyle::YesNo << int(Qt::Key_Return) << int(QMessageBox::NoIcon)
        << (QMessageBox::Yes | QMessageBox::No) << MsgAnswer::Yes;
    QTest::newRow("Yes and No: Esc answers No")
        << MsgStyle::YesNo << int(Qt::Key_Escape) << int(QMessageBox::NoIcon)
        << (QMessageBox::Yes | QMessageBox::No) << MsgAnswer::No;
    QTest::newRow("critical") << MsgStyle::Critical << int(Qt::Key_Return)
                              << int(QMessageBox::Critical)
                              << QMessageBox::StandardButtons(QMessageBox::Ok) << MsgAnswer::Ok;
}

void TestWindow::MessageBoxStyles()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(int, answer);

    // These locals are written by the timer while Show blocks and read only after it returns, so
    // capturing them by reference stays valid.
    QString seenTitle;
    QString seenText;
    QFont seenFont;
    int seenIcon = -1;
    QMessageBox::StandardButtons seenButtons;
    // Answers the box once its modal loop runs, as a user would.
    QTimer::singleShot(0, this, [&] {
        // A zero-delay single shot runs once the box's modal loop processes events, at which point
        // the box is the active modal widget. If no box is found, nothing is pressed.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFont = box->font();
        seenIcon = box->icon();
        seenButtons = box->standardButtons();
        // The key press ends the modal loop, and Show returns the answer it chose.
        QTest::keyClick(box, Qt::Key(key));
    });

    PatchWindow owner;
    QtMessageBox messageBox(&owner);
    // Show blocks in the box's modal loop until the timer presses a key.
    const int pressed = messageBox.Show("First line\r\nSecond line", "ORVA Update", style);

    QCOMPARE(seenTitle, QStringLiteral("ORVA Update"));
    // The CR LF in the message reaches the box as a single '\n'.
    QCOMPARE(seenText, QStringLiteral("First line\nSecond line"));
    QCOMPARE(seenFont, owner.font()); // the window's, not the desktop's
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(pressed, answer);
}

// QTEST_MAIN creates the application object that widgets need and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
