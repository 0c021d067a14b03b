#pragma once

#include "support/DataFixture.h"

#include <QFileInfo>
#include <QMetaType>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

// The program an installation holds: the Linux program, or the x86 Windows program run under
// Wine in the tests' Wine session.
enum class Program { Linux, WindowsX86 };
Q_DECLARE_METATYPE(Program)

inline constexpr Program Programs[] = {Program::Linux, Program::WindowsX86};

// A copy of the built program in a folder of its own, with a private settings folder, started
// as an administrator would start it.
class Installation {
public:
    struct Result {
        int exitStatus;
        QStringList out;
        QString err;
    };

    explicit Installation(Program program = Program::Linux);
    // Another built program of that kind, e.g. another patch's.
    Installation(Program program, const QString &builtProgram);
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    Program Holds() const { return program_; }
    QString Folder() const { return folder_.path(); }
    QString ProgramFileName() const { return QFileInfo(programPath_).fileName(); }
    QString DataFileBeside() const;
    // A path as the program takes it and names it: a drive path (Z:\...) for the Windows program.
    QString Named(const QString &path) const;
    // The same as a record writes it: quoted by the records' grammar where it must be (a
    // Windows path always, for its backslashes).
    QString Recorded(const QString &path) const;
    // The DataPath setting: in a settings folder of the installation's own for the Linux
    // program, in the Wine prefix's registry (until the installation ends) for the Windows one.
    void SetDataPathSetting(const QString &path);
    // Where the program makes its temporary folder, when the environment does not say: Windows'
    // own in the Wine prefix for the Windows program.
    QString TemporaryFolder() const;

    // Started and left running. A launcher (e.g. {"runuser", "-u", "nobody", "--"}, or
    // {"bash", "-c", command}) starts it; unset names environment variables it must not see.
    std::unique_ptr<QProcess> Start(const QStringList &arguments, const QStringList &launcher = {},
                                    const QStringList &unset = {}) const;
    Result Run(const QStringList &arguments, const QStringList &launcher = {}, const QStringList &unset = {}) const;
    // Waits for a started program to end. A Windows program's lines lose their CR.
    static Result Finish(QProcess &process);
    // What a started program writes to standard output, read until it holds text or the
    // program stops writing (half a minute without a line).
    static QString OutputUntil(QProcess &process, const QString &text);

private:
    QProcessEnvironment Environment() const;
    // Wine's own programs (reg) in the Wine session's prefix.
    void Wine(const QStringList &arguments) const;

    Program program_;
    QTemporaryDir folder_;
    QTemporaryDir config_;
    QString programPath_;
    bool registrySet_ = false;
};

// The rows the Linux program leaves after an unattended run on a data file of these bytes, for
// comparing the Windows program's rows with.
std::map<std::string, DataFixture::Rows> RowsTheLinuxProgramLeaves(const std::string &content);
