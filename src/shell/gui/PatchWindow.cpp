#include "shell/gui/PatchWindow.h"

#include "foundation/RunError.h"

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

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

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
        texts_.append(QString());
    }
}

QLabel *PanelBar::panel(int number) const
{
    return number >= 1 && number <= panels_.size() ? panels_.at(number - 1) : nullptr;
}

void PanelBar::setPanelText(int number, const QString &text)
{
    QLabel *label = panel(number);
    Q_ASSERT(label);
    texts_[number - 1] = text;
    label->setText(text);
    // Only a panel sized by its text, or one that elides it, needs the bar laid out again.
    const PanelSize &size = sizes_.at(number - 1);
    if (size.sizing == Contents || size.elideMiddle)
        arrange();
}

void PanelBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void PanelBar::arrange()
{
    // Fixed and content-sized panels take their widths first; stretching panels share the rest.
    QList<int> widths;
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
    const int free = width() - taken;
    int x = 0;
    for (int i = 0; i < sizes_.size(); ++i) {
        int w = widths.at(i);
        if (sizes_.at(i).sizing == Stretch) {
            const int share = stretching > 0 ? free / stretching : 0;
            w = qMax(w, share);
        }
        QLabel *label = panels_.at(i);
        label->setGeometry(x, PanelGap, w, height() - PanelGap);
        if (sizes_.at(i).elideMiddle) {
            const int room = label->contentsRect().width() - label->indent();
            label->setText(label->fontMetrics().elidedText(texts_.at(i), Qt::ElideMiddle, room));
        }
        x += w + PanelGap;
    }
}

PatchWindow::PatchWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PatchWindow"));
    setModal(false);
    setWindowIcon(QIcon(QPixmap(orva_patch_icon)));
    // The twips layout was drawn for an 8 pt dialog font; larger desktop fonts clip the captions.
    setFont(arial(8, false, false));
    setFixedSize(twipsX(6144), twipsY(4452));

    titleLabel_ = makeLabel(this, "titleLabel", twipsRect(0, 30, 6135, 465));
    titleLabel_->setFont(arial(12, true, true));
    titleLabel_->setAutoFillBackground(true);
    QPalette titleColours = titleLabel_->palette();
    titleColours.setColor(QPalette::Window, QColor(255, 255, 255));
    titleColours.setColor(QPalette::WindowText, QColor(0, 0, 192));
    titleLabel_->setPalette(titleColours);

    applyButton_ = new QPushButton(QStringLiteral("&Apply"), this);
    applyButton_->setObjectName(QStringLiteral("applyButton"));
    applyButton_->setGeometry(twipsRect(4920, 600, 1095, 405));
    applyButton_->setToolTip(QStringLiteral("Click to apply the patch"));
    applyButton_->setDefault(true);
    connect(applyButton_, &QPushButton::clicked, this, &PatchWindow::applyClicked);

    cancelExitButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelExitButton_->setObjectName(QStringLiteral("cancelExitButton"));
    cancelExitButton_->setGeometry(twipsRect(4920, 1080, 1095, 405));
    cancelExitButton_->setToolTip(QStringLiteral("Click to cancel and abort the patch"));
    connect(cancelExitButton_, &QPushButton::clicked, this, &PatchWindow::cancelExitClicked);

    progressFrame_ = new QGroupBox(QStringLiteral("Progress.. "), this);
    progressFrame_->setObjectName(QStringLiteral("progressFrame"));
    progressFrame_->setGeometry(twipsRect(120, 600, 4275, 1035));

    const char *const checkCaptions[] = {"Connected to ORVA", "Applied the Patch"};
    for (int i = 0; i < 2; ++i) {
        // The boxes report what the program did; the user cannot tick them.
        auto *box = new QCheckBox(QLatin1String(checkCaptions[i]), progressFrame_);
        box->setObjectName(progressBoxName(i));
        box->setGeometry(twipsRect(240, 360 + 300 * i, 1935, 225));
        box->setFocusPolicy(Qt::NoFocus);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        progressBoxes_[i] = box;
    }

    // The line runs a little past the right edge, as it was drawn.
    separatorLine_ = new QFrame(this);
    separatorLine_->setObjectName(QStringLiteral("separatorLine"));
    separatorLine_->setFrameShape(QFrame::NoFrame);
    separatorLine_->setAutoFillBackground(true);
    QPalette lineColour = separatorLine_->palette();
    lineColour.setColor(QPalette::Window, QColor(128, 128, 128));
    separatorLine_->setPalette(lineColour);
    separatorLine_->setGeometry(twipsX(120), twipsY(1740), twipsX(6180) - twipsX(120) + 1, 1);

    reasonLabel_ = makeLabel(this, "reasonLabel", twipsRect(120, 1830, 5925, 975));
    reasonLabel_->setFont(arial(8.4, false, false));
    reasonLabel_->setWordWrap(true);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setGeometry(twipsRect(60, 2880, 6045, 165));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    path_ = new PanelBar({{PanelBar::Stretch, 0, true}}, this);
    path_->setObjectName(QStringLiteral("pathBar"));
    path_->setGeometry(twipsRect(0, 3756, 6144, 348));

    statusBar_ = new PanelBar({{PanelBar::Stretch, twipsX(800)},
                               {PanelBar::Contents, twipsX(800)},
                               {PanelBar::Fixed, twipsX(1000)}},
                              this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setGeometry(twipsRect(0, 4104, 6144, 348));
    statusBar_->setPanelText(
        3, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));

    // Only the two buttons take the focus; Apply first.
    setTabOrder(applyButton_, cancelExitButton_);
    applyButton_->setFocus();
}

QString PatchWindow::progressBoxName(int index)
{
    return index == ConnectedBox ? QStringLiteral("connectedBox") : QStringLiteral("appliedBox");
}

int PatchWindow::twipsX(int twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

int PatchWindow::twipsY(int twips) const
{
    return qRound(twips * logicalDpiY() / 1440.0);
}

QRect PatchWindow::twipsRect(int left, int top, int width, int height) const
{
    return QRect(twipsX(left), twipsY(top), twipsX(width), twipsY(height));
}

void PatchWindow::SetStatusText(const QString &text)
{
    statusBar_->setPanelText(1, text);
}

// A long path loses its middle in the bar; the tooltip shows it whole.
void PatchWindow::SetPathText(const QString &path)
{
    path_->setPanelText(1, QStringLiteral("Database path: ") + path);
    path_->panel(1)->setToolTip(path);
}

// The copy is named in the path bar's tooltip, after the data file's whole path.
void PatchWindow::SetBackupPath(const QString &path)
{
    QLabel *bar = path_->panel(1);
    const QString shown = bar->toolTip();
    bar->setToolTip((shown.isEmpty() ? shown : shown + QLatin1Char('\n')) + QStringLiteral("Backup: ") + path);
}

void PatchWindow::SetProgress(qint16 value)
{
    requireProgressValue(value);
    progressBar_->setValue(value);
    // The patch runs without returning to the event loop, so paint the bar now.
    progressBar_->repaint();
}

void PatchWindow::Show(const QString &patchTitle, const QString &patchDescription)
{
    SetReasonText(patchDescription);
    titleLabel_->setText(QStringLiteral(" ") + patchTitle);
    setWindowTitle(QStringLiteral("ORVA(tm) - Electronic Quanta Compendium "));
    show();
    activateWindow();
}

void PatchWindow::SetVersionText(const QString &text)
{
    statusBar_->setPanelText(2, text);
}

void PatchWindow::SetCheck(int index, int value)
{
    if (index < 0 || index > 1)
        throw RunError(NoSuchArrayElement,
                       QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    if (value < 0 || value > 2)
        throw invalidPropertyValue();
    // 2 is the greyed state.
    progressBoxes_[index]->setTristate(value == 2);
    progressBoxes_[index]->setCheckState(value == 0 ? Qt::Unchecked
                                  : value == 1 ? Qt::Checked
                                               : Qt::PartiallyChecked);
}

QString PatchWindow::ReasonText() const
{
    return reasonText_;
}

void PatchWindow::SetReasonText(const QString &text)
{
    reasonText_ = text;
    reasonLabel_->setText(displayText(text));
}

void PatchWindow::SetApplyEnabled(bool enabled)
{
    applyButton_->setEnabled(enabled);
}

QString PatchWindow::CancelExitCaption() const
{
    return cancelExitButton_->text();
}

void PatchWindow::SetCancelExitCaption(const QString &caption)
{
    cancelExitButton_->setText(caption);
}

void PatchWindow::SetCancelExitToolTip(const QString &toolTip)
{
    cancelExitButton_->setToolTip(toolTip);
}

void PatchWindow::Close()
{
    close();
}

void PatchWindow::reject()
{
    cancelExitButton_->click();
}

void PatchWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
}
