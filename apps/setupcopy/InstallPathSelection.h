#pragma once

#include <QWidget>

namespace Ui {
class CopyPathSelection;
}

// The page that chooses the installation folder and, when the medium
// offers it, between an incomplete and a complete setup.
class InstallPathSelection : public QWidget
{
    Q_OBJECT
public:
    explicit InstallPathSelection(QWidget* parent = nullptr);
    ~InstallPathSelection() override;
    Ui::CopyPathSelection* form() const { return ui; }

    // Bytes free for the user where the entered folder would be; 0 when unknown.
    quint64 freeSpace() const;
    // More free than the chosen setup needs (equal is not enough).
    bool hasEnoughSpace() const;
    void refreshTexts();
    // Whether the entered path names a place on a mounted file system.
    static bool isOnExistingVolume(const QString& path);
    // The folder installations go below: /opt for root, ~/.local/opt for a user.
    static QString programFilesFolder();

public slots:
    void onBrowse();
    void onPathChange();
    void onCheckChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshRequiredSpace();
    Ui::CopyPathSelection* ui;
};

// "<prefix>12.35 GB." with the wizard language's digits.
QString spaceText(const char* prefix, quint64 bytes);
