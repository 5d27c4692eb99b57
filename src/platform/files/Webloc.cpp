/*
 * Converts between a URL and a property list that holds it under "URL". read() loads a file within
 * the size limit and hands the bytes to decode(), which gives up at the first step that doesn't
 * fit; encode() goes the other way.
 */
#include "platform/files/Webloc.h"

#include "platform/files/PlistPtr.h"
#include "platform/files/RegularFile.h"

#include <cstdlib>

namespace Webloc {

QByteArray encode(const QUrl& url)
{
    PlistPtr root(plist_new_dict());
    const QByteArray text = url.toString(QUrl::FullyEncoded).toUtf8();
    // The dictionary takes over the string node, so freeing root frees it too.
    plist_dict_set_item(root.get(), "URL", plist_new_string(text.constData()));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    QByteArray result(xml, xml ? qsizetype(length) : 0);
    plist_to_xml_free(xml);
    return result;
}

std::optional<QUrl> decode(const QByteArray& bytes)
{
    // The limit also keeps the size within uint32_t for the call below.
    if (bytes.isEmpty() || bytes.size() > maxFileBytes)
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &parsed);
    PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    // Borrowed from root, so it is not freed here; the string copied out of it below is.
    plist_t entry = plist_dict_get_item(root.get(), "URL");
    if (!entry || plist_get_node_type(entry) != PLIST_STRING)
        return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(entry, &value);
    const QUrl url(QString::fromUtf8(value), QUrl::StrictMode);
    std::free(value);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> read(const QString& path)
{
    const RegularFile::Contents contents = RegularFile::read(path, maxFileBytes);
    const QByteArray* bytes = std::get_if<QByteArray>(&contents);
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

} // namespace Webloc
