#pragma once

#include "shell/MessageBox.h"
#include "shell/ProgramStarter.h"
#include "edits/StatusDisplay.h"

#include <QList>
#include <QString>
#include <QStringList>

// A message box that records every box and answers from a queue (default: the box's
// default button), so tests drive the real code path without a person.
class RecordingMessageBox : public MessageBox {
public:
    struct Shown {
        QString text;
        QString title;
        int style;
    };

    int show(const QString &text, const QString &title, int style) override;

    QList<int> answers; // taken from the front; empty means the default button
    QList<Shown> shown;
};

// Records program starts; fails with "file not found" when told to.
class RecordingProgramStarter : public ProgramStarter {
public:
    void start(const QString &fileName, int windowStyle) override;

    bool fail = false;
    QStringList started;
    QList<int> windowStyles;
};

// Records what the patch logic shows, for tests that run it without the window.
class RecordingDisplay : public StatusDisplay {
public:
    void SetStatusText(const QString &text) override { statusTexts.append(text); }
    void SetPathText(const QString &path) override { paths.append(path); }
    void SetProgress(qint16 value) override
    {
        requireProgressValue(value);
        progress.append(value);
    }

    QStringList statusTexts;
    QStringList paths;
    QList<int> progress;
};
