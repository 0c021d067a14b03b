/*
 * Shows a modal Qt message box for a text, title and style, and maps the button pressed to a
 * MsgAnswer.
 */
#include "shell/gui/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int QtMessageBox::Show(const std::string &text, const std::string &title, int style)
{
    // The box is parented to the owner when there is one, otherwise to whatever window is active
    // at the call, which may be none.
    QMessageBox box(owner_ ? owner_ : QApplication::activeWindow());
    if (owner_)
        box.setFont(owner_->font());
    box.setWindowTitle(QString::fromStdString(title));
    box.setTextFormat(Qt::PlainText);
    // Texts carry CR LF line breaks; the box breaks lines at LF.
    box.setText(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Only the icon bits of style (0x70) are compared, and only Critical gets an icon.
    box.setIcon((style & 0x70) == MsgStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon);

    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    if ((style & 7) == MsgStyle::YesNo) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
    }
    box.exec();

    // Any style but YesNo answers Ok. In a Yes/No box, Esc counts as No, since No is the escape
    // button.
    if (!yes)
        return MsgAnswer::Ok;
    return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
}
