/*
 * Fills the context of the running application; enclave stays null and userPresence true, so
 * LockerKey::save goes straight to the keyring and a seal found on disk can't be opened.
 */
#include "locker/LockerContext.h"

#include "locker/LockerWatchdog.h"
#include "platform/keyring/LibsecretStore.h"

LockerContext LockerContext::application(Paths::Root root, Authenticate authenticate,
                                         std::shared_ptr<const LibsecretLibrary> keyringLibrary)
{
    LockerContext context;
    context.root = std::move(root);
    context.keyring = std::make_shared<LibsecretStore>(std::move(keyringLibrary));
    context.authenticate = std::move(authenticate);
    context.tool = DiskImageTool::configured();
    context.watchdog = LockerWatchdog::ownExecutable();
    return context;
}
