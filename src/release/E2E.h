#pragma once

// Whether the end-to-end harness drives this process. Start-up and the release pieces read it to
// stay out of the harness's way (no tour, no feedback ask, no move offer, no updater); only the
// harness sets it, once, before the application starts.
namespace E2E {

bool isScripted();
void setScripted();

} // namespace E2E
