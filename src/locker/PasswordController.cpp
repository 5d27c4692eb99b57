#include "locker/PasswordController.h"

#include "locker/PasswordFlow.h"
#include "locker/PasswordView.h"
#include "locker/Unlock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <future>

namespace {

// Carries prompts from the check's thread to the flow on the main thread. The check's thread
// blocks until the flow replies; a flow or application that goes away first answers none.
class FlowPrompter final : public Unlock::Prompter {
public:
    explicit FlowPrompter(PasswordFlow* flow)
        : flow_(flow)
    {
    }

    void begin(const QString& reason) override
    {
        if (flow_)
            flow_->begin(reason);
    }

    bool end() override { return flow_ && flow_->end(); }

    std::optional<QString> answer(const PamAuthenticator::Prompt& prompt) override
    {
        QCoreApplication* app = QCoreApplication::instance();
        // On the main thread nobody could answer while this waits.
        if (!app || QThread::currentThread() == app->thread())
            return std::nullopt;
        // The promise lives only in the queued call and the flow's reply, so that dropping both
        // unanswered breaks it and wakes this thread.
        auto promise = std::make_shared<std::promise<std::optional<QString>>>();
        std::future<std::optional<QString>> future = promise->get_future();
        QMetaObject::invokeMethod(
            app,
            [this, prompt, promise = std::move(promise)]() mutable {
                if (!flow_) {
                    promise->set_value(std::nullopt);
                    return;
                }
                flow_->receive(prompt, [promise = std::move(promise)](std::optional<QString> answer) {
                    promise->set_value(std::move(answer));
                });
            },
            Qt::QueuedConnection);
        try {
            return future.get();
        } catch (const std::future_error&) {
            return std::nullopt;
        }
    }

private:
    // Read on the main thread only.
    QPointer<PasswordFlow> flow_;
};

} // namespace

PasswordController::PasswordController(QObject* parent)
    : QObject(parent)
    , flow_(new PasswordFlow(this))
    , prompter_(std::make_shared<FlowPrompter>(flow_))
{
    // Connected before the view's own connections: the view, made here, reads the flow as it
    // stands and follows it from then on.
    for (const auto change : {&PasswordFlow::reasonChanged, &PasswordFlow::messagesChanged, &PasswordFlow::questionChanged,
                              &PasswordFlow::typedChanged, &PasswordFlow::shownChanged})
        connect(flow_, change, this, [this] { view(); });
}

PasswordView& PasswordController::view() const
{
    if (!view_)
        view_ = std::make_unique<PasswordView>(*flow_);
    return *view_;
}

PasswordController::~PasswordController()
{
    // The view reads the flow: it goes first. A check still waiting hears a cancellation.
    view_.reset();
    delete flow_;
}

LockerContext::Authenticate PasswordController::authentication() const
{
    return [prompter = std::weak_ptr<Unlock::Prompter>(prompter_)](QString reason) {
        return Unlock::authenticate(std::move(reason), prompter.lock());
    };
}
