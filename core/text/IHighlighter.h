#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QVector>

namespace Vesk::Xml {

// A mark to put around the plain characters [start, end) of a text: `open`
// before them, `close` after them. Marks are program texts, never book text.
struct VESK_EXPORT XmlInjectionElement
{
    int start = 0;
    int end = 0;
    QString open;
    QString close;

    bool operator==(const XmlInjectionElement& other) const
    {
        return start == other.start && end == other.end && open == other.open && close == other.close;
    }
};

} // namespace Vesk::Xml

namespace Vesk::Utility {

// Marks hits in texts: a highlighter says where its marks go in a plain
// text; marking markup and HTML is built on that alone.
class VESK_EXPORT IHighlighter
{
public:
    virtual ~IHighlighter();
    // The plain text, HTML-escaped, with the marks inserted.
    virtual QString highlight(const QString& text) const;
    // The marks of a plain text, in text order and not overlapping.
    virtual QVector<Xml::XmlInjectionElement> getInjectionElements(const QString& text) const = 0;
    // Book markup with the marks of its plain text inserted; a mark that an
    // element boundary cuts is closed before the boundary and opened again
    // after it, so the markup stays well formed. Markup that is not well
    // formed comes back unchanged.
    virtual QString highlightXml(const QString& markup) const;
};

// Marks everything it is given: one mark over the whole text.
class VESK_EXPORT AllContentHighlighter : public IHighlighter
{
public:
    AllContentHighlighter();
    AllContentHighlighter(QString open, QString close);
    QVector<Xml::XmlInjectionElement> getInjectionElements(const QString& text) const override;

private:
    QString m_open;
    QString m_close;
};

// The mark the views style as a search hit.
VESK_EXPORT QString searchResultOpenTag();
VESK_EXPORT QString searchResultCloseTag();

} // namespace Vesk::Utility
