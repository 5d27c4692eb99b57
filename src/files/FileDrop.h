#pragma once

class Pasteboard;

// Whether a drag in progress carries files (file promises do not count).
namespace FileDrop {

bool hasFiles(const Pasteboard& pasteboard);

} // namespace FileDrop
