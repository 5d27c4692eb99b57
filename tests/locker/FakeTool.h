/*
 * Writes a shell script into a temporary folder and reads back what each run of it left there. The
 * script makes one numbered folder per run, holding the arguments and the standard input, and
 * calls() turns these into a list in the order of the runs. The files vanish with the object, so
 * it must outlive every use of its path.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the disk-image tool: a script that records each run's arguments and standard
// input, then prints the given output and error output and exits with the given status.
class FakeTool {
public:
    struct Call {
        QStringList arguments;
        QByteArray input;
    };

    struct Behaviour {
        int status = 0;
        QByteArray output;
        QByteArray errorOutput;
        bool hang = false; // never ends on its own
    };

    explicit FakeTool(const Behaviour& behaviour)
    {
        QDir(folder_.path()).mkpath(QStringLiteral("calls"));
        write(QStringLiteral("output"), behaviour.output);
        write(QStringLiteral("error"), behaviour.errorOutput);
        // The run's number is the count of folders already there: 0 for the first, 1 for the
        // second, so runs must not overlap. Reading the input to its end means that the caller has
        // to close it, or the script never finishes. The exec puts the sleep in the shell's own
        // process, so killing that process ends the sleep too.
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "calls='%1/calls'\n"
                                   "n=$(ls \"$calls\" | wc -l)\n"
                                   "mkdir \"$calls/$n\"\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$calls/$n/argv\"\n"
                                   "cat > \"$calls/$n/stdin\"\n"
                                   "cat '%1/output'\n"
                                   "cat '%1/error' >&2\n"
                                   "%2"
                                   "exit %3\n")
                                   .arg(folder_.path(), behaviour.hang ? QStringLiteral("exec sleep 600\n") : QString())
                                   .arg(behaviour.status);
        write(QStringLiteral("tool"), script.toUtf8());
        QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return folder_.filePath(QStringLiteral("tool")); }

    QList<Call> calls() const
    {
        QList<Call> result;
        for (int n = 0;; ++n) {
            const QString call = folder_.filePath(QStringLiteral("calls/%1").arg(n));
            if (!QFileInfo::exists(call))
                return result;
            Call entry;
            QByteArray argv = read(call + QStringLiteral("/argv"));
            // Each argument ends with a zero byte. Without dropping the last one, "info\0-plist\0"
            // would split into three arguments, the third empty.
            argv.chop(1);
            for (const QByteArray& argument : argv.split('\0'))
                entry.arguments.append(QString::fromUtf8(argument));
            entry.input = read(call + QStringLiteral("/stdin"));
            result.append(entry);
        }
    }

private:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir folder_;
};
