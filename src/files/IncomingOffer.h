#pragma once

#include "files/IncomingItem.h"

#include <optional>

class Pasteboard;

namespace Incoming {

// The kind of item a drop gives.
enum class Kind { files, promises, image, link, text };

Kind kindOf(const Item& item);

// The kind of item a drag offers, judged from its formats and URL lists alone: a picture's or a
// text's bytes are never read, so it costs next to nothing on every move of a hover. It follows
// read()'s order; read() at the drop may still find nothing usable (a blank text, bytes that are
// no picture), and then the drop is refused.
std::optional<Kind> offered(const Pasteboard& pasteboard);

} // namespace Incoming
