#include "files/FileName.h"

namespace FileName {
namespace {

qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

} // namespace

QString trimmed(const QString& path)
{
    QString result = path;
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result;
}

QString last(const QString& path)
{
    const QString clean = trimmed(path);
    return clean == u"/" ? clean : clean.mid(clean.lastIndexOf(u'/') + 1);
}

QString parent(const QString& path)
{
    const QString clean = trimmed(path);
    const qsizetype cut = clean.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : clean.left(cut);
}

QString extension(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString stem(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

} // namespace FileName
