#pragma once

// A text view of the tests' own, bound in place of a back-end: it records
// what the page asks of it, answers a range query with the range it was
// given, and shows the parser's paragraphs in a text browser so that a
// screenshot shows the book.

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>

class RecordingTextView : public Vesk::UI::Core::ILazyTextView
{
    Q_OBJECT
public:
    using Range = std::shared_ptr<const Vesk::Document::IRange>;

    using ILazyTextView::paragraphText;

    explicit RecordingTextView(QWidget* parent) : ILazyTextView(parent)
    {
        auto* layout = new QHBoxLayout(viewport());
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new QTextBrowser(viewport());
        browser->setFrameShape(QFrame::NoFrame);
        browser->setLayoutDirection(Qt::RightToLeft);
        layout->addWidget(browser);
    }

    void setModel(QAbstractItemModel* model) override
    {
        ILazyTextView::setModel(model);
        ++modelsSet;
        render();
    }
    void scrollTo(const QModelIndex& index, int, QAbstractItemView::ScrollHint) override
    {
        scrolledIndexes << index;
    }
    void scrollToRange(Range range, QAbstractItemView::ScrollHint hint) override
    {
        scrolledRanges << range;
        scrollHints << hint;
    }
    void indexAt(const QPoint&, std::function<void(const QModelIndex&, int)>) const override {}
    void rangeAt(const QPoint& point, std::function<void(Range)> callback) const override
    {
        askedAt << point;
        if (answer)
            callback(answer);
    }
    Vesk::UI::Core::SelectionModel* selectionModel() const override { return nullptr; }
    std::shared_ptr<Vesk::Document::IRange> selectionRange() const override { return selection; }
    void setSelectionRange(Range range) override { selected = range; }
    bool caretBrowsingMode() const override { return caret; }
    void setCaretBrowsingMode(bool enable) override { caret = enable; }
    void setZoomFactor(double factor) override { zoom = factor; }
    double zoomFactor() override { return zoom; }
    bool hasZoom() const override { return zooms; }
    void setWidgetCSS(QStringList styles) override
    {
        ILazyTextView::setWidgetCSS(styles);
        css = styles.join(QString());
    }
    void updateView() override
    {
        ++updates;
        render();
    }

    // The paragraphs of the first rows, as the page's parser renders them.
    void render()
    {
        QString html;
        const int rows = model() ? qMin(model()->rowCount(), 40) : 0;
        for (int row = 0; row < rows; ++row)
            html += paragraphText(row);
        browser->setHtml(QStringLiteral("<div dir=\"rtl\">%1</div>").arg(html));
    }

    // Whether the views made from now on zoom, as a back-end says of its own.
    static inline bool zooms = true;

    QTextBrowser* browser = nullptr;
    int modelsSet = 0;
    bool caret = false;
    double zoom = 1.0;
    QString css;
    int updates = 0;
    QList<QModelIndex> scrolledIndexes;
    QList<Range> scrolledRanges;
    QList<QAbstractItemView::ScrollHint> scrollHints;
    mutable QList<QPoint> askedAt;
    // What a range query is answered with; none: no answer.
    Range answer;
    std::shared_ptr<Vesk::Document::IRange> selection;
    Range selected;
};

class RecordingFactory : public Vesk::UI::Core::ILazyTextViewFactory
{
public:
    Vesk::UI::Core::ILazyTextView* create(QWidget* parent) const override
    {
        auto* view = new RecordingTextView(parent);
        last = view;
        return view;
    }
    static inline QPointer<RecordingTextView> last;
};
