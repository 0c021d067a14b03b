/*
 * Builds the patch window from the sizes, fonts, colours and captions in WindowDescription,
 * converting its twips to pixels at the screen's logical resolution, and implements PatchView on
 * it. PanelBar lays out the path and status rows, keeping each panel's whole text so that a panel
 * which elides can elide again after every resize. Button clicks leave the window only as the
 * ApplyClicked and CancelExitClicked signals. Esc presses the Cancel/Exit button, while a close
 * from the title bar closes without it. Setters used during Apply repaint at once, since Apply
 * does not return to the event loop meanwhile.
 */
#include "shell/gui/PatchWindow.h"

#include <QApplication>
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
#include "shell/platform/WindowDescription.h"

namespace {

// Gap between two panels and above them, as the common controls draw it.
constexpr int PanelGap = 2;
// Labels show plain text, so markup characters appear as typed, and they sit at absolute pixel
// geometry; the parent owns and deletes them.
QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

// The size is stored in tenths of a point, so 84 gives an 8.4 pt font; the face name is read as
// Latin-1.
QFont FontOf(const WindowDescription::Font &described)
{
    QFont font(QLatin1String(described.face));
    font.setPointSizeF(described.tenthsOfPoint / 10.0);
    font.setBold(described.bold);
    font.setItalic(described.italic);
    return font;
}

// Only the three channels are taken; the colour stays opaque.
QColor ColourOf(const WindowDescription::Colour &described)
{
    return QColor(described.red, described.green, described.blue);
}

// Texts carry CR LF line breaks; the label gets LF alone, so only the LF breaks the line.
QString DisplayText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// One sunken label is made per PanelSize, in order, so panel number n is sizes_[n-1], panels_[n-1]
// and texts_[n-1]; the three lists keep the same length for the bar's life.
PanelBar::PanelBar(const QList<PanelSize> &panels, QWidget *parent)
    : QWidget(parent), sizes_(panels)
{
    for (int i = 0; i < sizes_.size(); ++i) {
        auto *label = new QLabel(this);
        // Object names run Panel1, Panel2 and on, matching the 1-based panel numbers.
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The indent keeps text PanelGap pixels off the frame; Arrange subtracts it again when it
        // works out the room for eliding.
        label->setIndent(PanelGap);
        panels_.append(label);
        texts_.append(QString());
    }
}

QLabel *PanelBar::Panel(int number) const
{
    // 0, negative numbers and numbers past the last panel give null.
    return number >= 1 && number <= panels_.size() ? panels_.at(number - 1) : nullptr;
}

void PanelBar::SetPanelText(int number, const QString &text)
{
    // The number must name a panel: Q_ASSERT checks it only in debug builds, and the lines below
    // index texts_ and sizes_ with number - 1 directly.
    QLabel *label = Panel(number);
    Q_ASSERT(label);
    // The whole text is stored before the label is set, because Arrange may put an elided copy in
    // the label and needs the original to elide again at another width.
    texts_[number - 1] = text;
    label->setText(text);
    // Only a panel sized by its text, or one that elides it, needs the bar laid out again.
    const PanelSize &size = sizes_.at(number - 1);
    if (size.sizing == Contents || size.elideMiddle)
        Arrange();
}

void PanelBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize redoes the whole layout, and this is also how panels first get their places,
    // since the constructor positions none.
    Arrange();
}

void PanelBar::Arrange()
{
    // Fixed and content-sized panels take their widths first; stretching panels share the rest.
    QList<int> widths;
    // One gap lies between each pair of neighbours, so three panels start with 4 pixels taken.
    int taken = PanelGap * int(panels_.size() - 1);
    int stretching = 0;
    for (int i = 0; i < sizes_.size(); ++i) {
        const PanelSize &panelSize = sizes_.at(i);
        int w = panelSize.width;
        // A content-sized panel is as wide as its current text needs, never below its minimum.
        if (panelSize.sizing == Contents)
            w = qMax(panelSize.width, panels_.at(i)->sizeHint().width());
        if (panelSize.sizing == Stretch)
            ++stretching;
        else
            taken += w;
        widths.append(w);
    }
    // For example, a 400 pixel bar with a Stretch panel (minimum 50), a Contents panel whose text
    // needs 70 and a Fixed 67 takes 4 + 70 + 67 = 141, leaving 259; the panels go at x = 0, 261
    // and 333 with widths 259, 70 and 67.
    const int free = width() - taken;
    int x = 0;
    for (int i = 0; i < sizes_.size(); ++i) {
        int w = widths.at(i);
        if (sizes_.at(i).sizing == Stretch) {
            // The free width is shared evenly and the remainder of the division is left unused at
            // the right. When the other panels overflow the bar, free is negative, so stretching
            // panels keep their minimum and the row runs past the right edge.
            const int share = stretching > 0 ? free / stretching : 0;
            w = qMax(w, share);
        }
        QLabel *label = panels_.at(i);
        // Panels start PanelGap below the bar's top and reach its bottom.
        label->setGeometry(x, PanelGap, w, height() - PanelGap);
        if (sizes_.at(i).elideMiddle) {
            // The room is measured after setGeometry, since contentsRect follows the new width.
            const int room = label->contentsRect().width() - label->indent();
            // The elided copy is always made from the whole text in texts_, never from the label's
            // current text, so widening the bar brings back characters lost at a narrower width.
            label->setText(label->fontMetrics().elidedText(texts_.at(i), Qt::ElideMiddle, room));
        }
        x += w + PanelGap;
    }
}

// Every control is placed at absolute pixels converted from twips, with no layout manager, and the
// window's size is fixed.
PatchWindow::PatchWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    namespace Described = WindowDescription;
    setObjectName(QStringLiteral("PatchWindow"));
    // Modeless: Show() only shows the window, and the caller's event loop drives it.
    setModal(false);
    setWindowIcon(QIcon(QPixmap(orva_patch_icon)));
    setFont(FontOf(Described::DialogFont));
    setFixedSize(TwipsX(Described::ClientWidth), TwipsY(Described::ClientHeight));

    titleLabel_ = MakeLabel(this, "titleLabel", TwipsRect(Described::Title));
    titleLabel_->setFont(FontOf(Described::TitleFont));
    // The label paints its background only with autoFillBackground on; without it the Window
    // colour set below would not show.
    titleLabel_->setAutoFillBackground(true);
    QPalette titleColours = titleLabel_->palette();
    titleColours.setColor(QPalette::Window, ColourOf(Described::TitleBackground));
    titleColours.setColor(QPalette::WindowText, ColourOf(Described::TitleText));
    titleLabel_->setPalette(titleColours);

    applyButton_ = new QPushButton(QLatin1String(Described::ApplyCaption), this);
    applyButton_->setObjectName(QStringLiteral("applyButton"));
    applyButton_->setGeometry(TwipsRect(Described::Apply));
    applyButton_->setToolTip(QLatin1String(Described::ApplyToolTip));
    // As the default button, Apply takes Enter unless another button has the focus.
    applyButton_->setDefault(true);
    connect(applyButton_, &QPushButton::clicked, this, &PatchWindow::ApplyClicked);

    cancelExitButton_ = new QPushButton(QLatin1String(Described::CancelCaption), this);
    cancelExitButton_->setObjectName(QStringLiteral("cancelExitButton"));
    cancelExitButton_->setGeometry(TwipsRect(Described::CancelExit));
    cancelExitButton_->setToolTip(QLatin1String(Described::CancelToolTip));
    connect(cancelExitButton_, &QPushButton::clicked, this, &PatchWindow::CancelExitClicked);

    progressFrame_ = new QGroupBox(QLatin1String(Described::ProgressFrameCaption), this);
    progressFrame_->setObjectName(QStringLiteral("progressFrame"));
    progressFrame_->setGeometry(TwipsRect(Described::ProgressFrame));

    for (int i = 0; i < 2; ++i) {
        // The boxes report what the program did; the user cannot tick them.
        auto *box = new QCheckBox(QLatin1String(Described::ProgressBoxCaptions[i]), progressFrame_);
        box->setObjectName(ProgressBoxName(i));
        box->setGeometry(TwipsRect(Described::ProgressBoxes[i]));
        // With no focus and mouse events passing through, neither keys nor clicks change a box;
        // only SetCheck does.
        box->setFocusPolicy(Qt::NoFocus);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        progressBoxes_[i] = box;
    }

    separatorLine_ = new QFrame(this);
    separatorLine_->setObjectName(QStringLiteral("separatorLine"));
    separatorLine_->setFrameShape(QFrame::NoFrame);
    separatorLine_->setAutoFillBackground(true);
    QPalette lineColour = separatorLine_->palette();
    lineColour.setColor(QPalette::Window, ColourOf(Described::SeparatorColour));
    separatorLine_->setPalette(lineColour);
    const Described::Place &line = Described::SeparatorLine;
    // The width comes from rounding both ends separately, plus one pixel to include the last
    // column, so the line ends on the pixel where its right edge converts; it is one pixel high.
    separatorLine_->setGeometry(TwipsX(line.left), TwipsY(line.top),
                                TwipsX(line.left + line.width) - TwipsX(line.left) + 1, 1);

    reasonLabel_ = MakeLabel(this, "reasonLabel", TwipsRect(Described::Reason));
    reasonLabel_->setFont(FontOf(Described::ReasonFont));
    reasonLabel_->setWordWrap(true);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setGeometry(TwipsRect(Described::ProgressBar));
    // SetProgress values run from 0 to 100; the bar starts empty and shows no percentage text.
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    // The path row is one stretching panel with no minimum that elides in the middle.
    path_ = new PanelBar({{PanelBar::Stretch, 0, true}}, this);
    path_->setObjectName(QStringLiteral("pathBar"));
    path_->setGeometry(TwipsRect(Described::PathBar));

    // Panel 1 is the status text and stretches, panel 2 is the version and grows with its text,
    // panel 3 holds the date at a fixed width.
    statusBar_ = new PanelBar({{PanelBar::Stretch, TwipsX(Described::StatusPanelMinimum)},
                               {PanelBar::Contents, TwipsX(Described::VersionPanelMinimum)},
                               {PanelBar::Fixed, TwipsX(Described::DatePanelWidth)}},
                              this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setGeometry(TwipsRect(Described::StatusBar));
    // The date is today's, in the system locale's short format, taken once at construction.
    statusBar_->SetPanelText(
        3, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));

    // Only the two buttons take the focus; Apply first.
    setTabOrder(applyButton_, cancelExitButton_);
    applyButton_->setFocus();
}

QString PatchWindow::ProgressBoxName(int index)
{
    // Any index other than ConnectedBox names the applied box.
    return index == ConnectedBox ? QStringLiteral("connectedBox") : QStringLiteral("appliedBox");
}

int PatchWindow::TwipsX(int twips) const
{
    // Rounds to the nearest pixel, using each axis's own logical DPI.
    return qRound(twips * logicalDpiX() / double(WindowDescription::TwipsPerInch));
}

int PatchWindow::TwipsY(int twips) const
{
    return qRound(twips * logicalDpiY() / double(WindowDescription::TwipsPerInch));
}

QRect PatchWindow::TwipsRect(const WindowDescription::Place &place) const
{
    // Each field converts on its own, so a rectangle's right edge can differ by a pixel from
    // TwipsX(left + width).
    return QRect(TwipsX(place.left), TwipsY(place.top), TwipsX(place.width), TwipsY(place.height));
}

void PatchWindow::SetStatusText(const std::string &text)
{
    // Panel 1 stretches and does not elide, so a new status text does not relayout the bar.
    statusBar_->SetPanelText(1, QString::fromStdString(text));
    // Apply sets it without returning to the event loop.
    statusBar_->repaint();
}

// A long path loses its middle in the bar; the tooltip shows it whole.
void PatchWindow::SetPathText(const std::string &path)
{
    const QString shown = QString::fromStdString(path);
    // The panel shows prefix and path, elided in the middle when too long, while the tooltip gets
    // the bare path.
    path_->SetPanelText(1, QLatin1String(WindowDescription::PathPrefix) + shown);
    // This replaces the whole tooltip, dropping any line SetBackupPath added, so the backup path
    // has to be set after the data file's path.
    path_->Panel(1)->setToolTip(shown);
}

// The copy is named in the path bar's tooltip, after the data file's whole path.
void PatchWindow::SetBackupPath(const std::string &path)
{
    QLabel *bar = path_->Panel(1);
    const QString shown = bar->toolTip();
    // The newline is added only when a tooltip is already there; each call appends another line
    // rather than replacing an earlier backup line.
    bar->setToolTip((shown.isEmpty() ? shown : shown + QLatin1Char('\n')) + QLatin1String(WindowDescription::BackupToolTipPrefix)
                    + QString::fromStdString(path));
}

void PatchWindow::SetProgress(std::int16_t value)
{
    // The value is checked before the bar is touched.
    RequireProgressValue(value);
    progressBar_->setValue(value);
    // The patch runs without returning to the event loop, so paint the bar now.
    progressBar_->repaint();
}

void PatchWindow::Show(const std::string &patchTitle, const std::string &patchDescription)
{
    SetReasonText(patchDescription);
    // The space keeps the title off the left edge of its filled background.
    titleLabel_->setText(QStringLiteral(" ") + QString::fromStdString(patchTitle));
    setWindowTitle(QLatin1String(WindowDescription::WindowTitle));
    // activateWindow asks the window system to give the new window the keyboard focus, so Enter
    // and Esc reach its buttons.
    show();
    activateWindow();
}

void PatchWindow::SetVersionText(const std::string &text)
{
    statusBar_->SetPanelText(2, QString::fromStdString(text));
}

void PatchWindow::SetCheck(int index, int value)
{
    // Index and value are checked before progressBoxes_ is indexed.
    RequireCheck(index, value);
    // 2 is the greyed state.
    progressBoxes_[index]->setTristate(value == 2);
    progressBoxes_[index]->setCheckState(value == 0 ? Qt::Unchecked
                                  : value == 1 ? Qt::Checked
                                               : Qt::PartiallyChecked);
}

void PatchWindow::SetReasonText(const std::string &text)
{
    // The text is kept only in the label, with LF breaks.
    reasonLabel_->setText(DisplayText(QString::fromStdString(text)));
}

void PatchWindow::SetApplyEnabled(bool enabled)
{
    applyButton_->setEnabled(enabled);
}

// Apply runs without returning to the event loop: the window is painted now, and takes no
// clicks meanwhile.
void PatchWindow::SetBusy(bool busy)
{
    // Qt's override cursor is a stack, so this guard keeps each setOverrideCursor paired with one
    // restoreOverrideCursor: SetBusy(true) twice still needs only one SetBusy(false).
    if (busy == busy_)
        return;
    busy_ = busy;
    // With both buttons disabled Esc does nothing as well, since reject() only clicks Cancel/Exit
    // and a disabled button ignores click().
    applyButton_->setEnabled(!busy);
    cancelExitButton_->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // The whole window repaints at once, so the disabled buttons show before Apply's work begins.
    repaint();
}

void PatchWindow::SetCancelExitCaption(const std::string &caption)
{
    cancelExitButton_->setText(QString::fromStdString(caption));
}

void PatchWindow::SetCancelExitToolTip(const std::string &toolTip)
{
    cancelExitButton_->setToolTip(QString::fromStdString(toolTip));
}

void PatchWindow::Close()
{
    // QWidget::close sends closeEvent, which accepts, so this closes without pressing Cancel/Exit.
    close();
}

void PatchWindow::reject()
{
    // click() emits clicked, so Esc reaches CancelExitClicked just as a mouse click does.
    cancelExitButton_->click();
}

void PatchWindow::closeEvent(QCloseEvent *event)
{
    // Accepting lets the close go ahead, and CancelExitClicked is not emitted.
    event->accept();
}
