#include "AwaitTask.h"
#include "ScopedEnv.h"
#include "WindowProbe.h"
#include "locker/Hdiutil.h"
#include "locker/PasswordController.h"
#include "locker/PasswordFlow.h"
#include "locker/PasswordView.h"
#include "locker/Unlock.h"
#include "platform/keyring/PamAuthenticator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// pam_wrapper works only when loaded as the process starts: run again with it preloaded.
const bool wrapped = [] {
    if (std::getenv("PAM_WRAPPER"))
        return true;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        arguments.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::setenv("PAM_WRAPPER", "1", 1);
    ::setenv("LD_PRELOAD", PAM_WRAPPER_LIBRARY, 1);
    ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 0);
    ::execv("/proc/self/exe", argv.data());
    return false;
}();

const QString reason = QStringLiteral("open the Locker");

// A PAM service "tavelin" of pam_matrix modules, with the user "ann" whose password is "right"
// and, for the account check, a second list that may leave her out.
class UnlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wrapped);
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("services")));
        write(QStringLiteral("passdb"), "ann:right:tavelin\n");
        write(QStringLiteral("accounts"), "ann:right:tavelin\n");
        const QString module = QStringLiteral(PAM_MATRIX_MODULE);
        write(QStringLiteral("services/tavelin"),
              QStringLiteral("auth required %1 passdb=%2\naccount required %1 passdb=%3\n")
                  .arg(module, folder.filePath(QStringLiteral("passdb")), folder.filePath(QStringLiteral("accounts")))
                  .toUtf8());
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Answers every question with the password and records what was asked.
    Unlock::Conversation answering(std::optional<QString> password)
    {
        return [this, password](const QString& why, const PamAuthenticator::Prompt& prompt) {
            reasons.append(why);
            prompts.append(prompt.text);
            return password;
        };
    }

    // The outcome as the locker sees it: none for success, else the error's sentence.
    std::optional<QString> run(const QString& user, Unlock::Conversation conversation)
    {
        try {
            awaitTask(Unlock::authenticate(reason, Unlock::service, user, std::move(conversation)));
            return std::nullopt;
        } catch (const Unlock::Cancelled&) {
            return QStringLiteral("cancelled");
        } catch (const UserError& failure) {
            return failure.message;
        }
    }

    // The check as the locker runs it, through the dialog's authentication, for the user running
    // the tests.
    std::optional<QString> runThrough(const LockerContext::Authenticate& authenticate)
    {
        try {
            awaitTask(authenticate(reason));
            return std::nullopt;
        } catch (const Unlock::Cancelled&) {
            return QStringLiteral("cancelled");
        } catch (const UserError& failure) {
            return failure.message;
        }
    }

    QTemporaryDir folder;
    ScopedEnv services{"PAM_WRAPPER_SERVICE_DIR", QFile::encodeName(folder.filePath(QStringLiteral("services")))};
    QStringList reasons;
    QStringList prompts;
};

TEST_F(UnlockTest, TheRightPasswordAuthenticates)
{
    EXPECT_EQ(run(QStringLiteral("ann"), answering(QStringLiteral("right"))), std::nullopt);
    EXPECT_EQ(reasons.value(0), reason);
    EXPECT_FALSE(prompts.isEmpty());
}

TEST_F(UnlockTest, OutcomesOtherThanAnExplicitSuccessFail)
{
    EXPECT_EQ(run(QStringLiteral("ann"), answering(QStringLiteral("wrong"))), QStringLiteral("Your password wasn't accepted."));
    EXPECT_EQ(run(QStringLiteral("bob"), answering(QStringLiteral("right"))), QStringLiteral("Your password wasn't accepted."));
    EXPECT_EQ(run(QStringLiteral("ann"), nullptr), QStringLiteral("This computer can't check it's you right now."));
    EXPECT_EQ(run(QString(), answering(QStringLiteral("right"))), QStringLiteral("This computer can't check it's you right now."));
}

TEST_F(UnlockTest, AuthenticationAloneIsNotEnoughWhenTheAccountIsRefused)
{
    write(QStringLiteral("accounts"), "someone:else:tavelin\n");
    EXPECT_EQ(run(QStringLiteral("ann"), answering(QStringLiteral("right"))), QStringLiteral("Your password wasn't accepted."));
}

TEST_F(UnlockTest, ADismissedPromptIsACancellation)
{
    try {
        awaitTask(Unlock::authenticate(reason, Unlock::service, QStringLiteral("ann"), answering(std::nullopt)));
        FAIL() << "a dismissed prompt authenticated";
    } catch (...) {
        EXPECT_TRUE(Unlock::isCancel(std::current_exception()));
    }
    EXPECT_FALSE(Unlock::isCancel(std::make_exception_ptr(Hdiutil::Failure(QStringLiteral("x")))));
    EXPECT_FALSE(Unlock::isCancel(nullptr));
}

TEST_F(UnlockTest, WithoutAnInstalledConversationTheUserCannotBeChecked)
{
    EXPECT_THROW(awaitTask(Unlock::authenticate(reason, nullptr)), UserError);
    try {
        awaitTask(Unlock::authenticate(reason, nullptr));
    } catch (const UserError& failure) {
        EXPECT_EQ(dynamic_cast<const Hdiutil::Failure*>(&failure), nullptr) << "not the disk-image tool's failure";
    }
}

// The password dialog is the face of the check: what the user types into it decides.
TEST_F(UnlockTest, ThroughThePasswordDialogTheTypedPasswordDecides)
{
    const QByteArray me = PamAuthenticator::currentUser().toUtf8();
    ASSERT_FALSE(me.isEmpty());
    write(QStringLiteral("passdb"), me + ":right:tavelin\n");
    write(QStringLiteral("accounts"), me + ":right:tavelin\n");
    PasswordController controller;
    const LockerContext::Authenticate authenticate = controller.authentication();

    // Whenever the dialog asks, the user types this and presses OK, or cancels without it.
    std::optional<QString> typing;
    QStringList headings;
    QObject::connect(&controller.flow(), &PasswordFlow::questionChanged, &controller, [&] {
        if (!controller.flow().question())
            return;
        QTimer::singleShot(0, &controller, [&] {
            PasswordView& view = controller.view();
            headings.append(WindowProbe::texts(view).value(0));
            if (!typing) {
                QTest::mouseClick(WindowProbe::button(view, QStringLiteral("Cancel")), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(WindowProbe::field(view), *typing);
            QTest::mouseClick(WindowProbe::button(view, QStringLiteral("OK")), Qt::LeftButton);
        });
    });

    typing = QStringLiteral("right");
    EXPECT_EQ(runThrough(authenticate), std::nullopt);
    EXPECT_FALSE(controller.view().isVisible()) << "the dialog goes with the check";
    typing = QStringLiteral("wrong");
    EXPECT_EQ(runThrough(authenticate), QStringLiteral("Your password wasn't accepted."));
    typing.reset();
    EXPECT_EQ(runThrough(authenticate), QStringLiteral("cancelled"));
    EXPECT_EQ(headings, QStringList(3, QStringLiteral("Tavelin wants to open the Locker.")));
}

} // namespace
