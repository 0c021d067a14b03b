// Apply from the real window: the whole patch, the completion report and the Done state.
#include "support/DataFixture.h"
#include "support/DesktopHarness.h"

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
    void SetProgress(qint16 value) override
    {
        if (value == failAtProgress)
            throw RunError(-2147418113, QStringLiteral("Catastrophic failure"));
        const int paintsBefore = watch.paints;
        PatchWindow::SetProgress(value);
        painted.append(watch.paints > paintsBefore ? watch.lastPainted : -1);
        set.append(value);
    }
    PaintWatch watch{findChild<QProgressBar *>(QStringLiteral("progressBar"))};
    void SetStatusText(const QString &text) override
    {
        if (failFirstStatus) {
            failFirstStatus = false;
            throw RunError(-2147024809, QStringLiteral("The parameter is incorrect."));
        }
        PatchWindow::SetStatusText(text);
    }
    QList<int> set;
    QList<int> painted;
    bool failFirstStatus = false;
    int failAtProgress = -1;
};

} // namespace

class TestApply : public QObject {
    Q_OBJECT

private slots:
    void applyPatchesAndShowsDone_data();
    void applyPatchesAndShowsDone();
    void keysPressTheButtons();
    void unhandledFailureEndsTheProgram();
};

void TestApply::applyPatchesAndShowsDone_data()
{
    QTest::addColumn<QString>("change");          // SQL applied to the demo file first
    QTest::addColumn<bool>("failAtStartUp");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QStringList>("errorPlaces");
    QTest::addColumn<QList<int>>("progress");

    QTest::newRow("clean run") << "" << false << true << QStringList{} << ApplyProgress;
    QTest::newRow("script failure") << "DELETE FROM QDBASE WHERE ID = 62;" << false << false
                                    << QStringList{"Patch Failed to update ORVA Quanta QD Database"}
                                    << QList<int>{10, 80, 90, 100};
    QTest::newRow("error at start-up, then a clean run")
        << "" << true << false << QStringList{"Main Start Up"} << ApplyProgress;
}

void TestApply::applyPatchesAndShowsDone()
{
    QFETCH(QString, change);
    QFETCH(bool, failAtStartUp);
    QFETCH(bool, applied);
    QFETCH(QStringList, errorPlaces);
    QFETCH(QList<int>, progress);
    WatchedWindow window;
    window.failFirstStatus = failAtStartUp;
    DesktopHarness harness(&window);
    const QString path = harness.createDemoFile();
    if (!change.isEmpty())
        DataFixture::execute(path, change);
    QVERIFY(harness.start());
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(harness.applyButton(), Qt::LeftButton);

    QCOMPARE(window.set, progress);
    QCOMPARE(window.painted, progress); // each value painted on the bar as soon as it was set
    QCOMPARE(harness.progress(), 100);
    QVERIFY(!harness.applyButton()->isEnabled());
    QCOMPARE(harness.cancelExitButton()->text(), QStringLiteral("&Exit"));
    QCOMPARE(harness.cancelExitButton()->toolTip(), QStringLiteral("Exit Patch"));
    QCOMPARE(harness.ticked(1), applied);
    QCOMPARE(harness.statusPanel(1), applied ? QStringLiteral("Done!") : QStringLiteral("Error in Orva Patch"));
    QCOMPARE(harness.reasonText(), Description + (applied ? QStringLiteral("\r\nPatch applied successfully.")
                                                          : QStringLiteral("\r\nPatch was not applied.")));
    QStringList places;
    for (const auto &box : harness.messageBox.shown)
        places.append(box.text.section(QStringLiteral("\r\n"), 1));
    QCOMPARE(places, errorPlaces);
    QCOMPARE(harness.program().dataFile(), nullptr); // closed by the completion report
    QCOMPARE(harness.program().exitStatus(), applied ? 0 : 1);
    // The copy made before the first write is named where the path is.
    const QString backup = QDir::toNativeSeparators(QFileInfo(path).dir().filePath(QStringLiteral("ORVAData-before-0613.mdb")));
    QVERIFY(harness.window().findChild<PanelBar *>(QStringLiteral("pathBar"))->panel(1)->toolTip().endsWith(
        QStringLiteral("Backup: ") + backup));

    // The history row tells that the patch is in the file: only a run without failure adds it.
    QCOMPARE(DataFixture::patchHistoryRows(path), applied ? 1 : 0);
    QCOMPARE(DataFixture::value(path, QStringLiteral("SELECT MLF FROM QDBASE WHERE ID = 62")).toDouble() == 0.282907,
             change.isEmpty());

    // A second Apply cannot happen.
    QTest::mouseClick(harness.applyButton(), Qt::LeftButton);
    QCOMPARE(window.set.size(), progress.size());
    QCOMPARE(DataFixture::patchHistoryRows(path), applied ? 1 : 0);
    QVERIFY(window.isVisible());
}

void TestApply::keysPressTheButtons()
{
    DesktopHarness harness;
    const QString path = harness.createDemoFile();
    QVERIFY(harness.start());

    QTest::keyClick(&harness.window(), Qt::Key_Return);
    QCOMPARE(harness.progress(), 100);
    QCOMPARE(DataFixture::patchHistoryRows(path), 1);
    QVERIFY(harness.window().isVisible());

    harness.messageBox.answers = {MsgAnswer::No};
    QTest::keyClick(&harness.window(), Qt::Key_Escape);
    QCOMPARE(harness.messageBox.shown.size(), 1);
    QCOMPARE(harness.messageBox.shown.first().text, QStringLiteral("Would you like to start ORVA now?"));
    QVERIFY(!harness.window().isVisible());
    QVERIFY(harness.starter.started.isEmpty());
}

void TestApply::unhandledFailureEndsTheProgram()
{
    WatchedWindow window;
    window.failAtProgress = 90; // a step of Apply that nothing traps
    DesktopHarness harness(&window);
    const QString path = harness.createDemoFile();
    QVERIFY(harness.start());
    QSignalSpy ended(&harness.session(), &DesktopSession::ended);

    QTest::mouseClick(harness.applyButton(), Qt::LeftButton);
    QCOMPARE(harness.messageBox.shown.size(), 1);
    QCOMPARE(harness.messageBox.shown.first().text,
             QStringLiteral("Run-time error '-2147418113':\r\n\r\nCatastrophic failure"));
    QCOMPARE(harness.messageBox.shown.first().style, MsgStyle::Critical);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), 70);
    QVERIFY(!window.isVisible());
    // What the run stored before the failure stays stored.
    QCOMPARE(DataFixture::patchHistoryRows(path), 1);
}

QTEST_MAIN(TestApply)
#include "tst_apply.moc"
