#pragma once

#include "platform/drops/PromiseReceiver.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

// A drag source's promise played by a test: each planned file is written into the folder it is
// given (or reported as failed, or never reported), from a thread of its own, as a real source
// would.
class FakePromiseReceiver final : public PromiseReceiver {
public:
    struct Planned {
        enum class Fate { write, fail, never, elsewhere };
        QString name;
        Fate fate = Fate::write;
    };

    FakePromiseReceiver(QList<Planned> files, int typeCount)
        : files_(std::move(files))
        , typeCount_(typeCount)
    {
    }

    ~FakePromiseReceiver() override
    {
        for (std::thread& thread : threads_)
            thread.join();
    }

    int fileTypeCount() const override { return typeCount_; }

    void receive(const QString& folder, Report report) override
    {
        folder_ = folder;
        ++asked_;
        threads_.emplace_back([files = files_, folder, report, elsewhere = elsewhere_] {
            for (const Planned& file : files) {
                switch (file.fate) {
                case Planned::Fate::write: {
                    const QString path = folder + u'/' + file.name;
                    QFile out(path);
                    out.open(QIODevice::WriteOnly);
                    out.write("promised " + file.name.toUtf8());
                    out.close();
                    report(path);
                    break;
                }
                case Planned::Fate::fail:
                    report(std::nullopt);
                    break;
                case Planned::Fate::elsewhere:
                    report(elsewhere + u'/' + file.name);
                    break;
                case Planned::Fate::never:
                    break;
                }
            }
        });
    }

    // Where a receiver that reports a file outside its folder points.
    void setElsewhere(const QString& folder) { elsewhere_ = folder; }

    QString folder() const { return folder_; }
    int asked() const { return asked_; }

private:
    QList<Planned> files_;
    int typeCount_;
    QString folder_;
    QString elsewhere_;
    std::atomic<int> asked_ = 0;
    std::vector<std::thread> threads_;
};
