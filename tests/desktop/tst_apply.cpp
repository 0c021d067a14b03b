// Apply from the real window: the whole patch, the completion report and the Done state.
#include "support/DataFixture.h"
#include "support/DesktopHarness.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {

const QString Description = QStringLiteral(
    "The patch will modify probabilities for Burkholderia pseudomallei in the Quanta QD Plus System "
    "and will update taxonomy and notes in multiple Quanta systems.\r\n");
const QList<int> ApplyProgress = {10, 25, 32, 38, 46, 49, 55, 57, 58, 59, 61, 62, 65, 71,
                                  73, 75, 79, 80, 80, 90, 100};

// Counts the bar's paint events and the value each one drew.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QProgressBar *bar) : bar_(bar) { bar->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == bar_ && event->type() == QEvent::Paint) {
            ++paints;
            lastPainted = bar_->value();
        }
        return false;
    }
    int paints = 0;
    int lastPainted = -1;

private:
    QProgressBar *bar_;
};

// Records each progress value with what the bar painted before the call returned (-1 for no
// paint: the patch holds the event loop, so a value not painted then is never seen); optionally
// fails the first status text, as a broken control would.
class WatchedWindow : public PatchWindow {
public:
    void SetProgress(std::int16_t value) override
    {
        if (value == failAtProgress)
            throw RunError(-2147418113, "Catastrophic failure");
        const int paintsBefore = watch.paints;
        PatchWindow::SetProgress(value);
        painted.append(watch.paints > paintsBefore ? watch.lastPainted : -1);
        set.append(value);
    }
    PaintWatch watch{findChild<QProgressBar *>(QStringLiteral("progressBar"))};
    void SetStatusText(const std::string &text) override
    {
        if (failFirstStatus) {
            failFirstStatus = false;
            throw RunError(-2147024809, "The parameter is incorrect.");
        }
        PatchWindow::SetStatusText(text);
        const auto enabled = [this](const char *name) { return findChild<QPushButton *>(QLatin1String(name))->isEnabled(); };
        // The status with what the window showed meanwhile: busy, or taking clicks.
        const bool busy = !enabled("applyButton") && !enabled("cancelExitButton") && QApplication::overrideCursor() != nullptr;
        statuses.append(QString::fromStdString(text) + (busy ? QStringLiteral(" (busy)") : QString()));
    }
    QList<int> set;
    QStringList statuses;
    QList<int> painted;
    bool failFirstStatus = false;
    int failAtProgress = -1;
};

} // namespace

class TestApply : public QObject {
    Q_OBJECT

private slots:
    void ApplyPatchesAndShowsDone_data();
    void ApplyPatchesAndShowsDone();
    void KeysPressTheButtons();
    void UnhandledFailureEndsTheProgram();
};

void TestApply::ApplyPatchesAndShowsDone_data()
{
    QTest::addColumn<QString>("change");          // SQL applied to the demo file first
    QTest::addColumn<bool>("failAtStartUp");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QStringList>("errorPlaces");
    QTest::addColumn<QList<int>>("progress");

    // After a failure the bar stays where the run stopped.
    QTest::newRow("clean run") << "" << false << true << QStringList{} << ApplyProgress;
    QTest::newRow("script failure") << "DELETE FROM QDBASE WHERE ID = 62;" << false << false
                                    << QStringList{"Patch Failed to update ORVA Quanta QD Database"} << QList<int>{10};
    QTest::newRow("error at start-up, then a clean run")
        << "" << true << false << QStringList{"Main Start Up"} << ApplyProgress.mid(0, ApplyProgress.size() - 3);
}

void TestApply::ApplyPatchesAndShowsDone()
{
    QFETCH(QString, change);
    QFETCH(bool, failAtStartUp);
    QFETCH(bool, applied);
    QFETCH(QStringList, errorPlaces);
    QFETCH(QList<int>, progress);
    WatchedWindow window;
    window.failFirstStatus = failAtStartUp;
    DesktopHarness harness(&window);
    const QString path = harness.CreateDemoFile();
    if (!change.isEmpty())
        DataFixture::Execute(path.toStdString(), change.toStdString());
    QVERIFY(harness.Start());
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.statuses.clear();
    QTest::mouseClick(harness.ApplyButton(), Qt::LeftButton);

    QCOMPARE(window.set, progress);
    QCOMPARE(window.painted, progress); // each value painted on the bar as soon as it was set
    QCOMPARE(harness.Progress(), progress.last());
    const QString outcomeStatus = applied ? QStringLiteral("Done!") : QStringLiteral("Error in Orva Patch");
    // Every status of the run is shown while the window is busy, the outcome's last.
    QCOMPARE(window.statuses.mid(0, 2), (QStringList{QStringLiteral("Checking the data file\u2026 (busy)"),
                                                     QStringLiteral("Applying the patch\u2026 (busy)")}));
    QCOMPARE(window.statuses.last(), outcomeStatus + QStringLiteral(" (busy)"));
    QCOMPARE(window.statuses.filter(QStringLiteral(" (busy)")), window.statuses);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(harness.CancelExitButton()->isEnabled());
    QVERIFY(!harness.ApplyButton()->isEnabled());
    QCOMPARE(harness.CancelExitButton()->text(), QStringLiteral("&Exit"));
    QCOMPARE(harness.CancelExitButton()->toolTip(), QStringLiteral("Exit Patch"));
    QCOMPARE(harness.Ticked(1), applied);
    QCOMPARE(harness.StatusPanel(1), applied ? QStringLiteral("Done!") : QStringLiteral("Error in Orva Patch"));
    const QString backup = QDir::toNativeSeparators(QFileInfo(path).dir().filePath(QStringLiteral("ORVAData-before-0613.mdb")));
    // The text names the copy that holds the file as it was.
    const QString outcome = applied ? QStringLiteral("\r\nPatch applied successfully.\r\nThe data file as it was before the patch: ") + backup
                                    : QStringLiteral("\r\nPatch was not applied.");
    QCOMPARE(harness.ReasonText(), QString(Description + outcome).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QStringList places;
    for (const auto &box : harness.messageBox.shown)
        places.append(box.text.section(QStringLiteral("\r\n"), 1));
    QCOMPARE(places, errorPlaces);
    QCOMPARE(harness.Program().OpenFile(), nullptr); // closed by the completion report
    QCOMPARE(harness.Program().StatusAtExit(), applied ? 0 : 1);
    // The copy made before the first write is named where the path is.
    QVERIFY(harness.Window().findChild<PanelBar *>(QStringLiteral("pathBar"))->Panel(1)->toolTip().endsWith(
        QStringLiteral("Backup: ") + backup));

    // The history row tells that the patch is in the file: only a run without failure adds it.
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), applied ? 1 : 0);
    QCOMPARE(DataFixture::QueryValue(path.toStdString(), "SELECT MLF FROM QDBASE WHERE ID = 62") == Value(0.282907),
             change.isEmpty());

    // A second Apply cannot happen.
    QTest::mouseClick(harness.ApplyButton(), Qt::LeftButton);
    QCOMPARE(window.set.size(), progress.size());
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), applied ? 1 : 0);
    QVERIFY(window.isVisible());
}

void TestApply::KeysPressTheButtons()
{
    DesktopHarness harness;
    const QString path = harness.CreateDemoFile();
    QVERIFY(harness.Start());

    QTest::keyClick(&harness.Window(), Qt::Key_Return);
    QCOMPARE(harness.Progress(), 100);
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 1);
    QVERIFY(harness.Window().isVisible());

    harness.messageBox.answers = {MsgAnswer::No};
    QTest::keyClick(&harness.Window(), Qt::Key_Escape);
    QCOMPARE(harness.messageBox.shown.size(), 1);
    QCOMPARE(harness.messageBox.shown.first().text, QStringLiteral("Would you like to start ORVA now?"));
    QVERIFY(!harness.Window().isVisible());
    QVERIFY(harness.starter.started.isEmpty());
}

void TestApply::UnhandledFailureEndsTheProgram()
{
    WatchedWindow window;
    window.failAtProgress = 90; // a step of Apply that nothing traps
    DesktopHarness harness(&window);
    const QString path = harness.CreateDemoFile();
    QVERIFY(harness.Start());
    QSignalSpy ended(&harness.Session(), &DesktopSession::Ended);

    QTest::mouseClick(harness.ApplyButton(), Qt::LeftButton);
    QCOMPARE(harness.messageBox.shown.size(), 1);
    QCOMPARE(harness.messageBox.shown.first().text,
             QStringLiteral("Run-time error '-2147418113':\r\n\r\nCatastrophic failure"));
    QCOMPARE(harness.messageBox.shown.first().style, MsgStyle::Critical);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), 70);
    QVERIFY(!window.isVisible());
    // What the run stored before the failure stays stored.
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 1);
}

QTEST_MAIN(TestApply)
#include "tst_apply.moc"
