#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

#include <memory>

namespace Vesk::Document {
class IDocument;
class IRange;
} // namespace Vesk::Document

namespace Vesk::UI::Core {

// The find pane of a book page: finds a text in the document set on it and
// reports the hit the reader moves to. Its search comes with the pane
// itself; until then it keeps the document and the text asked for.
class VESK_EXPORT FindWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FindWidget(QWidget* parent = nullptr);
    ~FindWidget() override;

    // An empty pointer clears it.
    void setDocument(std::shared_ptr<const Vesk::Document::IDocument> document);
    std::shared_ptr<const Vesk::Document::IDocument> document() const { return m_document; }
    void doFind(const QString& text);
    QString findText() const { return m_text; }

signals:
    void foundItemIndexChange(std::shared_ptr<const Vesk::Document::IRange> range);

private:
    std::shared_ptr<const Vesk::Document::IDocument> m_document;
    QString m_text;
};

} // namespace Vesk::UI::Core
