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
    struct Result {
        int exitStatus;
        QStringList out;
        QString err;
    };

    Installation();

    QString Folder() const { return folder_.path(); }
    QString DataFileBeside() const;
    void SetDataPathSetting(const QString &path) const;

    // Started and left running. A launcher (e.g. {"runuser", "-u", "nobody", "--"}, or
    // {"bash", "-c", command}) starts it; unset names environment variables it must not see.
    std::unique_ptr<QProcess> Start(const QStringList &arguments, const QStringList &launcher = {},
                                    const QStringList &unset = {}) const;
    Result Run(const QStringList &arguments, const QStringList &launcher = {}, const QStringList &unset = {}) const;
    // Waits for a started program to end.
    static Result Finish(QProcess &process);

private:
    QTemporaryDir folder_;
    QTemporaryDir config_;
    QString program_;
};
