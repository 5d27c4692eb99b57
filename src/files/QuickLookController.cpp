#include "files/QuickLookController.h"

#include "platform/model/AssignChanged.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

QuickLookController::QuickLookController(QObject* parent)
    : QObject(parent)
{
}

void QuickLookController::toggle(const QString& path)
{
    if (shown_ && path_ == path) {
        setShown(false);
        return;
    }
    setPath(path);
    setShown(true);
    Q_EMIT presented();
}

void QuickLookController::follow(const QString& path)
{
    if (shown_ && path_ != path)
        setPath(path);
}

void QuickLookController::hide()
{
    if (!shown_)
        return;
    setShown(false);
    ++loads_;
    content_ = PreviewContent{};
    if (path_)
        content_.path = *path_;
    Q_EMIT contentChanged();
}

void QuickLookController::setPath(const QString& path)
{
    if (path_ == path) {
        // The same paper shown again: its contents may have changed since.
        loadContent();
        return;
    }
    path_ = path;
    content_ = PreviewContent{};
    content_.path = path;
    Q_EMIT pathChanged();
    Q_EMIT contentChanged();
    loadContent();
}

void QuickLookController::setShown(bool shown)
{
    assignChanged(this, shown_, shown, &QuickLookController::shownChanged);
}

void QuickLookController::loadContent()
{
    if (!path_)
        return;
    const quint64 load = ++loads_;
    const QString path = *path_;
    QPointer<QuickLookController> self(this);
    // A later load or a later paper wins; an answer for an earlier one is dropped.
    [](QPointer<QuickLookController> self, QString path, PdfModule pdf, quint64 load) -> QCoro::Task<> {
        // Named before it is awaited: GCC 12 destroys a temporary inside co_await twice.
        QFuture<PreviewContent> loading = QtConcurrent::run(&PreviewContent::load, path, pdf);
        PreviewContent content = co_await loading;
        if (!self || self->loads_ != load)
            co_return;
        self->content_ = std::move(content);
        Q_EMIT self->contentChanged();
    }(self, path, pdf_, load);
}
