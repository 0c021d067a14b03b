#pragma once

#include "shell/platform/MessageBox.h"
#include "shell/platform/ProgramStarter.h"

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

    int Show(const std::string &text, const std::string &title, int style) override;

    QList<int> answers; // taken from the front; empty means the default button
    QList<Shown> shown;
};

// Records program starts; fails with "file not found" when told to.
class RecordingProgramStarter : public ProgramStarter {
public:
    void Start(const std::string &fileName, int windowStyle) override;

    bool fail = false;
    QStringList started;
    QList<int> windowStyles;
};
