#include "pdfviewer/widget/SearchTask.h"

SearchTask::SearchTask(QObject* parent) : QThread(parent)
{
    qRegisterMetaType<QList<QRectF>>("QList<QRectF>");
}

void SearchTask::start(const QList<Model::Page*>& pages, const QString& text, bool matchCase, int beginAtPage)
{
    m_pages = pages;
    m_text = text;
    m_matchCase = matchCase;
    m_beginAtPage = beginAtPage;

    m_canceled = false;
    m_progress = 0;
    QThread::start(QThread::InheritPriority);
}

void SearchTask::run()
{
    // A cancel also stops the page being searched, which may take long.
    const Model::Cancellation cancellation(&m_canceled);
    const int n = m_pages.size();
    // A page number outside the document would index before the first page.
    const int begin = n > 0 ? qBound(1, m_beginAtPage, n) : 1;
    for (int step = 0; step < n; ++step) {
        if (m_canceled)
            break;
        const int index = (begin - 1 + step) % n;
        QList<QRectF> results;
        {
            const Model::PageBudget budget;
            results = m_pages.at(index)->search(m_text, m_matchCase);
            if (budget.exceeded())
                emit pageTooHeavy(index);
        }
        emit resultsReady(index, results);
        m_progress = 100 * (step + 1) / n;
        emit progressChanged(m_progress);
    }
    m_progress = 0;
}
