#pragma once

#include "Vesk/UI/Core/Frame/Frame.h"

#include <QDataStream>

namespace Vesk::UI::Core {

class MainWindowWidget;

// The main window that programs create: a frameless window whose own
// caption bar is off and whose central widget is a MainWindowWidget, which
// draws the caption in the row of its main tabs.
class VESK_EXPORT FramedMainWindow : public Frame
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex STORED true)
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle STORED false DESIGNABLE tabPropertyVisible)
    Q_PROPERTY(MainWindowPage mainPage READ mainPage WRITE setMainPage STORED true)
    Q_PROPERTY(
        bool HiddenMainTabButtons READ isHiddenMainTabButtons WRITE setHiddenMainTabButtons STORED true)
    Q_PROPERTY(
        QString page1ResourceFilePath READ page1ResourceFilePath WRITE setPage1ResourceFilePath STORED true)
public:
    enum MainWindowPage
    {
        ePage1 = 0,
        ePage2 = 1
    };
    Q_ENUM(MainWindowPage)

    explicit FramedMainWindow(QWidget* parent = nullptr);
    ~FramedMainWindow() override;

    MainWindowWidget* getMainWindow() const { return m_mainWindow; }
    // The parent to build a page in before addPage, so that the page is not
    // moved (and restyled) when it is added.
    QWidget* pageParent() const;
    int currentIndex() const;
    int count() const;
    QWidget* widget(int index) const;
    int indexOf(QWidget* page) const;
    QString pageTitle() const;
    MainWindowPage mainPage() const;
    bool tabPropertyVisible() const { return m_tabPropertyVisible; }
    void setCaptionTitle(const QString& title);
    void setPage1TitleRect(QRect rect);
    QString page1ResourceFilePath() const;
    void setPage1ResourceFilePath(const QString& path);
    bool isHiddenMainTabButtons();
    void setHiddenMainTabButtons(bool hidden);

public slots:
    void setPageTitle(const QString& newTitle);
    void setCurrentIndex(int index);
    void setMainPage(MainWindowPage m);
    void addPage(QWidget* page);
    void insertPage(int index, QWidget* page);
    void removePage(int index);

private:
    MainWindowWidget* m_mainWindow = nullptr;
    mutable bool m_tabPropertyVisible = false;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const FramedMainWindow& window);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, FramedMainWindow& window);

} // namespace Vesk::UI::Core
