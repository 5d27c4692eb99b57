#pragma once

#include "platform/drops/PromiseReceiver.h"
#include "platform/files/ScratchFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace Incoming {

// Existing files, folders or packages to put away, as absolute paths. Copies that a drag source
// handed over live in scratch folders owned here: they go once the last copy of the item does,
// that is once the drop has been filed. Dropped files whose paths are not UTF-8 cannot be named
// by a path here; they come by name alone, to be refused (refusals()).
struct Files {
    QStringList paths;
    QList<std::shared_ptr<const ScratchFolder>> scratch;
    QStringList undecodable = {};

    friend bool operator==(const Files& a, const Files& b) { return a.paths == b.paths && a.undecodable == b.undecodable; }
};

// Files that the drag source will write after the drop.
struct Promises {
    QList<std::shared_ptr<PromiseReceiver>> receivers;

    friend bool operator==(const Promises&, const Promises&) = default;
};

// A picture without a file: its bytes, the extension to write them under ("png", "jpg" or
// "heic") and a base name when one was found.
struct Image {
    QByteArray data;
    QString ext;
    std::optional<QString> name;

    friend bool operator==(const Image&, const Image&) = default;
};

// A web link and its title when the source gave one.
struct Link {
    QUrl url;
    std::optional<QString> title;

    friend bool operator==(const Link&, const Link&) = default;
};

// A piece of text, exactly as dropped.
struct Text {
    QString text;

    friend bool operator==(const Text&, const Text&) = default;
};

// One drop: exactly one of these.
using Item = std::variant<Files, Promises, Image, Link, Text>;

} // namespace Incoming
