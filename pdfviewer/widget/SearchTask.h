#pragma once

#include "pdfviewer/plugin/interface/Model.h"
#include "platform/os/Export.h"

#include <QList>
#include <QRectF>
#include <QThread>

#include <atomic>

// Searches every page of a document on a thread of its own, from the page
// the user is on round to the page before it, reporting page by page. A page
// whose search passes the page budget (Model::PageBudget) is skipped, and
// told of.
class VESK_EXPORT SearchTask : public QThread
{
    Q_OBJECT
public:
    explicit SearchTask(QObject* parent = nullptr);

    bool wasCanceled() const { return m_canceled; }
    int progress() const { return m_progress; }

    void run() override;

public slots:
    void start(const QList<Model::Page*>& pages, const QString& text, bool matchCase, int beginAtPage = 1);
    void cancel() { m_canceled = true; }

signals:
    void resultsReady(int index, QList<QRectF> results);
    void pageTooHeavy(int index);
    void progressChanged(int progress);

private:
    std::atomic_bool m_canceled{false};
    std::atomic_int m_progress{0};

    QList<Model::Page*> m_pages;
    QString m_text;
    bool m_matchCase = false;
    int m_beginAtPage = 1;
};
