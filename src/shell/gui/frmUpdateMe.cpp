/*
 * Builds the frmUpdateMe dialog in code, placing each control at pixels converted from fixed twips
 * coordinates, and offers setters for its texts, check boxes and progress bar. A PanelBar lays out
 * the path row and the three-part status bar on every resize. Button clicks leave the dialog as
 * the cmdOKClicked and command1Clicked signals; Esc clicks Command1, while a title-bar close only
 * closes. SetCheck throws on an index or value out of range before any control is touched.
 */
#include "shell/gui/frmUpdateMe.h"

#include "shell/RunError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include "shell/gui/orva_patch_icon.xpm"

namespace {

// Gap between two panels and above them, as the common controls draw it.
constexpr int PanelGap = 2;
// The control array element that does not exist.
constexpr qint32 NoSuchArrayElement = 340;

// Labels show plain text at absolute pixel geometry; the parent owns them.
QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

// The face is always Arial, at fractional point sizes such as 8.4.
QFont arial(qreal pointSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Texts carry CR LF line breaks; the label gets LF alone, so only the LF breaks the line.
QString displayText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// One sunken label per PanelSize, in order, so panel number n is sizes_[n-1] and panels_[n-1].
PanelBar::PanelBar(const QList<PanelSize> &panels, QWidget *parent)
    : QWidget(parent), sizes_(panels)
{
    for (int i = 0; i < sizes_.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setIndent(PanelGap);
        panels_.append(label);
    }
}

// 0, negative numbers and numbers past the last panel give null.
QLabel *PanelBar::panel(int number) const
{
    return number >= 1 && number <= panels_.size() ? panels_.at(number - 1) : nullptr;
}

void PanelBar::setPanelText(int number, const QString &text)
{
    // The number must name a panel; Q_ASSERT checks only in debug builds, and sizes_ is then
    // indexed with number - 1 directly.
    QLabel *label = panel(number);
    Q_ASSERT(label);
    label->setText(text);
    // Only a Contents panel's width depends on its text, so only it triggers a relayout.
    if (sizes_.at(number - 1).sizing == Contents)
        arrange();
}

void PanelBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize redoes the layout, and this is how panels first get their places.
    arrange();
}

void PanelBar::arrange()
{
    // Fixed and content-sized panels take their widths first; stretching panels share the rest.
    QList<int> widths;
    // One gap between neighbours, so three panels start with 4 pixels taken.
    int taken = PanelGap * int(panels_.size() - 1);
    int stretching = 0;
    for (int i = 0; i < sizes_.size(); ++i) {
        const PanelSize &panelSize = sizes_.at(i);
        int w = panelSize.width;
        if (panelSize.sizing == Contents)
            w = qMax(panelSize.width, panels_.at(i)->sizeHint().width());
        if (panelSize.sizing == Stretch)
            ++stretching;
        else
            taken += w;
        widths.append(w);
    }
    // When the other panels overflow the bar, free is negative and stretching panels keep their
    // minimum.
    const int free = width() - taken;
    int x = 0;
    for (int i = 0; i < sizes_.size(); ++i) {
        int w = widths.at(i);
        if (sizes_.at(i).sizing == Stretch) {
            // The remainder of the integer division is left unused at the right end.
            const int share = stretching > 0 ? free / stretching : 0;
            w = qMax(w, share);
        }
        // No eliding: a text wider than its panel is clipped by the label.
        panels_.at(i)->setGeometry(x, PanelGap, w, height() - PanelGap);
        x += w + PanelGap;
    }
}

frmUpdateMe::frmUpdateMe()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUpdateMe"));
    // Modeless: Show() only shows it, and the caller's event loop drives it.
    setModal(false);
    setWindowIcon(QIcon(QPixmap(orva_patch_icon)));
    // The twips layout was drawn for an 8 pt dialog font; larger desktop fonts clip the captions.
    setFont(arial(8, false, false));
    // At 96 dpi the client area is qRound(6144 × 96 / 1440) = 410 by qRound(4452 × 96 / 1440) =
    // 297 pixels (296.8 rounded).
    setFixedSize(twipsX(6144), twipsY(4452));

    lblTitle_ = makeLabel(this, "lblTitle", twipsRect(0, 30, 6135, 465));
    lblTitle_->setFont(arial(12, true, true));
    // Needed for the white background set below to be painted.
    lblTitle_->setAutoFillBackground(true);
    QPalette titleColours = lblTitle_->palette();
    titleColours.setColor(QPalette::Window, QColor(255, 255, 255));
    titleColours.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblTitle_->setPalette(titleColours);

    cmdOK_ = new QPushButton(QStringLiteral("&Apply"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twipsRect(4920, 600, 1095, 405));
    cmdOK_->setToolTip(QStringLiteral("Click to apply the patch"));
    // As the default button, Apply takes Enter unless another button has the focus.
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &frmUpdateMe::cmdOKClicked);

    command1_ = new QPushButton(QStringLiteral("&Cancel"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twipsRect(4920, 1080, 1095, 405));
    command1_->setToolTip(QStringLiteral("Click to cancel and abort the patch"));
    connect(command1_, &QPushButton::clicked, this, &frmUpdateMe::command1Clicked);

    frame1_ = new QGroupBox(QStringLiteral("Progress.. "), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(twipsRect(120, 600, 4275, 1035));

    const char *const checkNames[] = {"Check1_0", "Check1_1"};
    const char *const checkCaptions[] = {"Connected to ORVA", "Applied the Patch"};
    // Only elements 0 and 1 exist; SetCheck enforces the same range.
    for (int i = 0; i < 2; ++i) {
        // The boxes report what the program did; the user cannot tick them.
        auto *box = new QCheckBox(QLatin1String(checkCaptions[i]), frame1_);
        box->setObjectName(QLatin1String(checkNames[i]));
        // The boxes stand 300 twips apart inside the frame: at 96 dpi the first is 24 pixels down,
        // the second 44.
        box->setGeometry(twipsRect(240, 360 + 300 * i, 1935, 225));
        box->setFocusPolicy(Qt::NoFocus);
        // With no focus and mouse events passing through, only SetCheck changes a box.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        check1_[i] = box;
    }

    // The line runs a little past the right edge, as it was drawn.
    line1_ = new QFrame(this);
    line1_->setObjectName(QStringLiteral("Line1"));
    line1_->setFrameShape(QFrame::NoFrame);
    line1_->setAutoFillBackground(true);
    QPalette lineColour = line1_->palette();
    lineColour.setColor(QPalette::Window, QColor(128, 128, 128));
    line1_->setPalette(lineColour);
    // At 96 dpi it starts at x = 8 and is 412 − 8 + 1 = 405 pixels wide, reaching column 412 of
    // the 410-pixel window; it is one pixel high.
    line1_->setGeometry(twipsX(120), twipsY(1740), twipsX(6180) - twipsX(120) + 1, 1);

    lblreason_ = makeLabel(this, "lblreason", twipsRect(120, 1830, 5925, 975));
    lblreason_->setFont(arial(8.4, false, false));
    // Word wrap keeps the description inside the label's fixed width.
    lblreason_->setWordWrap(true);

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(twipsRect(60, 2880, 6045, 165));
    // SetProgress values run from 0 to 100; the bar starts empty with no percentage text.
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);

    // One stretching panel with no minimum; a path too long for it is cut off at the panel's edge.
    path_ = new PanelBar({{PanelBar::Stretch, 0}}, this);
    path_->setObjectName(QStringLiteral("Path"));
    path_->setGeometry(twipsRect(0, 3756, 6144, 348));

    // At 96 dpi the two minimums are 53 pixels (800 twips, 53.33 rounded) and the date panel is 67
    // (66.67 rounded).
    statusBar_ = new PanelBar({{PanelBar::Stretch, twipsX(800)},
                               {PanelBar::Contents, twipsX(800)},
                               {PanelBar::Fixed, twipsX(1000)}},
                              this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setGeometry(twipsRect(0, 4104, 6144, 348));
    // The date panel is Fixed, so this sets its text without a relayout; the date is taken once,
    // at construction.
    statusBar_->setPanelText(
        3, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));

    // Only the two buttons take the focus; Apply first.
    setTabOrder(cmdOK_, command1_);
    // Apply gets the focus before the window is shown.
    cmdOK_->setFocus();
}

int frmUpdateMe::twipsX(int twips) const
{
    // 1440 twips make an inch, so at 96 dpi 1440 twips are 96 pixels; results round to the nearest
    // pixel.
    return qRound(twips * logicalDpiX() / 1440.0);
}

int frmUpdateMe::twipsY(int twips) const
{
    return qRound(twips * logicalDpiY() / 1440.0);
}

QRect frmUpdateMe::twipsRect(int left, int top, int width, int height) const
{
    // Each field converts on its own, so the right edge can differ by a pixel from twipsX(left +
    // width).
    return QRect(twipsX(left), twipsY(top), twipsX(width), twipsY(height));
}

void frmUpdateMe::SetStatusText(const QString &text)
{
    // Panel 1 stretches, so a new status text causes no relayout.
    statusBar_->setPanelText(1, text);
}

void frmUpdateMe::SetPathText(const QString &path)
{
    // The prefix is joined to the path, and the whole string is the panel's text.
    path_->setPanelText(1, QStringLiteral("Database path: ") + path);
}

void frmUpdateMe::SetProgress(qint16 value)
{
    // The value is checked before the bar is touched.
    requireProgressValue(value);
    progressBar1_->setValue(value);
    // The patch runs without returning to the event loop, so paint the bar now.
    progressBar1_->repaint();
}

void frmUpdateMe::Show(const QString &patchTitle, const QString &patchDescription)
{
    SetReasonText(patchDescription);
    // The space keeps the title off the left edge of its filled background.
    lblTitle_->setText(QStringLiteral(" ") + patchTitle);
    setWindowTitle(QStringLiteral("ORVA(tm) - Electronic Quanta Compendium "));
    show();
    // activateWindow asks for the keyboard focus, so Enter and Esc reach the buttons.
    activateWindow();
}

void frmUpdateMe::SetVersionText(const QString &text)
{
    statusBar_->setPanelText(2, text);
}

void frmUpdateMe::SetCheck(int index, int value)
{
    // Any index but 0 or 1 throws RunError with code NoSuchArrayElement and the index in the
    // message, before check1_ is read.
    if (index < 0 || index > 1)
        throw RunError(NoSuchArrayElement,
                       QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    // A value outside 0 to 2 throws, leaving the box unchanged.
    if (value < 0 || value > 2)
        throw invalidPropertyValue();
    // 2 is the greyed state.
    check1_[index]->setTristate(value == 2);
    // Tristate goes off again for 0 and 1, so a grey box returns to two states.
    check1_[index]->setCheckState(value == 0 ? Qt::Unchecked
                                  : value == 1 ? Qt::Checked
                                               : Qt::PartiallyChecked);
}

QString frmUpdateMe::ReasonText() const
{
    // The text as last set, CR LF breaks included.
    return reasonText_;
}

void frmUpdateMe::SetReasonText(const QString &text)
{
    // reasonText_ keeps the text unchanged for ReasonText, while the label gets LF breaks only.
    reasonText_ = text;
    lblreason_->setText(displayText(text));
}

void frmUpdateMe::SetApplyEnabled(bool enabled)
{
    cmdOK_->setEnabled(enabled);
}

QString frmUpdateMe::Command1Caption() const
{
    // The caption as stored by QPushButton, including any & mnemonic marker.
    return command1_->text();
}

void frmUpdateMe::SetCommand1Caption(const QString &caption)
{
    command1_->setText(caption);
}

void frmUpdateMe::SetCommand1ToolTip(const QString &toolTip)
{
    command1_->setToolTip(toolTip);
}

void frmUpdateMe::Close()
{
    // QWidget::close sends closeEvent, which accepts, so this closes without clicking Command1.
    close();
}

void frmUpdateMe::reject()
{
    // click() emits clicked, so Esc reaches command1Clicked as a mouse click would; a disabled
    // button ignores it.
    command1_->click();
}

void frmUpdateMe::closeEvent(QCloseEvent *event)
{
    // The close goes ahead, and command1Clicked is not emitted.
    event->accept();
}
