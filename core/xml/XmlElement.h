#pragma once

#include "platform/os/Export.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace Vesk::Xml {

// One element of a piece of markup, with where it stands in the text.
class VESK_EXPORT XmlElement
{
public:
    QString getName() const { return name; }
    // The attribute's value; a null string when the element has none.
    QString getAttribute(const QString& attribute) const { return attributes.value(attribute); }
    bool hasAttribute(const QString& attribute) const { return attributes.contains(attribute); }

    QString name;
    QHash<QString, QString> attributes;
    // Positions in the plain text: the element covers [plainStart, plainEnd).
    int plainStart = 0;
    int plainEnd = 0;
    // Positions in the markup: the start tag is [openStart, openEnd), the end
    // tag [closeStart, closeEnd); an empty element has openEnd == closeEnd.
    int openStart = 0;
    int openEnd = 0;
    int closeStart = 0;
    int closeEnd = 0;
    int depth = 0;
};

// An element name and the attribute values an element must carry to match.
struct VESK_EXPORT XmlElementFilter
{
    QString name;
    QHash<QString, QString> attributes;

    bool matches(const XmlElement& element) const;
    bool operator==(const XmlElementFilter& other) const
    {
        return name == other.name && attributes == other.attributes;
    }
};

} // namespace Vesk::Xml
