#pragma once

#include "platform/os/Export.h"

#include <QComboBox>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

class QTimer;

// Draws its item with a fixed composition mode, so that a highlight can tint
// the page under it instead of covering it.
class VESK_EXPORT GraphicsCompositionModeEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit GraphicsCompositionModeEffect(QPainter::CompositionMode compositionMode,
                                           QObject* parent = nullptr);

protected:
    void draw(QPainter* painter) override;

private:
    QPainter::CompositionMode m_compositionMode;
};

// A middle click closes the tab under it.
class VESK_EXPORT TabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

enum TabBarPolicy
{
    ShowTabBarAsNeeded = 0,
    ShowTabBarAlways = 1,
    ShowTabBarNever = 2
};

class VESK_EXPORT TabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidget(QWidget* parent = nullptr);

    TabBarPolicy tabBarPolicy() const { return m_tabBarPolicy; }
    void setTabBarPolicy(TabBarPolicy tabBarPolicy);

signals:
    void tabContextMenuRequested(const QPoint& globalPos, int index);

protected slots:
    void on_tabBar_customContextMenuRequested(const QPoint& pos);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    TabBarPolicy m_tabBarPolicy = ShowTabBarAsNeeded;
};

// Keeps the expansion of its rows in the model, so that a model outliving
// the view keeps what the user opened.
class VESK_EXPORT TreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TreeView(int expansionRole, QWidget* parent = nullptr);

public slots:
    void expandAbove(const QModelIndex& child);
    void expandAll(const QModelIndex& index = QModelIndex());
    void collapseAll(const QModelIndex& index = QModelIndex());
    void restoreExpansion(const QModelIndex& index = QModelIndex());

protected slots:
    void on_expanded(const QModelIndex& index);
    void on_collapsed(const QModelIndex& index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_expansionRole;
};

// A click selects the whole text.
class VESK_EXPORT LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class VESK_EXPORT ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
};

class VESK_EXPORT SpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinBox(QWidget* parent = nullptr);

signals:
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows a progress bar behind its text.
class VESK_EXPORT ProgressLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ProgressLineEdit(QWidget* parent = nullptr);

    int progress() const { return m_progress; }
    void setProgress(int progress);

signals:
    void returnPressed(Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_progress = 0;
};

// Starts a search two seconds after the last edit, or at once on Return.
class VESK_EXPORT SearchLineEdit : public ProgressLineEdit
{
    Q_OBJECT
public:
    explicit SearchLineEdit(QWidget* parent = nullptr);

public slots:
    void startSearch();
    void stopTimer();

signals:
    void searchInitiated(const QString& text, bool allTabs = false);

protected slots:
    void on_timeout();
    void on_returnPressed(Qt::KeyboardModifiers modifiers);

private:
    QTimer* m_timer;
};
