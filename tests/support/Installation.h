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

    // Started and left running. A launcher (e.g. {"runuser", "-u", "nobody", "--"}, or
    // {"bash", "-c", command}) starts it; unset names environment variables it must not see.
    std::unique_ptr<QProcess> start(const QStringList &arguments, const QStringList &launcher = {},
                                    const QStringList &unset = {}) const;
    Run run(const QStringList &arguments, const QStringList &launcher = {}, const QStringList &unset = {}) const;
    // Waits for a started program to end.
    static Run finish(QProcess &process);

private:
    QTemporaryDir folder_;
    QTemporaryDir config_;
    QString program_;
};

// A file's bytes (empty when it cannot be read) and a folder's entries, to compare before and
// after a run.
QByteArray contentOf(const QString &path);
QStringList listing(const QString &folder);
