#pragma once

#include "shell/platform/PatchView.h"
#include "shell/platform/WindowDescription.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// A row of sunken text panels along the window's foot, numbered from 1 as the Win32 window's
// status bar numbers its parts, so that both windows take the same panel numbers.
class PanelBar : public QWidget {
    Q_OBJECT
public:
    enum Sizing { Stretch, Contents, Fixed };
    struct PanelSize {
        Sizing sizing;
        int width; // pixels: the minimum for Stretch and Contents, the width for Fixed
        bool elideMiddle = false; // a text too long for the panel loses its middle, not its end
    };

    PanelBar(const QList<PanelSize> &panels, QWidget *parent);

    // Null for a number without a panel.
    QLabel *Panel(int number) const;
    void SetPanelText(int number, const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Arrange();

    QList<PanelSize> sizes_;
    QList<QLabel *> panels_;
    QStringList texts_; // whole, as set
};

// The patch window. Its controls carry the names the rest of the program knows them by.
class PatchWindow : public QDialog, public PatchView {
    Q_OBJECT
public:
    PatchWindow();

    void SetStatusText(const std::string &text) override;
    void SetPathText(const std::string &path) override;
    void SetBackupPath(const std::string &path) override;
    void SetProgress(std::int16_t value) override;

    void Show(const std::string &patchTitle, const std::string &patchDescription) override;
    void SetVersionText(const std::string &text) override;
    void SetCheck(int index, int value) override;
    void SetReasonText(const std::string &text) override;
    void SetApplyEnabled(bool enabled) override;
    void SetBusy(bool busy) override;
    void SetCancelExitCaption(const std::string &caption) override;
    void SetCancelExitToolTip(const std::string &toolTip) override;
    void Close() override;

    // The object name of the progress box with that index.
    static QString ProgressBoxName(int index);

public slots:
    // Esc is the cancel button's key: it presses Cancel (or Exit) rather than hiding the window.
    void reject() override;

signals:
    void ApplyClicked();
    void CancelExitClicked();

protected:
    // Closing from the title bar only unloads the window, like Close(); it is not Cancel.
    void closeEvent(QCloseEvent *event) override;

private:
    int TwipsX(int twips) const;
    int TwipsY(int twips) const;
    QRect TwipsRect(const WindowDescription::Place &place) const;

    QLabel *titleLabel_;
    QPushButton *applyButton_;
    QPushButton *cancelExitButton_;
    QGroupBox *progressFrame_;
    QCheckBox *progressBoxes_[2];
    QFrame *separatorLine_;
    QLabel *reasonLabel_;
    QProgressBar *progressBar_;
    PanelBar *path_;
    PanelBar *statusBar_;
    bool busy_ = false;
};
