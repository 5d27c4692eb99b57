#pragma once

#include <string>

// The locker volumes: each image is a gocryptfs folder, mounted over FUSE by a gocryptfs daemon.
// Every program runs from an argument list with "--" before the paths, under a deadline; the
// password reaches gocryptfs on its standard input only. Failures throw ToolFailure with the
// sentence to print.
class Volumes {
public:
    static constexpr const char* gocryptfs = "/usr/bin/gocryptfs";

    // A password holding a line feed or a NUL character is refused (status ToolFailure::refused)
    // before anything is made or mounted.

    // Makes a new image at a path that does not exist yet; a failure removes what it made.
    static void create(const std::string& image, const std::string& password);

    // Mounts an image on an empty folder. A refused password fails with "Authentication error"
    // and the status ToolFailure::wrongPassword.
    static void attach(const std::string& image, const std::string& mountPoint, const std::string& password);

    // Unmounts the locker volume mounted at a path (a mount point, or the device entry that
    // infoPlist() lists, which is the same), as GocryptfsDetach does: the application runs the
    // same code itself for a plain detach.
    static void detach(const std::string& path, bool force);

    // Every mounted image as an XML property list, stale mounts (whose daemon died) included:
    // {"images": [{"image-path", "system-entities": [{"dev-entry", "mount-point"}]}]}.
    static std::string infoPlist();
};
