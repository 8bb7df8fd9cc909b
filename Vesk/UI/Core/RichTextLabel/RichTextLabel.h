#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QCursor>
#include <QHash>
#include <QLabel>

#include <memory>

class QTextDocument;

namespace Vesk::UI::Core {

// A QLabel for rich text that layouts ask their sizes of often, as in a
// resizable scroll area. QLabel lays its whole document out again at every
// size question and after every resize; this one measures and draws rich
// text from a document of its own, laid out once per width, with the sizes
// it found kept until the label's text, alignment, word wrap, margin,
// indent, font or style change. It draws and sizes as QLabel does; links
// show a pointing hand and report linkActivated and linkHovered; the text
// cannot be selected. Plain text is left to QLabel.
class VESK_EXPORT RichTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit RichTextLabel(QWidget* parent = nullptr);
    ~RichTextLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The label's settings the document and sizes were made for.
    struct Made
    {
        QString text;
        int align = 0;
        int margin = 0;
        int indent = 0;
        bool operator==(const Made& other) const
        {
            return align == other.align && margin == other.margin && indent == other.indent &&
                   text == other.text;
        }
    };
    Made current() const;
    bool isRich() const;
    // Drops what was made for other settings than the label's now.
    void followLabel() const;
    void dropDocument() const;
    QTextDocument* document() const;
    QSizeF documentSize(qreal textWidth, bool heightOnly = false) const;
    void layOutAt(qreal textWidth) const;
    QSize sizeForWidth(int width, bool heightOnly = false) const;
    int indentFor(int frameIndent) const;
    QRect documentRect() const;
    QRectF layoutRect() const;
    QString anchorAt(const QPoint& pos) const;
    void followAnchors();
    void hover(const QString& anchor);
    void restoreCursor();

    mutable Made m_made;
    mutable std::unique_ptr<QTextDocument> m_document;
    // The document's size at each text width asked; -2 keys QTextDocument::adjustSize.
    mutable QHash<qreal, QSizeF> m_sizes;
    // The text's width and height laid out without a bound, once known.
    mutable qreal m_naturalWidth = -1;
    mutable qreal m_naturalHeight = 0;
    mutable bool m_hintsValid = false;
    mutable QSize m_sizeHint, m_minimumSizeHint;
    mutable QSizePolicy m_hintPolicy;

    // The text the anchors below were found in.
    QString m_anchorText;
    QString m_pressedAnchor, m_hoveredAnchor;
    bool m_onAnchor = false;
    bool m_ownCursor = false;
    QCursor m_cursor;
};

} // namespace Vesk::UI::Core
