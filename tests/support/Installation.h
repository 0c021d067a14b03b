#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A copy of the built program in a folder of its own, with a private settings folder, started
// as an administrator would start it.
class Installation {
public:
    struct Run {
        int exitStatus;
        QStringList out;
        QString err;
    };

    Installation();

    QString folder() const { return folder_.path(); }
    QString dataFileBeside() const;
    void setDataPathSetting(const QString &path) const;

    // Started and left running. A launcher (e.g. {"runuser", "-u", "nobody", "--"}) starts it.
    std::unique_ptr<QProcess> start(const QStringList &arguments, const QStringList &launcher = {}) const;
    Run run(const QStringList &arguments, const QStringList &launcher = {}) const;
    // Waits for a started program to end.
    static Run finish(QProcess &process);

private:
    QTemporaryDir folder_;
    QTemporaryDir config_;
    QString program_;
};
