#pragma once

#include "files/IncomingItem.h"
#include "platform/drops/Pasteboard.h"

#include <array>
#include <optional>

namespace Incoming {

// The kind of item a drop gives.
enum class Kind { files, promises, image, link, text };

// The picture formats in the order a drop takes them: the first one offered decides.
inline constexpr std::array pictureOrder{Pasteboard::ImageType::png, Pasteboard::ImageType::jpeg,
                                         Pasteboard::ImageType::heic, Pasteboard::ImageType::tiff,
                                         Pasteboard::ImageType::qtImage};

// The kind of item a drag offers, judged from its formats and URL lists alone: a picture's or a
// text's bytes are never read, so it costs next to nothing on every move of a hover. It follows
// read()'s order; read() at the drop may still find nothing usable (a blank text, bytes that are
// no picture), and then the drop is refused.
std::optional<Kind> offered(const Pasteboard& pasteboard);

} // namespace Incoming
