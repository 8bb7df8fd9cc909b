#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QVector>

#include <memory>

namespace Vesk::Document {
class IRange;
}

namespace Vesk::Xml {
class PlainCharReader;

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
    // The range's markup (its structured XML) with the marks of its text
    // inserted as highlightXml() does, only inside the given ranges (parts
    // of `range`; none means the whole range). Empty without a range.
    virtual QString highlightRange(const std::shared_ptr<const Document::IRange>& range,
                                   const QVector<std::shared_ptr<const Document::IRange>>& ranges) const;
    // The reader of the document kind whose markup highlightRange() reads;
    // without one the core's own reading of book markup is used.
    virtual void setPlainCharReader(std::shared_ptr<Xml::PlainCharReader> reader);

protected:
    std::shared_ptr<Xml::PlainCharReader> plainCharReader() const { return m_reader; }

private:
    std::shared_ptr<Xml::PlainCharReader> m_reader;
};

// The marks of a text as a highlighter that writes HTML put them: given the
// text's HTML with hits between `open` and `close` (the rest escaped), the
// plain-text position of each hit.
VESK_EXPORT QVector<Xml::XmlInjectionElement>
extractInjectionElementsByHighlight(const QString& highlighted, const QString& open, const QString& close);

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
