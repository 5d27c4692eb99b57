#include "locker/LockerContext.h"

#include "locker/LockerWatchdog.h"
#include "platform/LibsecretStore.h"

LockerContext LockerContext::application(Paths::Root root, Authenticate authenticate)
{
    LockerContext context;
    context.root = std::move(root);
    context.keyring = std::make_shared<LibsecretStore>();
    context.authenticate = std::move(authenticate);
    context.tool = DiskImageTool::configured();
    context.watchdog = LockerWatchdog::ownExecutable();
    return context;
}
